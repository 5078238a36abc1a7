#include "batchfixture.h"

#include "batch/batchsheet.h"
#include "platform/gbk.h"
#include "support/clirunner.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class BatchCliTest : public BatchFixture
{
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
