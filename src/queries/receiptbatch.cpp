/*
 * Turns query rows into printable receipt reports and prints them as one job. A step
 * (DealRowReceipt or DetailRowReceipt) fetches a row's panel where needed, asks the bank for its
 * print count and builds the report. WalkReceiptRows and WalkReceiptPages run a step over chosen
 * rows or over every fetched page, collecting reports and per-row failures and calling the
 * progress callback before each row so the clerk can stop. PrintReceipts joins all documents into
 * one job and hands each report's after-print step to the print service with it; ReceiptRunSummary
 * turns walk and run into the closing message.
 */
#include "queries/receiptbatch.h"

#include "queries/dealquery.h"
#include "queries/detailquery.h"
#include "server/request.h"
#include "server/serverconfig.h"

namespace {

QString panelText(const QMap<QString, QString>& panel, const char* name)
{
    // A label the panel lacks gives an empty string, because QMap::value returns a default
    // QString.
    return panel.value(QString::fromLatin1(name));
}

TTransferReceipt transferReceiptOf(const QMap<QString, QString>& panel)
{
    auto text = [&panel](const char* name) { return panelText(panel, name); };
    // Aggregate initialisation follows TTransferReceipt's member order, so a reordered struct
    // would silently shift texts. PriNum starts empty and FirstPrint false; only a count reply may
    // set them.
    return TTransferReceipt{text("stxtCur"),
                            text("stxtDate"),
                            text("stxtCreditno"),
                            text("stxtPayName"),
                            text("stxtPayAcc"),
                            text("stxtPayBank"),
                            text("stxtRevName"),
                            text("stxtRevAcc"),
                            text("stxtRevBank"),
                            text("stxtDMoney"),
                            ReceiptMoneyText(text("stxtMoney")),
                            text("stxtUseOf"),
                            text("stxtCerCode"),
                            text("stxtStatus"),
                            text("stxtMakOper"),
                            text("stxtChkOper"),
                            text("stxtAppOper"),
                            QString()};
}

TDetailReceipt detailReceiptOf(const QMap<QString, QString>& panel, int count)
{
    auto text = [&panel](const char* name) { return panelText(panel, name); };
    TDetailReceipt receipt;
    receipt.Cur = text("stxtCur");
    receipt.Date = text("stxtDate");
    receipt.CreditNo = text("stxtCreditno");
    receipt.CerCode = text("stxtCerCode");
    receipt.PayName = text("stxtPayName");
    receipt.PayAcc = text("stxtPayAcc");
    receipt.PayBank = text("stxtPayBank");
    receipt.RevName = text("stxtRevName");
    receipt.RevAcc = text("stxtRevAcc");
    receipt.RevBank = text("stxtRevBank");
    receipt.DMoney = text("stxtDMoney");
    receipt.Money = ReceiptMoneyText(text("stxtMoney"));
    receipt.UseOf = text("stxtUseOf");
    // The panel's stxtStatus text goes into MakOper, the member the row reader fills with 钞汇标志.
    receipt.MakOper = text("stxtStatus");
    receipt.DetailNo = text("stxtRemark");
    // AmountText keeps the panel's raw stxtMoney text for the notice, while Money wraps it in ￥
    // and 元.
    receipt.AmountText = text("stxtMoney");
    receipt.ReprintCounter = count;
    // An entry never printed gets its original: no reprint line, and the notice after printing
    // makes the next one 第1次补打.
    receipt.PriNum = ReprintLineFor(QString::number(count));
    return receipt;
}

// The counted report of a row as its step gives it, or the row's failure.
template <class Report>
TRowReceipt rowReceipt(QString item, std::variant<std::unique_ptr<Report>, QString> counted)
{
    TRowReceipt result;
    result.item = std::move(item);
    // Moves the report out of the variant; otherwise the message becomes the failure. The item is
    // kept either way.
    if (auto* report = std::get_if<std::unique_ptr<Report>>(&counted))
        result.report = std::move(*report);
    else
        result.failure = std::get<QString>(counted);
    return result;
}

// A row's step with the bank's and the link's errors as the row's failure.
template <class Step> TRowReceipt catchingReplyErrors(const QString& item, Step&& step)
{
    try {
        return step();
    } catch (const EResponseError& error) {
        return TRowReceipt{nullptr, error.Message(), item};
    }
}

QString failureLines(const QList<TReceiptFailure>& failures)
{
    QString lines;
    for (const TReceiptFailure& failure : failures)
        lines += u'\n' + failure.item + u"：" + failure.message.simplified(); // one line per failure
    return lines;
}

} // namespace

TDealRowKey DealRowKeyOf(const TRecordSet& rows, int row)
{
    // Braced in TDealRowKey's member order; key.CreditNo and key.WfBizId are read from it later.
    return {rows.Text(row, QStringLiteral("凭证号")), rows.Text(row, QStringLiteral("付款单位")),
            rows.Text(row, QStringLiteral("付款单位开户行")), rows.Text(row, QStringLiteral("流程业务标识"))};
}

TDealPanelRead FetchDealPanel(QueryFamily family, const TDealRowKey& key)
{
    const ReplyDocument reply = PostForm(PathFor(family), DealReceiptBody(family, key));
    return ReadDealReceipt(reply.Root(), family);
}

std::variant<std::unique_ptr<TTransferReceiptReport>, QString>
CountedTransferReceipt(QueryFamily family, const QMap<QString, QString>& panel, const QString& wfBizId)
{
    auto report = std::make_unique<TTransferReceiptReport>();
    report->Receipt = transferReceiptOf(panel);
    const ReplyDocument reply = PostForm(
        PathFor(family), DealPrintCountBody(family, panelText(panel, "stxtCreditno").trimmed(), wfBizId));
    // For any other family the count reply is not read and PriNum stays empty, so
    // AdvanceTransferReprint finds nothing to send. Here a count of 0 gives no line but sets
    // FirstPrint, which later sends flag 0.
    if (family == QueryFamily::V5) {
        QString error;
        const std::optional<int> count = ReadPrintCount(reply.Root(), &error);
        if (!count)
            return error;
        report->Receipt.PriNum = ReprintLineFor(QString::number(*count));
        report->Receipt.FirstPrint = *count == 0;
    }
    return report;
}

std::variant<std::unique_ptr<TDetailReceiptReport>, QString>
CountedDetailReceipt(const QMap<QString, QString>& panel, bool printing)
{
    std::optional<TDetailPrintFacts> facts;
    // The amount and date are added only when printing, both trimmed; the request always goes to
    // MainPlatV5Path.
    if (printing)
        facts = TDetailPrintFacts{panelText(panel, "stxtMoney").trimmed(),
                                  panelText(panel, "stxtDate").trimmed()};
    const ReplyDocument reply =
        PostForm(MainPlatV5Path(), DetailPrintCountBody(panelText(panel, "stxtPayAcc"),
                                                        panelText(panel, "stxtRemark").trimmed(), facts));
    QString error;
    const std::optional<int> count = ReadPrintCount(reply.Root(), &error);
    // An unreadable count gives no report, only the message.
    if (!count)
        return error;
    auto report = std::make_unique<TDetailReceiptReport>();
    // The count sets both the counter and the line: count 2 shows "第2次补打。", and after printing
    // AdvanceDetailReprint shows 第3次补打.
    report->Receipt = detailReceiptOf(panel, *count);
    return report;
}

TRowReceipt DealRowReceipt(QueryFamily family, const TRecordSet& rows, int row, const TGoOn& goOn)
{
    const TDealRowKey key = DealRowKeyOf(rows, row);
    const QString item = TransferReceiptItem(key.CreditNo);
    // A row without a credit number, or not in the family's success status, gives neither report
    // nor failure, so the walk passes over it silently.
    if (key.CreditNo.isEmpty() || rows.Text(row, QStringLiteral("状态")) != DealSuccessStatus(family))
        return {nullptr, {}, item};
    return catchingReplyErrors(item, [&] {
        const TDealPanelRead read = FetchDealPanel(family, key);
        if (read.error)
            return TRowReceipt{nullptr, *read.error, item};
        // Checked between the panel request and the count request; a stop here means the count is
        // never asked.
        if (!goOn())
            return TRowReceipt{nullptr, {}, item, true};
        return rowReceipt(item, CountedTransferReceipt(family, read.texts, key.WfBizId));
    });
}

TRowReceipt DetailRowReceipt(const TRecordSet& rows, int row, const TGoOn& /*one request: nothing between*/)
{
    const QString item = DetailReceiptItem(rows.Text(row, QStringLiteral("账户明细编号")));
    // A row without a transaction date (the blank row) has no receipt. goOn goes unused because
    // the step makes a single request.
    if (rows.Text(row, QStringLiteral("交易日期")).isEmpty())
        return {nullptr, {}, item};
    return catchingReplyErrors(
        item, [&] { return rowReceipt(item, CountedDetailReceipt(DetailPanelFor(rows, row), true)); });
}

namespace {

// Walks rows of one data set into walk; false when the clerk stopped it.
bool walkRows(const TRecordSet& rows, const QList<int>& which, const TReceiptStep& step,
              const TReceiptProgress& progress, TReceiptWalkProgress& told, TReceiptWalk& walk)
{
    for (const int row : which) {
        // Asked before each row's first request; false marks the walk cancelled and keeps what was
        // gathered so far.
        if (!progress(told)) {
            walk.cancelled = true;
            return false;
        }
        TRowReceipt receipt = step(rows, row, [&] { return progress(told); });
        if (receipt.stopped) {
            walk.cancelled = true;
            return false;
        }
        // A row with neither a report nor a failure only advances rowsDone.
        if (receipt.report)
            walk.receipts.push_back(std::move(receipt.report));
        else if (!receipt.failure.isEmpty())
            walk.failures.append({receipt.item, receipt.failure});
        ++told.rowsDone;
        told.receipts = int(walk.receipts.size());
    }
    return true;
}

QList<int> allRowsOf(const TRecordSet& rows)
{
    QList<int> all;
    for (int row = 0; row < rows.RecordCount(); ++row)
        all.append(row);
    return all;
}

} // namespace

TReceiptWalk WalkReceiptRows(const TRecordSet& rows, const QList<int>& which, const TReceiptStep& step,
                             const TReceiptProgress& progress)
{
    TReceiptWalk walk;
    // With chosen rows, the expected total is known up front.
    TReceiptWalkProgress told{0, int(which.size()), 0};
    if (walkRows(rows, which, step, progress, told, walk))
        progress(told);
    return walk;
}

TReceiptWalk WalkReceiptPages(TRecordSet& pages, const TPageFetch& fetch, const TReceiptStep& step,
                              const TReceiptProgress& progress)
{
    TReceiptWalk walk;
    TReceiptWalkProgress told;
    int pageCount = 1;
    for (int page = 1; page <= pageCount; ++page) {
        if (!progress(told)) {
            walk.cancelled = true;
            return walk;
        }
        // A page that cannot be fetched adds a failure named "第N页" and ends the walk without
        // setting cancelled.
        if (const std::optional<QString> error = FetchCheckedPage(fetch, page, pages)) {
            walk.failures.append({QStringLiteral("第%1页").arg(page), *error});
            return walk;
        }
        // max() keeps the loop going through the current page even if the paging reports fewer
        // pages.
        pageCount = std::max(pages.Paging.Pages, page);
        // Until the last page comes, the pages still to come are guessed as full as this one.
        told.rowsExpected = told.rowsDone + pages.RecordCount() * (pageCount - page + 1);
        if (!walkRows(pages, allRowsOf(pages), step, progress, told, walk))
            return walk;
    }
    // Expected is set equal to done, so the final call shows a finished walk.
    told.rowsExpected = told.rowsDone;
    progress(told);
    return walk;
}

TReceiptPrintRun PrintReceipts(const std::vector<std::unique_ptr<TReceiptReport>>& receipts)
{
    TReceiptPrintRun run;
    run.receipts = int(receipts.size());
    // With no receipts, the print service is never called, so printed stays false and counted
    // stays 0.
    if (receipts.empty())
        return run;
    const auto document = [&receipts] {
        // Later receipts' pages are appended to the first receipt's document, keeping the order of
        // the rows.
        PrintDocument all = receipts.front()->Document();
        for (size_t i = 1; i < receipts.size(); ++i)
            all.pages += receipts[i]->Document().pages;
        return all;
    };
    const auto afterPrint = [&receipts, &run] {
        for (const std::unique_ptr<TReceiptReport>& receipt : receipts) {
            // Each receipt's step is tried on its own: an EResponseError is recorded as a notice
            // failure and the rest still run, so counted includes only the steps that went
            // through.
            try {
                receipt->AfterPrint();
                ++run.counted;
            } catch (const EResponseError& error) {
                run.noticeFailures.append({receipt->Item(), error.Message()});
            }
        }
    };
    run.printed = PrintService().print({document, afterPrint});
    return run;
}

QString ReceiptRunSummary(const TReceiptWalk& walk, const TReceiptPrintRun& run)
{
    QString text;
    // The no-receipts text needs no failures and no cancel; with failures or a cancel, zero
    // receipts falls to the counting branch.
    if (run.receipts == 0 && walk.failures.isEmpty() && !walk.cancelled)
        text = QStringLiteral("没有可打印的电子回单：只有成功单据才有电子回单。");
    else if (!run.printed && run.receipts > 0)
        text = QStringLiteral("已取消打印：没有打印，也没有计数任何回单。");
    else {
        // Example: 5 receipts with 4 counted give "已打印5张回单，其中4张已计数。"; when all 5 are counted, the
        // shorter form is used.
        text = run.counted == run.receipts
                   ? QStringLiteral("已打印并计数%1张回单。").arg(run.counted)
                   : QStringLiteral("已打印%1张回单，其中%2张已计数。").arg(run.receipts).arg(run.counted);
        if (walk.cancelled)
            text.prepend(QStringLiteral("已取消："));
    }
    // Notice failures come first, then rows that yielded no receipt, each list under its own count
    // line.
    if (!run.noticeFailures.isEmpty())
        text +=
            QStringLiteral("\n以下%1张回单已打印，但补打通知没有送达银行：").arg(run.noticeFailures.size()) +
            failureLines(run.noticeFailures);
    if (!walk.failures.isEmpty())
        text += QStringLiteral("\n以下%1项未能取得回单，没有打印：").arg(walk.failures.size()) +
                failureLines(walk.failures);
    return text;
}
