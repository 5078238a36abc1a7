#pragma once

#include "books/paymentlistform.h"
#include "fiscal/certpaylist.h"

// 中央财政批量支付文件制作 (screen code 13): up to 200 fiscal payments, written as a "|"-separated
// text file or a spreadsheet and read back from either. The list is kept in CertPay.tmp in the
// parameter directory: read when the screen is first shown, written after every change, so a
// closed program or a crash loses no entered payment.
class TFormCertPay : public TFormPaymentList
{
    Q_OBJECT
public:
    explicit TFormCertPay(QWidget* parent = nullptr);

    const CertPayList& List() const { return m_list; }

    void actNewExecute() override;
    void actModifyExecute() override;
    void actClearExecute() override;
    void actExportExecute() override;
    void ExportExcel() override;
    void actImportExecute() override;

protected:
    int PaymentCount() const override { return m_list.count(); }
    bool ListFull() const override { return m_list.isFull(); }
    QString CellText(int index, int column) const override;
    QString CountText() const override;
    QString TotalText() const override;
    void RemovePayments(int first, int count) override;
    QString LoadList() override;
    bool SaveList(QString* error) const override;

private:
    // Appends a payment unless the list is full, which it tells the clerk.
    bool Append(const TUserInput& payment);

    CertPayList m_list;
};
