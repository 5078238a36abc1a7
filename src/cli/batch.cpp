#include "batch/batchlog.h"
#include "batch/batchsheet.h"
#include "batch/preflight.h"
#include "cli/commands.h"
#include "platform/clock.h"
#include "platform/savefile.h"
#include "shell/datadir.h"
#include "shell/datamain.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <memory>

namespace {

QString itemProblem(int number, const QString& reason)
{
    return QString::number(number) + QStringLiteral(": ") + reason;
}

// The batch logs a file is checked against. The file's own export log, when it is one, names the
// batch that wrote the file: that batch's exports are no earlier payments.
BatchHistory historyOf(const QString& path, const TDataMain& data)
{
    BatchHistory history = RecentHistory(data, {});
    const auto own = std::find_if(history.logs.begin(), history.logs.end(), [&path](const PaymentLog& log) {
        return log.kind == LogKind::Export && log.name == BatchLogName(path);
    });
    if (own != history.logs.end()) {
        history.batchId = own->batchId;
        history.logs.erase(own); // also when an older version wrote it without naming its batch
    }
    return history;
}

// Prints the problems of a batch text file: first each line whose shape the import refuses,
// then the batch screen's pre-flight list for the lines it takes, by line number. With a data
// directory the payments are refreshed from its books and checked against its batch logs.
int checkFile(const QString& path, const std::optional<QString>& dataDir, TextEncoding encoding)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PrintErr(path + QStringLiteral(": ") + file.errorString());
        return 2;
    }
    std::unique_ptr<TDataMain> data = dataDir ? std::make_unique<TDataMain>(*dataDir) : nullptr;
    std::map<int, QStringList> report; // by line number
    PaymentList batch;
    std::vector<int> lineOf;
    bool blocked = false;
    QString unreadable;
    const std::vector<NumberedLine> fileLines = ImportLines(file.readAll(), &unreadable, encoding);
    if (!unreadable.isEmpty()) {
        PrintErr(path + QStringLiteral(": ") + unreadable);
        return 2;
    }
    for (const NumberedLine& line : fileLines) {
        TPayMoneyInfo payment;
        if (const auto problem = ReadRecordLineShape(line.text, payment)) {
            report[line.number].append(itemProblem(line.number, problem->text()));
            blocked = true;
            continue;
        }
        if (data)
            data->RefreshFromBooks(payment);
        batch.push_back(std::move(payment));
        lineOf.push_back(line.number);
    }
    const std::vector<PreflightIssue> issues =
        data ? PreflightCheck(batch, data->PayerBook, historyOf(path, *data))
             : PreflightCheck(batch, PayerList(), {{}, {}, Today()});
    const RowName lineName = [&lineOf](int row) {
        return QStringLiteral("第%1行").arg(lineOf[std::size_t(row - 1)]);
    };
    for (const PreflightIssue& issue : issues) {
        // Without books every payer would be missing from them.
        if (!data && !issue.blocking && issue.field == u"付款账号")
            continue;
        const int number = issue.row > 0 ? lineOf[std::size_t(issue.row - 1)] : 0;
        report[number].append(PreflightLine(number, issue, lineName));
        blocked |= issue.blocking;
    }
    for (const auto& [number, lines] : report) {
        for (const QString& line : lines)
            PrintOut(line);
    }
    return blocked ? 1 : 0;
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
    questions.continueAfterBadItem = [](int row, const FieldProblem& problem) {
        PrintErr(itemProblem(row, problem.text()));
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
    PrintErr(QStringLiteral("用法: chenglan-cli batch check 文件 [--data-dir 目录] [--encoding gbk|utf-8]"));
    PrintErr(
        QStringLiteral("      chenglan-cli batch from-sheet 表格.xls|表格.xlsx 输出.txt [--data-dir 目录]"));
    return 2;
}

} // namespace

int RunBatch(const QStringList& arguments)
{
    QStringList rest;
    const QString dataDir = DataDirFromArguments(arguments, &rest);
    const std::optional<TextEncoding> encoding = TakeEncodingOption(rest);
    if (!encoding)
        return 2;
    if (rest.size() == 2 && rest[0] == u"check")
        return checkFile(
            rest[1], arguments.contains(QStringLiteral("--data-dir")) ? std::optional(dataDir) : std::nullopt,
            *encoding);
    if (rest.size() == 3 && rest[0] == u"from-sheet")
        return convertSheet(rest[1], rest[2], dataDir);
    return usage();
}
