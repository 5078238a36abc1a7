#include "support/clirunner.h"

#include <QProcess>

#include <gtest/gtest.h>

// Runs the built CLI and closes its input after writing standardInput, so it reads to end of
// input. Waits up to 30 s for it to finish.
CliRun RunCli(const QStringList& arguments, const QByteArray& standardInput)
{
    QProcess process;
    process.start(QStringLiteral(CHENGLAN_CLI), arguments);
    process.write(standardInput);
    process.closeWriteChannel();
    CliRun run;
    // On a timeout or crash the run keeps exitCode -1 and no output.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "chenglan-cli did not end normally: " << qUtf8Printable(arguments.join(u' '));
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
