#pragma once

#include "queries/dealquery.h"
#include "queries/pagedqueryform.h"
#include "queries/receiptreport.h"

#include <vector>

class QComboBox;
class QLineEdit;

// 交易流水联机查询 (screen code 7): the transfers the customer submitted through online banking,
// page by page, as a spreadsheet download, and one of them as an electronic receipt.
class TfmDealBrowserFileLink : public TPagedQueryForm<TDealSelItem, TDealInputs>
{
    Q_OBJECT
public:
    explicit TfmDealBrowserFileLink(QWidget* parent = nullptr);
    ~TfmDealBrowserFileLink() override;

    void DownloadClick() override;

protected:
    void Reset() override;
    void LoadAccounts() override;
    void ShowFamilyChoices() override;
    TDealInputs inputs() const override;
    void RowClicked(int row) override;
    // Asks for the print count first.
    void ShowReceipt(bool print) override;
    TRowReceipt RowReceipt(const TRecordSet& rows, int row, const TGoOn& goOn) override;

private:
    QWidget* buildCriteria();

    std::vector<TACCItem> m_accounts; // the entries of cmbAcc after the first, in order
    QString m_panelWfBizId;           // the workflow id of the row whose receipt the panel shows
    QComboBox* cmbDJTYPE;
    QLineEdit* edtCreditNo;
    QLineEdit* edtRevName;
    QLineEdit* edtRevAcc;
    QComboBox* cmbAcc;
};
