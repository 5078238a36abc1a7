#pragma once

#include "platform/printservice.h"
#include "queries/receipt.h"

// The two receipt reports as the query screens use them: kept for the whole run, filled before
// each print, printed or previewed through the print service. After every print that reached a
// printer (or a PDF file chosen as the printer), and never for building a preview, the report
// moves its reprint line on and sends its reprint notice; a failure there is shown as an error
// and does not undo the print.

// What both reports do with their document.
class TReceiptReport
{
public:
    virtual ~TReceiptReport() = default;

    bool Print();
    void Preview();
    bool SaveAsPdf(const QString& path, QString* error = nullptr) const;
    virtual PrintDocument Document() const = 0;
    virtual void AfterPrint() = 0;
    // What names the receipt to the clerk in a list: "凭证号B601".
    virtual QString Item() const = 0;

private:
    PrintJob job();
};

class TTransferReceiptReport : public TReceiptReport
{
public:
    TTransferReceipt Receipt;

    PrintDocument Document() const override;
    // The end of a print run: the next count on the line and notice 671904, unless the line is
    // empty. Throws EResponseError when the notice gets no reply.
    void AfterPrint() override;
    QString Item() const override;
};

class TDetailReceiptReport : public TReceiptReport
{
public:
    TDetailReceipt Receipt;

    PrintDocument Document() const override;
    // The end of a print run: the next count on the line, notice 610732, then the counter.
    void AfterPrint() override;
    QString Item() const override;
};
