#pragma once

#include "shell/recordset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QTableView>

class QSplitter;
class QTimer;
class TDataMain;

// The result grid of the query screens: a read-only view over a record set, columns bound to its
// fields by name, titles that carry the sort marker, the alternating blue rows, whole-row
// multi-selection with Ctrl, and column widths and order kept in Grid.xml.

struct TQueryColumn
{
    QString FieldName;
    QString Title; // the display name; the sort marker goes in front of it
    int Width = 80;
    // The longest text the column's cells hold, where it is known: the column is made wide
    // enough for it, as it is for its title.
    QString Sample = {};
};

// The grid's model: one row per record in the record set's current order.
class TRecordSetModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TRecordSetModel(QObject* parent = nullptr);
    void SetDataSet(TRecordSet* dataSet);
    TRecordSet* DataSet() const { return m_dataSet; }
    void SetColumns(const QList<TQueryColumn>& columns);
    const QList<TQueryColumn>& Columns() const { return m_columns; }
    void SetTitle(int column, const QString& title);
    QString Title(int column) const { return m_titles.value(column); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void beginReorder();
    void endReorder();
    void bindFields();

    QPointer<TRecordSet> m_dataSet;
    QList<TQueryColumn> m_columns;
    QStringList m_titles;
    QList<int> m_fields; // field index of each column, -1 when the data set has no such field
    QList<int> m_persistentRecords;
};

class TQueryGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TQueryGrid(QWidget* parent = nullptr);
    ~TQueryGrid() override;

    void SetDataSet(TRecordSet* dataSet);
    TRecordSet* DataSet() const { return m_model.DataSet(); }
    void SetColumns(const QList<TQueryColumn>& columns);
    TRecordSetModel& Model() { return m_model; }

    // Restores the widths and order saved under key and saves them whenever the clerk changes
    // them. data must outlive the grid.
    void RememberLayout(TDataMain& data, const QString& key);
    void SaveLayout();
    // Keeps the sizes of the splitter the grid stands in with its layout (after RememberLayout).
    void RememberSplitter(QSplitter* splitter);

    // The title click: sorts by the column through the data set's toggle and marks its title.
    void SortByTitle(int column);
    void ClearSortMarkers();
    QString Title(int column) const { return m_model.Title(column); }

    // The selection: rows of the current order, ascending, and the records they show.
    QList<int> SelectedRows() const;
    QList<int> SelectedRecords() const;

Q_SIGNALS:
    // A click on a data cell, after the data set's current record moved to its row.
    void cellClicked(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The width that shows the column's title (with a sort marker) and sample whole.
    int wholeWidth(int column) const;
    void restoreLayout();
    void scheduleSave();
    void followCurrentRecord();

    TRecordSetModel m_model;
    TDataMain* m_layoutData = nullptr;
    QString m_layoutKey;
    QTimer* m_saveTimer = nullptr;
    bool m_restoring = false;
    QList<int> m_splitSizes; // as the clerk last left the splitter; empty when it was not moved
};

// The result grid beside a panel (a receipt, a voucher) in a splitter the clerk can move, its sizes
// kept between runs with the grid's columns.
QSplitter* MakeGridSplitter(TQueryGrid* grid, QWidget* panel, QWidget* parent);
