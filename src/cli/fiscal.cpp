/*
 * Checks a central fiscal payment file: readFile feeds a spreadsheet's rows, or a text file's
 * decoded lines, to the same import the fiscal screen uses, into a fresh CertPayList. The import's
 * questions are answered by printing each problem with its item number. The count and exact total
 * of the accepted payments follow. The exit code is 2 for an unreadable file, 1 when any item was
 * refused or the limit stopped the import, else 0.
 */
#include "cli/commands.h"
#include "fiscal/certpayfiles.h"
#include "platform/spreadsheet.h"

#include <QFile>

namespace {

QString itemProblem(int number, const QString& reason)
{
    return QString::number(number) + QStringLiteral(": ") + reason;
}

// The payments of the file as the fiscal screen's import reads them into an empty list;
// nullopt when the file cannot be read.
std::optional<CertPayImportResult> readFile(const QString& path, CertPayList& list,
                                            const CertPayImportQuestions& questions, TextEncoding encoding)
{
    QString error;
    if (IsSpreadsheetImport(path)) {
        const std::optional<SheetData> sheet = ReadSheet(path, 1, &error);
        if (!sheet) {
            PrintErr(path + QStringLiteral(": ") + error);
            return std::nullopt;
        }
        return ImportCertPayRows(list, CertPaySheetImportRows(*sheet), questions);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PrintErr(path + QStringLiteral(": ") + file.errorString());
        return std::nullopt;
    }
    QString unreadable;
    const std::vector<CertPayLine> lines = CertPayImportLines(file.readAll(), &unreadable, encoding);
    // Any text that cannot be decoded refuses the whole file before a single line is imported.
    if (!unreadable.isEmpty()) {
        PrintErr(path + QStringLiteral(": ") + unreadable);
        return std::nullopt;
    }
    return ImportCertPayLines(list, lines, questions);
}

int checkFile(const QString& path, TextEncoding encoding)
{
    CertPayImportQuestions questions;
    // Every refusal is printed and answered true, so one check reports all refused items, not only
    // the first.
    questions.continueAfterRefusal = [](int number, const QString& reason) {
        PrintOut(itemProblem(number, reason));
        return true;
    };
    questions.limitReached = [](int number) {
        PrintOut(itemProblem(number, QStringLiteral("已经到了200条,导入中止")));
    };
    CertPayList list;
    const std::optional<CertPayImportResult> result = readFile(path, list, questions, encoding);
    if (!result)
        return 2;
    PrintOut(QStringLiteral("共 %1 笔，总金额 %2 元").arg(list.count()).arg(ExactTotalText(list.Payments)));
    return result->refused.empty() && !result->stoppedAtLimit ? 0 : 1;
}

} // namespace

int RunFiscal(const QStringList& arguments)
{
    QStringList rest = arguments;
    const std::optional<TextEncoding> encoding = TakeEncodingOption(rest);
    if (!encoding)
        return 2;
    if (rest.size() == 2 && rest[0] == u"check")
        return checkFile(rest[1], *encoding);
    PrintErr(
        QStringLiteral("用法: chenglan-cli fiscal check 文件.txt|文件.xls|文件.xlsx [--encoding gbk|utf-8]"));
    return 2;
}
