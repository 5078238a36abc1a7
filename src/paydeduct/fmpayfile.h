#pragma once

#include "records/paytemplate.h"
#include "shell/formoriginal.h"

#include <QList>
#include <QStringList>

class QAction;
class QLabel;
class QToolBar;
class QVBoxLayout;
class TZurevGrid;
struct TGridRect;
struct TPayDeductWork;

// 浏览转化外部文件 (screen code 1): a customer's own file becomes pay-and-deduct record lines
// through a column template; the records are typed and changed in place, exported or submitted.
// The records, the template and the exported mark are the shared work state of the data service,
// which the upload and result screens use too; the grid shows and edits them.
class TfmPayFile : public TFormOriginal
{
    Q_OBJECT
public:
    explicit TfmPayFile(QWidget* parent = nullptr);

    // Takes a template the editor has just saved: columns, separator and numbers, one empty row.
    void ApplyTemplate(const TPayTemplate& payTemplate);
    // Empties the records and the grid, as the template editor does before it saves.
    void ClearRecords();
    void SetEndSign(bool on);
    bool HasFirstRecord() const;
    bool EditMode() const { return m_editMode; }
    QString TotalsText() const;

    void acInsertExecute();
    void acModifyExecute();
    void acDeleteExecute();
    bool acSaveExecute(); // true when the grid became the records
    void acMakeTemplateExecute();
    void acOpenTemplateExecute();
    void acImportExecute();
    void acExchangeExecute();
    bool acOutportExecute(); // true when a file was written
    // Before the records in work are replaced: records not yet in a file go only on the clerk's
    // word, and 是 writes them first. False when they must stay (the export did not happen).
    bool MayDropRecords();
    // Before an upload: the grid is what goes, so unsaved rows are saved first on the clerk's word,
    // and every record meets the amount rules. False when nothing may be sent.
    bool ReadyToUpload();
    void SearchExecute();
    void SearchNextExecute();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolBar* buildToolBar();
    TPayDeductWork& Work() const;
    bool HasTemplate() const;
    void RestoreTemplate();
    void ShowTemplate();
    // The grid rows the records make: one empty row when there is none.
    QList<QStringList> RecordRows() const;
    void Refill();
    // Shows m_rows as they are, with the empty row of an empty grid.
    void ShowRows();
    // While editing, whether the grid holds what the records do not (rows left empty aside, which
    // it drops).
    bool GridAheadOfRecords();
    void RefreshTotals();
    void SetEditMode(bool on);
    void RefreshActions();
    void CellEdited(int col, int row, const QString& text);
    void CurrentCellChanged(int col, int row);
    void ChooseUBankNo(int col, int row);
    void ConvertFile(const QString& path);
    bool ExportTo(const QString& path);
    void SelectRow(int index);
    // Rows with nothing typed in any cell hold no record: a new row left untouched goes.
    void DropBlankRows();
    void DeleteGridRows(const TGridRect& selection);
    // Every record checked by the amount rules, shown in one list; false when any is unfit.
    bool ConfirmRecordChecks(const QString& blockedHint);
    bool SearchFrom(int index);

    QList<QStringList> m_rows; // the grid's data rows; the records while not editing
    bool m_editMode = false;
    bool m_restored = false;

    QAction* acInsert;
    QAction* acModify;
    QAction* acDelete;
    QAction* acSave;
    QAction* acMakeTemplate;
    QAction* acOpenTemplate;
    QAction* acImport;
    QAction* acExchange;
    QAction* acOutport;
    TZurevGrid* sgtemp;
    QLabel* lblTotal;
};
