#pragma once

#include "queries/dealquery.h"
#include "queries/onlinequeryform.h"
#include "queries/receiptreport.h"

#include <vector>

class QComboBox;
class QLineEdit;

// 交易流水联机查询 (screen code 7): the transfers the customer submitted through online banking,
// page by page, as a spreadsheet download, and one of them as an electronic receipt.
class TfmDealBrowserFileLink : public TOnlineQueryForm
{
    Q_OBJECT
public:
    explicit TfmDealBrowserFileLink(QWidget* parent = nullptr);
    ~TfmDealBrowserFileLink() override;

    const TDealSelItem& SelItem() const { return selItem; }
    QString PanelText(const QString& name) const;

    void SpeedButtonQueryClick() override;
    void PreviewClick() override;
    void PrintClick() override;
    void DownloadClick() override;

protected:
    void Reset() override;
    void LoadAccounts() override;
    void ShowFamilyChoices() override;
    void QueryPage(int pageDelta) override;
    bool HasResults() const override;
    void RowClicked(int row) override;
    TPageFetch ExportFetch() override;

private:
    QWidget* buildCriteria();
    void query(TDealSelItem sel);
    TDealInputs inputs() const;
    // Fills the receipt report, asks for the print count and prints or previews.
    void showReceipt(bool print);

    TDealSelItem selItem;
    TTransferReceiptReport m_report;  // kept, as its reprint line moves on with each print
    std::vector<TACCItem> m_accounts; // the entries of cmbAcc after the first, in order
    QComboBox* cmbDJTYPE;
    QComboBox* cmbDateType;
    QLineEdit* edtBeginDate;
    QLineEdit* edtEndDate;
    QLineEdit* edtStartMoney;
    QLineEdit* edtEndMoney;
    QLineEdit* edtCreditNo;
    QLineEdit* edtRevName;
    QLineEdit* edtRevAcc;
    QComboBox* cmbAcc;
};
