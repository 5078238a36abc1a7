#pragma once

#include "batch/batchmodel.h"
#include "shell/formoriginal.h"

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
class TFormBatch : public TFormOriginal
{
    Q_OBJECT
public:
    explicit TFormBatch(QWidget* parent = nullptr);
    ~TFormBatch() override;

    const BatchModel& Model() const { return m_model; }
    void SaveWork();

    void actNewExecute();
    void actModifyExecute();
    void actDelExecute();
    void actClearExecute();
    void actExportExecute();
    void ExportExcel();
    void actImportExecute();
    void actSubmitExecute();
    void FailDoubleClicked(int row);
    void btnSaveClick();
    void btnHideClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolBar* buildToolBar();
    QWidget* buildFailPanel();
    QAction* addAction(QToolBar* bar, const QString& name, const QString& caption, void (TFormBatch::*run)());
    // After any change of the batch: grids, enabled actions, status bar, work file.
    void Changed();
    void RefreshActions();
    int CurrentIndex() const;
    void SelectIndex(int index);
    // Shows the issues, when there are any; true when the batch may go on.
    bool CheckBatch(const std::vector<PreflightIssue>& issues);
    void Submit(const QString& password);
    void ShowOutcome(const UploadOutcome& outcome);
    void ShowFailPanel();

    BatchModel m_model;
    bool m_loaded = false;

    QAction* actNew;
    QAction* actModify;
    QAction* actDel;
    QAction* actClear;
    QAction* actExport;
    QAction* actExportExcel;
    QAction* actImport;
    QAction* actSubmit;
    QLineEdit* edtPwd;
    QPushButton* btnSubmit;
    TZurevGrid* Grid;
    QSplitter* m_splitter;
    QGroupBox* gbFail;
    TZurevGrid* grdFail;
    QLabel* lblSum;
    QLabel* m_countPanel;
    QLabel* m_totalPanel;
};
