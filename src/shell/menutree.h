#pragma once

#include <QAccessible>
#include <QTreeWidget>

// The function menu: a tree of sections and their leaves. Assistive technology sees the same
// tree (Qt's tree view lists every row flat), and a leaf's press action chooses it as a click does.
class TMenuTree final : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TMenuTree(QWidget* parent = nullptr);

    // Makes item the current and selected one and reports it chosen.
    void Choose(QTreeWidgetItem* item);
    // Widens the column to the longest caption shown, so that long captions scroll sideways
    // rather than lose their ends. Fitted on request, not kept fitted to its contents: that would
    // also measure the hidden header, whose bold face is then loaded before the window can show.
    void FitColumnToCaptions();

Q_SIGNALS:
    void Chosen();

protected:
    // Focus and selection are told per item of the tree, not by Qt's flat row number.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void notifyAccessible(QAccessible::Event type);
};
