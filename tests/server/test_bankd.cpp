/*
 * Runs the chenglan-bankd binary from the build tree with bad command lines and unusable data
 * files. For each run it checks the exit code and that standard error names the problem.
 */
#include "support/tempdir.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct BankdRun
{
    int exitCode;
    QString errors;
};

// Gives a run ten seconds. A hung process is killed and reaped, then reported as exit code -1 with
// no text, so it fails every case's exit-code check.
BankdRun runBankd(const QStringList& arguments)
{
    QProcess bankd;
    bankd.start(QStringLiteral(CHENGLAN_BINARY_DIR "/src/bankd/chenglan-bankd"), arguments);
    if (!bankd.waitForFinished(10000)) {
        bankd.kill();
        bankd.waitForFinished();
        return {-1, {}};
    }
    return {bankd.exitCode(), QString::fromUtf8(bankd.readAllStandardError())};
}

} // namespace

TEST(Bankd, RefusesBadArgumentsAndData)
{
    TempDataDir dir;
    dir.write(QStringLiteral("broken.xml"), "<BANK><CUSTOMER></BANK>");
    dir.write(QStringLiteral("other.xml"), "<OTHER/>");
    // Command-line faults exit with 2 and print usage: no arguments, a port without a value, a
    // port above 65535, or an unknown option. Data faults exit with 1: a missing file cannot be
    // read, and an unclosed root and a foreign root both count as no bank data file.
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {{}, 2, "usage"},
        {{QStringLiteral("--port")}, 2, "usage"},
        {{QStringLiteral("--port"), QStringLiteral("70000")}, 2, "usage"},
        {{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--verbose")}, 2, "usage"},
        {{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
          dir.file(QStringLiteral("none.xml"))},
         1,
         "cannot read"},
        {{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
          dir.file(QStringLiteral("broken.xml"))},
         1,
         "no bank data file"},
        {{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
          dir.file(QStringLiteral("other.xml"))},
         1,
         "no bank data file"},
    };
    for (const auto& c : cases) {
        const BankdRun run = runBankd(c.arguments);
        // The arguments are printed so that a failing row can be told apart from the others.
        EXPECT_EQ(run.exitCode, c.exitCode) << qUtf8Printable(c.arguments.join(u' '));
        EXPECT_TRUE(run.errors.contains(QLatin1StringView(c.says))) << qUtf8Printable(run.errors);
    }
}
