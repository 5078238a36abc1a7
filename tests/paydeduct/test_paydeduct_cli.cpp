/*
 * Runs the paydeduct command line through RunCli on files in a temporary data folder and checks
 * the files it writes, its stdout, stderr and exit code. Each test uses the template saved in
 * SetUp, whose 姓名 field reads file column 2 and whose 金额 field reads file column 1. Exit code 0
 * means the records were written; 1 means they were written but the amount rules refuse some; 2
 * means the input, the template or the arguments were refused. Files are read and written in GBK.
 */
#include "platform/gbk.h"
#include "platform/spreadsheet.h"
#include "records/paytemplate.h"
#include "support/clirunner.h"
#include "support/tempdir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class PayDeductCliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TPayTemplate t;
        t.Money = u"2"_s;
        // With IfAddEndSign set to "1", each written record ends with the separator, as in 東方|10|;
        // no line break follows the last record.
        t.IfAddEndSign = u"1"_s;
        t.Columns = {{u"姓名"_s, u"2"_s}, {u"金额"_s, u"1"_s}};
        ASSERT_TRUE(SavePayTemplate(t, dir.file(u"t.xml"_s)));
    }
    TempDataDir dir;
};

} // namespace

TEST_F(PayDeductCliTest, ConvertWritesTheRangeAsTheExportDoes)
{
    // The first line is a header, so --from 2 --to 3 picks 東方 and 李四 and leaves 王五 out; --sep ","
    // only changes how the input is read, and the output still uses "|".
    dir.write(u"in.TXT"_s, Gbk::encode(u"金额,姓名,\r\n10,東方,\r\n20,李四,\r\n30,王五,\r\n"_s));
    const CliRun run =
        RunCli({u"paydeduct"_s, u"convert"_s, u"--template"_s, dir.file(u"t.xml"_s), dir.file(u"in.TXT"_s),
                u"--from"_s, u"2"_s, u"--to"_s, u"3"_s, u"--sep"_s, u","_s, u"-o"_s, dir.file(u"out.txt"_s)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(dir.read(u"out.txt"_s), Gbk::encode(u"東方|10|\r\n李四|20|"_s));
}

TEST_F(PayDeductCliTest, RefusedFileExitsTwoWithTheMessageAndWritesNothing)
{
    dir.write(u"in.txt"_s, Gbk::encode(u"10|東方|\r\nx|李四|\r\n"_s));
    const CliRun run = RunCli({u"paydeduct"_s, u"convert"_s, u"--template"_s, dir.file(u"t.xml"_s),
                               dir.file(u"in.txt"_s), u"-o"_s, dir.file(u"out.txt"_s)});
    // The message counts records from 1 and names the first one whose amount cell cannot be read:
    // x, in the second record.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, u"第2记录的金额列数据有误！\n");
    EXPECT_FALSE(QFile::exists(dir.file(u"out.txt"_s)));

    // An XML file that is not a template is refused by template show as well, with the same exit
    // code 2.
    dir.write(u"not.xml"_s, "<a/>");
    const CliRun bad = RunCli({u"paydeduct"_s, u"template"_s, u"show"_s, dir.file(u"not.xml"_s)});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.endsWith(u"读取文件出错，请检查文件是否是正确的XML格式文件！\n"));
}

// The records are written as they come, a block at a time: a file of many blocks is written whole,
// and a refused file still writes nothing and is named before an output that cannot be written.
TEST_F(PayDeductCliTest, ConvertWritesALargeFileWholeAndARefusedOneNotAtAll)
{
    QString input;
    QString expected;
    // 60000 records of about 20 bytes each put the output over 1 << 20 bytes, which the test
    // checks so that the file spans many blocks.
    for (int n = 1; n <= 60000; ++n) {
        input += u"%1|東方誠信%1|\r\n"_s.arg(n);
        expected += u"東方誠信%1|%1|"_s.arg(n) + (n < 60000 ? u"\r\n"_s : QString());
    }
    dir.write(u"in.txt"_s, Gbk::encode(input));
    const QStringList convert = {u"paydeduct"_s,       u"convert"_s,          u"--template"_s,
                                 dir.file(u"t.xml"_s), dir.file(u"in.txt"_s), u"-o"_s};
    const CliRun run = RunCli(convert + QStringList{dir.file(u"out.txt"_s)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_GT(dir.read(u"out.txt"_s).size(), 1 << 20);
    EXPECT_EQ(dir.read(u"out.txt"_s), Gbk::encode(expected));
    EXPECT_EQ(run.out, u"60000 条 -> "_s + dir.file(u"out.txt"_s) + u'\n');

    // The bad record comes only after all 60000 good ones, yet the out.txt from the run above must
    // stay byte for byte.
    dir.write(u"in.txt"_s, Gbk::encode(QString(input + u"x|李四|\r\n"_s)));
    const CliRun refused = RunCli(convert + QStringList{dir.file(u"out.txt"_s)});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, u"第60001记录的金额列数据有误！\n"_s);
    EXPECT_EQ(dir.read(u"out.txt"_s), Gbk::encode(expected)) << "the old file is left as it was";
    // The three files are t.xml, in.txt and out.txt.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "no temporary file is left behind";

    const CliRun nowhere = RunCli(convert + QStringList{dir.file(u"no/such/folder/out.txt"_s)});
    EXPECT_EQ(nowhere.exitCode, 2);
    EXPECT_EQ(nowhere.err, u"第60001记录的金额列数据有误！\n"_s);
}

TEST_F(PayDeductCliTest, DroppedSpreadsheetRowsAreListedOnStderr)
{
    // Row 2 has an empty name cell, so it is skipped and named on stderr; rows 1 and 3 are still
    // written and the exit code stays 0.
    ASSERT_TRUE(WriteWorkbook(dir.file(u"in.xlsx"_s),
                              {{u"10"_s, u"東方"_s}, {u"20"_s, u""_s}, {u"30"_s, u"王五"_s}}));
    const CliRun run = RunCli({u"paydeduct"_s, u"convert"_s, u"--template"_s, dir.file(u"t.xml"_s),
                               dir.file(u"in.xlsx"_s), u"-o"_s, dir.file(u"out.txt"_s)});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, u"以下1行有空白单元格，未转换：第2行\n");
    EXPECT_EQ(dir.read(u"out.txt"_s), Gbk::encode(u"東方|10|\r\n王五|30|"_s));
}

TEST_F(PayDeductCliTest, TemplateShowPrintsSettingsAndColumns)
{
    const CliRun run = RunCli({u"paydeduct"_s, u"template"_s, u"show"_s, dir.file(u"t.xml"_s)});
    EXPECT_EQ(run.exitCode, 0);
    // 联行号列 and 工作区 show what the template holds for fields that SetUp never set; 末尾结束符: 是 comes
    // from IfAddEndSign, and each column line gives its position, its title and the file column it
    // reads.
    EXPECT_EQ(run.out, u"分割符: |\n金额列: 2\n联行号列: \n工作区: 1\n末尾结束符: 是\n列: 2\n"
                       u"  1\t姓名\t文件第2列\n  2\t金额\t文件第1列\n"_s);
}

// Amounts that would go to the bank as they are: the file is written for correction, every problem
// is listed, and the exit status says the records are not fit to submit.
TEST_F(PayDeductCliTest, ConvertListsRecordsTheAmountRulesRefuse)
{
    dir.write(u"in.txt"_s,
              Gbk::encode(u"-100|甲|\r\n0|乙|\r\n1.005|丙|\r\n+5|丁|\r\n 7 |戊|\r\n12.5|己|\r\n"_s));
    const CliRun run = RunCli({u"paydeduct"_s, u"convert"_s, u"--template"_s, dir.file(u"t.xml"_s),
                               dir.file(u"in.txt"_s), u"-o"_s, dir.file(u"out.txt"_s)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(
        run.err.toStdString(),
        u"第1行 金额: 金额不能为负数！\n第2行 金额: 金额不能为零！\n第3行 金额: 金额不能超过两位小数！\n"
        u"第4行 金额: 金额列是金额列,请输入正确的数值\n第5行 金额: 金额前后不能有空格！\n"_s.toStdString());
    EXPECT_TRUE(QFile::exists(dir.file(u"out.txt"_s)));
}

TEST_F(PayDeductCliTest, FailedRecordsOfAResultFileConvertBackIntoThemselves)
{
    // Records are 姓名|金额 (fields in template order); the customer file has 金额 first.
    dir.write(u"result.txt"_s, Gbk::encode(u"東方|10|成功|\r\n李四|20.5|失败|账户已销户\r\n"
                                           u"王五|30|处理中|\r\n赵六|40|交易失败|户名不符\r\n"_s));
    const CliRun run = RunCli({u"paydeduct"_s, u"results"_s, dir.file(u"result.txt"_s), u"--template"_s,
                               dir.file(u"t.xml"_s), u"--failed"_s, u"-o"_s, dir.file(u"failed.txt"_s)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // 交易失败 counts as a failure just as 失败 does; the rows are laid out 金额 first, as the customer
    // file has them, and here even the last line ends with CRLF.
    EXPECT_EQ(dir.read(u"failed.txt"_s), Gbk::encode(u"20.5|李四|\r\n40|赵六|\r\n"_s));

    const CliRun again = RunCli({u"paydeduct"_s, u"convert"_s, u"--template"_s, dir.file(u"t.xml"_s),
                                 dir.file(u"failed.txt"_s), u"-o"_s, dir.file(u"again.txt"_s)});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(dir.read(u"again.txt"_s), Gbk::encode(u"李四|20.5|\r\n赵六|40|"_s))
        << "exactly the failed records, as the export writes them";

    EXPECT_EQ(RunCli({u"paydeduct"_s, u"results"_s, dir.file(u"result.txt"_s), u"--template"_s,
                      dir.file(u"t.xml"_s), u"--failed"_s})
                  .exitCode,
              2)
        << "--failed needs -o";
    EXPECT_TRUE(RunCli({u"help"_s}).out.contains(u"paydeduct results"_s));
}
