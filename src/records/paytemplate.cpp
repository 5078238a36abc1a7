/*
 * Reads and writes pay-and-deduct column templates as GBK XML, and the one-line pointer file that
 * names the template in use. Saving builds a Templates document with the five settings as child
 * elements and one cluse per column, then hands it to GbXmlBytes and SaveFileAtomically. Reading
 * has two levels. ParsePayTemplate takes any document that parses and picks out the elements it
 * knows. ParsePayTemplateForUse first checks that the raw text names every element, drops anything
 * before the XML declaration, parses, and then rejects templates whose numbers UsableTemplate
 * refuses. The numeric accessors all go through PositiveNumber, so any text that is not a short
 * unsigned decimal reads as 0.
 */
#include "records/paytemplate.h"

#include "platform/gbk.h"
#include "platform/savefile.h"
#include "records/amounts.h"
#include "records/xmlstore.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// A decimal number without sign, as templates store their numbers; 0 otherwise.
int PositiveNumber(const QString& text)
{
    const QString trimmed = TrimBlanks(text);
    // At most six digits keeps toInt within int range. For example, " 12 " trims to "12" and gives
    // 12, while "-1", "1.0" and "1234567" all give 0.
    if (trimmed.isEmpty() || trimmed.size() > 6)
        return 0;
    for (QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    return trimmed.toInt();
}

// The text of an element exactly as stored: a separator of blanks stays blanks.
QString RawText(pugi::xml_node element)
{
    // Unlike NodeText, this does not trim. ParseGbXml keeps an element's sole whitespace text, so
    // a separator stored as " " comes back as " ", and separator() does its own trimming.
    return QString::fromUtf8(element.child_value());
}

bool Named(pugi::xml_node node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

TPayColumn ReadColumn(pugi::xml_node cluse)
{
    TPayColumn column;
    for (pugi::xml_node child : cluse.children()) {
        if (Named(child, "ColName"))
            column.ColName = RawText(child);
        else if (Named(child, "ColPosition"))
            column.ColPosition = RawText(child);
    }
    return column;
}

// Settings the document lacks keep the struct's defaults. If a setting element repeats, the last
// one wins, and each cluse appends a column in document order.
TPayTemplate ReadTemplate(pugi::xml_node root)
{
    TPayTemplate result;
    result.Columns.clear();
    for (pugi::xml_node child : root.children()) {
        if (Named(child, "ListSeparator"))
            result.ListSeparator = RawText(child);
        else if (Named(child, "Money"))
            result.Money = RawText(child);
        else if (Named(child, "UbankNo"))
            result.UbankNo = RawText(child);
        else if (Named(child, "WorkAround"))
            result.WorkAround = RawText(child);
        else if (Named(child, "IfAddEndSign"))
            result.IfAddEndSign = RawText(child);
        else if (Named(child, "cluse"))
            result.Columns.append(ReadColumn(child));
    }
    return result;
}

// This searches the decoded text, not the tree, so a name need only appear somewhere, even inside
// a comment or a longer name. UbankNo and IfAddEndSign are not required, so templates without them
// pass and take the defaults.
bool HasEveryTemplateElement(QStringView text)
{
    static const char16_t* const names[] = {u"Templates", u"ListSeparator", u"Money",      u"WorkAround",
                                            u"cluse",     u"ColName",       u"ColPosition"};
    for (const char16_t* name : names) {
        if (!text.contains(QStringView(name)))
            return false;
    }
    return true;
}

// What keeps the file screens from using a template that parsed.
bool UsableTemplate(const TPayTemplate& payTemplate)
{
    for (const TPayColumn& column : payTemplate.Columns) {
        // A single column whose position reads as 0 makes the whole template unusable.
        if (column.position() == 0)
            return false;
    }
    const int money = payTemplate.moneyColumn();
    // The amount field must be at least 1 and, when there are columns, at most their count. With 4
    // columns, Money "5" fails and "4" passes; with no columns, any positive Money passes.
    if (money == 0 || (money > payTemplate.Columns.size() && !payTemplate.Columns.isEmpty()))
        return false;
    // A line break in the separator would cut every record in two.
    return !payTemplate.ListSeparator.contains(u'\n') && !payTemplate.ListSeparator.contains(u'\r');
}

} // namespace

int TPayColumn::position() const
{
    return PositiveNumber(ColPosition);
}

QString TPayTemplate::separator() const
{
    // For example, a stored " ; " gives ";", and a stored "   " gives the default "|".
    const QString trimmed = TrimBlanks(ListSeparator);
    return trimmed.isEmpty() ? QStringLiteral("|") : trimmed;
}

int TPayTemplate::moneyColumn() const
{
    return PositiveNumber(Money);
}

int TPayTemplate::ubankColumn() const
{
    // The setting is 1-based and the result 0-based: "3" gives 2, while empty or non-numeric text
    // gives 0 - 1 = -1, meaning none.
    return PositiveNumber(UbankNo) - 1;
}

int TPayTemplate::worksheet() const
{
    return PositiveNumber(WorkAround);
}

QStringList TPayTemplate::columnNames() const
{
    QStringList names;
    names.reserve(Columns.size());
    for (const TPayColumn& column : Columns)
        names.append(column.ColName);
    return names;
}

QList<int> TPayTemplate::columnPositions() const
{
    QList<int> positions;
    positions.reserve(Columns.size());
    for (const TPayColumn& column : Columns)
        positions.append(column.position());
    return positions;
}

QByteArray PayTemplateBytes(const TPayTemplate& payTemplate)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Templates");
    // The root is new, so each SetChildText simply appends its element. Settings therefore come
    // out in this fixed order, followed by the columns.
    SetChildText(root, u"ListSeparator", payTemplate.ListSeparator);
    SetChildText(root, u"Money", payTemplate.Money);
    SetChildText(root, u"UbankNo", payTemplate.UbankNo);
    SetChildText(root, u"WorkAround", payTemplate.WorkAround);
    SetChildText(root, u"IfAddEndSign", payTemplate.IfAddEndSign);
    for (const TPayColumn& column : payTemplate.Columns) {
        pugi::xml_node cluse = root.append_child("cluse");
        // Column texts are written verbatim, blanks included, so they read back unchanged through
        // RawText.
        cluse.append_child("ColName").text().set(column.ColName.toUtf8().constData());
        cluse.append_child("ColPosition").text().set(column.ColPosition.toUtf8().constData());
    }
    return GbXmlBytes(document);
}

bool SavePayTemplate(const TPayTemplate& payTemplate, const QString& path, QString* error)
{
    return SaveFileAtomically(path, PayTemplateBytes(payTemplate), error);
}

std::optional<TPayTemplate> ParsePayTemplate(QByteArrayView bytes, QString* message)
{
    pugi::xml_document document;
    // Both a parse failure and a document with no element at all count as "not XML".
    if (!ParseGbXml(document, bytes) || !document.document_element()) {
        if (message)
            *message = PayTemplateText::notXml();
        return std::nullopt;
    }
    return ReadTemplate(document.document_element());
}

std::optional<TPayTemplate> ParsePayTemplateForUse(QByteArrayView bytes, QString* message)
{
    // The bytes are decoded first because the element check searches characters, not bytes.
    const QString text = Gbk::decode(bytes);
    if (!HasEveryTemplateElement(text)) {
        if (message)
            *message = PayTemplateText::notXml();
        return std::nullopt;
    }
    // Text before the first "<?" is dropped by re-encoding from that point. When there is no "<?",
    // start is -1 and max turns it into 0, so the whole text is parsed.
    const qsizetype start = text.indexOf(u"<?");
    std::optional<TPayTemplate> result =
        ParsePayTemplate(Gbk::encode(QStringView(text).mid(std::max<qsizetype>(start, 0))), message);
    // A parse failure keeps the notXml message set by ParsePayTemplate; only a template that
    // parsed but cannot be used gets badFormat.
    if (result && !UsableTemplate(*result)) {
        if (message)
            *message = PayTemplateText::badFormat();
        return std::nullopt;
    }
    return result;
}

std::optional<TPayTemplate> LoadPayTemplateForUse(const QString& path, QString* message)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (message)
            *message = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    return ParsePayTemplateForUse(file.readAll(), message);
}

bool SaveTemplatePointer(const QString& pointerPath, const QString& templatePath, QString* error)
{
    // The path is written in GBK and ended with CRLF; ReadTemplatePointer trims that line ending
    // off again.
    return SaveFileAtomically(pointerPath, Gbk::encode(templatePath) + "\r\n", error);
}

QString ReadTemplatePointer(const QString& pointerPath)
{
    QFile file(pointerPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString path = TrimBlanks(Gbk::decode(file.readAll()));
    // A pointer whose path is missing, is a directory or no longer exists reads as empty, just
    // like a missing pointer file.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}
