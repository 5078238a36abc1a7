#pragma once

#include "books/paymentlistform.h"
#include "fiscal/certpaylist.h"

// 中央财政批量支付文件制作 (screen code 13): up to 200 fiscal payments, written as a "|"-separated
// text file or a spreadsheet and read back from either. The list is kept in CertPay.tmp in the
// parameter directory: read when the screen is first shown, written after every change, so a
// closed program or a crash loses no entered payment.
class TFormCertPay : public TFormPaymentListOf<CertPayList>
{
    Q_OBJECT
public:
    explicit TFormCertPay(QWidget* parent = nullptr);

    const CertPayList& List() const { return m_list; }

    void actNewExecute() override;
    void actModifyExecute() override;
    void actClearExecute() override;
    // The files (fmcertpayfiles.cpp).
    void actExportExecute() override;
    void ExportExcel() override;
    void actImportExecute() override;

protected:
    void RemovePayments(int first, int count) override;
    QString LoadList() override;
    // Any change clears the exported mark.
    void Changed() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The question before the list is left or emptied while it is in no file.
    QString NotExportedText() const;
    // Warns of payments already in an export of the last days; true when the export may go on.
    bool ConfirmNotExportedBefore();
    // After a file was written: the mark, and the export's payments in the export log.
    void MarkExported(const QString& path);
    // Appends a payment unless the list is full, which it tells the clerk.
    bool Append(const TUserInput& payment);
};
