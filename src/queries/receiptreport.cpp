/*
 * Runs receipt printing through PrintService. job pairs the subclass's Document with its
 * AfterPrint, wrapped so that response errors are shown rather than escaping the print service.
 * Print and Preview hand over that job. SaveAsPdf passes only the document, so no after-print step
 * runs. Both lambdas capture this, so the report must outlive the job.
 */
#include "queries/receiptreport.h"

#include "platform/dialogs.h"
#include "queries/receiptlayout.h"

namespace {

// The after-print step runs inside the print service (possibly the preview window's event
// handling), so its errors are shown here, as the general handler would.
std::function<void()> showingErrors(std::function<void()> step)
{
    return [step = std::move(step)] { RunShowingResponseErrors(step); };
}

} // namespace

PrintJob TReceiptReport::job()
{
    return {[this] { return Document(); }, showingErrors([this] { AfterPrint(); })};
}

bool TReceiptReport::Print()
{
    return PrintService().print(job());
}

void TReceiptReport::Preview()
{
    PrintService().preview(job());
}

bool TReceiptReport::SaveAsPdf(const QString& path, QString* error) const
{
    return PrintService().saveAsPdf(Document(), path, error);
}

PrintDocument TTransferReceiptReport::Document() const
{
    return TransferReceiptDocument(Receipt);
}

void TTransferReceiptReport::AfterPrint()
{
    QString error;
    // On failure the error is shown and no notice is sent; otherwise the notice goes out only when
    // the reprint asks for one.
    const std::optional<TransferReprint> reprint = AdvanceTransferReprint(Receipt, &error);
    if (!reprint) {
        ShowError(error);
        return;
    }
    if (reprint->sendNotice)
        SendReprintNotice(TransferReprintNotice(Receipt.CreditNo, reprint->flag));
}

QString TTransferReceiptReport::Item() const
{
    return TransferReceiptItem(Receipt.CreditNo);
}

PrintDocument TDetailReceiptReport::Document() const
{
    return DetailReceiptDocument(Receipt);
}

void TDetailReceiptReport::AfterPrint()
{
    AdvanceDetailReprint(Receipt);
    SendReprintNotice(DetailReprintNotice(Receipt));
    // Incremented last, so if an earlier step throws, the counter stays unchanged.
    ++Receipt.ReprintCounter;
}

QString TDetailReceiptReport::Item() const
{
    return DetailReceiptItem(Receipt.DetailNo);
}
