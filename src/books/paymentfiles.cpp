#include "books/paymentfiles.h"

#include "platform/dialogs.h"
#include "platform/spreadsheet.h"
#include "records/amounts.h"

#include <QFile>

namespace {

int importText(const QString& path, const PaymentFileImport& import)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(path + QStringLiteral("：") + file.errorString());
        return 0;
    }
    return import.takeLines(ImportLines(file.readAll()));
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

std::vector<NumberedLine> ImportLines(QByteArrayView gbkBytes)
{
    std::vector<NumberedLine> lines;
    const QString text = Gbk::decode(gbkBytes);
    int number = 0;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        ++number;
        QString line = TrimBlanks(raw);
        if (line.isEmpty())
            break;
        lines.push_back({number, std::move(line)});
    }
    return lines;
}

bool ImportPaymentFile(const PaymentFileImport& import)
{
    const QString path = Dialogs().openFileName(
        {QStringLiteral("导入"), {}, {}, QStringLiteral("文本文件(*.txt);;Excel文件(*.xls *.xlsx)")});
    if (path.isEmpty())
        return false;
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
