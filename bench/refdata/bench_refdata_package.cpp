// Times the preview of a reference package whose UBANKCODE.TXT has 200,000 lines against the
// current UBank.xml (read in memory, converted, compared), beside what a clerk with a shell would
// run to see the same: tar -xzf, then sort and diff of the old and new outlet files. Each side
// runs as its own process, alternated, so that both see the same load and each peak memory is
// its own. Run: bench_refdata_package [WORKDIR]

#include "platform/gbk.h"
#include "platform/memorytuning.h"
#include "refdatabench.h"
#include "server/refdatapackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kOutlets = 200000;
constexpr int kBanks = 300;
constexpr int kAreas = 3000;
constexpr int kRuns = 3;

// The three source files; changed is the bank's next edition of them: one outlet in a hundred
// renamed, a few hundred gone and come, one bank more.
std::array<QByteArray, 3> sources(bool changed)
{
    QRandomGenerator random(20261213);
    QString areas, banks, outlets;
    for (int area = 0; area < kAreas; ++area)
        areas += QStringLiteral("省%1|城市%2|%3|\r\n").arg(area / 20).arg(area).arg(1000 + area);
    for (int bank = 0; bank < kBanks + (changed ? 1 : 0); ++bank)
        banks += QStringLiteral("银行%1|%2|\r\n").arg(bank).arg(100 + bank);
    const int perBank = kOutlets / kBanks;
    for (int line = 0; line < kOutlets; ++line) {
        const int bank = std::min(line / perBank, kBanks - 1);
        QString name = RandomOutletName(random);
        if (changed && line % 400 == 7)
            continue;
        if (changed && line % 100 == 3)
            name += QStringLiteral("新址");
        outlets += QStringLiteral("%1|%2|%3|%1%4|\r\n")
                       .arg(100 + bank)
                       .arg(1000 + (line / 7) % kAreas)
                       .arg(name)
                       .arg(line, 9, 10, QLatin1Char('0'));
        if (changed && line % 400 == 9)
            outlets += QStringLiteral("%1|%2|新网点%3|%1%4|\r\n")
                           .arg(100 + bank)
                           .arg(1000 + (line / 7) % kAreas)
                           .arg(line)
                           .arg(line + 500000000, 9, 10, QLatin1Char('0'));
    }
    if (changed)
        outlets += QString::number(100 + kBanks) + QStringLiteral("|1000|新银行营业部|") +
                   QString::number(100 + kBanks) + QStringLiteral("000000001|\r\n");
    return {Gbk::encode(areas), Gbk::encode(banks), Gbk::encode(outlets)};
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The child: one preview, then its own figures on one line.
int runPreview(const QString& package, const QString& paramDir)
{
    KeepFreedMemoryForReuse(); // as the client does at start
    QElapsedTimer timer;
    timer.start();
    const TRefDataPrepared prepared = PrepareRefDataPackage(package, paramDir);
    const double wallMs = double(timer.nsecsElapsed()) / 1e6;
    if (!prepared.update) {
        std::fprintf(stderr, "%s\n", qPrintable(prepared.refusal));
        return 1;
    }
    const TRefDataDiff& outlets = prepared.update->changes[std::size_t(RefDataKind::Outlet)];
    std::printf("%.1f %.1f %ld %lld %lld %lld %lld\n", wallMs, ProcessorMs(RUSAGE_SELF), OwnPeakRssKb(),
                qint64(outlets.after), qint64(outlets.added), qint64(outlets.removed),
                qint64(outlets.changed));
    return 0;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine()).section(u' ', 0, 0)
                                          : QStringLiteral("?");
}

// The shell's way, in a child of its own (--peer) so that the largest of its processes is not
// mixed with ours: tar -xzf, then sort and diff of the old and new outlet files.
int runPeer(const QString& workDir)
{
    const QString script = QStringLiteral("set -e; rm -rf x; mkdir x; tar -xzf package.tar.gz -C x; "
                                          "LC_ALL=C sort current/UBANKCODE.TXT > old.sorted; LC_ALL=C sort "
                                          "x/zhlhh_unload/UBANKCODE.TXT > new.sorted; "
                                          "diff old.sorted new.sorted > changes.diff || test $? -eq 1");
    QElapsedTimer timer;
    timer.start();
    QProcess peer;
    peer.setWorkingDirectory(workDir);
    peer.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    peer.waitForFinished(-1);
    const double wallMs = double(timer.nsecsElapsed()) / 1e6;
    if (peer.exitCode() != 0) {
        std::fprintf(stderr, "peer failed: %s\n", peer.readAllStandardError().constData());
        return 1;
    }
    std::printf("%.1f %.1f %ld\n", wallMs, ProcessorMs(RUSAGE_CHILDREN), PeakRssKb(RUSAGE_CHILDREN));
    return 0;
}

// Runs this program with arguments and returns the figures it printed on one line.
QStringList childFigures(const QStringList& arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    if (child.exitCode() != 0)
        return {};
    return QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
}

int run(const QString& workDir)
{
    const QString param = workDir + QStringLiteral("/param");
    QDir().mkpath(param);
    const std::array<QByteArray, 3> current = sources(false);
    const std::array<QByteArray, 3> next = sources(true);
    for (RefDataKind kind : kRefDataKinds) {
        const QString name = RefDataSourceName(kind);
        if (!writeFile(workDir + QStringLiteral("/current/") + name, current[std::size_t(kind)]) ||
            !writeFile(workDir + QStringLiteral("/pkg/zhlhh_unload/") + name, next[std::size_t(kind)]) ||
            !UpdateRefDataFile(kind, workDir + QStringLiteral("/current/") + name, param))
            return 2;
    }
    if (QProcess::execute(QStringLiteral("tar"),
                          {QStringLiteral("-czf"), workDir + QStringLiteral("/package.tar.gz"),
                           QStringLiteral("-C"), workDir + QStringLiteral("/pkg"),
                           QStringLiteral("zhlhh_unload")}) != 0)
        return 2;
    std::printf("UBANKCODE.TXT: %lld lines, %.1f MB; package %.1f MB; UBank.xml now %.1f MB\n",
                qint64(next[2].count('\n')), double(next[2].size()) / 1e6,
                double(QFileInfo(workDir + QStringLiteral("/package.tar.gz")).size()) / 1e6,
                double(QFileInfo(param + QStringLiteral("/UBank.xml")).size()) / 1e6);

    std::vector<double> oursWall, oursCpu, peerWall, peerCpu;
    double oursPeak = 0, peerPeak = 0;
    QString counts;
    for (int i = 0; i < kRuns; ++i) {
        const QStringList peer = childFigures({QStringLiteral("--peer"), workDir});
        const QStringList ours =
            childFigures({QStringLiteral("--preview"), workDir + QStringLiteral("/package.tar.gz"), param});
        if (peer.size() != 3 || ours.size() != 7)
            return 2;
        peerWall.push_back(peer[0].toDouble());
        peerCpu.push_back(peer[1].toDouble());
        peerPeak = std::max(peerPeak, peer[2].toDouble() / 1024);
        oursWall.push_back(ours[0].toDouble());
        oursCpu.push_back(ours[1].toDouble());
        oursPeak = std::max(oursPeak, ours[2].toDouble() / 1024);
        counts = QStringLiteral("%1 outlets after; %2 added, %3 removed, %4 changed")
                     .arg(ours[3], ours[4], ours[5], ours[6]);
    }
    std::printf("preview: %s\n", qPrintable(counts));
    std::printf("median of %d runs:                        wall ms    processor ms   peak MB\n", kRuns);
    std::printf("tar -xzf + sort + diff (shell)             %10.1f %10.1f %10.1f\n", Median(peerWall),
                Median(peerCpu), peerPeak);
    std::printf("PrepareRefDataPackage (in memory)          %10.1f %10.1f %10.1f\n", Median(oursWall),
                Median(oursCpu), oursPeak);
    // The machine is shared: wall time swings with its load, processor time hardly does.
    std::printf("preview, wall time                           %10.1f ms  (goal 1000.0, load %s)\n",
                Median(oursWall), qPrintable(loadAverage()));
    bool ok = Report("preview, processor time", Median(oursCpu), 1000, "ms");
    ok &= Report("preview, peak memory (process)", oursPeak, 200, "MB");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == u"--preview")
        return runPreview(arguments[1], arguments[2]);
    if (arguments.size() == 2 && arguments[0] == u"--peer")
        return runPeer(arguments[1]);
    QTemporaryDir temporary;
    return run(arguments.isEmpty() ? temporary.path() : arguments[0]);
}
