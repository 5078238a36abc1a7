#pragma once

#include "queries/queryexport.h"
#include "queries/receiptbatch.h"
#include "shell/formoriginal.h"
#include "shell/recordset.h"

#include <QList>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TQueryGrid;
class TReceiptPanel;
struct TQueryColumn;

// What the two online query screens share: the tool buttons, the criteria box that the thin bar
// under it shows and hides, the result grid over the data set with its paging buttons, the receipt
// panel, 导出全部, and the running of requests with the windows disabled.
class TOnlineQueryForm : public TFormOriginal
{
    Q_OBJECT
public:
    TRecordSet& DataSet() { return m_dataSet; }
    TQueryGrid* Grid() const { return DBGrid1; }

    void RzShapeButton2Click();
    void Button1Click();
    void Button2Click();
    void ExportAllClick();
    void PreviewClick();
    // 打印: the receipt of the panel, or with several rows selected the receipts of all of them.
    void PrintClick();
    // The receipts of the selected rows, or of every page of the last query, in one print job.
    void PrintSelectedClick();
    void PrintAllClick();
    QString PanelText(const QString& name) const;

protected:
    // Control names of the tool buttons, which differ between the screens.
    struct ToolNames
    {
        QString queryHint;
        const char* preview;
        const char* print;
        const char* download;
        QString downloadHint;
    };
    TOnlineQueryForm(const QString& caption, const ToolNames& names, QWidget* parent);

    // Lays the screen out once the subclass made its criteria, panel and columns. keyField is
    // the field every row of a reply fills, empty only in the blank row before a query.
    void Build(QWidget* criteria, TReceiptPanel* panel, const QList<TGridColumn>& columns,
               const QString& keyField, const QString& gridKey, const QString& hint = {});

    // An edit of the criteria, in which Return runs 查询; a date edit checks its text as the clerk
    // types the eighth character.
    QLineEdit* MakeEdit(const QString& name, int maxLength = 0);
    QLineEdit* MakeDateEdit(const QString& name);
    // The criteria both screens have: the date kind, the date range and the amount range.
    void MakeDateAndAmountEdits(QWidget* criteria);
    // The date edits of criteria in a row, "至" between them and the format hint after.
    QHBoxLayout* DateRangeRow(QWidget* criteria, const QString& hint);
    // The amount range in row 1 of layout.
    void AddAmountRange(QGridLayout* layout);
    // The dates of a fresh screen: the first of this month to today.
    void ShowMonthToDate();
    // caption's label, buddy of field, and field in one cell pair of layout.
    static void AddLabeled(QGridLayout* layout, int row, int column, const QString& caption, QWidget* field);
    // Shows an input problem in the plain box and puts the focus on its control.
    void ShowProblem(const QueryInputProblem& problem);

    // Offline: the logon first; true when online afterwards (the account list then reloads).
    bool EnsureOnline();
    QueryFamily Family() const;

    // Whether the current row came from a reply.
    bool HasResults() const;
    // The data set with one blank row, as after a reset, and the paging buttons off.
    void ClearResults();
    // The paging buttons and "共N页 第M页" from the data set's paging.
    void UpdatePaging();
    // Whether the panel holds a receipt read whole, which 预览 and 打印 may print.
    void SetReceiptPrintable(bool printable);
    // Queries the page delta pages away from the one shown (when online; else the same page).
    void Page(int delta);

    void showEvent(QShowEvent* event) override;

    // The subclass's parts.
    virtual void Reset() = 0;
    virtual void LoadAccounts() = 0;
    // The choices that depend on the customer's trade type, once it is logged on.
    virtual void ShowFamilyChoices() {}
    virtual void SpeedButtonQueryClick() = 0;
    // Queries the page pageDelta pages away from the stored criteria's. The criteria of a query
    // are stored only once its reply has come, so that the rows shown, the paging and the
    // download never go by criteria whose request failed.
    virtual void QueryPage(int pageDelta) = 0;
    virtual void RowClicked(int row) = 0;
    // Fills the receipt report from the panel and prints or previews it.
    virtual void ShowReceipt(bool print) = 0;
    virtual void DownloadClick() = 0;
    // A fetch of the stored criteria's pages for 导出全部 and 打印全部, each into the given data set.
    virtual TPageFetch AllPagesFetch() = 0;
    // The receipt of a row of rows, fetched and counted as 打印 does for the panel.
    virtual TRowReceipt RowReceipt(const TRecordSet& rows, int row, const TGoOn& goOn) = 0;

    TRecordSet m_dataSet;
    QList<TGridColumn> m_columns;
    QString m_keyField;
    QGroupBox* grbSel = nullptr;
    QToolButton* RzShapeButton2 = nullptr;
    TQueryGrid* DBGrid1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* lblPages = nullptr;
    QPushButton* btnExportAll = nullptr;
    QPushButton* btnPrintAll = nullptr;
    TReceiptPanel* m_panel = nullptr;
    QComboBox* cmbDateType = nullptr;
    QLineEdit* edtBeginDate = nullptr;
    QLineEdit* edtEndDate = nullptr;
    QLineEdit* edtStartMoney = nullptr;
    QLineEdit* edtEndMoney = nullptr;

private:
    // Whether 导出全部 and the bulk prints may walk the query's rows (online, a query made); else
    // says why.
    bool readyToWalk() const;
    // An empty data set with the fields of the grid's, for pages walked without moving the grid.
    void defineFieldsOfGrid(TRecordSet& pages) const;
    TReceiptStep rowStep();
    // Walks with a progress box and 取消, prints what the walk fetched and tells how it went.
    void printWalked(const std::function<TReceiptWalk(const TReceiptProgress&)>& walk);
    QPushButton* addTool(const QString& name, const QString& caption, const QString& hint);
    QVBoxLayout* m_layout = nullptr;
    QList<QPushButton*> m_tools;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_printButton = nullptr;
};
