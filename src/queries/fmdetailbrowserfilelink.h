#pragma once

#include "queries/detailquery.h"
#include "queries/pagedqueryform.h"
#include "queries/receiptreport.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;

// 账户明细联机查询 (screen code 6): the booked entries of one account over at most three months,
// page by page, as a spreadsheet download, and one of them as an electronic receipt.
class TfmDetailBrowserFileLink : public TPagedQueryForm<TDetailSelItem, TDetailInputs>
{
    Q_OBJECT
public:
    explicit TfmDetailBrowserFileLink(QWidget* parent = nullptr);
    ~TfmDetailBrowserFileLink() override;

    void DownloadClick() override;
    void cmbAccChange();

protected:
    void Reset() override;
    void LoadAccounts() override;
    TDetailInputs inputs() const override;
    void RowClicked(int row) override;
    // Asks for the reprint count first.
    void ShowReceipt(bool print) override;
    TRowReceipt RowReceipt(const TRecordSet& rows, int row, const TGoOn& goOn) override;
    TPageFetch AllPagesFetch() override;

private:
    QWidget* buildCriteria();

    std::vector<TACCItem> m_accounts; // the entries of cmbAcc, in order
    QComboBox* cmbAcc;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QLineEdit* edtRevName;
    QLineEdit* edtRevAcc;
    QLineEdit* edtReMark;
};
