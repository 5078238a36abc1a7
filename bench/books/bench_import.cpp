/*
 * Times merging an account list of 50,000 payees into a book of 50,000 that shares half of them:
 * the merge in memory, the whole import from the account file to a saved Payee.xml, and xmllint
 * reading both files as a peer. Payees builds both lists. ImportFiles writes them once into a
 * temporary data directory, which Files() keeps for the file-based benchmarks so that only the
 * first of them pays for writing it.
 */
#include "books/accountmerge.h"
#include "books/bookimport.h"
#include "shell/datamain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int BookSize = 50000;

// Accounts first..first+count-1, in the shape of the bank's list.
PayeeList Payees(int first, int count)
{
    PayeeList payees;
    payees.reserve(size_t(count));
    for (int i = first; i < first + count; ++i) {
        TPayeeInfo& payee = payees.emplace_back();
        // The index is padded to 11 digits, so Payees(25000, 50000) runs from 6222021000000025000
        // to 6222021000000074999; against Payees(0, 50000) its first 25,000 accounts match and its
        // last 25,000 are new.
        payee.RcvAccNo = u"62220210%1"_s.arg(i, 11, 10, QChar(u'0'));
        payee.RcvAccName = u"北京澄岚贸易有限公司第%1分公司"_s.arg(i);
        payee.BranchName = u"北京分行"_s;
        payee.BranchCode = u"110"_s;
        payee.CounterName = u"北京海淀区中关村支行营业部"_s;
        payee.CounterNo = u"11001"_s;
        payee.UbankNo = u"301100000011"_s;
        payee.IsQRB = u"1"_s;
        payee.SortID = u"供应商"_s;
        payee.CurType = u"01"_s;
    }
    return payees;
}

// A data directory whose Payee.xml holds the book and an account list sharing half of it.
struct ImportFiles
{
    QTemporaryDir dir;
    // dir is declared first, so it exists when this initializer asks it for a path.
    QString importFile = dir.filePath(u"accounts.txt"_s);
    QString bookFile;

    ImportFiles()
    {
        TDataMain data(dir.path());
        data.PayeeBook = Payees(0, BookSize);
        data.SavePayeeBook();
        bookFile = data.ParamFile(u"Payee.xml"_s);
        // A copy of the payee list settings, with InParamDir off and the import file's path as
        // FileName, so that SaveList writes the second list there.
        TInfoConfig config = PayeeConfig;
        config.InParamDir = false;
        config.FileName = importFile;
        SaveList(Payees(BookSize / 2, BookSize), config, QString());
    }
};

ImportFiles& Files()
{
    static ImportFiles files;
    return files;
}

void BM_PayeeMerge(benchmark::State& state)
{
    const PayeeList book = Payees(0, BookSize);
    const PayeeList file = Payees(BookSize / 2, BookSize);
    PayeeList notUpdated;
    for (auto _ : state) {
        // The merge takes the imported list by rvalue and uses it up, so each pass needs a fresh
        // copy, and the copy is kept off the clock.
        state.PauseTiming();
        PayeeList imported = file;
        state.ResumeTiming();
        PayeeList merged = MergePayeeImport(book, std::move(imported), notUpdated);
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_PayeeMerge)->Unit(benchmark::kMillisecond);

// Read the account file, merge, save Payee.xml; the book is loaded before the clock starts, as it
// is at program start.
void BM_PayeeImport(benchmark::State& state)
{
    ImportFiles& files = Files();
    TDataMain data(files.dir.path());
    const PayeeList loaded = data.PayeeBook;
    PayeeList notUpdated;
    for (auto _ : state) {
        state.PauseTiming();
        // Each import changes the book in memory, so it is put back untimed; otherwise every pass
        // after the first would merge into an already merged book.
        data.PayeeBook = loaded;
        state.ResumeTiming();
        if (ImportPayeeBook(data, files.importFile, notUpdated) != ImportResult::Imported)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_PayeeImport)->Unit(benchmark::kMillisecond);

void BM_XmllintBothFiles(benchmark::State& state)
{
    ImportFiles& files = Files();
    const QString xmllint = QStandardPaths::findExecutable(u"xmllint"_s);
    if (xmllint.isEmpty()) {
        state.SkipWithError("xmllint not found");
        return;
    }
    for (auto _ : state) {
        // Manual time runs from the start of the child process to its exit, because the child's
        // work is not in this process's CPU time.
        QElapsedTimer clock;
        clock.start();
        QProcess process;
        process.start(xmllint, {u"--noout"_s, files.bookFile, files.importFile});
        // -1 waits with no time limit.
        process.waitForFinished(-1);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (process.exitCode() != 0)
            state.SkipWithError("xmllint failed");
    }
}
BENCHMARK(BM_XmllintBothFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
