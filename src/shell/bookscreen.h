#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QToolBar;
class TZurevGrid;

// The frame every book screen shares: a title band, a toolbar of actions, and a callback grid
// with one row per record of a list the screen does not own. Actions marked as needing records
// are enabled only while the list is not empty.
class TBookScreen : public QWidget
{
    Q_OBJECT
public:
    TZurevGrid* Grid() const { return m_grid; }

protected:
    TBookScreen(const QString& caption, const QString& title, const QString& gridName, QWidget* parent);

    QAction* AddBookAction(const QString& name, const QString& caption, const QString& category,
                           bool needsRecords, const std::function<void()>& run);
    // Columns by title and width; column 0 is the row number.
    void SetColumns(const QStringList& titles, const QList<int>& widths);
    // Binds the find and find-next commands to the grid.
    void AddSearchActions(const QString& searchName, const QString& nextName, const QString& category);
    // The action run by a double click on a row, when it is enabled.
    void SetDoubleClickAction(QAction* action) { m_doubleClickAction = action; }

    virtual int RecordCount() const = 0;
    virtual QString CellText(int column, int index) const = 0;

    // After a change of the list: row count, paint, enabled actions.
    void Refresh();
    // The record under the grid's current row, or -1.
    int CurrentIndex() const;
    void SelectIndex(int index);
    // The records of the selected rows, first and last (inclusive); first is -1 when none.
    std::pair<int, int> SelectedRange() const;

    // Asks question (OK/Cancel); on OK removes the selected records bottom up through
    // removeRange(first, last) and refreshes. True when something was removed.
    bool DeleteSelected(const QString& question, const std::function<void(int first, int last)>& removeRange);
    // Asks question (OK/Cancel); on OK runs clear and refreshes. True when cleared.
    bool ClearAll(const QString& question, const std::function<void()>& clear);

    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_title;
    QToolBar* m_toolBar;
    TZurevGrid* m_grid;
    QList<QAction*> m_recordActions;
    QAction* m_doubleClickAction = nullptr;
};

// Shows a failed save of a book the way every screen does; true when saved.
bool ReportSave(bool saved, const QString& error);
