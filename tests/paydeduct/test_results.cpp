/*
 * Tests reading bank result files through a pay template. ReadPayResults splits each line into the
 * template columns plus a result and a reason. ResultTotalsLine sums the amounts overall and
 * separately for successes and failures, and RefusedDownloadText recognises an HTML page sent in
 * place of the file. The same reader is then driven through the TfmPayoutcomefile screen, which
 * needs a template opened before a result file, and through the command-line tool, whose exit code
 * tells a result from a refused page. The ResultScreen fixture makes a TDataMain over a temporary
 * directory current for each test and clears it afterwards.
 */
#include "paydeduct/fmpayoutcomefile.h"
#include "platform/gbk.h"
#include "shell/datamain.h"
#include "shell/zurevgrid.h"
#include "support/scripteddialogs.h"
#include "support/tempdir.h"

#include <QAction>
#include <QLabel>
#include <QProcess>

#include <gtest/gtest.h>

// Result files read through their template: the browsing screen and the CLI over the same reader.

namespace {

using namespace Qt::StringLiterals;

// 账号, 户名, 金额 with the amount in column 3.
TPayTemplate threeColumns()
{
    TPayTemplate t;
    t.Money = u"3"_s;
    t.Columns = {{u"账号"_s, u"1"_s}, {u"户名"_s, u"2"_s}, {u"金额"_s, u"3"_s}};
    return t;
}

// Three records and a trailing blank line. The first amount is grouped with commas, the second
// record failed with a reason, and the third line stops after the name.
const char16_t kResultFile[] = u"6222000011112222|张三|1,200.00|成功|\r\n"
                               u"6222000033334444|李四|800.5|失败|账户已销户\r\n"
                               u"6222000055556666|王五\r\n"
                               u"\r\n";

TEST(PayResults, RowsCarryResultAndReasonAndTheAmountColumnIsTotalled)
{
    // The blank last line gives no row, while the short third line still gives one.
    const TPayResults results = ReadPayResults(Gbk::encode(QString::fromUtf16(kResultFile)), threeColumns());
    ASSERT_EQ(results.rows.size(), 3);
    EXPECT_EQ(results.rows[1],
              (QStringList{u"6222000033334444"_s, u"李四"_s, u"800.5"_s, u"失败"_s, u"账户已销户"_s}));
    EXPECT_EQ(results.rows[2].value(4), QString()); // short line: the last cells stay empty
    // The blank last line is no record; "1,200.00" is 1200.00; successes and failures apart.
    EXPECT_EQ(ResultTotalsLine(results),
              u"合计金额：￥2,000.50    总记录：3    成功：1笔 ￥1,200.00    失败：1笔 ￥800.50");
    // badAmountLine stays 0 when every amount parses.
    EXPECT_EQ(results.badAmountLine, 0);
    // Titles are the template columns followed by the two result columns.
    EXPECT_EQ(ResultTitles(threeColumns()),
              (QStringList{u"账号"_s, u"户名"_s, u"金额"_s, u"处理结果"_s, u"失败原因"_s}));
}

TEST(PayResults, AmountsGroupedByThousandsAreReadAndOthersAreNamed)
{
    // Comma grouping is read only when a leading group of one to three digits is followed by
    // groups of exactly three, and a sign is allowed. A leading comma, doubled commas, or groups
    // of two or four digits, as in "1,0000", are refused.
    EXPECT_EQ(ResultAmount(u"1,000.00"), Currency::parse(u"1000.00"));
    EXPECT_EQ(ResultAmount(u"12,345,678.9"), Currency::parse(u"12345678.9"));
    EXPECT_EQ(ResultAmount(u"-1,000"), Currency::parse(u"-1000"));
    for (const char16_t* bad : {u"1,00.00", u",100", u"1000,000", u"1,0000", u"abc", u"1,,000"})
        EXPECT_FALSE(ResultAmount(bad)) << QString::fromUtf16(bad).toStdString();

    const TPayResults results =
        ReadPayResults(Gbk::encode(u"a|b|10|成功|\r\n\r\nc|d|十元|失败|x\r\n"_s), threeColumns());
    EXPECT_EQ(results.badAmountLine, 3);
    EXPECT_EQ(ResultTotalsLine(results),
              u"合计金额：￥10.00    总记录：2    成功：1笔 ￥10.00    失败：1笔 ￥0.00"
              u"    第3行的金额不是数字，未计入合计");
}

TEST(PayResults, RefusedDownloadIsRecognised)
{
    const QByteArray page =
        Gbk::encode(u"<html><body><b>提示信息</b><p>文件不存在或已过期</p></body></html>"_s);
    // The page is recognised by its content and the message text is returned; a real result file
    // gives nothing.
    const auto refusal = RefusedDownloadText(page);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_TRUE(refusal->contains(u"文件不存在或已过期"_s));
    EXPECT_FALSE(RefusedDownloadText(Gbk::encode(QString::fromUtf16(kResultFile))));
}

class ResultScreen : public ::testing::Test
{
protected:
    // The screen is built inside each test, after SetDataMain has made this TDataMain current.
    // TearDown clears it before the fixture's members are destroyed.
    void SetUp() override
    {
        data = std::make_unique<TDataMain>(dir.path());
        SetDataMain(data.get());
        ASSERT_TRUE(SavePayTemplate(threeColumns(), dir.file(u"dfdk/t3.xml"_s)));
        dir.write(u"result.txt"_s, Gbk::encode(QString::fromUtf16(kResultFile)));
    }
    void TearDown() override { SetDataMain(nullptr); }
    // Fires the named QAction as a menu click would, so each test goes through the screen's own
    // slots.
    void trigger(TfmPayoutcomefile& screen, const char* name)
    {
        screen.findChild<QAction*>(QString::fromLatin1(name))->trigger();
    }

    TempDataDir dir;
    std::unique_ptr<TDataMain> data;
    // ScriptedDialogs supplies the file chosen at the next open dialog and records each message
    // box shown.
    ScriptedDialogs dialogs;
};

TEST_F(ResultScreen, TemplateThenFileFillsTheGridAndLeavesTheRecordsInWorkAlone)
{
    data->Work.PayDeduct.PayRecords = {u"in work|1|2"_s};
    TfmPayoutcomefile screen;
    screen.show();
    // Importing a result file before any template is refused with one message.
    trigger(screen, "acImportTemplate");
    ASSERT_EQ(dialogs.texts(), QStringList{u"请先打开模板文件！"_s});
    dialogs.clear();

    dialogs.openFile(dir.file(u"dfdk/t3.xml"_s));
    // Opening a template sets the grid to the template columns plus the two result columns. It
    // also writes the template path into the templet.xml pointer.
    trigger(screen, "acOpenTemplate");
    auto* grid = screen.findChild<TZurevGrid*>(u"sgDLtemp"_s);
    ASSERT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->Columns()[4].Title(), u"失败原因");
    EXPECT_EQ(ReadTemplatePointer(data->DfdkFile(u"templet.xml"_s)), dir.file(u"dfdk/t3.xml"_s));

    dialogs.openFile(dir.file(u"result.txt"_s));
    trigger(screen, "acImportTemplate");
    // After the file is loaded, the failed record's result is shown and the totals label matches
    // ResultTotalsLine. The records held in Work are left as they were.
    EXPECT_EQ(grid->GetCellText(3, 2), u"失败");
    EXPECT_EQ(screen.findChild<QLabel*>(u"lblTotal"_s)->text(),
              u"合计金额：￥2,000.50    总记录：3    成功：1笔 ￥1,200.00    失败：1笔 ￥800.50");
    EXPECT_EQ(data->Work.PayDeduct.PayRecords, QStringList{u"in work|1|2"_s});

    // A page the bank sent in place of the file is shown, not browsed.
    dir.write(u"refused.txt"_s, Gbk::encode(u"<html><body>提示信息：无此文件</body></html>"_s));
    // A refused page brings up one error box and leaves the grid from the previous file unchanged.
    dialogs.openFile(dir.file(u"refused.txt"_s));
    dialogs.clear();
    trigger(screen, "acImportTemplate");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
    EXPECT_EQ(grid->GetCellText(3, 2), u"失败");
}

TEST_F(ResultScreen, CliPrintsRowsAndTotalsAndRefusesAPage)
{
    // Runs the CLI built with the tests, waits up to 20 seconds, reads both streams as UTF-8 and
    // returns the exit code.
    const auto run = [](const QStringList& arguments, QString* out, QString* err) {
        QProcess process;
        process.start(QStringLiteral(CHENGLAN_BINARY_DIR "/src/cli/chenglan-cli"), arguments);
        EXPECT_TRUE(process.waitForFinished(20000));
        *out = QString::fromUtf8(process.readAllStandardOutput());
        *err = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    };
    QString out;
    QString err;
    const QString t = dir.file(u"dfdk/t3.xml"_s);
    ASSERT_EQ(run({u"paydeduct"_s, u"results"_s, dir.file(u"result.txt"_s), u"--template"_s, t}, &out, &err),
              0)
        << err.toStdString();
    // Output is tab-separated: a title line, one line per row with empty cells kept between tabs,
    // and the totals line last.
    const QStringList lines = out.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], u"账号\t户名\t金额\t处理结果\t失败原因");
    EXPECT_EQ(lines[3], u"6222000055556666\t王五\t\t\t");
    EXPECT_EQ(lines[4], u"合计金额：￥2,000.50    总记录：3    成功：1笔 ￥1,200.00    失败：1笔 ￥800.50");

    dir.write(u"refused.txt"_s, Gbk::encode(u"<html><body>提示信息：无此文件</body></html>"_s));
    // A refused page ends with exit code 2, and the page text goes to standard error.
    EXPECT_EQ(run({u"paydeduct"_s, u"results"_s, dir.file(u"refused.txt"_s), u"--template"_s, t}, &out, &err),
              2);
    EXPECT_TRUE(err.contains(u"提示信息：无此文件"_s)) << err.toStdString();
}

} // namespace
