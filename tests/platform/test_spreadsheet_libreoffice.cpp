/*
 * Writes the sample rows in both formats and has an installed LibreOffice convert them to CSV. The
 * parsed CSV must equal the rows padded to four columns, so an outside reader sees the same cells
 * as ReadSheet. The test is skipped when soffice cannot be found. convertToCsv makes one headless
 * run over all files with a throwaway profile, and the CSVs land in a csv folder under the input
 * names.
 */
#include "platform/spreadsheet.h"
#include "spreadsheet_samples.h"
#include "support/tempdir.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Converts every file to CSV (UTF-8) in one LibreOffice run, with a fresh profile: a second run
// on one profile silently writes nothing.
bool convertToCsv(const QString& soffice, const QStringList& files, const QString& outDir)
{
    // QTemporaryDir removes the profile when the function returns, so no state carries over to
    // another run.
    QTemporaryDir profile;
    QProcess process;
    // LibreOffice's error output goes straight to the test log.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(soffice, QStringList{QStringLiteral("--headless"),
                                       QStringLiteral("-env:UserInstallation=") +
                                           QUrl::fromLocalFile(profile.path()).toString(),
                                       QStringLiteral("--convert-to"),
                                       QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                                       QStringLiteral("--outdir"), outDir} +
                               files);
    // A run that takes longer than 110 seconds, crashes or exits non-zero counts as failure.
    return process.waitForFinished(110000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

TEST(SpreadsheetInLibreOffice, WrittenWorkbooksOpenWithTheSameCells)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    TempDataDir dir;
    const QList<QStringList> rows = SampleRows();
    ASSERT_TRUE(WriteWorkbook(dir.file(QStringLiteral("legacy.xls")), rows));
    ASSERT_TRUE(WriteWorkbook(dir.file(QStringLiteral("open.xlsx")), rows));
    ASSERT_TRUE(convertToCsv(soffice,
                             {dir.file(QStringLiteral("legacy.xls")), dir.file(QStringLiteral("open.xlsx"))},
                             dir.file(QStringLiteral("csv"))));
    // LibreOffice names each CSV after its input's base name, which gives these two paths.
    for (const char* name : {"csv/legacy.csv", "csv/open.csv"}) {
        SCOPED_TRACE(name);
        const QByteArray csv = dir.read(QString::fromUtf8(name));
        // An empty file means the conversion wrote nothing; it is caught here before the cell
        // comparison.
        ASSERT_FALSE(csv.isEmpty());
        EXPECT_EQ(ParseCsv(QString::fromUtf8(csv)), PaddedRows(rows, 4));
    }
}
