/*
 * Runs the command-line program as a separate process through `RunCli` and checks its exit code,
 * its standard output and its standard error. The tests cover the capitals command, which writes
 * an amount in Chinese capital numerals; its refusals of bad input with exit code 2; and the help
 * and version answers.
 */
#include "platform/version.h"
#include "support/clirunner.h"

#include <gtest/gtest.h>

TEST(CliCapitals, PrintsCapitalsInUtf8)
{
    const CliRun run = RunCli({QStringLiteral("capitals"), QStringLiteral("1234567.89")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, u"壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分\n");
    EXPECT_EQ(run.err, u"");

    // A negative amount gets the sign word in front. A zero-valued last digit (the 0 in -12.30)
    // writes no 分 part.
    EXPECT_EQ(RunCli({QStringLiteral("capitals"), QStringLiteral("-12.30")}).out, u"负壹拾贰元叁角\n");
}

TEST(CliCapitals, RejectsWhatItCannotWriteWithOneLineOnStderr)
{
    // The three refused inputs are a grouping comma, a 13-digit amount and a missing amount. Each
    // must write nothing on standard output and exactly one line on standard error.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("capitals"), QStringLiteral("1,000")},
          QStringList{QStringLiteral("capitals"), QStringLiteral("1234567890123")},
          QStringList{QStringLiteral("capitals")}}) {
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_EQ(run.out, u"");
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
}

TEST(CliCapitals, IsListedInHelp)
{
    const CliRun run = RunCli({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(u"capitals AMOUNT")) << run.out.toStdString();
}

TEST(CliProgram, AnswersVersionAndHelpFromTheBuildsVersion)
{
    const CliRun version = RunCli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The version line is built from kProgramVersion, so it follows the build.
    EXPECT_EQ(version.out, QStringLiteral("chenglan-cli ") + QLatin1StringView(kProgramVersion) + u'\n');
    for (const char* asked : {"--help", "-h", "help"}) {
        const CliRun help = RunCli({QString::fromLatin1(asked)});
        EXPECT_EQ(help.exitCode, 0) << asked;
        EXPECT_TRUE(help.out.startsWith(u"用法: chenglan-cli 命令 [参数]\n")) << asked;
    }
}
