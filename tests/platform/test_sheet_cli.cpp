/*
 * Drives the sheet command-line tool through RunCli. write takes UTF-8 tab-separated lines on
 * standard input and writes a workbook whose format follows the file extension, and dump prints a
 * chosen sheet back as tab-separated lines. Every failure, from a missing file to a missing
 * subcommand, must exit with 2, print nothing on standard output and print exactly one line on
 * standard error.
 */
#include "platform/spreadsheet.h"
#include "support/clirunner.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

TEST(SheetCli, WritesStandardInputAndDumpsItBack)
{
    TempDataDir dir;
    // The input starts with a UTF-8 byte order mark and mixes CRLF and LF endings. It also holds
    // an empty line and a row that starts with an empty cell.
    const QByteArray input = "\xEF\xBB\xBF收款账号\t户名\t金额\r\n62220212345678901234\t\t100.50\n\n\t张三\n";
    // The dump drops the mark and uses LF only. It pads every row to the widest, here 3 columns,
    // so the empty line becomes two tabs and the last row gains a trailing tab.
    const QString dumped =
        QStringLiteral("收款账号\t户名\t金额\n62220212345678901234\t\t100.50\n\t\t\n\t张三\t\n");
    for (const char* name : {"out.xls", "out.xlsx"}) {
        SCOPED_TRACE(name);
        const QString path = dir.file(QString::fromUtf8(name));
        const CliRun written = RunCli({QStringLiteral("sheet"), QStringLiteral("write"), path}, input);
        ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
        // Row 2, column 1, both 1-based: the 20-digit account must come back as the same text, not
        // as a rounded number.
        EXPECT_EQ(ReadSheet(path)->cell(2, 1), QStringLiteral("62220212345678901234"));
        const CliRun dump = RunCli({QStringLiteral("sheet"), QStringLiteral("dump"), path,
                                    QStringLiteral("--sheet"), QStringLiteral("1")});
        EXPECT_EQ(dump.exitCode, 0);
        EXPECT_EQ(dump.out, dumped);
    }
}

TEST(SheetCli, BadFilesAndArgumentsExitWithTwoAndOneLine)
{
    TempDataDir dir;
    dir.write(QStringLiteral("notes.xlsx"), "just text");
    ASSERT_TRUE(WriteWorkbook(dir.file(QStringLiteral("one.xlsx")), {{QStringLiteral("x")}}));
    // 300 columns are more than the legacy format holds; 257 are already refused in the
    // spreadsheet tests.
    const QString tooWide = QStringList(300, QStringLiteral("x")).join(u'\t');
    struct Case
    {
        const char* name;
        QStringList arguments;
        QByteArray input;
    };
    const Case cases[] = {
        {"missing file", {QStringLiteral("dump"), dir.file(QStringLiteral("missing.xls"))}, {}},
        {"not a spreadsheet", {QStringLiteral("dump"), dir.file(QStringLiteral("notes.xlsx"))}, {}},
        {"no such sheet",
         {QStringLiteral("dump"), dir.file(QStringLiteral("one.xlsx")), QStringLiteral("--sheet"),
          QStringLiteral("2")},
         {}},
        {"bad sheet number",
         {QStringLiteral("dump"), dir.file(QStringLiteral("one.xlsx")), QStringLiteral("--sheet"),
          QStringLiteral("x")},
         {}},
        {"too wide for .xls",
         {QStringLiteral("write"), dir.file(QStringLiteral("wide.xls"))},
         tooWide.toUtf8()},
        {"unwritable place", {QStringLiteral("write"), dir.file(QStringLiteral("no/dir/out.xlsx"))}, "x\n"},
        {"no subcommand", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(QStringList{QStringLiteral("sheet")} + c.arguments, c.input);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
    // The refused write must leave no partial file behind.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("wide.xls"))));
}
