/*
 * Runs the paydeduct command in three forms: template show prints a pay template's settings and
 * columns. results prints a downloaded result file as a TAB-separated table with a totals line, or
 * with --failed saves its failed records. convert turns a customer file into a record file by a
 * template. convert parses its arguments into ConvertArguments, loads the template, then converts
 * inside SaveFileAtomically. There convertRecords hands each record to a take callback that
 * appends it to a TRecordFileBytes buffer and runs TPayRecordCheck on it, and the buffer goes to
 * the output a block at a time.
 */
#include "cli/commands.h"
#include "paydeduct/failedrecords.h"
#include "paydeduct/paychecks.h"
#include "paydeduct/payconvert.h"
#include "paydeduct/payresults.h"
#include "paydeduct/recordline.h"
#include "platform/savefile.h"

#include <QFile>

#include <limits>

namespace {

int usage()
{
    PrintErr(QStringLiteral(
        "用法: chenglan-cli paydeduct convert --template 模板.xml 输入文件 [--from N] [--to M] "
        "[--sep 分隔符] [--encoding gbk|utf-8] -o 输出文件"));
    PrintErr(QStringLiteral("      chenglan-cli paydeduct template show 模板.xml"));
    PrintErr(QStringLiteral(
        "      chenglan-cli paydeduct results 结果文件 --template 模板.xml [--encoding gbk|utf-8] "
        "[--failed -o 输出文件]"));
    return 2;
}

// Every template load prints the loader's message prefixed by the path, so callers only return 2
// on nullopt.
std::optional<TPayTemplate> loadTemplate(const QString& path)
{
    QString message;
    std::optional<TPayTemplate> payTemplate = LoadPayTemplateForUse(path, &message);
    if (!payTemplate)
        PrintErr(path + QStringLiteral(": ") + message);
    return payTemplate;
}

int showTemplate(const QString& path)
{
    const std::optional<TPayTemplate> payTemplate = loadTemplate(path);
    if (!payTemplate)
        return 2;
    PrintOut(QStringLiteral("分割符: ") + payTemplate->ListSeparator);
    PrintOut(QStringLiteral("金额列: ") + payTemplate->Money);
    PrintOut(QStringLiteral("联行号列: ") + payTemplate->UbankNo);
    PrintOut(QStringLiteral("工作区: ") + payTemplate->WorkAround);
    PrintOut(QStringLiteral("末尾结束符: ") +
             (payTemplate->addsEndSign() ? QStringLiteral("是") : QStringLiteral("否")));
    PrintOut(QStringLiteral("列: %1").arg(payTemplate->Columns.size()));
    for (int k = 0; k < payTemplate->Columns.size(); ++k) {
        const TPayColumn& column = payTemplate->Columns[k];
        // Columns are numbered from 1, each shown with its name and its position in the customer
        // file.
        PrintOut(QStringLiteral("  %1\t%2\t文件第%3列").arg(k + 1).arg(column.ColName, column.ColPosition));
    }
    return 0;
}

// An unset first or last means the file's own bound; an unset separator means the template's.
struct ConvertArguments
{
    QString templatePath;
    QString input;
    QString output;
    std::optional<int> first;
    std::optional<int> last;
    std::optional<QString> separator;
    TextEncoding encoding = TextEncoding::Guess;
};

QString rangeRefused()
{
    return QStringLiteral("开始行不能大于结束行！");
}

// Row numbers are 1-based: "0", "-3" or "x" give nullopt, which refuses the whole command line.
std::optional<int> rowNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 1 ? std::optional<int>(value) : std::nullopt;
}

std::optional<ConvertArguments> parseConvert(QStringList arguments)
{
    ConvertArguments parsed;
    // --encoding is taken out first, so the loop below never sees it.
    const std::optional<TextEncoding> encoding = TakeEncodingOption(arguments);
    if (!encoding)
        return std::nullopt;
    parsed.encoding = *encoding;
    // The first argument not starting with '-' is the input; a second such argument is refused.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // An option at the end with no value fails every value branch and, since it starts with
        // '-', is refused.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == u"--template" && hasValue)
            parsed.templatePath = arguments[++i];
        else if (argument == u"-o" && hasValue)
            parsed.output = arguments[++i];
        else if (argument == u"--sep" && hasValue)
            parsed.separator = arguments[++i];
        else if ((argument == u"--from" || argument == u"--to") && hasValue) {
            const std::optional<int> row = rowNumber(arguments[++i]);
            if (!row)
                return std::nullopt;
            (argument == u"--from" ? parsed.first : parsed.last) = row;
        } else if (!argument.startsWith(u'-') && parsed.input.isEmpty())
            parsed.input = argument;
        else
            return std::nullopt;
    }
    if (parsed.templatePath.isEmpty() || parsed.input.isEmpty() || parsed.output.isEmpty())
        return std::nullopt;
    return parsed;
}

// The records of the customer file, each handed to take as it is made; the message to print and
// exit 2 with when the file is refused. A text file is converted as it is read, a spreadsheet
// read whole first.
std::optional<QString> convertRecords(const ConvertArguments& arguments, const TPayTemplate& payTemplate,
                                      QList<int>& droppedRows, const std::function<void(QStringView)>& take)
{
    // Text files are converted while read, over rows 1 to INT_MAX unless --from or --to narrow the
    // range.
    if (PayFileKindOf(arguments.input) == PayFileKind::Text) {
        TConvertRange range;
        range.first = arguments.first.value_or(1);
        range.last = arguments.last.value_or(std::numeric_limits<int>::max());
        range.fileSeparator = arguments.separator.value_or(payTemplate.separator());
        const TTextConversion result =
            ConvertTextFile(arguments.input, payTemplate, range, arguments.encoding, take);
        if (!result.unreadable.isEmpty())
            return arguments.input + QStringLiteral(": ") + result.unreadable;
        // The range is checked only after conversion, when the row count is known. --from 5 with
        // no --to on a 3-row file compares 5 with 3 and is refused, though records have already
        // gone to take.
        if (range.first > arguments.last.value_or(result.rowCount))
            return rangeRefused();
        if (!result.stopMessage.isEmpty())
            return result.stopMessage;
        return std::nullopt;
    }
    QString error;
    const std::optional<TPaySource> source =
        ReadPaySource(arguments.input, payTemplate, &error, arguments.encoding);
    if (!source)
        return arguments.input + QStringLiteral(": ") + error;
    // A spreadsheet is read whole, so its range is checked before converting: --from 10 --to 4 is
    // refused at once.
    TConvertRange range = FullRange(*source, payTemplate);
    range.first = arguments.first.value_or(range.first);
    range.last = arguments.last.value_or(range.last);
    if (range.first > range.last)
        return rangeRefused();
    const TConvertResult result = ConvertSource(*source, payTemplate, range);
    if (!result.ok())
        return result.stopMessage;
    for (const QString& record : result.records)
        take(record);
    // Only this path reports dropped rows; the text path leaves droppedRows untouched.
    droppedRows = result.droppedRows;
    return std::nullopt;
}

int convert(const ConvertArguments& arguments)
{
    const std::optional<TPayTemplate> payTemplate = loadTemplate(arguments.templatePath);
    if (!payTemplate)
        return 2;
    // A template whose first column has no name is treated as not opened.
    if (payTemplate->Columns.isEmpty() || payTemplate->Columns[0].ColName.isEmpty()) {
        PrintErr(QStringLiteral("请先打开模板，再使用此功能"));
        return 2;
    }
    // Written as converted, as the screen keeps them for correction; the bank would refuse them.
    TRecordFileBytes file(payTemplate->separator(), payTemplate->addsEndSign());
    const TPayRecordCheck check(*payTemplate, payTemplate->separator());
    std::optional<TCellProblem> unwritable;
    std::vector<RowIssue> issues;
    int records = 0;
    QList<int> droppedRows;
    // take numbers records from 1 for the checker. After the first record the buffer cannot take,
    // later records are no longer added but are still checked, so every row issue is collected.
    const auto take = [&](QStringView record) {
        ++records;
        TCellProblem problem;
        if (!unwritable && !file.add(record, &problem))
            unwritable = problem;
        if (std::optional<RowIssue> issue = check.problem(record, records))
            issues.push_back(std::move(*issue));
    };
    // The file is written a block at a time as the records come; a refused conversion gives the
    // save up, which leaves the old file as it was.
    constexpr qsizetype kBlock = 1 << 20;
    // converted tells whether SaveFileAtomically ran the writer at all; if it did not, the
    // conversion still runs below, without output.
    bool converted = false;
    std::optional<QString> refusal;
    QString error;
    const bool saved = SaveFileAtomically(
        arguments.output,
        [&](QIODevice& out) {
            bool written = true;
            converted = true;
            refusal = convertRecords(arguments, *payTemplate, droppedRows, [&](QStringView record) {
                take(record);
                // Once the buffer holds at least 1 << 20 bytes (1048576), it is written out; after
                // one failed write no further blocks are tried.
                if (written && file.bytes().size() >= kBlock)
                    written = file.writeTo(out);
            });
            // The last writeTo sends what is left; false on a refusal, an unwritable record or a
            // failed write.
            return !refusal && !unwritable && written && file.writeTo(out);
        },
        &error);
    // The customer file's own faults are named before an output that cannot be written.
    if (!converted)
        refusal = convertRecords(arguments, *payTemplate, droppedRows, take);
    // Errors are reported in this order, each exiting 2: the customer file's refusal, an
    // unwritable record, then the failed save.
    if (refusal) {
        PrintErr(*refusal);
        return 2;
    }
    if (unwritable) {
        PrintErr(unwritable->message);
        return 2;
    }
    if (!saved) {
        PrintErr(arguments.output + QStringLiteral(": ") + error);
        return 2;
    }
    // Dropped rows are reported on stderr but do not change the exit code.
    if (!droppedRows.isEmpty())
        PrintErr(DroppedRowsMessage(droppedRows));
    PrintOut(QStringLiteral("%1 条 -> %2").arg(records).arg(arguments.output));
    for (const RowIssue& issue : issues)
        PrintErr(RowIssueLine(issue));
    // Row issues still leave the file written; they only make the exit code 1.
    return issues.empty() ? 0 : 1;
}

// The failed records of a result file as a file to convert and submit again.
int writeFailed(const TPayResults& results, const TPayTemplate& payTemplate, const QString& output)
{
    // The failed rows' lines are saved atomically to output, and their count is printed.
    const QStringList lines = FailedRecordLines(results.rows, payTemplate);
    QString error;
    if (!SaveFileAtomically(output, FailedRecordsBytes(lines), &error)) {
        PrintErr(output + QStringLiteral(": ") + error);
        return 2;
    }
    PrintOut(QStringLiteral("%1 条失败记录 -> %2").arg(lines.size()).arg(output));
    return 0;
}

// A downloaded result file as the browsing screen shows it: the titles, one TAB-separated row per
// line with every column, and the totals line; with --failed, its failed records to a file.
int showResults(QStringList arguments)
{
    const std::optional<TextEncoding> encoding = TakeEncodingOption(arguments);
    if (!encoding)
        return 2;
    QString templatePath;
    QString input;
    QString output;
    bool failed = false;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--template" && i + 1 < arguments.size())
            templatePath = arguments[++i];
        else if (arguments[i] == u"-o" && i + 1 < arguments.size())
            output = arguments[++i];
        else if (arguments[i] == u"--failed")
            failed = true;
        else if (!arguments[i].startsWith(u'-') && input.isEmpty())
            input = arguments[i];
        else
            return usage();
    }
    // --failed and -o must come together: one without the other is refused.
    if (templatePath.isEmpty() || input.isEmpty() || failed != !output.isEmpty())
        return usage();
    const std::optional<TPayTemplate> payTemplate = loadTemplate(templatePath);
    if (!payTemplate)
        return 2;
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
        PrintErr(input + QStringLiteral(": ") + file.errorString());
        return 2;
    }
    const QByteArray bytes = file.readAll();
    // RefusedDownloadText is checked on the raw bytes before they are parsed against the template;
    // its text exits 2.
    if (const std::optional<QString> refusal = RefusedDownloadText(bytes)) {
        PrintErr(*refusal);
        return 2;
    }
    const TPayResults results = ReadPayResults(bytes, *payTemplate, *encoding);
    if (failed)
        return writeFailed(results, *payTemplate, output);
    const QStringList titles = ResultTitles(*payTemplate);
    QString out = titles.join(u'\t') + u'\n';
    for (qsizetype row = 0; row < results.rows.size(); ++row) {
        // Each row gets one cell per title, so rows line up with the title line.
        for (int c = 0; c < titles.size(); ++c) {
            if (c)
                out += u'\t';
            out += results.rows.cell(row, c);
        }
        out += u'\n';
    }
    out += ResultTotalsLine(results);
    PrintOut(out);
    // The unreadable message comes after the table, so whatever rows were read are still printed
    // before the exit 2.
    if (!results.unreadable.isEmpty()) {
        PrintErr(results.unreadable);
        return 2;
    }
    return 0;
}

} // namespace

int RunPayDeduct(const QStringList& arguments)
{
    // A convert whose arguments do not parse falls through to usage, as does any other first word.
    if (arguments.size() == 3 && arguments[0] == u"template" && arguments[1] == u"show")
        return showTemplate(arguments[2]);
    if (!arguments.isEmpty() && arguments[0] == u"results")
        return showResults(arguments.mid(1));
    if (!arguments.isEmpty() && arguments[0] == u"convert") {
        if (const std::optional<ConvertArguments> parsed = parseConvert(arguments.mid(1)))
            return convert(*parsed);
    }
    return usage();
}
