/*
 * Lets the clerk pick a payment file to import and picks the reader from the path: the first sheet
 * for spreadsheets, numbered decoded lines for text. The content goes to the caller's
 * PaymentFileImport callbacks, which report how many payments they added. Read failures are shown
 * to the clerk and count as nothing added. The export helpers only ask for a save path.
 */
#include "books/paymentfiles.h"

#include "platform/dialogs.h"
#include "platform/spreadsheet.h"
#include "records/amounts.h"

#include <QFile>

namespace {

// Any line that cannot be decoded refuses the whole file: the clerk is warned and 0 is returned,
// even though earlier lines were decoded.
int importText(const QString& path, const PaymentFileImport& import)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(path + QStringLiteral("：") + file.errorString());
        return 0;
    }
    QString unreadable;
    const std::vector<NumberedLine> lines = ImportLines(file.readAll(), &unreadable);
    if (!unreadable.isEmpty()) {
        Warn(unreadable, QStringLiteral("请检查"));
        return 0;
    }
    return import.takeLines(lines);
}

int importSheet(const QString& path, const PaymentFileImport& import)
{
    QString error;
    const std::optional<SheetData> sheet = ReadSheet(path, 1, &error);
    if (!sheet) {
        ShowError(error);
        return 0;
    }
    return import.takeSheet(*sheet);
}

} // namespace

// Because reading stops at the first blank line, the kept count plus one is the line's number in
// the file. A problem after that blank line is not reported, since the early return skips setting
// *unreadable.
std::vector<NumberedLine> ImportLines(QByteArrayView bytes, QString* unreadable, TextEncoding encoding)
{
    std::vector<NumberedLine> lines;
    const TextLines text = DecodeTextLines(bytes, encoding);
    for (const QString& raw : text.lines) {
        QString line = TrimBlanks(raw);
        if (line.isEmpty())
            return lines;
        lines.push_back({int(lines.size()) + 1, std::move(line)});
    }
    if (unreadable)
        *unreadable = text.problem();
    return lines;
}

bool ImportPaymentFile(const PaymentFileImport& import)
{
    const QString path = Dialogs().openFileName(
        {QStringLiteral("导入"), {}, {}, QStringLiteral("文本文件(*.txt);;Excel文件(*.xls *.xlsx)")});
    if (path.isEmpty())
        return false;
    // The count decides success, so a file that was read but yielded no payments returns false.
    const int added = IsSpreadsheetImport(path) ? importSheet(path, import) : importText(path, import);
    return added > 0;
}

QString AskTextExportPath()
{
    return Dialogs().saveFileName({QStringLiteral("导出"),
                                   {},
                                   {},
                                   QStringLiteral("文本文件(*.txt);;所有文件(*.*)"),
                                   QStringLiteral("txt")});
}

QString AskSheetExportPath()
{
    return Dialogs().saveFileName({QStringLiteral("导出Excel"),
                                   {},
                                   {},
                                   QStringLiteral("Excel文件(*.xls);;Excel文件(*.xlsx)"),
                                   QStringLiteral("xls")});
}
