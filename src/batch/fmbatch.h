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
class TFormBatch : public TFormPaymentList
{
    Q_OBJECT
public:
    explicit TFormBatch(QWidget* parent = nullptr);
    ~TFormBatch() override;

    const BatchModel& Model() const { return m_model; }

    void actNewExecute() override;
    void actModifyExecute() override;
    void actClearExecute() override;
    void actExportExecute() override;
    void ExportExcel() override;
    void actImportExecute() override;
    void actSubmitExecute();
    void FailDoubleClicked(int row);
    void btnSaveClick();
    void btnHideClick();

protected:
    int PaymentCount() const override { return m_model.count(); }
    bool ListFull() const override { return m_model.isFull(); }
    QString CellText(int index, int column) const override;
    QString CountText() const override;
    QString TotalText() const override;
    void RemovePayments(int first, int count) override;
    QString LoadList() override;
    bool SaveList(QString* error) const override;
    void Changed() override;

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolBar* buildToolBar();
    QWidget* buildFailPanel();
    // Shows the issues, when there are any; true when the batch may go on.
    bool CheckBatch(const std::vector<PreflightIssue>& issues);
    void Submit(const QString& password);
    void ShowOutcome(const UploadOutcome& outcome);
    void ShowFailPanel();

    BatchModel m_model;

    QAction* actSubmit;
    QLineEdit* edtPwd;
    QPushButton* btnSubmit;
    QSplitter* m_splitter;
    QGroupBox* gbFail;
    TZurevGrid* grdFail;
    QLabel* lblSum;
};
