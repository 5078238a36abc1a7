// Opening a saved 100,000-line transfer-flow file through the 浏览转账流水 screen, as the clerk
// does: the open button, the file read into the grid, the first record in the panel and the
// totals in the status bar. Beside it, in the same run, awk -F'|' summing the amount column of
// the same file. Goals: within 3x of awk and under 1 s.
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/memorytuning.h"
#include "platform/savefile.h"
#include "queries/fmdealbrowserfile.h"
#include "shell/datamain.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kLines = 100'000;

QString flowLine(int i)
{
    return QStringLiteral(
               "LS%1|東方誠信贸易有限公司|6222%2|中国澄岚银行南京分行营业部|%3.%4|PZ%1|张制单|王复核|"
               "赵主管|备注一||转账|上海物流有限公司|6222111100001111|中国澄岚银行上海分行|货款|"
               "交易成功|2007-04-05 10:20:30|2007-04-05 11:00:00|2007-04-05 12:00:00|人民币|P%5")
        .arg(i, 8, 10, QLatin1Char('0'))
        .arg(i, 12, 10, QLatin1Char('0'))
        .arg(i % 5000 + 1)
        .arg(i % 100, 2, 10, QLatin1Char('0'))
        .arg(i % 300);
}

// The open dialog answered with the file, every other box let pass.
class OpenAnswer final : public DialogService
{
public:
    QString path;
    DialogAnswer message(const MessageRequest&) override { return DialogAnswer::Ok; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString openFileName(const FileDialogRequest&) override { return path; }
    QString saveFileName(const FileDialogRequest&) override { return {}; }
    bool openExternal(const QUrl&) override { return false; }
};

struct World
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("flow.txt"));
    std::unique_ptr<TDataMain> data;
    OpenAnswer dialogs;
    std::unique_ptr<TfmDealBrowserFile> screen;

    World()
    {
        QString content;
        for (int i = 1; i <= kLines; ++i)
            content += flowLine(i) + QStringLiteral("\r\n");
        SaveFileAtomically(path, Gbk::encode(content));
        data = std::make_unique<TDataMain>(dir.path());
        SetDataMain(data.get());
        dialogs.path = path;
        SetDialogService(&dialogs);
        screen = std::make_unique<TfmDealBrowserFile>();
        screen->resize(1200, 800);
        screen->show();
    }
    ~World()
    {
        screen.reset();
        SetDialogService(nullptr);
        SetDataMain(nullptr);
    }
};

// Made in main after the application and freed before it: the screen is a widget.
World* g_world = nullptr;
World& world()
{
    return *g_world;
}

void BM_AwkSumAmounts(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess awk;
        awk.start(QStringLiteral("awk"),
                  {QStringLiteral("-F|"), QStringLiteral("{s+=$5} END{print s}"), world().path});
        if (!awk.waitForFinished(60000) || awk.exitCode() != 0)
            state.SkipWithError("awk failed");
    }
}

void BM_OpenFlowFileOnScreen(benchmark::State& state)
{
    TfmDealBrowserFile& screen = *world().screen;
    auto* open = screen.findChild<QPushButton*>(QStringLiteral("SpeedButton1"));
    auto* count = screen.findChild<QLabel*>(QStringLiteral("lblcount"));
    for (auto _ : state) {
        open->click();
        QCoreApplication::processEvents(); // the grid and the panel drawn
        if (count->text() != QString::number(kLines))
            state.SkipWithError("not loaded");
    }
}

// The part of it that is no screen's: the file read into a record set and totalled.
void BM_StepLoadAndTotal(benchmark::State& state)
{
    TRecordSet set;
    for (auto _ : state) {
        const TBrowseLoad load = LoadDealFile(world().path, set);
        benchmark::DoNotOptimize(DealFileTotals(set).Total);
        if (!load.Ok)
            state.SkipWithError("not loaded");
    }
}

BENCHMARK(BM_StepLoadAndTotal)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_AwkSumAmounts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_OpenFlowFileOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeepFreedMemoryForReuse(); // as the client does at start
    benchmark::Initialize(&argc, argv);
    const auto made = std::make_unique<World>();
    g_world = made.get();
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double awk = reporter.millis["BM_AwkSumAmounts"];
    const double ours = reporter.millis["BM_OpenFlowFileOnScreen"];
    std::printf(
        "100,000-line flow file opened on screen %.1f ms, awk %.1f ms, ratio %.2f (goals < 3, < 1000 ms)\n",
        ours, awk, awk > 0 ? ours / awk : 0.0);
    return 0;
}
