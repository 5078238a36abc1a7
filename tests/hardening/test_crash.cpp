/*
 * Checks that a killed save never leaves a torn file. For each writer in the table it first
 * records what a reader sees after saving version 0 and then version 1 in a scratch folder. It
 * then repeatedly starts this same test program as a child that keeps saving the two versions in
 * turn into a second folder, kills the child with SIGKILL after a random delay, and reads the file
 * back. The child learns its writer and folder from an environment variable of the form
 * index:folder, and it prints a start line so the delay is counted from real writing rather than
 * from process start-up. Any read that matches neither recorded version counts as broken.
 */
#include "batch/batchmodel.h"
#include "platform/spreadsheet.h"
#include "records/payinfo.h"
#include "records/xmlstore.h"
#include "server/refdata.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <thread>

// Writers killed with SIGKILL at random moments: afterwards each file is the old or the new
// version, whole. The writer is this test program itself, run with CHENGLAN_CRASH_WRITER set.
namespace {

// One save path under test, held as plain function pointers so the table can be a constant array
// indexed by the child's job number.
struct Writer
{
    // Label used for the scoped trace and for the recorded test property.
    const char* name;
    QString file; // relative to the writer's folder
    // Writes version 0 or 1 of the file into dir; false on failure.
    bool (*write)(const QString& dir, int version);
    // What a reader finds in the file: compared with what each version gives.
    QByteArray (*read)(const QString& dir);
};

std::vector<TPayerInfo> payers(int version)
{
    // Version 1 holds 700 payers and version 0 holds 300, so the two saved files differ in size as
    // well as in content.
    std::vector<TPayerInfo> list(std::size_t(version ? 700 : 300));
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Account numbers are 6222 followed by the index padded to 12 digits; index 5, for
        // example, gives 6222000000000005.
        list[i].PayAccNo = QStringLiteral("6222%1").arg(i, 12, 10, QChar(u'0'));
        list[i].PayAccName = QStringLiteral("付款单位%1-版本%2").arg(i).arg(version);
    }
    return list;
}

QList<QStringList> sheetRows(int version)
{
    QList<QStringList> rows;
    // 1200 rows for version 0 and 3000 for version 1. The first cell is the row number padded to
    // 20 digits and the second carries both the row and the version, so no row is shared between
    // the versions.
    for (int r = 0; r < (version ? 3000 : 1200); ++r)
        rows.append({QStringLiteral("%1").arg(r, 20, 10, QChar(u'0')),
                     QStringLiteral("户名%1-%2").arg(r).arg(version)});
    return rows;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as a marker equal to neither version's bytes, so a
    // missing file counts as broken.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QByteArray sheetText(const QString& path)
{
    const std::optional<SheetData> sheet = ReadSheet(path);
    // An unreadable workbook likewise yields a marker that matches neither version.
    if (!sheet)
        return "(unreadable)";
    QByteArray text;
    // Workbooks are compared by their cell texts, one tab-joined line per row, not by their file
    // bytes.
    for (const QStringList& row : sheet->rows)
        text += row.join(u'\t').toUtf8() + '\n';
    return text;
}

const Writer kWriters[] = {
    {"payer book", QStringLiteral("Payer.xml"),
     [](const QString& dir, int version) { return SaveList(payers(version), PayerConfig, dir); },
     [](const QString& dir) { return fileBytes(dir + QStringLiteral("/Payer.xml")); }},
    {"batch work file", QStringLiteral("PayInfo.tmp"),
     [](const QString& dir, int version) {
         BatchModel batch;
         batch.BatchId = QStringLiteral("crash-test"); // each run would otherwise name a new batch
         for (const TPayerInfo& payer : payers(version)) {
             TPayMoneyInfo& payment = batch.Batch.emplace_back();
             payment.Payer = payer;
             payment.Usage = QStringLiteral("货款");
         }
         return batch.save(dir + QStringLiteral("/PayInfo.tmp"), nullptr);
     },
     [](const QString& dir) { return fileBytes(dir + QStringLiteral("/PayInfo.tmp")); }},
    {"reference file", QStringLiteral("UBank.xml"),
     [](const QString& dir, int version) {
         QByteArray source;
         // The second field of each line cycles through 1000 to 1006 via i % 7. Version 1 has 4000
         // lines and version 0 has 1500.
         for (int i = 0; i < (version ? 4000 : 1500); ++i)
             source += "102|" + QByteArray::number(1000 + i % 7) + "|outlet " + QByteArray::number(i) +
                       "|1021" + QByteArray::number(i) + "|\r\n";
         const QString path = dir + QStringLiteral("/source%1.txt").arg(version);
         QFile file(path);
         // The source text is written only when it is absent. Each version has its own source
         // file, so the child's repeated rounds reuse it and only the reference update itself is
         // interrupted.
         if (!file.exists() && (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size()))
             return false;
         file.close();
         // The file compared afterwards is UBank.xml in the same folder, not the source text.
         return UpdateRefDataFile(RefDataKind::Outlet, path, dir);
     },
     [](const QString& dir) { return fileBytes(dir + QStringLiteral("/UBank.xml")); }},
    {"xls workbook", QStringLiteral("book.xls"),
     [](const QString& dir, int version) {
         return WriteWorkbook(dir + QStringLiteral("/book.xls"), sheetRows(version));
     },
     [](const QString& dir) { return sheetText(dir + QStringLiteral("/book.xls")); }},
    {"xlsx workbook", QStringLiteral("book.xlsx"),
     [](const QString& dir, int version) {
         return WriteWorkbook(dir + QStringLiteral("/book.xlsx"), sheetRows(version));
     },
     [](const QString& dir) { return sheetText(dir + QStringLiteral("/book.xlsx")); }},
};

int killsPerWriter()
{
    // An unset or non-numeric variable reads as 0, which falls back to 10 kills per writer.
    const int wanted = qEnvironmentVariableIntValue("CHENGLAN_CRASH_KILLS");
    return wanted > 0 ? wanted : 10;
}

} // namespace

// The child: writes the two versions in turn until it is killed. Skipped in ordinary runs.
TEST(CrashWriter, WritesUntilKilled)
{
    const QString job = qEnvironmentVariable("CHENGLAN_CRASH_WRITER");
    if (job.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    // The job text is the writer's index, a colon, then the folder. Taking section 1 onward keeps
    // any later colons in the folder path.
    const Writer& writer = kWriters[job.section(u':', 0, 0).toInt()];
    const QString dir = job.section(u':', 1);
    // The parent waits for this line. Flushing matters because stdout is a pipe here and would
    // otherwise stay buffered.
    std::printf("writing\n");
    std::fflush(stdout);
    // round % 2 alternates 1, 0, 1, …, so each save replaces the other version. The loop ends only
    // by the kill or by abort on a failed save, and either way the parent judges whatever is on
    // disk.
    for (int round = 1;; ++round) {
        if (!writer.write(dir, round % 2))
            std::abort();
    }
}

TEST(CrashTest, EveryKilledWriteLeavesTheOldOrTheNewFileWhole)
{
    const int kills = killsPerWriter();
    for (int w = 0; w < int(std::size(kWriters)); ++w) {
        const Writer& writer = kWriters[w];
        SCOPED_TRACE(writer.name);
        TempDataDir expectedDir;
        // The expected bytes come from a separate folder, so the later comparison relies on a
        // writer's output depending only on the version.
        ASSERT_TRUE(writer.write(expectedDir.path(), 0));
        const QByteArray version0 = writer.read(expectedDir.path());
        ASSERT_TRUE(writer.write(expectedDir.path(), 1));
        const QByteArray version1 = writer.read(expectedDir.path());
        // If both versions read alike, a torn file matching one of them could not be told apart,
        // so the test stops here.
        ASSERT_NE(version0, version1);

        TempDataDir dir;
        // Starting from a whole version 0 means a kill that lands before the child's first save
        // finishes still finds a valid file.
        ASSERT_TRUE(writer.write(dir.path(), 0));
        int broken = 0;
        for (int k = 0; k < kills; ++k) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("CHENGLAN_CRASH_WRITER"),
                               QStringLiteral("%1:%2").arg(w).arg(dir.path()));
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=CrashWriter.WritesUntilKilled")});
            ASSERT_TRUE(child.waitForStarted(60000));
            // Polls until the child has printed its start line or has stopped running.
            while (!child.readAllStandardOutput().contains("writing") && child.state() == QProcess::Running)
                child.waitForReadyRead(100);
            // The delay is drawn below 200000 microseconds, that is, under 0.2 seconds after
            // writing began.
            std::this_thread::sleep_for(
                std::chrono::microseconds(QRandomGenerator::global()->bounded(200000)));
            ::kill(pid_t(child.processId()), SIGKILL);
            // The child must be gone before the read, so it cannot still be writing.
            child.waitForFinished(10000);
            const QByteArray found = writer.read(dir.path());
            if (found != version0 && found != version1)
                ++broken;
        }
        EXPECT_EQ(broken, 0) << "of " << kills << " kills";
        // The kill and breakage counts are recorded as a test property under the writer's label.
        RecordProperty(writer.name,
                       QStringLiteral("%1 kills, %2 broken").arg(kills).arg(broken).toStdString());
    }
}
