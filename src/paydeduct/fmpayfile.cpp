/*
 * The screen where pay and deduct records are kept, edited, searched and deleted in a grid under
 * the current column template. The records and the template live in shared work reached through
 * Work(). The grid shows m_rows, which are the records split into cells by RecordRows. Insert and
 * Modify turn on edit mode, so typing changes only m_rows. Save converts the rows back into
 * records and leaves edit mode. Opening a template, closing the screen and the upload panel all
 * first check whether unsaved grid rows or unexported records would be lost.
 */
#include "paydeduct/fmpayfile.h"

#include "paydeduct/fmconstmp.h"
#include "paydeduct/fmpayfileupload.h"
#include "paydeduct/paychecks.h"
#include "paydeduct/recordcolumns.h"
#include "paydeduct/recordline.h"
#include "paydeduct/templatechoice.h"
#include "platform/dialogs.h"
#include "records/amounts.h"
#include "records/fmselectubankno.h"
#include "shell/datamain.h"
#include "shell/fmrowissues.h"
#include "shell/formsearch.h"
#include "shell/namedaction.h"
#include "shell/toolbar.h"
#include "shell/zurevgrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

void warnSystem(const QString& text)
{
    Warn(text, Caption::system());
}

// A row counts as blank when every cell trims to nothing. An empty list also counts as blank,
// because all_of holds on an empty range.
bool rowBlank(const QStringList& row)
{
    return std::all_of(row.begin(), row.end(),
                       [](const QString& cell) { return TrimBlanks(cell).isEmpty(); });
}

// Cells past the end of the list read as empty, so a short row is not filled. A cell holding only
// spaces counts as filled here, although rowBlank would treat it as empty.
bool rowFilled(const QStringList& row, int columnCount)
{
    for (int c = 0; c < columnCount; ++c) {
        if (row.value(c).isEmpty())
            return false;
    }
    return true;
}

} // namespace

TfmPayFile::TfmPayFile(QWidget* parent) : TFormOriginal(parent)
{
    setObjectName(QStringLiteral("fmPayFile"));
    setWindowTitle(QStringLiteral("浏览转化外部文件"));

    sgtemp = new TZurevGrid(this);
    sgtemp->setObjectName(QStringLiteral("sgtemp"));
    sgtemp->setAccessibleName(QStringLiteral("代发代扣记录"));
    sgtemp->setToolTip(QStringLiteral("请点击新增或修改按钮来新增或修改代发代扣数据"));
    sgtemp->SetFixedCols(0);
    sgtemp->SetRowSelect(true);
    sgtemp->SetRangeSelect(true);
    // The grid pulls its text from m_rows. Grid rows below the fixed rows map to list indexes, and
    // a row outside the list leaves the text untouched.
    sgtemp->OnGetCellText = [this](int col, int row, QString& text) {
        const int index = row - sgtemp->FixedRows();
        if (index >= 0 && index < m_rows.size())
            text = m_rows[index].value(col);
    };
    // Typed text goes only into m_rows. The records change only when Save succeeds.
    sgtemp->OnSetEditText = [this](int col, int row, const QString& text) { CellEdited(col, row, text); };
    connect(sgtemp, &TZurevGrid::CurrentCellChanged, this, &TfmPayFile::CurrentCellChanged);
    connect(sgtemp, &TZurevGrid::CurrentRowChanged, this, &TfmPayFile::RefreshActions);

    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildToolBar());
    layout->addWidget(sgtemp, 1);
    layout->addWidget(lblTotal);
    auto* upload = new TfmPayFileUpload(this);
    // The upload panel asks this screen whether there is data and whether it may send;
    // ReadyToUpload may save or stop before that.
    upload->HasData = [this] { return HasTemplate() && HasFirstRecord(); };
    upload->ReadyToSend = [this] { return ReadyToUpload(); };
    layout->addWidget(upload);
    sgtemp->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Delete is also offered on the grid's right-click menu.
    sgtemp->addAction(acDelete);
    ShowTemplate();
}

QToolBar* TfmPayFile::buildToolBar()
{
    auto* bar = new TToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // An empty hint leaves the action's default tooltip, as the two search actions do.
    const auto add = [this, bar](const char* name, const QString& caption, const QString& hint, auto run) {
        QAction* action = AddNamedAction(bar, QString::fromLatin1(name), caption, this, run);
        if (!hint.isEmpty())
            action->setToolTip(hint);
        return action;
    };
    acInsert = add("acInsert", QStringLiteral("新增"), QStringLiteral("新增一条代发代扣记录"),
                   &TfmPayFile::acInsertExecute);
    acModify = add("acModify", QStringLiteral("修改"), QStringLiteral("进行代发代扣记录修改"),
                   &TfmPayFile::acModifyExecute);
    acDelete = add("acDelete", QStringLiteral("删除"), QStringLiteral("删除代发代扣记录"),
                   &TfmPayFile::acDeleteExecute);
    acSave =
        add("acSave", QStringLiteral("保存"), QStringLiteral("保存代发代扣记录"), &TfmPayFile::acSaveExecute);
    bar->addSeparator();
    acMakeTemplate = add("acMakeTemplate", QStringLiteral("制定模板"), QStringLiteral("制定代发代扣模板文件"),
                         &TfmPayFile::acMakeTemplateExecute);
    acOpenTemplate = add("acOpenTemplate", QStringLiteral("打开模板"), QStringLiteral("打开代发代扣模板文件"),
                         &TfmPayFile::acOpenTemplateExecute);
    acImport = add("acImport", QStringLiteral("导入文本文件"), QStringLiteral("导入已有代发代扣文件"),
                   &TfmPayFile::acImportExecute);
    acExchange = add("acExchange", QStringLiteral("导入EXCEL文件"),
                     QStringLiteral("转换外部批量代发代扣文件"), &TfmPayFile::acExchangeExecute);
    acOutport = add("acOutport", QStringLiteral("导出文件"), QStringLiteral("导出代发代扣记录到文件"),
                    &TfmPayFile::acOutportExecute);
    bar->addSeparator();
    QAction* search = add("acSearch", QStringLiteral("查询"), {}, &TfmPayFile::SearchExecute);
    QAction* searchNext =
        add("acSearchNext", QStringLiteral("查询下一个"), {}, &TfmPayFile::SearchNextExecute);
    bar->widgetForAction(search)->setObjectName(QStringLiteral("ToolButton10"));
    bar->widgetForAction(searchNext)->setObjectName(QStringLiteral("ToolButton12"));
    return bar;
}

TPayDeductWork& TfmPayFile::Work() const
{
    // Every record and template access goes through this shared work object, so other screens see
    // the same records.
    return DataMain().Work.PayDeduct;
}

bool TfmPayFile::HasTemplate() const
{
    return Work().HasTemplate();
}

bool TfmPayFile::HasFirstRecord() const
{
    // The placeholder row has an empty first cell, so an empty record list gives false.
    return !m_rows.isEmpty() && !m_rows[0].value(0).isEmpty();
}

// --- Template --------------------------------------------------------------------------------

void TfmPayFile::showEvent(QShowEvent* event)
{
    TFormOriginal::showEvent(event);
    // Cells being edited stay as typed; records in work keep the template they were made with.
    if (m_editMode)
        return;
    // A template is restored only when no records exist. Existing records keep the template they
    // were made with.
    if (Work().PayRecords.isEmpty())
        RestoreTemplate();
    else
        ShowTemplate();
}

void TfmPayFile::RestoreTemplate()
{
    // Without a remembered template, the template already in use stays.
    if (const std::optional<TPayTemplate> remembered = RememberedTemplate())
        Work().UseTemplate(*remembered);
    ShowTemplate();
}

void TfmPayFile::ShowTemplate()
{
    ShowRecordColumns(*sgtemp, Work().Template.columnNames());
    SetEditMode(false);
    Refill();
}

void TfmPayFile::ApplyTemplate(const TPayTemplate& payTemplate)
{
    Work().UseTemplate(payTemplate);
    // The old records were split by the previous template's columns, so they are dropped.
    Work().PayRecords.clear();
    ShowTemplate();
}

void TfmPayFile::ClearRecords()
{
    Work().PayRecords.clear();
    SetEditMode(false);
    Refill();
}

void TfmPayFile::SetEndSign(bool on)
{
    // The template stores the end-sign flag as the text "1" or "0".
    Work().Template.IfAddEndSign = on ? QStringLiteral("1") : QStringLiteral("0");
}

void TfmPayFile::acMakeTemplateExecute()
{
    TFormconstmp::Execute(this);
}

void TfmPayFile::acOpenTemplateExecute()
{
    // Unsaved or unexported records are offered for export before a new template replaces them.
    if (!MayDropRecords())
        return;
    if (const std::optional<TPayTemplate> chosen = ChooseTemplate())
        ApplyTemplate(*chosen);
}

// --- Grid ------------------------------------------------------------------------------------

QList<QStringList> TfmPayFile::RecordRows() const
{
    QList<QStringList> rows = RecordsToRows(Work().PayRecords, Work().Separator);
    // With no records there is still one empty row of ColCount cells, so the grid has a row to
    // type into; five columns give one row of five empty strings.
    if (rows.isEmpty())
        rows.append(QStringList(sgtemp->ColCount()));
    return rows;
}

void TfmPayFile::Refill()
{
    // Any grid edits not yet saved are discarded here; the rows are rebuilt from the records.
    m_rows = RecordRows();
    ShowRows();
    RefreshActions();
}

void TfmPayFile::ShowRows()
{
    // The list is never left empty, which later index arithmetic such as the clamp in
    // acInsertExecute depends on.
    if (m_rows.isEmpty())
        m_rows.append(QStringList(sgtemp->ColCount()));
    SetGridRows(*sgtemp, int(m_rows.size()));
    RefreshTotals();
}

bool TfmPayFile::GridAheadOfRecords()
{
    if (!m_editMode)
        return false;
    // Blank rows are removed from m_rows and the grid is redrawn as a side effect. An untouched
    // placeholder is dropped and then re-added empty, so it matches the empty-records row and does
    // not count as ahead.
    DropBlankRows();
    return m_rows != RecordRows();
}

QString TfmPayFile::TotalsText() const
{
    // Totals come from the grid rows rather than the records, so they follow typing as it happens.
    const TPayTotals totals = RowTotals(m_rows, Work().Template.moneyColumn());
    return QStringLiteral("合计金额：￥%1    总记录：%2").arg(totals.sumText()).arg(totals.count);
}

void TfmPayFile::RefreshTotals()
{
    lblTotal->setText(TotalsText());
}

void TfmPayFile::SetEditMode(bool on)
{
    m_editMode = on;
    // Row selection is turned off while editing so single cells can be selected and edited.
    sgtemp->SetRowSelect(!on);
    sgtemp->SetEditing(on);
    RefreshActions();
}

void TfmPayFile::RefreshActions()
{
    // These six actions are disabled while editing; each would replace or write the records.
    for (QAction* action : {acInsert, acOutport, acImport, acOpenTemplate, acMakeTemplate, acExchange})
        action->setEnabled(!m_editMode);
    const bool onRecord = !m_editMode && sgtemp->Row() >= sgtemp->FixedRows() && HasFirstRecord();
    acModify->setEnabled(onRecord);
    // While editing, any row may go, a new one left empty included.
    acDelete->setEnabled(onRecord || (m_editMode && sgtemp->Row() >= sgtemp->FixedRows()));
    acSave->setEnabled(m_editMode);
}

void TfmPayFile::CellEdited(int col, int row, const QString& text)
{
    const int index = row - sgtemp->FixedRows();
    if (index < 0 || index >= m_rows.size())
        return;
    QStringList& cells = m_rows[index];
    // The row is padded with empty cells up to the edited column; a two-cell row edited in column
    // 4 grows to five cells.
    while (cells.size() <= col)
        cells.append(QString());
    cells[col] = text;
    RefreshTotals();
}

void TfmPayFile::CurrentCellChanged(int col, int row)
{
    if (m_editMode && col == Work().Template.ubankColumn())
        // Queued, so the click or key that moved here finishes before the chooser takes over.
        QMetaObject::invokeMethod(
            this, [this, col, row] { ChooseUBankNo(col, row); }, Qt::QueuedConnection);
}

void TfmPayFile::ChooseUBankNo(int col, int row)
{
    // An empty result means nothing was chosen, and the cell keeps its text.
    const QString number = TFormSelectUBankNo::SelectUBankNo(DataMain().ParamDir(), this);
    if (!number.isEmpty()) {
        CellEdited(col, row, number);
        // The cell text was set outside the grid's editor, so the view is repainted to show it.
        sgtemp->viewport()->update();
    }
}

void TfmPayFile::SelectRow(int index)
{
    // The current column is kept, or column 0 when the grid reports no column.
    sgtemp->FocusCell(std::max(sgtemp->Col(), 0), index + sgtemp->FixedRows());
}

// --- Records ---------------------------------------------------------------------------------

void TfmPayFile::acInsertExecute()
{
    if (!HasTemplate()) {
        warnSystem(QStringLiteral("请先打开模板"));
        return;
    }
    // m_rows always has at least one row, so the clamp range is valid. Example: with no current
    // row, index becomes 0.
    const int index = std::clamp(sgtemp->Row() - sgtemp->FixedRows(), 0, int(m_rows.size()) - 1);
    SetEditMode(true);
    // A new row is appended only when the current row is full; otherwise that partly empty row,
    // such as the placeholder, is reused.
    if (rowFilled(m_rows[index], sgtemp->ColCount())) {
        m_rows.append(QStringList(sgtemp->ColCount()));
        SetGridRows(*sgtemp, int(m_rows.size()));
        SelectRow(int(m_rows.size()) - 1);
    }
    sgtemp->setFocus();
}

void TfmPayFile::acModifyExecute()
{
    if (!HasTemplate()) {
        warnSystem(QStringLiteral("请先打开模板"));
        return;
    }
    SetEditMode(true);
    sgtemp->setFocus();
}

bool TfmPayFile::acSaveExecute()
{
    if (!HasTemplate()) {
        warnSystem(QStringLiteral("请先打开要使用的模板"));
        return false;
    }
    // Any open cell editor is closed before the rows are read, and blank rows are dropped so they
    // do not become records.
    sgtemp->CloseEditor(true);
    DropBlankRows();
    TCellProblem problem;
    // RowsToRecords reports the first refused cell through problem. In that case the returned list
    // is not used.
    QStringList records = RowsToRecords(m_rows, Work().Template.columnNames(), Work().Template.moneyColumn(),
                                        Work().Separator, &problem);
    // A refused row leaves the records as they were: they may be uploaded from here.
    if (!problem.message.isEmpty()) {
        warnSystem(problem.message);
        // The refused cell's row index is shifted by the fixed rows to reach its grid row.
        sgtemp->FocusCell(problem.column, problem.row + sgtemp->FixedRows());
        sgtemp->setFocus();
        return false;
    }
    Work().PayRecords = std::move(records);
    // New records are not yet in a file, so MayDropRecords will offer export again.
    Work().Exported = false;
    SetEditMode(false);
    Refill();
    return true;
}

void TfmPayFile::DropBlankRows()
{
    m_rows.removeIf(rowBlank);
    ShowRows();
}

void TfmPayFile::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the editing of rows that add nothing: an untouched new row goes, and with it
    // the edit mode when the grid then shows just the records.
    if (event->key() == Qt::Key_Escape && m_editMode) {
        if (!GridAheadOfRecords()) {
            SetEditMode(false);
            Refill();
        }
        return;
    }
    TFormOriginal::keyPressEvent(event);
}

// The selection is clamped to m_rows. Example: with 1 fixed row and 2 rows, a selection of grid
// rows 1 to 3 removes indexes 0 to 1.
void TfmPayFile::DeleteGridRows(const TGridRect& selection)
{
    const int first = std::max(selection.Top - sgtemp->FixedRows(), 0);
    const int last = std::min(selection.Bottom - sgtemp->FixedRows(), int(m_rows.size()) - 1);
    if (first <= last)
        m_rows.remove(first, last - first + 1);
    ShowRows();
    // ShowRows has re-added a placeholder if every row went, so the index passed here is never
    // negative.
    SelectRow(std::min(first, int(m_rows.size()) - 1));
}

void TfmPayFile::acDeleteExecute()
{
    if (!HasTemplate() || (!m_editMode && !HasFirstRecord())) {
        warnSystem(QStringLiteral("请先打开要使用的模板文件！"));
        return;
    }
    if (Dialogs().message({Caption::system(), QStringLiteral("确实要删除选中的记录吗？"),
                           DialogIcon::Question, DialogButtons::YesNo}) != DialogAnswer::Yes)
        return;
    const TGridRect selection = sgtemp->Selection();
    // While editing, the grid is ahead of the records: its rows go, and Save makes them records.
    if (m_editMode) {
        DeleteGridRows(selection);
        return;
    }
    QStringList& records = Work().PayRecords;
    // Rows are removed from the bottom up so earlier indexes stay valid. The loop stops at the
    // first empty row it meets, and removals made before that stop stay in effect.
    for (int row = selection.Bottom; row >= selection.Top; --row) {
        const int index = row - sgtemp->FixedRows();
        if (index < 0 || index >= m_rows.size() || m_rows[index].value(0).isEmpty()) {
            warnSystem(QStringLiteral("不能删除空记录！"));
            break;
        }
        // Outside edit mode m_rows mirrors the records, so a grid index is also a record index.
        if (index < records.size())
            records.removeAt(index);
    }
    Refill();
    SelectRow(std::min(selection.Top - sgtemp->FixedRows(), int(m_rows.size()) - 1));
}

// --- Search ----------------------------------------------------------------------------------

bool TfmPayFile::SearchFrom(int index)
{
    // FindRow searches from the given index onwards, with the grid's current search data.
    const int found = FindRow(m_rows, sgtemp->SearchData(), index);
    if (found >= 0) {
        sgtemp->FocusCell(sgtemp->SearchData().SearchCol, found + sgtemp->FixedRows());
        sgtemp->setFocus();
    }
    return found >= 0;
}

void TfmPayFile::SearchExecute()
{
    TZurevGridSearchData start = sgtemp->SearchData();
    // Without a chosen search column, the current column is used, or 0 when there is none.
    if (start.SearchCol < 0)
        start.SearchCol = std::max(sgtemp->Col(), 0);
    const std::optional<TZurevGridSearchData> chosen =
        TFormSearch::Execute(this, Work().Template.columnNames(), start);
    if (!chosen || chosen->SearchText.isEmpty())
        return;
    sgtemp->SetSearchData(*chosen);
    // The search starts at the current row, that row included, and wraps once to the first row.
    const int current = std::max(sgtemp->Row() - sgtemp->FixedRows(), 0);
    if (!SearchFrom(current) && !SearchFrom(0))
        Inform(QStringLiteral("没有查到符合条件的记录"), Caption::system());
}

void TfmPayFile::SearchNextExecute()
{
    if (sgtemp->SearchData().SearchText.isEmpty()) {
        SearchExecute();
        return;
    }
    // Search Next starts one row below the current one, so a match on the current row is skipped.
    if (SearchFrom(sgtemp->Row() - sgtemp->FixedRows() + 1))
        return;
    if (Dialogs().message({Caption::system(), QStringLiteral("已经到最后一条,是否从第一条开始查询?"),
                           DialogIcon::Question, DialogButtons::OkCancel}) != DialogAnswer::Ok)
        return;
    if (!SearchFrom(0))
        Inform(QStringLiteral("没有查到符合条件的记录"), Caption::system());
}

// --- Closing ---------------------------------------------------------------------------------

bool TfmPayFile::MayDropRecords()
{
    // Nothing is at stake when there is no record, or when the records were exported and the grid
    // holds nothing newer. GridAheadOfRecords also drops blank rows on the way.
    const bool ahead = GridAheadOfRecords();
    if (!HasFirstRecord() || (Work().Exported && !ahead))
        return true;
    const QString question = QStringLiteral("是否导出代发代扣记录文件？否则") +
                             QString::number(m_rows.size()) + QStringLiteral("条代发代扣记录将丢失！");
    // Answering No drops the records, so the caller may go on.
    if (!AskYesNo(question, Caption::system()))
        return true;
    // Rows being edited go to the file too, so they are saved first.
    return (!ahead || acSaveExecute()) && acOutportExecute();
}

bool TfmPayFile::ConfirmRecordChecks(const QString& blockedHint)
{
    const TFormRowIssues::Texts texts{QStringLiteral("代发代扣记录检查"), blockedHint, {}};
    // The checker reports 1-based rows, which SelectRow takes as 0-based indexes, hence row - 1.
    return TFormRowIssues::Confirm(
        texts, CheckPayRecords(Work().PayRecords, Work().Template, Work().Separator),
        [this](int row) { SelectRow(row - 1); }, this);
}

bool TfmPayFile::ReadyToUpload()
{
    // Uploads send the saved records, so unsaved grid rows are either saved first or the upload
    // stops.
    if (GridAheadOfRecords()) {
        if (!AskYesNo(QStringLiteral("表格中有尚未保存的记录，提交的是保存后的记录。是否先保存？"),
                      Caption::system()) ||
            !acSaveExecute())
            return false;
    }
    return ConfirmRecordChecks(
        QStringLiteral("以下记录不符合金额规则，请修改并保存后再提交（双击一行可选中该记录）："));
}

void TfmPayFile::closeEvent(QCloseEvent* event)
{
    // The clerk chose to keep the records but they were not written: the screen stays.
    if (!MayDropRecords()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    // The shared records are cleared and edit mode ends, so the screen starts empty the next time
    // it opens.
    Work().PayRecords.clear();
    SetEditMode(false);
    Refill();
    TFormOriginal::closeEvent(event);
}
