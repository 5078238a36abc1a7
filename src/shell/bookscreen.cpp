/*
 * Builds the frame that book screens share: a bold title, a text-only toolbar and a row-select
 * grid, stacked without margins. The grid asks the subclass for every cell through RecordCount and
 * CellText, so the frame keeps no copy of the records. Refresh must follow each change to the list
 * to reset the row count and the enabled actions. Delete and clear ask first, then act through a
 * function the caller supplies, then refresh.
 */
#include "shell/bookscreen.h"

#include "platform/dialogs.h"
#include "shell/namedaction.h"
#include "shell/toolbar.h"
#include "shell/zurevgrid.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

bool AskOkCancel(const QString& question)
{
    return Dialogs().message({Caption::system(), question, DialogIcon::Question, DialogButtons::OkCancel}) ==
           DialogAnswer::Ok;
}

} // namespace

TBookScreen::TBookScreen(const QString& caption, const QString& title, const QString& gridName,
                         QWidget* parent)
    : QWidget(parent), m_title(new QLabel(title, this)), m_toolBar(new TToolBar(this)),
      m_grid(new TZurevGrid(this))
{
    setWindowTitle(caption);
    m_title->setObjectName(QStringLiteral("pnlTitle"));
    m_title->setAutoFillBackground(true);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_grid->setObjectName(gridName);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_grid->SetRowSelect(true);
    m_grid->SetRangeSelect(true);
    // Fixed rows are headings and get no text from CellText; a body row maps to record row -
    // FixedRows, so with one fixed row, grid row 1 is record 0.
    m_grid->OnGetCellText = [this](int column, int row, QString& text) {
        if (row >= m_grid->FixedRows())
            text = CellText(column, row - m_grid->FixedRows());
    };
    // A double click does nothing unless an action was set and it is enabled, so it follows the
    // same record gating as the toolbar.
    connect(m_grid, &TZurevGrid::CellDoubleClicked, this, [this] {
        if (m_doubleClickAction && m_doubleClickAction->isEnabled())
            m_doubleClickAction->trigger();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
}

QAction* TBookScreen::AddBookAction(const QString& name, const QString& caption, const QString& category,
                                    bool needsRecords, const std::function<void()>& run)
{
    QAction* action = AddNamedAction(m_toolBar, name, caption, this, run);
    action->setProperty("category", category);
    if (QWidget* button = m_toolBar->widgetForAction(action))
        button->setObjectName(u"btn" + name);
    // These actions are kept so that Refresh enables them only while RecordCount is above zero.
    if (needsRecords)
        m_recordActions.append(action);
    return action;
}

void TBookScreen::AddSearchActions(const QString& searchName, const QString& nextName,
                                   const QString& category)
{
    AddBookAction(searchName, QStringLiteral("查询"), category, true, [this] { m_grid->Search(); });
    AddBookAction(nextName, QStringLiteral("查询下一个"), category, true, [this] { m_grid->FindNext(true); });
}

void TBookScreen::SetColumns(const QStringList& titles, const QList<int>& widths)
{
    TZurevColumns& columns = m_grid->Columns();
    columns.Clear();
    // A missing width defaults to 100; the first column is centred and the others are
    // left-aligned.
    for (qsizetype i = 0; i < titles.size(); ++i)
        columns.Add(titles[i], widths.value(i, 100), i == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
}

void TBookScreen::Refresh()
{
    SetGridRows(*m_grid, RecordCount());
    const bool hasRecords = RecordCount() > 0;
    for (QAction* action : std::as_const(m_recordActions))
        action->setEnabled(hasRecords);
}

int TBookScreen::CurrentIndex() const
{
    // -1 while the cursor is on a fixed row or past the last record.
    const int index = m_grid->Row() - m_grid->FixedRows();
    return index >= 0 && index < RecordCount() ? index : -1;
}

void TBookScreen::SelectIndex(int index)
{
    m_grid->FocusCell(std::max(m_grid->Col(), m_grid->FixedCols()), index + m_grid->FixedRows());
}

std::pair<int, int> TBookScreen::SelectedRange() const
{
    const TGridRect selection = m_grid->Selection();
    // The selection is clamped to the records: grid rows 0 to 3 with one fixed row and two records
    // give records 0 to 1, and a selection lying wholly in fixed rows makes first greater than
    // last.
    const int first = std::max(selection.Top - m_grid->FixedRows(), 0);
    const int last = std::min(selection.Bottom - m_grid->FixedRows(), RecordCount() - 1);
    if (first > last)
        return {-1, -1};
    return {first, last};
}

bool TBookScreen::DeleteSelected(const QString& question,
                                 const std::function<void(int first, int last)>& removeRange)
{
    if (!AskOkCancel(question))
        return false;
    // The question comes before the selection is checked, so an empty selection still asks, then
    // returns false.
    const auto [first, last] = SelectedRange();
    if (first < 0)
        return false;
    removeRange(first, last);
    Refresh();
    return true;
}

bool TBookScreen::ClearAll(const QString& question, const std::function<void()>& clear)
{
    if (!AskOkCancel(question))
        return false;
    clear();
    Refresh();
    return true;
}

void TBookScreen::showEvent(QShowEvent* event)
{
    // Refreshing on show picks up changes to the list made while the screen was hidden.
    Refresh();
    QWidget::showEvent(event);
}

bool ReportSave(bool saved, const QString& error)
{
    if (!saved)
        ShowError(error);
    return saved;
}
