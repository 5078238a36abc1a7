#pragma once

#include "queries/browserfileform.h"

class QPushButton;

// 浏览转账流水 (screen code 4): a transfer-flow file saved from online banking, browsed without a
// connection, its records shown as receipts and printed as transfer vouchers.
class TfmDealBrowserFile : public TBrowserFileForm
{
    Q_OBJECT
public:
    explicit TfmDealBrowserFile(QWidget* parent = nullptr);

    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

protected:
    QStringList& SharedLines() override;
    int TotalsContext() const override { return 1; }
    void ShowTotals(const TBrowseTotals& totals) override;
    void ShowRow(int row) override;
    bool VoucherStatusShown() const override;

private:
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton3;
    QPushButton* SpeedButton4;
};
