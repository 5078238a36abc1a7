/*
 * Shows a record set in a read-only table view. TRecordSetModel gives one row per record in the
 * set's current order and one column per TQueryColumn, bound to a field by name. It turns the
 * set's reset signals into model resets and its reorder signals into layout changes, so the
 * selection and current cell stay on their records through a sort. TQueryGrid owns the model,
 * sorts on a title click and marks that title, and keeps column widths, column order and splitter
 * sizes in TDataMain under a key. A single-shot timer delays each save, so a drag saves once.
 * RememberLayout must come before RememberSplitter for splitter sizes to be loaded or saved.
 */
#include "shell/querygrid.h"

#include "shell/datamain.h"
#include "shell/queryconventions.h"
#include "shell/recordset.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>

#include <algorithm>

namespace {

const QColor kEvenRow(214, 231, 255);
const QColor kOddRow(231, 243, 255);
const QColor kCellText(0, 0, 255);
constexpr int kSaveDelayMs = 400;      // a drag of a column edge saves once, when it stops
constexpr int kDefaultPaneUnit = 1000; // the default split is a ratio: sizes are scaled to the width

} // namespace

TRecordSetModel::TRecordSetModel(QObject* parent) : QAbstractTableModel(parent) {}

// The whole switch is one model reset. The old set's connections to this model are dropped before
// the new set is held, so the old set's signals no longer reach it. m_dataSet is a QPointer, so a
// set that is deleted reads as null and the model then shows no rows.
void TRecordSetModel::SetDataSet(TRecordSet* dataSet)
{
    beginResetModel();
    if (m_dataSet)
        m_dataSet->disconnect(this);
    m_dataSet = dataSet;
    if (dataSet) {
        // The set's reset pair becomes the model's reset pair; its reorder pair becomes a layout
        // change that carries the persistent indexes to their records' new rows.
        connect(dataSet, &TRecordSet::aboutToReset, this, &TRecordSetModel::beginResetModel);
        connect(dataSet, &TRecordSet::reset, this, [this] {
            bindFields(); // fields may have been added
            endResetModel();
        });
        connect(dataSet, &TRecordSet::aboutToReorder, this, &TRecordSetModel::beginReorder);
        connect(dataSet, &TRecordSet::reordered, this, &TRecordSetModel::endReorder);
    }
    // With a null set, every column's field index is -1, and data shows empty text for it.
    bindFields();
    endResetModel();
}

// An empty title falls back to the field name. The fields are looked up again, because the new
// columns may name different fields.
void TRecordSetModel::SetColumns(const QList<TQueryColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    m_titles.clear();
    for (const TQueryColumn& column : columns)
        m_titles.append(column.Title.isEmpty() ? column.FieldName : column.Title);
    bindFields();
    endResetModel();
}

void TRecordSetModel::SetTitle(int column, const QString& title)
{
    // An out-of-range column or an unchanged title emits nothing, so ClearSortMarkers signals only
    // for the titles it actually changes.
    if (column < 0 || column >= m_titles.size() || m_titles[column] == title)
        return;
    m_titles[column] = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

// Field indexes are positions in the set's field list, so they are rebuilt after every change of
// columns or data set and after each reset. A column whose field is added to the set later gets
// its index at the next reset.
void TRecordSetModel::bindFields()
{
    m_fields.clear();
    for (const TQueryColumn& column : m_columns)
        m_fields.append(m_dataSet ? m_dataSet->FieldIndex(column.FieldName) : -1);
}

int TRecordSetModel::rowCount(const QModelIndex& parent) const
{
    const TRecordSet* dataSet = m_dataSet.data();
    return parent.isValid() || !dataSet ? 0 : dataSet->RecordCount();
}

int TRecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TRecordSetModel::data(const QModelIndex& index, int role) const
{
    const TRecordSet* dataSet = m_dataSet.data();
    if (!index.isValid() || !dataSet)
        return {};
    // A column without a field in the set reads -1, which gives empty text and left alignment.
    const int field = m_fields.value(index.column(), -1);
    const bool isCurrency = field >= 0 && dataSet->Field(field).Kind == TFieldKind::Currency;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        if (isCurrency) {
            // A null currency value shows as empty text; a value shows in the form toFixed2(true)
            // gives, right-aligned.
            const std::optional<Currency> value = dataSet->CurrencyValue(index.row(), field);
            return value ? value->toFixed2(true) : QString();
        }
        return field >= 0 ? dataSet->Text(index.row(), field) : QString();
    }
    case Qt::TextAlignmentRole:
        if (isCurrency)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    // Example: row 0 is record number 1, which is odd, so the top row takes kOddRow and row 1
    // takes kEvenRow.
    case Qt::BackgroundRole:
        // By the record number in the current order, 1-based.
        return (index.row() + 1) % 2 == 0 ? kEvenRow : kOddRow;
    case Qt::ForegroundRole:
        return kCellText;
    default:
        return {};
    }
}

// Only text roles are answered. Columns show their titles, with an empty string past the last one;
// rows are numbered from 1.
QVariant TRecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_titles.value(section);
    return QString::number(section + 1);
}

// Sorting keeps the records a persistent index (the selection, the current cell) points at.
void TRecordSetModel::beginReorder()
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index's row is turned into its record number while the old order still
    // holds. m_persistentRecords lines up with persistentIndexList by position.
    m_persistentRecords.clear();
    for (const QModelIndex& index : persistentIndexList())
        m_persistentRecords.append(m_dataSet->RecordAt(index.row()));
}

void TRecordSetModel::endReorder()
{
    // The same list is read again in the same order, so entry i still belongs to record i.
    // Example: a selected row 0 showing record 5 that the sort moves to row 3 becomes index(3,
    // same column). A missing entry gives RowOf(-1), which is -1, and so an invalid index.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(m_dataSet->RowOf(m_persistentRecords.value(i, -1)), before[i].column()));
    changePersistentIndexList(before, after);
    m_persistentRecords.clear();
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

TQueryGrid::TQueryGrid(QWidget* parent) : QTableView(parent), m_model(this)
{
    setModel(&m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    setWordWrap(false);
    // Rows are chosen whole, so Tab leaves the grid for the next control instead of walking cells.
    setTabKeyNavigation(false);
    setToolTip(QStringLiteral("按住Ctrl,选择要打印的数据或单击右键选择打印全部数据"));
    setAccessibleName(QStringLiteral("查询结果"));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    // Each row is one line of the font plus a small margin; word wrap is off, so no row needs
    // more.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    // Every resize or move restarts the single-shot timer, so SaveLayout runs once, kSaveDelayMs
    // after the last change.
    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(kSaveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, &TQueryGrid::SaveLayout);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TQueryGrid::SortByTitle);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TQueryGrid::scheduleSave);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TQueryGrid::scheduleSave);
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT cellClicked(index.row()); });
    // After each reset (a new query, appended records) the current cell is put back on the set's
    // current record.
    connect(&m_model, &QAbstractItemModel::modelReset, this, &TQueryGrid::followCurrentRecord);
}

TQueryGrid::~TQueryGrid()
{
    // A change still waiting on the timer is saved now, so a resize made just before closing is
    // kept. This reads the layout store, which must still exist.
    if (m_saveTimer->isActive())
        SaveLayout();
}

void TQueryGrid::SetDataSet(TRecordSet* dataSet)
{
    m_model.SetDataSet(dataSet);
}

void TQueryGrid::SetColumns(const QList<TQueryColumn>& columns)
{
    // m_restoring keeps the width changes made here from scheduling a save. Each column gets at
    // least the width that shows its title and sample whole; a saved positive width then replaces
    // it in restoreLayout.
    m_restoring = true;
    m_model.SetColumns(columns);
    for (int column = 0; column < columns.size(); ++column)
        setColumnWidth(column, std::max(columns[column].Width, wholeWidth(column)));
    m_restoring = false;
    restoreLayout();
}

int TQueryGrid::wholeWidth(int column) const
{
    const QHeaderView* header = horizontalHeader();
    // The title's hint plus the width of the ascending marker, so that a marked title still fits.
    const int title =
        header->sectionSizeHint(column) + header->fontMetrics().horizontalAdvance(AscendingMarker());
    const QString& sample = m_model.Columns()[column].Sample;
    if (sample.isEmpty())
        return title;
    // The sample is measured as a cell of this grid in its own style, plus one pixel for the grid
    // line when grid lines are shown.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.text = sample;
    option.features |= QStyleOptionViewItem::HasDisplay;
    const int cell =
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, {}, this).width() + (showGrid() ? 1 : 0);
    return std::max(title, cell);
}

void TQueryGrid::RememberLayout(TDataMain& layoutData, const QString& key)
{
    m_layoutData = &layoutData;
    m_layoutKey = key;
    restoreLayout();
}

void TQueryGrid::restoreLayout()
{
    // Nothing is restored before RememberLayout or while there are no columns. m_restoring keeps
    // the width changes and moves below from scheduling a save.
    if (!m_layoutData || m_model.columnCount() == 0)
        return;
    m_restoring = true;
    const int columns = m_model.columnCount();
    // Col1 is the first data column: the row indicator stands where column 0 of Grid.xml is.
    const QList<int> widths = m_layoutData->LoadGridWidths(m_layoutKey, columns + 1);
    // A saved width of zero or less, or one that is missing, leaves the width SetColumns gave.
    for (int column = 0; column < columns && column < widths.size(); ++column) {
        if (widths[column] > 0)
            setColumnWidth(column, widths[column]);
    }
    const QList<int> order = m_layoutData->LoadGridOrder(m_layoutKey, columns);
    QHeaderView* header = horizontalHeader();
    // order[visual] names the logical column that belongs at position visual. Moving each one into
    // place from left to right builds the saved order. Example: {2,0,1} first moves column 2 to
    // position 0, after which 0 and 1 already stand at positions 1 and 2.
    for (int visual = 0; visual < order.size(); ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);
    m_restoring = false;
}

void TQueryGrid::scheduleSave()
{
    // No save is made before RememberLayout, or for changes that restoreLayout and SetColumns make
    // themselves.
    if (m_layoutData && !m_restoring)
        m_saveTimer->start();
}

void TQueryGrid::SaveLayout()
{
    // Stopping the timer first keeps a pending timeout from saving the same layout a second time.
    m_saveTimer->stop();
    if (!m_layoutData)
        return;
    QList<int> widths;
    QList<int> order;
    for (int column = 0; column < m_model.columnCount(); ++column) {
        widths.append(columnWidth(column));
        // The logical column at each visual position, which is the same form restoreLayout reads
        // back.
        order.append(horizontalHeader()->logicalIndex(column));
    }
    m_layoutData->SaveGridWidths(m_layoutKey, widths);
    m_layoutData->SaveGridOrder(m_layoutKey, order);
    // Split sizes are written only after the clerk has moved the splitter, so the default ratio is
    // never stored as if it had been chosen.
    if (!m_splitSizes.isEmpty())
        m_layoutData->SaveGridSplit(m_layoutKey, m_splitSizes);
}

void TQueryGrid::RememberSplitter(QSplitter* splitter)
{
    // Without a layout store, the splitter keeps whatever sizes it has and its moves are not
    // recorded.
    if (!m_layoutData)
        return;
    const QList<int> sizes = m_layoutData->LoadGridSplit(m_layoutKey, splitter->count());
    if (!sizes.isEmpty())
        splitter->setSizes(sizes);
    // Every handle move records the current sizes and goes through the same delayed save as column
    // changes.
    connect(splitter, &QSplitter::splitterMoved, this, [this, splitter] {
        m_splitSizes = splitter->sizes();
        scheduleSave();
    });
}

QSplitter* MakeGridSplitter(TQueryGrid* grid, QWidget* panel, QWidget* parent)
{
    auto* split = new QSplitter(Qt::Horizontal, parent);
    split->setObjectName(QStringLiteral("splGridPanel"));
    // Neither pane can be dragged down to nothing.
    split->setChildrenCollapsible(false);
    split->addWidget(grid);
    split->addWidget(panel);
    // The grid's columns come first: two thirds of the width, and of any width gained, until the
    // clerk moves the handle.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    split->setSizes({2 * kDefaultPaneUnit, kDefaultPaneUnit});
    // Called last, so saved sizes replace the default ratio set just above. The grid needs
    // RememberLayout before this point for anything to be loaded.
    grid->RememberSplitter(split);
    return split;
}

void TQueryGrid::ClearSortMarkers()
{
    // Every title loses its marker, so only the clicked column carries one afterwards.
    for (int column = 0; column < m_model.columnCount(); ++column)
        m_model.SetTitle(column, StripSortMarker(m_model.Title(column)));
}

void TQueryGrid::SortByTitle(int column)
{
    // Markers are cleared even when no sort follows (no data set, or a column out of range).
    ClearSortMarkers();
    TRecordSet* dataSet = DataSet();
    if (!dataSet || column < 0 || column >= m_model.columnCount())
        return;
    const QString fieldName = m_model.Columns()[column].FieldName;
    // The set decides the direction from its current index. The title is marker-free after
    // ClearSortMarkers, so the marker is put in front exactly once.
    const TSortDirection direction = ToggleSortByField(*dataSet, fieldName);
    const QString marker = direction == TSortDirection::Ascending ? AscendingMarker() : DescendingMarker();
    m_model.SetTitle(column, marker + m_model.Title(column));
}

QList<int> TQueryGrid::SelectedRows() const
{
    QList<int> rows;
    // selectedRows lists the rows whose every column is selected; whole-row selection makes these
    // the clerk's rows. Sorting returns them from top to bottom, whatever the order of the clicks.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> TQueryGrid::SelectedRecords() const
{
    QList<int> records;
    // Each row is mapped to its record number through the current order, so the result follows row
    // order and not record order.
    for (const int row : SelectedRows())
        records.append(DataSet()->RecordAt(row));
    return records;
}

void TQueryGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Keeps the set's current record on the row the clerk is on, so CurrentText reads that row.
    if (current.isValid() && DataSet())
        DataSet()->SetCurrentRow(current.row());
}

void TQueryGrid::keyPressEvent(QKeyEvent* event)
{
    // Space or Enter on a row does what a click does, for the keyboard.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        // The row is selected before the signal, as a click would leave it.
        selectRow(currentIndex().row());
        Q_EMIT cellClicked(currentIndex().row());
        return;
    }
    // Shift+F10 opens the right-click menu at the current row, as the Menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QRect row = visualRect(currentIndex());
        // The point is in the grid's own coordinates, mapped from the viewport. With no current
        // cell, the menu opens at the middle of the viewport.
        const QPoint at = viewport()->mapTo(this, row.isValid() ? row.center() : viewport()->rect().center());
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    QTableView::keyPressEvent(event);
}

void TQueryGrid::followCurrentRecord()
{
    TRecordSet* dataSet = DataSet();
    if (!dataSet || dataSet->CurrentRow() < 0)
        return;
    const QModelIndex index = m_model.index(dataSet->CurrentRow(), 0);
    // NoUpdate moves the current cell to column 0 of the record's row without changing the
    // selection.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}
