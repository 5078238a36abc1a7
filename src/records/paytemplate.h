#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A pay-and-deduct column template: how a customer's own file becomes record lines. Every value
// is kept as the text stored in the file, so a template reads back exactly as it was written.
struct TPayColumn
{
    QString ColName;     // the column title of the record grid
    QString ColPosition; // 1-based column of the customer file that feeds this record field

    int position() const; // 0 when the text is not a positive decimal number

    friend bool operator==(const TPayColumn&, const TPayColumn&) = default;
};

struct TPayTemplate
{
    QString ListSeparator = QStringLiteral("|");
    QString Money = QStringLiteral("1");      // 1-based record field of the amount
    QString UbankNo;                          // 1-based record field of the inter-bank number; empty = none
    QString WorkAround = QStringLiteral("1"); // 1-based worksheet of a spreadsheet
    QString IfAddEndSign = QStringLiteral("0");
    QList<TPayColumn> Columns;

    // The separator put between record fields: the stored one trimmed, "|" when blank.
    QString separator() const;
    int moneyColumn() const; // 1-based; 0 when not a number
    int ubankColumn() const; // 0-based; -1 when none or not a number
    int worksheet() const;   // 1-based; 0 when not a number
    bool addsEndSign() const { return IfAddEndSign == u"1"; }
    QStringList columnNames() const;
    QList<int> columnPositions() const;

    friend bool operator==(const TPayTemplate&, const TPayTemplate&) = default;
};

namespace PayTemplateText {
// Shown when a file is no template at all.
inline QString notXml()
{
    return QStringLiteral("读取文件出错，请检查文件是否是正确的XML格式文件！");
}
// Shown when a template's settings cannot be used.
inline QString badFormat()
{
    return QStringLiteral("读取文件出错，请检查格式是否正确");
}
} // namespace PayTemplateText

// The template file: a GB2312 declaration, then Templates with the five settings and one cluse
// per column, in GBK bytes.
QByteArray PayTemplateBytes(const TPayTemplate& payTemplate);
bool SavePayTemplate(const TPayTemplate& payTemplate, const QString& path, QString* error = nullptr);

// Reads any XML document as a template, as the editor does: known elements under the document
// element are taken, others ignored. nullopt with *message = notXml() when it does not parse.
std::optional<TPayTemplate> ParsePayTemplate(QByteArrayView bytes, QString* message = nullptr);

// Reads a template that the file screens are to convert and show records with: it must name every
// element a template has, and its numbers must make sense (positions from 1, the amount column among
// the columns). Anything before the XML declaration is ignored. nullopt with *message set otherwise.
std::optional<TPayTemplate> ParsePayTemplateForUse(QByteArrayView bytes, QString* message = nullptr);
std::optional<TPayTemplate> LoadPayTemplateForUse(const QString& path, QString* message = nullptr);

// The pointer file templet.xml: one line holding the path of the template in use.
bool SaveTemplatePointer(const QString& pointerPath, const QString& templatePath, QString* error = nullptr);
// The path it names, trimmed; empty when there is none or it names no existing file.
QString ReadTemplatePointer(const QString& pointerPath);
