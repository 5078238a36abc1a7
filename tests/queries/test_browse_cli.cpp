/*
 * Runs the command line tool's browse command through RunCli and checks its exit code, stdout and
 * stderr. It uses the golden files under tests/queries/data/browse and files written into a temp
 * dir. The cases cover listing with totals, refusals that print nothing on stdout, and a NUL kept
 * inside a value. They also cover PDF vouchers of chosen rows, read back through the external
 * pdftotext program, and export through the shipped HisTraList.xlt template, checked with the
 * tool's sheet dump command. Refusals and usage errors exit with 2; a missing template exits with
 * 1.
 */
#include "platform/gbk.h"
#include "support/clirunner.h"
#include "support/tempdir.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString browseCase(const QString& relative)
{
    // CHENGLAN_SOURCE_DIR is pasted in as a string literal at compile time. The relative path need
    // not exist, as the no/such/file case shows.
    return QStringLiteral(CHENGLAN_SOURCE_DIR "/tests/queries/data/browse/") + relative;
}

QString pdfText(const QString& pdf)
{
    // pdftotext must be found on PATH. "-layout" keeps text in page order so positions found with
    // indexOf follow voucher order, and "-" sends the text to stdout.
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    // After a 30 second timeout the failure is recorded, and whatever output was already read is
    // returned.
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Twelve transfers; the n-th of n*10+0.5 yuan.
QByteArray twelveTransfers()
{
    // Each line has 22 "x" fields with the amount at index 4 (n=3 gives "30.50"), a distinct
    // number at index 5, and a timestamp at index 17. Lines are joined with "\n". The text is
    // ASCII, so its UTF-8 bytes are also its GBK bytes.
    QStringList lines;
    for (int n = 1; n <= 12; ++n) {
        QStringList fields(22, u"x"_s);
        fields[4] = u"%1.50"_s.arg(n * 10);
        fields[5] = u"%1"_s.arg(900000 + n);
        fields[17] = u"2007-04-05 10:20:30"_s;
        lines.append(fields.join(u'|'));
    }
    return lines.join(u'\n').toUtf8();
}

TEST(CliBrowse, ListsRecordsAndTotalsOrRefuses)
{
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString out; // contained in stdout
        QString err; // contained in stderr
    };
    // out and err are substrings to find. An empty one is contained in any output, so {} means
    // nothing is checked on that stream.
    const Case cases[] = {
        {{u"flow"_s, browseCase(u"flow_basic/input.flow"_s)}, 0, u"合计金额：￥1,234,579.84 总记录：3"_s, {}},
        {{u"detail"_s, browseCase(u"detail_totals/input.detail"_s)},
         0,
         u"借方合计：￥30.00 贷方合计：￥5.00 总记录：3"_s,
         {}},
        {{u"flow"_s, browseCase(u"flow_short_line/input.flow"_s)},
         2,
         {},
         u"导入的文件有误,请检查是否是网银流水数据！\n第3行"_s},
        {{u"detail"_s, browseCase(u"detail_bad_direction/input.detail"_s)},
         2,
         {},
         u"导入文件出错，该文件中不包含历史明细数据！\n第4行"_s},
        {{u"flow"_s, browseCase(u"no/such/file"_s)}, 2, {}, u"导入的文件数据格式有误！"_s},
        {{u"other"_s, browseCase(u"flow_basic/input.flow"_s)}, 2, {}, u"用法"_s},
        {{u"flow"_s}, 2, {}, u"用法"_s},
        {{u"flow"_s, browseCase(u"flow_basic/input.flow"_s), u"--pdf"_s, u"x.pdf"_s}, 2, {}, u"用法"_s},
        {{u"flow"_s, browseCase(u"flow_basic/input.flow"_s), u"--export"_s, u"x.xlsx"_s}, 2, {}, u"用法"_s},
    };
    // In these cases, --pdf without --rows and --export without --data-dir are usage errors with
    // exit code 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliRun run = RunCli(QStringList{u"browse"_s} + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(c.out)) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
        if (c.exitCode != 0) {
            EXPECT_TRUE(run.out.isEmpty()) << "nothing is listed from a refused file";
        }
    }
}

// A value is written whole, a NUL inside it too: the rest of its line and the line break stay.
TEST(CliBrowse, ListsAValueHoldingANulWhole)
{
    TempDataDir dir;
    QStringList fields(22, u"x"_s);
    // QStringLiteral keeps the embedded U+0000, so the field really holds a NUL between its two
    // parts.
    fields[1] = QStringLiteral("东方\u0000诚信");
    fields[4] = u"10.50"_s;
    dir.write(u"flow.txt"_s, Gbk::encode(fields.join(u'|')));
    const CliRun run = RunCli({u"browse"_s, u"flow"_s, dir.file(u"flow.txt"_s)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The whole of stdout is compared: the one record line unchanged, then the totals line for one
    // record.
    EXPECT_EQ(run.out, fields.join(u'|') + u"\n合计金额：￥10.50 总记录：1\n"_s);
}

TEST(CliBrowse, VouchersOfTheChosenRowsInAscendingOrder)
{
    TempDataDir dir;
    dir.write(u"flow.txt"_s, twelveTransfers());
    const QString pdf = dir.file(u"vouchers.pdf"_s);
    // The rows are given as 12,3,7, but the vouchers must come out as 3, 7, 12.
    const CliRun run =
        RunCli({u"browse"_s, u"flow"_s, dir.file(u"flow.txt"_s), u"--pdf"_s, pdf, u"--rows"_s, u"12,3,7"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = pdfText(pdf);
    const qsizetype third = text.indexOf(u"￥30.50"_s);
    const qsizetype seventh = text.indexOf(u"￥70.50"_s);
    const qsizetype twelfth = text.indexOf(u"￥120.50"_s);
    ASSERT_GE(third, 0) << text.toStdString();
    EXPECT_LT(third, seventh);
    EXPECT_LT(seventh, twelfth);
    // The title is counted under two spellings that differ in two code points, and the sum must be
    // three.
    EXPECT_EQ(text.count(u"中国澄岚银行电子转账凭证"_s) + text.count(u"中国澄岚银⾏电⼦转账凭证"_s), 3)
        << "one voucher per row";
    EXPECT_TRUE(text.contains(u"2007-04-05"_s));
    EXPECT_FALSE(text.contains(u"10:20:30"_s)) << "the date alone";
    EXPECT_FALSE(text.contains(u"￥10.50"_s)) << "only the chosen rows";
}

TEST(CliBrowse, BadRowsWriteNothing)
{
    TempDataDir dir;
    dir.write(u"flow.txt"_s, twelveTransfers());
    const QString pdf = dir.file(u"vouchers.pdf"_s);
    // "0" and "13" fall outside rows 1..12, "3,x" holds a non-number and "," names no row. Because
    // the same PDF path is reused, each check also shows no earlier run left a file.
    for (const QString& rows : {u"0"_s, u"13"_s, u"3,x"_s, QString(u","_s)}) {
        const CliRun run =
            RunCli({u"browse"_s, u"flow"_s, dir.file(u"flow.txt"_s), u"--pdf"_s, pdf, u"--rows"_s, rows});
        EXPECT_EQ(run.exitCode, 2) << rows.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST(CliBrowse, ExportsDetailsThroughTheTemplate)
{
    TempDataDir dir;
    QFile shipped(QStringLiteral(CHENGLAN_SOURCE_DIR "/demo/param/HisTraList.xlt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // The template must sit in the param folder under the directory given with --data-dir.
    dir.write(u"param/HisTraList.xlt"_s, shipped.readAll());
    const QString out = dir.file(u"details.xlsx"_s);
    const QStringList arguments = {u"browse"_s,   u"detail"_s, browseCase(u"detail_totals/input.detail"_s),
                                   u"--export"_s, out,         u"--data-dir"_s};
    const CliRun run = RunCli(arguments + QStringList{dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const CliRun dump = RunCli({u"sheet"_s, u"dump"_s, out});
    // The dump prints one row per line with tab-separated cells; this is the row of the 5.00
    // credit.
    EXPECT_TRUE(dump.out.contains(u"20070405\tA001\t用途乙\t摘要甲\t贷方\t5.00\t85.00"_s))
        << dump.out.toStdString();

    // Pointing --data-dir at a folder that does not exist fails with exit code 1, not the refusal
    // code 2.
    const CliRun noTemplate = RunCli(arguments + QStringList{dir.file(u"elsewhere"_s)});
    EXPECT_EQ(noTemplate.exitCode, 1);
    EXPECT_TRUE(noTemplate.err.contains(u"系统文件损坏,请重新安装系统"_s));
}

} // namespace
