/*
 * Gives the menu tree an accessibility view that mirrors its sections and leaves. A factory,
 * installed by the first TMenuTree, makes a TMenuTreeAccessible for each tree. That interface
 * hands out one TMenuItemAccessible per QTreeWidgetItem, registers it with QAccessible, caches it
 * by item and deletes them all in its destructor. Item interfaces find their parent and children
 * through the tree interface, so a given item always yields the same registered interface.
 * TMenuTree's overrides send focus and selection events naming the current item's interface.
 */
#include "shell/menutree.h"

#include "shell/accessiblenotice.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPointer>

namespace {

// One section or leaf of the menu. Items live as long as the tree: the menu is built once.
class TMenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TMenuItemAccessible(TMenuTree* tree, QTreeWidgetItem* item) : m_tree(tree), m_item(item) {}

    // Validity follows the tree through a QPointer. Once the tree is destroyed, queries return
    // empty values and state reports invalid.
    bool isValid() const override { return m_tree; }
    // Items are not QObjects, so there is no object to report.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_tree ? m_tree->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return isValid() ? m_item->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override;
    // No hit testing below an item; the tree interface's childAt does it for the whole tree.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_item->text(0) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::TreeItem; }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualItemRect is in viewport coordinates, and accessibility rectangles are global, so
        // the top-left is mapped while the size stays.
        const QRect rect = m_tree->visualItemRect(m_item);
        return {m_tree->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = m_item->isSelected();
        // Reported focused only while the tree itself has keyboard focus and this item is the
        // current one.
        state.focused = m_tree->hasFocus() && m_tree->currentItem() == m_item;
        if (m_item->childCount() > 0) {
            state.expandable = true;
            state.expanded = m_item->isExpanded();
            state.collapsed = !m_item->isExpanded();
        }
        // An item inside a collapsed section has an empty visual rectangle, so it is reported
        // invisible and offscreen.
        if (m_tree->visualItemRect(m_item).isEmpty()) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // A section opens and closes; a leaf is chosen, as a click chooses it.
    QStringList actionNames() const override
    {
        // Sections offer toggle and leaves offer press; both can also take focus.
        if (isValid() && m_item->childCount() > 0)
            return {toggleAction(), setFocusAction()};
        return {pressAction(), setFocusAction()};
    }
    void doAction(const QString& action) override
    {
        if (!isValid())
            return;
        if (action == toggleAction())
            m_item->setExpanded(!m_item->isExpanded());
        else if (action == pressAction())
            m_tree->Choose(m_item);
        else if (action == setFocusAction())
            m_tree->setCurrentItem(m_item);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QTreeWidgetItem* Item() const { return m_item; }

private:
    QPointer<TMenuTree> m_tree;
    QTreeWidgetItem* m_item;
};

class TMenuTreeAccessible final : public QAccessibleWidget
{
public:
    explicit TMenuTreeAccessible(TMenuTree* tree) : QAccessibleWidget(tree, QAccessible::Tree) {}
    ~TMenuTreeAccessible() override
    {
        // deleteAccessibleInterface both unregisters and frees each item interface made by
        // itemInterface.
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    TMenuTree* tree() const { return static_cast<TMenuTree*>(widget()); }

    int childCount() const override { return tree()->topLevelItemCount(); }
    QAccessibleInterface* child(int index) const override
    {
        // topLevelItem gives nullptr for an index out of range, and itemInterface passes that on
        // as no child.
        return itemInterface(tree()->topLevelItem(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* item = dynamic_cast<const TMenuItemAccessible*>(child);
        return item ? tree()->indexOfTopLevelItem(item->Item()) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point arrives in global coordinates. The hit item is climbed up to its top-level
        // section, because the tree's direct children are the sections.
        QTreeWidgetItem* item = tree()->itemAt(tree()->viewport()->mapFromGlobal(QPoint(x, y)));
        while (item && item->parent())
            item = item->parent();
        return itemInterface(item);
    }

    TMenuItemAccessible* itemInterface(QTreeWidgetItem* item) const
    {
        if (!item)
            return nullptr;
        // value() gives 0 for an item not seen yet, which falls through to making one. Otherwise
        // the registered interface is reused, so each item keeps one interface and one id.
        if (const QAccessible::Id id = m_items.value(item))
            return static_cast<TMenuItemAccessible*>(QAccessible::accessibleInterface(id));
        auto* made = new TMenuItemAccessible(tree(), item);
        m_items.insert(item, QAccessible::registerAccessibleInterface(made));
        return made;
    }

private:
    // Mutable because const queries such as child() create item interfaces lazily.
    mutable QHash<QTreeWidgetItem*, QAccessible::Id> m_items;
};

TMenuTreeAccessible* treeInterface(QObject* tree)
{
    // The query goes through the installed factory, so for a TMenuTree this is its
    // TMenuTreeAccessible. For any other interface the cast gives nullptr.
    return dynamic_cast<TMenuTreeAccessible*>(QAccessible::queryAccessibleInterface(tree));
}

QAccessibleInterface* TMenuItemAccessible::parent() const
{
    TMenuTreeAccessible* tree = treeInterface(m_tree);
    // A top-level item has no parent item, so its parent is the tree interface itself.
    if (!tree || !m_item->parent())
        return tree;
    return tree->itemInterface(m_item->parent());
}

QAccessibleInterface* TMenuItemAccessible::child(int index) const
{
    TMenuTreeAccessible* tree = treeInterface(m_tree);
    return tree && isValid() ? tree->itemInterface(m_item->child(index)) : nullptr;
}

int TMenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* item = dynamic_cast<const TMenuItemAccessible*>(child);
    return item && isValid() ? m_item->indexOfChild(item->Item()) : -1;
}

QAccessibleInterface* menuTreeFactory(const QString&, QObject* object)
{
    if (auto* tree = qobject_cast<TMenuTree*>(object))
        return new TMenuTreeAccessible(tree);
    return nullptr;
}

} // namespace

TMenuTree::TMenuTree(QWidget* parent) : QTreeWidget(parent)
{
    // The static initialiser runs once per process, so the factory is installed only once however
    // many trees are made.
    static const bool installed = [] {
        QAccessible::installFactory(menuTreeFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void TMenuTree::Choose(QTreeWidgetItem* item)
{
    setCurrentItem(item);
    Q_EMIT Chosen();
}

void TMenuTree::FitColumnToCaptions()
{
    // sizeHintForColumn measures the rows only, so the header plays no part in the width.
    header()->resizeSection(0, sizeHintForColumn(0));
}

void TMenuTree::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // QTreeView's own overrides would announce these by a flat row number.
    QAbstractItemView::currentChanged(current, previous);
    // Repaints the viewport so the old and new current rows redraw.
    viewport()->update();
    // Moving the current item while the focus is elsewhere is not announced as a focus change.
    if (hasFocus())
        notifyAccessible(QAccessible::Focus);
}

void TMenuTree::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    // The event names the current item, not each selected or deselected one.
    notifyAccessible(QAccessible::Selection);
}

void TMenuTree::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    notifyAccessible(QAccessible::Focus);
}

void TMenuTree::notifyAccessible(QAccessible::Event type)
{
    // Without a current item there is nothing to name, so no event is sent.
    if (!currentItem())
        return;
    if (TMenuTreeAccessible* tree = treeInterface(this)) {
        QAccessibleEvent event(tree->itemInterface(currentItem()), type);
        TellAssistiveTechnology(event);
    }
}
