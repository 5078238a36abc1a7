// Opening a saved 100,000-line transfer-flow file through the 浏览转账流水 screen, as the clerk
// does: the open button, the file read into the grid, the first record in the panel and the
// totals in the status bar. Beside it, in the same run, awk -F'|' summing the amount column of
// the same file. Goals: within 3x of awk and under 1 s.
#include "platform/dialogs.h"
#include "platform/memorytuning.h"
#include "queries/fmdealbrowserfile.h"
#include "shell/datamain.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "benchsupport.h"
#include "flowfile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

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
    QString saveFileName(const SaveFileRequest&) override { return {}; }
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
        WriteFlowFile(path);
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
    RunAwkAmountSum(state, world().path);
}

void BM_OpenFlowFileOnScreen(benchmark::State& state)
{
    TfmDealBrowserFile& screen = *world().screen;
    auto* open = screen.findChild<QPushButton*>(QStringLiteral("SpeedButton1"));
    auto* count = screen.findChild<QLabel*>(QStringLiteral("lblcount"));
    for (auto _ : state) {
        open->click();
        QCoreApplication::processEvents(); // the grid and the panel drawn
        if (count->text() != QString::number(kFlowLines))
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
        ours, awk, reporter.Ratio("BM_OpenFlowFileOnScreen", "BM_AwkSumAmounts"));
    return 0;
}
