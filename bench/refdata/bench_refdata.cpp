// Times the outlet-file conversion against iconv on the same generated file, and LoadOutlets on
// the converted UBank.xml (first and later calls, peak memory). Run: bench_refdata [WORKDIR]

#include "platform/gbk.h"
#include "records/branchchoices.h"
#include "refdatabench.h"
#include "server/refdata.h"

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

// Generates a fixed GBK outlet file of kLines pipe-separated lines and converts it with
// UpdateOutletFile into WORKDIR/param. The conversion and an iconv GBK-to-UTF-8 run take turns
// kRuns times, and their median times are compared against a 1.5x limit. The program then starts
// itself with --load-outlets, so that a fresh process times LoadOutlets on the converted files:
// the first call, the slowest later call and the peak memory. Exit code 0 means every limit was
// met, 1 means one was missed, and 2 means the file could not be written or the conversion failed.
constexpr int kLines = 200000;
constexpr int kBanks = 300;
constexpr int kAreas = 400;
constexpr int kOutletsPerArea = 5;
constexpr int kRuns = 5;

QString bankCode(int bank)
{
    return QString::number(100 + bank);
}
QString areaCode(int area)
{
    return QString::number(1000 + area * 10);
}

// Bank b covers consecutive runs of areas, kOutletsPerArea outlets in each, as the bank's file does.
int areaOf(int bank, int indexInBank)
{
    // Each bank starts at its own offset of bank * 37 areas and moves to the next area every
    // kOutletsPerArea outlets, wrapping at kAreas; for example, bank 2 at index 12 gives (74 + 2)
    // % 400 = 76.
    return (bank * 37 + indexInBank / kOutletsPerArea) % kAreas;
}

QByteArray outletSource()
{
    // A fixed seed makes every run write the same file, so timings across runs compare like with
    // like.
    QRandomGenerator random(20261212);
    QString text;
    // This is the ceiling of 200000 / 300, which is 667, so the last line gives bank 199999 / 667
    // = 299, still below kBanks.
    const int perBank = (kLines + kBanks - 1) / kBanks;
    for (int line = 0; line < kLines; ++line) {
        const int bank = line / perBank;
        const int area = areaOf(bank, line % perBank);
        // The last field is the bank code, then the area code, then the line number padded to at
        // least five digits; lines from 100000 upward get six digits.
        text += bankCode(bank) + u'|' + areaCode(area) + u'|' + RandomOutletName(random) + u'|' +
                bankCode(bank) +
                QStringLiteral("%1%2").arg(areaCode(area)).arg(line, 5, 10, QLatin1Char('0')) + u"|\r\n";
    }
    return Gbk::encode(text);
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

struct Timing
{
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
};

void timeRun(Timing& timing, int who, const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = ProcessorMs(who);
    run();
    // With RUSAGE_CHILDREN this only counts iconv once it has finished, and QProcess::execute
    // waits for that before returning.
    timing.cpuMs.push_back(ProcessorMs(who) - cpuBefore);
    timing.wallMs.push_back(ms(timer.nsecsElapsed()));
}

// Runs in a fresh process, so that its peak memory is LoadOutlets' own.
int timeLoadOutlets(const QString& paramDir)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = ProcessorMs(RUSAGE_SELF);
    // areaOf(0, 0) is area 0, and bank 0's first outlets were generated there, so this call should
    // return outlets.
    const std::vector<TOutletChoice> first = LoadOutlets(bankCode(0), areaCode(areaOf(0, 0)), paramDir);
    const double firstMs = ms(timer.nsecsElapsed());
    const double firstCpuMs = ProcessorMs(RUSAGE_SELF) - cpuBefore;
    double laterMs = 0;
    std::size_t found = 0;
    // This loop makes 100 calls, one for every third bank, each asking for the bank's third area
    // (index 10 / 5 = 2); only the slowest call is kept.
    for (int bank = 0; bank < kBanks; bank += 3) {
        timer.restart();
        found += LoadOutlets(bankCode(bank), areaCode(areaOf(bank, 10)), paramDir).size();
        laterMs = std::max(laterMs, ms(timer.nsecsElapsed()));
    }
    std::printf("LoadOutlets: %zu outlets on the first call, %zu on %d later calls\n", first.size(), found,
                kBanks / 3);
    // An empty result fails the run even if every timing is within its limit.
    bool ok = !first.empty() && found > 0;
    ok &= Report("LoadOutlets first call, wall time", firstMs, 400, "ms");
    ok &= Report("LoadOutlets first call, processor time", firstCpuMs, 400, "ms");
    ok &= Report("LoadOutlets slowest later call", laterMs, 20, "ms");
    ok &= Report("LoadOutlets peak memory (process)", double(OwnPeakRssKb()) / 1024, 200, "MB");
    return ok ? 0 : 1;
}

int timeConversion(const QString& workDir)
{
    const QString source = workDir + QStringLiteral("/UBANKCODE.TXT");
    const QString paramDir = workDir + QStringLiteral("/param");
    QDir().mkpath(paramDir);
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(outletSource()) < 0)
            return 2;
        std::printf("UBANKCODE.TXT: %d lines, %.1f MB\n", kLines, double(file.size()) / 1e6);
    }
    // Alternated, so that both see the same load on the shared machine.
    Timing iconv, conversion;
    bool converted = true;
    for (int i = 0; i < kRuns; ++i) {
        timeRun(iconv, RUSAGE_CHILDREN, [&] {
            QProcess::execute(QStringLiteral("iconv"),
                              {QStringLiteral("-f"), QStringLiteral("GBK"), QStringLiteral("-t"),
                               QStringLiteral("UTF-8"), source, QStringLiteral("-o"),
                               workDir + QStringLiteral("/iconv.out")});
        });
        // The &= keeps any failed conversion, which is reported as exit code 2 only after all the
        // runs.
        timeRun(conversion, RUSAGE_SELF, [&] { converted &= UpdateOutletFile(source, paramDir); });
    }
    if (!converted)
        return 2;
    std::printf("median of %d runs:                        wall ms    processor ms\n", kRuns);
    std::printf("iconv -f GBK -t UTF-8                      %10.1f %10.1f\n", Median(iconv.wallMs),
                Median(iconv.cpuMs));
    std::printf("UpdateOutletFile                           %10.1f %10.1f\n", Median(conversion.wallMs),
                Median(conversion.cpuMs));
    bool ok =
        Report("conversion / iconv, wall time", Median(conversion.wallMs) / Median(iconv.wallMs), 1.5, "x");
    ok &= Report("conversion / iconv, processor time", Median(conversion.cpuMs) / Median(iconv.cpuMs), 1.5,
                 "x");

    // Flushing here makes the parent's buffered lines print before the child's forwarded output.
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-outlets"), paramDir});
    child.waitForFinished(-1);
    ok &= child.exitCode() == 0;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 2 && arguments[0] == u"--load-outlets")
        return timeLoadOutlets(arguments[1]);
    // The temporary directory is created even when WORKDIR is given, and it is removed when main
    // returns.
    QTemporaryDir temporary;
    return timeConversion(arguments.isEmpty() ? temporary.path() : arguments[0]);
}
