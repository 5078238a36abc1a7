#include "platform/gbk.h"
#include "platform/spreadsheet.h"
#include "records/paytemplate.h"
#include "support/clirunner.h"
#include "support/tempdir.h"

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
        t.IfAddEndSign = u"1"_s;
        t.Columns = {{u"姓名"_s, u"2"_s}, {u"金额"_s, u"1"_s}};
        ASSERT_TRUE(SavePayTemplate(t, dir.file(u"t.xml"_s)));
    }
    TempDataDir dir;
};

} // namespace

TEST_F(PayDeductCliTest, ConvertWritesTheRangeAsTheExportDoes)
{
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
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, u"第2记录的金额列数据有误！\n");
    EXPECT_FALSE(QFile::exists(dir.file(u"out.txt"_s)));

    dir.write(u"not.xml"_s, "<a/>");
    const CliRun bad = RunCli({u"paydeduct"_s, u"template"_s, u"show"_s, dir.file(u"not.xml"_s)});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.endsWith(u"读取文件出错，请检查文件是否是正确的XML格式文件！\n"));
}

TEST_F(PayDeductCliTest, DroppedSpreadsheetRowsAreListedOnStderr)
{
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
    EXPECT_EQ(run.out, u"分割符: |\n金额列: 2\n联行号列: \n工作区: 1\n末尾结束符: 是\n列: 2\n"
                       u"  1\t姓名\t文件第2列\n  2\t金额\t文件第1列\n"_s);
}
