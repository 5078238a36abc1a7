/*
 * Provides the shared frame of the payment list screens: toolbar, list grid and status bar, all
 * filled through the screen's virtual hooks. The list is read from its work file on the first
 * show. After that, every change goes through Changed, which resizes the grid, re-enables actions,
 * updates the count and total, and saves. Grid rows map to 0-based payment indexes by subtracting
 * the grid's fixed rows. The Build functions must run before the first show, since showEvent and
 * RefreshActions use the grid and the action pointers.
 */
#include "books/paymentlistform.h"

#include "platform/dialogs.h"
#include "shell/datamain.h"
#include "shell/namedaction.h"
#include "shell/toolbar.h"
#include "shell/zurevgrid.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

// A missing width gives a column 100 wide.
void SetListColumns(TZurevGrid* grid, const QStringList& titles, const QList<int>& widths)
{
    TZurevColumns& columns = grid->Columns();
    columns.Clear();
    for (qsizetype i = 0; i < titles.size(); ++i)
        columns.Add(titles[i], widths.value(i, 100), i == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
}

TFormPaymentList::TFormPaymentList(const QString& workFileName, QWidget* parent)
    : TFormOriginal(parent), m_workFileName(workFileName)
{}

QString TFormPaymentList::WorkFile() const
{
    return DataMain().ParamFile(m_workFileName);
}

// Search and search-next are not kept as members, so RefreshActions never disables them.
QToolBar* TFormPaymentList::BuildListToolBar()
{
    auto* bar = new TToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actNew = AddNamedAction(bar, QStringLiteral("actNew"), QStringLiteral("新增"), this,
                            [this] { actNewExecute(); });
    actModify = AddNamedAction(bar, QStringLiteral("actModify"), QStringLiteral("修改"), this,
                               [this] { actModifyExecute(); });
    actDel = AddNamedAction(bar, QStringLiteral("actDel"), QStringLiteral("删除"), this,
                            [this] { actDelExecute(); });
    actClear = AddNamedAction(bar, QStringLiteral("actClear"), QStringLiteral("清空"), this,
                              [this] { actClearExecute(); });
    AddNamedAction(bar, QStringLiteral("actSearch"), QStringLiteral("查询"), this,
                   [this] { Grid->Search(); });
    AddNamedAction(bar, QStringLiteral("actSearchNext"), QStringLiteral("查询下一个"), this,
                   [this] { Grid->FindNext(true); });
    actExport = AddNamedAction(bar, QStringLiteral("actExport"), QStringLiteral("导出"), this,
                               [this] { actExportExecute(); });
    actExportExcel = AddNamedAction(bar, QStringLiteral("actExportExcel"), QStringLiteral("导出Excel"), this,
                                    [this] { ExportExcel(); });
    if (QWidget* button = bar->widgetForAction(actExportExcel))
        button->setObjectName(QStringLiteral("ToolButton8"));
    actImport = AddNamedAction(bar, QStringLiteral("actImport"), QStringLiteral("导入"), this,
                               [this] { actImportExecute(); });
    return bar;
}

// amountColumn must be a valid column index.
void TFormPaymentList::BuildListGrid(const QStringList& titles, const QList<int>& widths, int amountColumn)
{
    Grid = new TZurevGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetRowSelect(true);
    Grid->SetRangeSelect(true);
    SetListColumns(Grid, titles, widths);
    Grid->Columns()[amountColumn].SetAlignment(Qt::AlignRight);
    // Fixed header rows and rows past the list fall outside the index range and are left with the
    // grid's own text.
    Grid->OnGetCellText = [this](int column, int row, QString& text) {
        const int index = row - Grid->FixedRows();
        if (index >= 0 && index < PaymentCount())
            text = CellText(index, column);
    };
}

QStatusBar* TFormPaymentList::BuildListStatusBar()
{
    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    m_countPanel = new QLabel(this);
    m_countPanel->setObjectName(QStringLiteral("StatusCount"));
    m_totalPanel = new QLabel(this);
    m_totalPanel->setObjectName(QStringLiteral("StatusTotal"));
    statusBar->addWidget(new QLabel(windowTitle(), this));
    statusBar->addWidget(m_countPanel);
    statusBar->addWidget(m_totalPanel, 1);
    return statusBar;
}

// The notice is shown after the grid and actions reflect the loaded list, so the screen behind the
// message is already current.
void TFormPaymentList::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        // Only the first time: afterwards the list in memory is the newer one.
        m_loaded = true;
        const QString notice = LoadList();
        SetGridRows(*Grid, PaymentCount());
        RefreshActions();
        if (!notice.isEmpty())
            Warn(notice);
    }
    TFormOriginal::showEvent(event);
}

// Before the first show nothing has been read, and saving the empty list in memory would overwrite
// the file.
void TFormPaymentList::SaveWork()
{
    if (!m_loaded)
        return; // never shown: the work file holds the list untouched
    QString error;
    if (!SaveList(&error))
        ShowError(error);
}

void TFormPaymentList::Changed()
{
    SetGridRows(*Grid, PaymentCount());
    RefreshActions();
    SaveWork();
}

// New and import depend only on space left; the other list actions need at least one payment.
void TFormPaymentList::RefreshActions()
{
    const bool any = PaymentCount() > 0;
    actNew->setEnabled(!ListFull());
    actImport->setEnabled(!ListFull());
    for (QAction* action : {actModify, actDel, actClear, actExport, actExportExcel})
        action->setEnabled(any);
    m_countPanel->setText(CountText());
    m_totalPanel->setText(TotalText());
}

// Gives -1 when the current row is a fixed row or past the list.
int TFormPaymentList::CurrentIndex() const
{
    const int index = Grid->Row() - Grid->FixedRows();
    return index >= 0 && index < PaymentCount() ? index : -1;
}

// The column is kept at 1 or more so focus does not land on the row-number column. An out-of-range
// index, such as -1 after the list empties, is ignored.
void TFormPaymentList::SelectIndex(int index)
{
    if (index >= 0 && index < PaymentCount())
        Grid->FocusCell(qMax(1, Grid->Col()), index + Grid->FixedRows());
}

// Selected rows past the list are clipped. With one fixed row, grid rows 2 to 5 and 3 payments,
// first is 1 and last is min(4, 2) = 2, so 2 payments go. A selection wholly past the list gives
// first > last and does nothing.
void TFormPaymentList::actDelExecute()
{
    const TGridRect selection = Grid->Selection();
    const int first = selection.Top - Grid->FixedRows();
    const int last = qMin(selection.Bottom - Grid->FixedRows(), PaymentCount() - 1);
    if (first < 0 || first > last)
        return;
    if (!AskYesNo(QStringLiteral("是否确定删除选定的单据?"), Caption::system()))
        return;
    RemovePayments(first, last - first + 1);
    Changed();
    // Keeps focus at the same position, or on the new last row when the deleted rows ended the
    // list.
    SelectIndex(qMin(first, PaymentCount() - 1));
}

bool TFormPaymentList::ConfirmClear(const QString& question)
{
    // Any answer other than OK, such as closing the box, counts as refusal.
    const MessageRequest request{windowTitle(), question, DialogIcon::Question, DialogButtons::OkCancel};
    return Dialogs().message(request) == DialogAnswer::Ok;
}
