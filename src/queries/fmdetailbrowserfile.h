#pragma once

#include "queries/browserfileform.h"

class QLabel;
class QPushButton;

// 浏览交易明细 (screen code 3): an account-detail file saved from online banking, browsed without
// a connection, its records shown as receipts, printed as transfer vouchers and exported into the
// spreadsheet template HisTraList.xlt.
class TfmDetailBrowserFile : public TBrowserFileForm
{
    Q_OBJECT
public:
    explicit TfmDetailBrowserFile(QWidget* parent = nullptr);

    void FlatButton1Click();
    void FlatButton2Click();
    void FlatButton3Click();
    void FlatButton4Click();

protected:
    QStringList& SharedLines() override;
    int TotalsContext() const override { return 0; }
    void ShowTotals(const TBrowseTotals& totals) override;
    void ShowRow(int row) override;
    void FileChanged() override;

private:
    QWidget* buildAccountLine();

    QPushButton* FlatButton1;
    QPushButton* FlatButton2;
    QPushButton* FlatButton3;
    QPushButton* FlatButton4;
    QLabel* statxtbfNo = nullptr;
    QLabel* statxtbfName = nullptr;
};
