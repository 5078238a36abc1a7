#include "batch/batchsheet.h"
#include "cli/commands.h"
#include "platform/savefile.h"
#include "shell/datadir.h"
#include "shell/datamain.h"

#include <QFile>

namespace {

QString itemProblem(int number, const QString& reason)
{
    return QString::number(number) + QStringLiteral(": ") + reason;
}

int checkFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PrintErr(path + QStringLiteral(": ") + file.errorString());
        return 2;
    }
    int refused = 0;
    int taken = 0;
    for (const NumberedLine& line : ImportLines(file.readAll())) {
        QString reason = RecordLineProblem(line.text);
        if (reason.isEmpty() && taken++ >= BatchModel::Limit)
            reason = QStringLiteral("800条以后的付款记录将无法导入");
        if (!reason.isEmpty()) {
            PrintOut(itemProblem(line.number, reason));
            ++refused;
        }
    }
    return refused == 0 ? 0 : 1;
}

int convertSheet(const QString& input, const QString& output, const QString& dataDir)
{
    QString error;
    const std::optional<SheetData> sheet = ReadSheet(input, 1, &error);
    if (!sheet) {
        PrintErr(input + QStringLiteral(": ") + error);
        return 2;
    }
    TDataMain data(dataDir);
    BatchModel model;
    ImportQuestions questions;
    questions.continueAfterBadItem = [](int row) {
        PrintErr(itemProblem(row, QStringLiteral("金额必须大于0")));
        return true;
    };
    questions.limitReached = [] { PrintErr(QStringLiteral("800条以后的付款记录将无法导入")); };
    const ImportResult result = ImportSheetRows(model, *sheet, data, questions);
    if (!SaveFileAtomically(output, BatchTextBytes(model.Batch), &error)) {
        PrintErr(output + QStringLiteral(": ") + error);
        return 2;
    }
    PrintOut(QStringLiteral("%1 笔 -> %2").arg(result.added).arg(output));
    return result.refused.empty() && !result.stoppedAtLimit ? 0 : 1;
}

int usage()
{
    PrintErr(QStringLiteral("用法: chenglan-cli batch check 文件 [--data-dir 目录]"));
    PrintErr(
        QStringLiteral("      chenglan-cli batch from-sheet 表格.xls|表格.xlsx 输出.txt [--data-dir 目录]"));
    return 2;
}

} // namespace

int RunBatch(const QStringList& arguments)
{
    QStringList rest;
    const QString dataDir = DataDirFromArguments(arguments, &rest);
    if (rest.size() == 2 && rest[0] == u"check")
        return checkFile(rest[1]);
    if (rest.size() == 3 && rest[0] == u"from-sheet")
        return convertSheet(rest[1], rest[2], dataDir);
    return usage();
}
