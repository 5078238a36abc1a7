#include "batchfixture.h"

#include "batch/batchlog.h"
#include "batch/batchsheet.h"
#include "platform/gbk.h"
#include "support/clirunner.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class BatchCliTest : public BatchFixture
{
protected:
    void SetUp() override
    {
        BatchFixture::SetUp();
        // A name without a character whose GBK bytes hold "|": the pre-flight check would warn of it.
        data->PayerBook[0].PayAccName = u"东方诚信贸易有限公司"_s;
    }
};

} // namespace

TEST_F(BatchCliTest, CheckNamesTheLinesTheImportRefuses)
{
    const QString good = payment(0, 0, "5", u"货款"_s).ToLine(1);
    const QString zero = payment(0, 0, "5", u"货款"_s).ToLine(3).replace(u"|5|01|"_s, u"|0|01|"_s);
    const QString text = good + u"\r\n002|短\r\n" + zero + u"\r\n\r\n003|after the end\r\n";
    dir.write(u"bad.txt"_s, Gbk::encode(text));
    const CliRun bad = RunCli({u"batch"_s, u"check"_s, dir.file(u"bad.txt"_s)});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, u"2: 字段不足14项\n3: 金额必须大于0\n");

    dir.write(u"good.txt"_s, BatchTextBytes({payment(0, 0, "5", u"货款"_s), paymentToOtherBank("7")}));
    const CliRun ok = RunCli({u"batch"_s, u"check"_s, dir.file(u"good.txt"_s)});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_TRUE(ok.out.isEmpty());
    EXPECT_EQ(RunCli({u"batch"_s, u"check"_s, dir.file(u"missing.txt"_s)}).exitCode, 2);
}

// The same list as the batch screen's pre-flight check, naming the lines of the file: its
// duplicate names the earlier line, not the earlier payment of the batch it makes.
TEST_F(BatchCliTest, CheckPrintsThePreflightList)
{
    const QString good = payment(0, 0, "5", u"货款"_s).ToLine(1);
    const QString shifted = payment(0, 1, "6", u"用途|竖线"_s).ToLine(2);
    const QString belowCent = payment(0, 1, "0.001", u"货款"_s).ToLine(3);
    const QString other = payment(0, 1, "9", u"货款"_s).ToLine(4);
    const QString again = payment(0, 1, "9", u"货款"_s).ToLine(5);
    const QString text = good + u"\r\n" + shifted + u"\r\n" + belowCent + u"\r\n" + other + u"\r\n" + again;
    dir.write(u"batch.txt"_s, Gbk::encode(text));
    const CliRun run = RunCli({u"batch"_s, u"check"_s, dir.file(u"batch.txt"_s)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, u"2: 字段多于17项，某个字段含有分隔符“|”\n3: 金额最多只能有两位小数\n"
                       u"5: 警告: 收款账号、金额与第4行相同\n");

    // With a data directory: its payer book and its batch logs count too. Warnings alone pass.
    ASSERT_TRUE(data->SavePayerBook());
    BatchModel logged;
    logged.Batch = {payment(0, 1, "7", u"x"_s)};
    const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1).addMSecs(-1);
    ASSERT_TRUE(WriteBatchLog(data->BatchLogFile(u"昨天.xml"_s), logged, LogKind::Export, LogOutcome::Unknown,
                              yesterday));
    TPayMoneyInfo stranger = payment(0, 0, "8", u"货款"_s);
    stranger.Payer.PayAccNo = u"6222999900000000"_s;
    const QString warnText = payment(0, 1, "7", u"货款"_s).ToLine(1) + u"\r\n" + stranger.ToLine(2);
    dir.write(u"warn.txt"_s, Gbk::encode(warnText));
    const CliRun warned =
        RunCli({u"batch"_s, u"check"_s, dir.file(u"warn.txt"_s), u"--data-dir"_s, dir.path()});
    EXPECT_EQ(warned.exitCode, 0) << warned.err.toStdString();
    EXPECT_EQ(warned.out,
              u"1: 警告: 收款账号、金额与"_s + yesterday.toString(u"yyyy-MM-dd HH:mm:ss"_s) +
                  u"导出的批次记录“昨天.xml”中的一笔相同\n2: 警告: 付款账号不在付款账户名册中\n"_s);

    // The file's own export log names its batch: checking an exported file warns of nothing.
    BatchModel exported;
    exported.Batch = {payment(0, 0, "5", u"货款"_s), payment(0, 1, "6", u"货款"_s)};
    ASSERT_TRUE(ExportBatchText(exported, dir.file(u"导出.txt"_s), *data));
    const CliRun own = RunCli({u"batch"_s, u"check"_s, dir.file(u"导出.txt"_s), u"--data-dir"_s, dir.path()});
    EXPECT_EQ(own.exitCode, 0) << own.err.toStdString();
    EXPECT_EQ(own.out, QString());
}

TEST_F(BatchCliTest, FromSheetWritesTheRecordLinesWithTheBooksApplied)
{
    ASSERT_TRUE(data->SavePayerBook());
    ASSERT_TRUE(data->SavePayeeBook());
    const PaymentList batch{payment(0, 0, "1234.5", u"货款"_s), payment(1, 1, "8", u"服务费"_s)};
    QList<QStringList> rows = BatchSheetRows(batch, 1);
    rows[1][6] = u"\t旧户名 "_s; // the payee book's name wins
    ASSERT_TRUE(WriteWorkbook(dir.file(u"in.xlsx"_s), rows));

    const CliRun run = RunCli({u"batch"_s, u"from-sheet"_s, dir.file(u"in.xlsx"_s), dir.file(u"out.txt"_s),
                               u"--data-dir"_s, dir.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(dir.read(u"out.txt"_s), BatchTextBytes(batch));
}
