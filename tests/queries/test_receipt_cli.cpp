/*
 * Runs the command-line tool as a separate process to turn a flow or detail result, written as
 * JSON into a temporary directory, into a PDF receipt. It then reads the PDF back as text with
 * pdftotext to check what was printed. runCli returns a run's exit code and standard error, and
 * pdfText returns the page text. The good-input test checks amounts in words, the reprint count
 * and names. The bad-input test checks that each rejected run exits with 2, says why on standard
 * error and leaves no output file.
 */
#include "support/tempdir.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Exit code and standard-error text of one finished run; the failure test requires err to be
// non-empty.
struct CliRun
{
    int exitCode;
    QString err;
};

// Starts the tool at the path the build defines and waits up to 30 seconds; a timeout is recorded
// as a failed expectation, and the code and error are still read and returned.
CliRun runCli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(CHENGLAN_CLI), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// The "-" target makes pdftotext write the extracted text to standard output, so no text file is
// left beside the PDF.
QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(CliReceipt, WritesBothReceiptsFromResultFields)
{
    TempDataDir dir;
    dir.write(QStringLiteral("flow.json"),
              R"({"凭证号": "900001", "付款单位": "上海澄岚贸易有限公司", "付款账户": "6222000011112222",
                  "金额": 1002, "币种": "33", "状态": "银行受理成功", "打印次数": "2"})");
    const QString flowPdf = dir.file(QStringLiteral("flow.pdf"));
    const CliRun flow = runCli({QStringLiteral("receipt"), QStringLiteral("--flow"),
                                dir.file(QStringLiteral("flow.json")), QStringLiteral("-o"), flowPdf});
    EXPECT_EQ(flow.exitCode, 0) << flow.err.toStdString();
    const QString flowText = pdfText(flowPdf);
    // 金额 is the JSON number 1002 and must come out in capital numerals; 打印次数 "2" must appear as a
    // reprint note, and the currency code must appear as a name rather than its digits.
    for (const char16_t* expected :
         {u"壹仟零贰元整", u"900001", u"上海澄岚贸易有限公司", u"第2次补打。", u"欧元"})
        EXPECT_TRUE(flowText.contains(QString::fromUtf16(expected)))
            << QString::fromUtf16(expected).toStdString();

    dir.write(QStringLiteral("detail.json"),
              R"({"交易日期": "20261130", "借贷标志": "贷方", "发生额": "100.5", "对方户名": "誠信公司",
                  "付款单位": "本公司", "交易流水号": "880001"})");
    const QString detailPdf = dir.file(QStringLiteral("detail.pdf"));
    EXPECT_EQ(runCli({QStringLiteral("receipt"), QStringLiteral("--detail"),
                      dir.file(QStringLiteral("detail.json")), QStringLiteral("-o"), detailPdf})
                  .exitCode,
              0);
    const QString detailText = pdfText(detailPdf);
    EXPECT_TRUE(detailText.contains(u"誠信公司"));
    EXPECT_TRUE(detailText.contains(u"880001"));
    // 发生额 is the string "100.5" here, unlike the flow's numeric 金额, and must still be written as
    // an amount in words.
    EXPECT_TRUE(detailText.contains(u"壹佰元伍"));
}

TEST(CliReceipt, RejectsBadInputWithAMessage)
{
    TempDataDir dir;
    dir.write(QStringLiteral("bad.json"), R"({"金额": "1,000"})");
    dir.write(QStringLiteral("notjson.json"), "[1, 2");
    const QString out = dir.file(QStringLiteral("out.pdf"));
    // Four ways to fail: an amount with a thousands separator, a file that is not complete JSON, a
    // file that does not exist, and an unknown receipt option.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("receipt"), QStringLiteral("--flow"),
                      dir.file(QStringLiteral("bad.json")), QStringLiteral("-o"), out},
          QStringList{QStringLiteral("receipt"), QStringLiteral("--detail"),
                      dir.file(QStringLiteral("notjson.json")), QStringLiteral("-o"), out},
          QStringList{QStringLiteral("receipt"), QStringLiteral("--flow"),
                      dir.file(QStringLiteral("missing.json")), QStringLiteral("-o"), out},
          QStringList{QStringLiteral("receipt"), QStringLiteral("--other"),
                      dir.file(QStringLiteral("bad.json")), QStringLiteral("-o"), out}}) {
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    // All four runs share one output path, so a single check shows that none of them created the
    // file.
    EXPECT_FALSE(QFile::exists(out)) << "nothing is written for bad input";
}

} // namespace
