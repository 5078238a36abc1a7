// The one text-file reader in numbers, each beside its peer in the same run:
//  - the encoding decision on the 100,000-line flow file, against opening and totalling the file
//    (target: under 5 %);
//  - `chenglan-cli browse flow` of that file, whole process, against awk -F'|' printing every line
//    and summing the amount (target: within 2x, processor time);
//  - `chenglan-cli paydeduct convert` of 100,000 lines x 6 fields, whole process, against awk -F'|'
//    writing the fields and summing the amount (target: within 2x);
//  - `chenglan-cli sheet write` of 200,000 x 18 cells from standard input: peak memory (target
//    under 100 MB), beside the size of its input.
#include "platform/gbk.h"
#include "platform/memorytuning.h"
#include "platform/savefile.h"
#include "platform/textfile.h"
#include "queries/browsefiles.h"
#include "records/paytemplate.h"
#include "shell/recordset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "flowfile.h"
#include "processrun.h"

namespace {

constexpr int kRuns = 5;
constexpr int kConvertLines = 100'000;
constexpr int kSheetRows = 200'000;
constexpr int kSheetColumns = 18;

// The median time in ms of work() over a few rounds.
template <class Work> double medianMillis(int rounds, const Work& work)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + qsizetype(times.size() / 2), times.end());
    return times[times.size() / 2];
}

bool writeConvertFiles(const QString& input, const QString& templatePath)
{
    QString content;
    for (int i = 1; i <= kConvertLines; ++i)
        content += QStringLiteral("%1|東方誠信%2|6222%3|%4.%5|澄岚银行上海分行|工资|\r\n")
                       .arg(i)
                       .arg(i % 977)
                       .arg(i, 12, 10, QLatin1Char('0'))
                       .arg(i % 5000 + 1)
                       .arg(i % 100, 2, 10, QLatin1Char('0'));
    TPayTemplate t;
    t.Money = QStringLiteral("4");
    const char16_t* names[] = {u"序号", u"姓名", u"账号", u"金额", u"开户行", u"用途"};
    for (int k = 0; k < 6; ++k)
        t.Columns.append({QString::fromUtf16(names[k]), QString::number(k + 1)});
    return SaveFileAtomically(input, Gbk::encode(content)) && SavePayTemplate(t, templatePath);
}

bool writeSheetInput(const QString& path)
{
    return SaveFileAtomically(path, [](QIODevice& file) {
        QString line;
        for (int r = 0; r < kSheetRows; ++r) {
            line = QStringLiteral("6222%1").arg(r, 16, 10, QChar(u'0'));
            line += QStringLiteral("\t收款单位%1有限公司\t中国澄岚银行北京分行\t%2.%3")
                        .arg(r)
                        .arg(r * 37 % 100000)
                        .arg(r % 100);
            for (int c = 4; c < kSheetColumns; ++c)
                line += QStringLiteral("\t备注%1-%2").arg(c).arg(r % 500);
            line += u'\n';
            if (file.write(line.toUtf8()) < 0)
                return false;
        }
        return true;
    });
}

// Each command and its peer take turns, so both see the same load on the shared machine.
std::pair<ProcessRun, ProcessRun> race(const QStringList& ours, const QStringList& peer)
{
    std::vector<ProcessRun> ourRuns, peerRuns;
    for (int i = 0; i < kRuns; ++i) {
        ourRuns.push_back(MeasureProcess(ours));
        peerRuns.push_back(MeasureProcess(peer));
    }
    return {MedianRun(ourRuns), MedianRun(peerRuns)};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString cli = QStringLiteral(CHENGLAN_CLI);
    QTemporaryDir dir;
    const QString flow = dir.filePath(QStringLiteral("flow.txt"));
    const QString customer = dir.filePath(QStringLiteral("customer.txt"));
    const QString templatePath = dir.filePath(QStringLiteral("template.xml"));
    const QString sheetInput = dir.filePath(QStringLiteral("sheet.tsv"));
    if (!WriteFlowFile(flow) || !writeConvertFiles(customer, templatePath) || !writeSheetInput(sheetInput))
        return 2;

    std::printf("whole processes, median of %d runs               wall s    CPU s   max MB  exit\n", kRuns);
    const auto [browse, awkBrowse] = race({cli, QStringLiteral("browse"), QStringLiteral("flow"), flow},
                                          {QStringLiteral("/usr/bin/awk"), QStringLiteral("-F|"),
                                           QStringLiteral("{print; s+=$5} END{print s}"), flow});
    ReportRun("chenglan-cli browse flow (100,000 lines)", browse);
    ReportRun("awk -F'|' print every line, sum $5", awkBrowse);
    const auto [convert, awkConvert] =
        race({cli, QStringLiteral("paydeduct"), QStringLiteral("convert"), QStringLiteral("--template"),
              templatePath, customer, QStringLiteral("-o"), dir.filePath(QStringLiteral("out.txt"))},
             {QStringLiteral("/usr/bin/awk"), QStringLiteral("-F|"),
              QStringLiteral(
                  "{print $1 \"|\" $2 \"|\" $3 \"|\" $4 \"|\" $5 \"|\" $6 > \"%1\"; s+=$4} END{print s}")
                  .arg(dir.filePath(QStringLiteral("awk.txt"))),
              customer});
    ReportRun("chenglan-cli paydeduct convert (100,000 x 6)", convert);
    ReportRun("awk -F'|' write 6 fields, sum the amount", awkConvert);
    std::vector<ProcessRun> writeRuns;
    for (int i = 0; i < kRuns; ++i)
        writeRuns.push_back(MeasureProcess(
            {cli, QStringLiteral("sheet"), QStringLiteral("write"), dir.filePath(QStringLiteral("w.xlsx"))},
            sheetInput));
    const ProcessRun write = MedianRun(writeRuns);
    ReportRun("chenglan-cli sheet write (200,000 x 18, stdin)", write);

    // Measured after the processes: a spawned child's peak memory counts what this one holds.
    KeepFreedMemoryForReuse(); // as the client does at start
    QFile file(flow);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    TRecordSet set;
    const double decide = medianMillis(21, [&] { (void)GuessTextEncoding(bytes); });
    const double open = medianMillis(7, [&] {
        (void)LoadDealFile(flow, set);
        (void)DealFileTotals(set);
    });
    const bool decideMet = decide < open * 0.05;
    std::printf("encoding decision on the %.1f MB flow file: %.3f ms; opening and totalling it: %.1f ms; "
                "share %.2f %% (target < 5 %%): %s\n",
                double(bytes.size()) / (1 << 20), decide, open, 100 * decide / open,
                decideMet ? "met" : "MISSED");

    const double browseRatio = browse.cpu / awkBrowse.cpu;
    const double convertRatio = convert.cpu / awkConvert.cpu;
    const bool browseMet = browse.exitCode == 0 && browseRatio <= 2;
    const bool convertMet = convert.exitCode == 0 && convertRatio <= 2;
    const bool writeMet = write.exitCode == 0 && write.maxRssMb < 100;
    std::printf("browse flow / awk: CPU %.2f, wall %.2f (target <= 2): %s\n", browseRatio,
                browse.wall / awkBrowse.wall, browseMet ? "met" : "MISSED");
    std::printf("paydeduct convert / awk: CPU %.2f, wall %.2f (target <= 2): %s\n", convertRatio,
                convert.wall / awkConvert.wall, convertMet ? "met" : "MISSED");
    std::printf("sheet write: %ld MB peak for %lld MB of input (target < 100 MB): %s\n", write.maxRssMb,
                QFileInfo(sheetInput).size() >> 20, writeMet ? "met" : "MISSED");
    return decideMet && browseMet && convertMet && writeMet ? 0 : 1;
}
