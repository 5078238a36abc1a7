#pragma once

#include "batch/batchmodel.h"
#include "books/paymentlistform.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QToolBar;
class TZurevGrid;
struct PreflightIssue;
struct UploadOutcome;

// 批量制单 (screen code 0): the batch of up to 800 payments with its files and the online
// submission. The batch is read from PayInfo.tmp the first time the screen is shown and written
// back whenever it changes, when the screen closes and when the program closes.
class TFormBatch : public TFormPaymentListOf<BatchModel>
{
    Q_OBJECT
public:
    explicit TFormBatch(QWidget* parent = nullptr);
    ~TFormBatch() override;

    const BatchModel& Model() const { return m_list; }

    void actNewExecute() override;
    void actModifyExecute() override;
    void actClearExecute() override;
    void FailDoubleClicked(int row);
    void btnHideClick();
    // The files (fmbatchfiles.cpp).
    void actExportExecute() override;
    void ExportExcel() override;
    void actImportExecute() override;
    void btnSaveClick();
    // The online submission (fmbatchsubmit.cpp).
    void actSubmitExecute();

protected:
    void RemovePayments(int first, int count) override;
    QString LoadList() override;
    void Changed() override;

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolBar* buildToolBar();
    QWidget* buildFailPanel();
    // Shows the issues, when there are any; true when the batch may go on.
    bool CheckBatch(const std::vector<PreflightIssue>& issues);
    void Submit(const QString& password);
    // The customer's trade type for the spreadsheet layout; -1 (the reason shown) when not known.
    int SheetTradeType();
    void ShowOutcome(const UploadOutcome& outcome);
    void ShowFailPanel();

    QAction* actSubmit;
    QLineEdit* edtPwd;
    QPushButton* btnSubmit;
    QSplitter* m_splitter;
    QGroupBox* gbFail;
    TZurevGrid* grdFail;
    QLabel* lblSum;
};
