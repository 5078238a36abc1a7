// 100 transfer receipts of the older family against the stand-in bank on loopback, as 打印全部 does
// them: every page of the query, each receipt's request and print count, one PDF chosen as the
// printer, and each receipt's reprint notice after it. Beside it, from the same run, the peer the
// clerk has without it: the same receipts one at a time, each its own print job and PDF. Figure:
// the bulk run under 10 s. Run: build/bench/queries/bench_bulkreceipts
#include "queries/dealquery.h"
#include "queries/queryreplies.h"
#include "queries/receiptbatch.h"
#include "server/logon.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "shell/session.h"
#include "support/capturingprintservice.h"
#include "support/clerklogon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The number of FLOW entries in the data. main also expects exactly this many receipts printed and
// counted.
constexpr int kReceipts = 100;

// Builds the bank's data: the customer and operator that logOn uses, a query page size of 15, and
// one account that every flow pays from.
QByteArray bankData()
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<BANK>
  <CLIENT TIME="20261201" UPDATE="download/setup.exe"/>
  <ANNOUNCEMENT SHOW="0"/>
  <CUSTOMER ID="3201000002" NAME="澄岚示范制造有限公司" TRADETYPE="0">
    <OPERATOR ID="000001" PASSWORD="logon456" OPENTYPE="0"/>
  </CUSTOMER>
  <QUERYDATA PAGESIZE="15" DOWNLOADMAX="200">
    <QUERYACCOUNT CUSTOMER="3201000002" NO="6222320200000017" NAME="澄岚示范制造有限公司" CUR="1" CURNAME="人民币" TYPE="1" BANK="中国澄岚银行苏州分行营业部"/>
)";
    // Flow i gets CREDITNO V(1000+i), MONEY i×37 plus ".5", and PRINUM i%3. For i = 1 that is
    // V1001, 37.5, CERCODE 50001001 and PRINUM 1.
    for (int i = 1; i <= kReceipts; ++i)
        xml +=
            QStringLiteral(
                R"(    <FLOW CUSTOMER="3201000002" CREDITNO="V%1" PAYACCNO="6222320200000017" MONEY="%2.5" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海澄岚物流有限公司" REVBANK="中国澄岚银行上海浦东支行" USEOF="货款" DATE="2026-12-01 09:00:00" SUBMITDATE="20261201" STATUS="2" CERCODE="5000%1" WFBIZID="" MAKOPER="周制单" CHKOPER="吴复核" APPOPER="郑主管" PRINUM="%3"/>
)")
                .arg(1000 + i)
                .arg(i * 37)
                .arg(i % 3)
                .toUtf8();
    return xml + "  </QUERYDATA>\n</BANK>\n";
}

// Port 0 leaves the bank to pick its port and print its URL on its first line. The loop waits
// until a whole line can be read, or until a 60 s wait gives up.
QString startBank(QProcess& bank, const QString& dataFile)
{
    bank.start(QStringLiteral(BANKD_PATH),
               {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), dataFile});
    while (!bank.canReadLine() && bank.waitForReadyRead(60000)) {
    }
    static const QRegularExpression listening(QStringLiteral("^listening on (http://\\S+)"));
    // Returns an empty string when the first line does not match, and main treats that as the bank
    // failing to start.
    return listening.match(QString::fromUtf8(bank.readLine())).captured(1);
}

bool logOn(const QString& url)
{
    // Resets the session so that Online reflects only this logon. The server date is the same text
    // as the data's CLIENT TIME.
    Session() = TUSER();
    Server() = {url, QStringLiteral("20261201")};
    LogOnAsClerk({QStringLiteral("3201000002"), QStringLiteral("000001"), QStringLiteral("logon456")});
    return Session().Online;
}

// Every page of the query of all flows, as the screen's stored criteria give them.
TPageFetch allFlows()
{
    // Builds the V5 selection from empty inputs. std::get throws if MakeDealSelItem returns the
    // other alternative.
    TDealSelItem sel = std::get<TDealSelItem>(MakeDealSelItem(QueryFamily::V5, TDealInputs{}));
    // The lambda is mutable because it sets Page on its own copy of sel. Each call posts one page
    // and reads it into pages.
    return [sel](int page, TRecordSet& pages) mutable -> std::optional<QString> {
        sel.Page = page;
        const ReplyDocument reply = PostForm(PathFor(QueryFamily::V5), DealPageBody(QueryFamily::V5, sel));
        return ReadDealPage(reply.Root(), QueryFamily::V5, pages);
    };
}

const TReceiptStep kDealStep = [](const TRecordSet& rows, int row, const TGoOn& goOn) {
    return DealRowReceipt(QueryFamily::V5, rows, row, goOn);
};
// Always returns true, so the walk never stops early.
const TReceiptProgress kGoOn = [](const TReceiptWalkProgress&) { return true; };

// Holds the elapsed milliseconds, the receipts printed, the receipts counted and the PDF bytes
// summed over all files.
struct Figure
{
    qint64 ms = 0;
    int receipts = 0;
    int counted = 0;
    qint64 pdfBytes = 0;
};

Figure bulk(const QString& pdf)
{
    QElapsedTimer timer;
    // The timer covers the page walk, the receipt requests and the printing.
    timer.start();
    TRecordSet pages;
    DefineDealFields(pages);
    const TReceiptWalk walk = WalkReceiptPages(pages, allFlows(), kDealStep, kGoOn);
    PdfPrinterService printer(pdf);
    // The immediately invoked lambda limits the print capture to the PrintReceipts call.
    const TReceiptPrintRun run = [&] {
        const CapturingPrintService::Scope printing(printer);
        return PrintReceipts(walk.receipts);
    }();
    return {timer.elapsed(), run.receipts, run.counted, QFileInfo(pdf).size()};
}

// The same rows, each fetched, counted and printed as its own job into its own PDF.
Figure oneByOne(const QString& dir)
{
    QElapsedTimer timer;
    timer.start();
    TRecordSet pages;
    DefineDealFields(pages);
    Figure figure;
    const TPageFetch fetch = allFlows();
    // count starts at 1, so the first page is fetched. After each fetch it becomes
    // pages.Paging.Pages. A true result from FetchCheckedPage ends the loop.
    for (int page = 1, count = 1; page <= count; ++page) {
        if (FetchCheckedPage(fetch, page, pages))
            break;
        count = pages.Paging.Pages;
        for (int row = 0; row < pages.RecordCount(); ++row) {
            // A one-element vector, because PrintReceipts takes a collection. This gives one job
            // per row.
            std::vector<std::unique_ptr<TReceiptReport>> one;
            one.push_back(kDealStep(pages, row, [] { return true; }).report);
            // Files are named by the running receipt count: 0.pdf, 1.pdf and so on.
            const QString pdf = dir + QStringLiteral("/%1.pdf").arg(figure.receipts);
            PdfPrinterService printer(pdf);
            const CapturingPrintService::Scope printing(printer);
            const TReceiptPrintRun run = PrintReceipts(one);
            figure.receipts += run.receipts;
            figure.counted += run.counted;
            figure.pdfBytes += QFileInfo(pdf).size();
        }
    }
    figure.ms = timer.elapsed();
    return figure;
}

void print(const char* what, const Figure& figure)
{
    std::printf("%-40s %6lld ms   %3d receipts, %3d counted, PDF %lld bytes\n", what,
                static_cast<long long>(figure.ms), figure.receipts, figure.counted,
                static_cast<long long>(figure.pdfBytes));
}

} // namespace

int main(int argc, char* argv[])
{
    // Uses the offscreen platform unless the caller chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QFile data(dir.filePath(QStringLiteral("bank.xml")));
    // Exits with 1 if the data file cannot be opened or written.
    if (!data.open(QIODevice::WriteOnly) || data.write(bankData()) < 0)
        return 1;
    data.close();
    QProcess bank;
    const QString url = startBank(bank, data.fileName());
    if (url.isEmpty() || !logOn(url)) {
        std::fprintf(stderr, "chenglan-bankd did not start or refused the logon\n");
        return 1;
    }
    const Figure together = bulk(dir.filePath(QStringLiteral("all.pdf")));
    const Figure single = oneByOne(dir.path());
    std::printf("%d receipts against chenglan-bankd on loopback (figure: the bulk run under 10 s)\n",
                kReceipts);
    print("打印全部: walk + one PDF", together);
    print("peer: one receipt per job, 100 PDFs", single);
    // A time of 0 for the one-by-one run prints 0 rather than dividing by zero.
    std::printf("bulk / one by one: %.2f\n", single.ms > 0 ? double(together.ms) / double(single.ms) : 0.0);
    bank.terminate();
    bank.waitForFinished(3000);
    // Exits with 0 only when the bulk run printed and counted all 100 receipts.
    return together.receipts == kReceipts && together.counted == kReceipts ? 0 : 1;
}
