/*
 * Runs the command-line "fiscal check" on text and spreadsheet payment files and compares the
 * printed report. Each refused line prints as "line: reason", followed by the count and exact
 * total of the accepted lines. The exit code is 0 when every line passes, 1 when any line is
 * refused, and 2 when the file cannot be read or the arguments are wrong.
 */
#include "fiscal/certpayfiles.h"
#include "platform/gbk.h"
#include "platform/spreadsheet.h"
#include "support/tempdir.h"

#include "fiscalfixtures.h"

#include "support/clirunner.h"

#include <gtest/gtest.h>

namespace {

CliRun fiscalCheck(const QString& path)
{
    return RunCli({u"fiscal"_s, u"check"_s, path});
}

} // namespace

TEST(FiscalCli, CheckListsRefusedLinesAndTotalsTheRest)
{
    TempDataDir dir;
    const TUserInput a = FullPayment(1);
    TUserInput tiny = FullPayment(2);
    tiny.Amount = u"0.00001"_s;
    QStringList short20 = FullPayment(3).ToItems(3);
    short20.removeLast();
    QStringList long22 = FullPayment(4).ToItems(4);
    long22.append(u"多余"_s);
    dir.write(u"mixed.txt"_s,
              Gbk::encode(QString(a.ToLine(1) + u"\r\n"_s + tiny.ToLine(2) + u"\r\n"_s + short20.join(u'|') +
                                  u"\r\n"_s + long22.join(u'|') + u"\r\n"_s)));
    CliRun run = fiscalCheck(dir.file(u"mixed.txt"_s));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, u"2: 金额必须大于0\n3: 字段不足21项\n共 2 笔，总金额 2005.0005 元\n");

    dir.write(u"good.txt"_s, CertPayTextBytes({a, FullPayment(4)}));
    run = fiscalCheck(dir.file(u"good.txt"_s));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, u"共 2 笔，总金额 2005.0005 元\n");

    // There are 201 rows and row 2 is refused, which leaves exactly 200 accepted: 200 × 1001.0001
    // = 200200.02.
    QList<QStringList> rows = CertPaySheetRows(CertPayments(201, a));
    rows[1][18] = u"1.000001"_s;
    ASSERT_TRUE(WriteWorkbook(dir.file(u"full.xls"_s), rows));
    run = fiscalCheck(dir.file(u"full.xls"_s));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, u"2: 金额不能超过四位小数\n共 200 笔，总金额 200200.02 元\n");

    // A 202nd row arrives once 200 are accepted, so it is reported and reading stops.
    rows.append(rows[0]);
    ASSERT_TRUE(WriteWorkbook(dir.file(u"over.xlsx"_s), rows));
    run = fiscalCheck(dir.file(u"over.xlsx"_s));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              u"2: 金额不能超过四位小数\n202: 已经到了200条,导入中止\n共 200 笔，总金额 200200.02 元\n");

    // An unreadable file prints nothing on standard output and a single line of error.
    run = fiscalCheck(dir.file(u"missing.txt"_s));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err.count(u'\n'), 1);
    dir.write(u"not.xls"_s, "plain text");
    EXPECT_EQ(fiscalCheck(dir.file(u"not.xls"_s)).exitCode, 2);
}

TEST(FiscalCli, IsListedInHelpAndRefusesOtherArguments)
{
    EXPECT_TRUE(RunCli({u"--help"_s}).out.contains(u"fiscal check 文件"));
    const CliRun wrong = RunCli({u"fiscal"_s, u"convert"_s, u"a.txt"_s});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.out.isEmpty());
}
