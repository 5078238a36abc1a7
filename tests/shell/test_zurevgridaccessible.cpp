// The callback grid as a screen reader reads it: through QAccessible, the interface that the
// platform's accessibility bridge uses.
#include "batch/batchfixture.h"
#include "batch/entrydriver.h"

#include "batch/batchmodel.h"
#include "batch/fmbatch.h"
#include "shell/accessiblenotice.h"
#include "shell/formmain.h"
#include "shell/zurevgrid.h"
#include "support/modalscript.h"

#include <QAccessible>
#include <QAction>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct Notice
{
    QAccessible::Event type;
    QObject* object;
    int child;
};

// What the grids told the accessibility bridge, in order.
QList<Notice>& notices()
{
    static QList<Notice> list;
    return list;
}

void recordNotice(QAccessibleEvent* event)
{
    notices().append({event->type(), event->object(), event->child()});
}

// Stands in for a screen reader listening to the notices.
class ScreenReader
{
public:
    ScreenReader()
    {
        notices().clear();
        m_previous = SetAccessibleObserver(recordNotice);
    }
    ~ScreenReader() { SetAccessibleObserver(m_previous); }
    bool told(QObject* object, QAccessible::Event type, int child = -2) const
    {
        return std::any_of(notices().cbegin(), notices().cend(), [&](const Notice& n) {
            return n.object == object && n.type == type && (child == -2 || n.child == child);
        });
    }

private:
    TAccessibleObserver m_previous = nullptr;
};

QString name(QAccessibleInterface* iface)
{
    return iface ? iface->text(QAccessible::Name) : u"(none)"_s;
}

class BatchGridAccessTest : public BatchFixture
{
protected:
    void SetUp() override
    {
        BatchFixture::SetUp();
        dir.write(u"param/ClientSys.ini"_s, "[B2B]\r\nURL=http://127.0.0.1:1\r\n");
        SetDataMain(data.get());
        main = std::make_unique<TFormMain>(dir.path());
        screen = std::make_unique<TFormBatch>();
        screen->resize(1000, 600);
        screen->show();
        grid = screen->findChild<TZurevGrid*>(u"Grid"_s);
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override
    {
        screen.reset();
        main.reset();
        SetDataMain(nullptr);
    }

    void addPayment(const char* payee, const char* amount)
    {
        ModalScript<TFormDefMoney> clerk([&](TFormDefMoney& d) {
            entry::enter(d, u"6222000011112222"_s, QString::fromLatin1(payee), u"货款"_s,
                         QString::fromLatin1(amount));
        });
        screen->findChild<QAction*>(u"actNew"_s)->trigger();
    }

    ScreenReader reader;
    std::unique_ptr<TFormMain> main;
    std::unique_ptr<TFormBatch> screen;
    TZurevGrid* grid = nullptr;
};

} // namespace

TEST_F(BatchGridAccessTest, ReadsCellsHeadersAndSelectionAndHearsOfNewPayments)
{
    addPayment("6222111100001111", "1234.5");
    addPayment("6222111100002222", "300");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);

    // Rows and columns, titles as headers, cell texts as painted.
    EXPECT_EQ(table->rowCount(), 2);
    ASSERT_EQ(table->columnCount(), 8);
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(table->columnDescription(column), BatchColumnTitles()[column]);
    EXPECT_EQ(name(table->cellAt(0, 6)), u"1,234.50");
    EXPECT_EQ(name(table->cellAt(1, 3)), u"6222111100002222");
    EXPECT_EQ(name(table->cellAt(1, 4)), u"浦东仓储有限公司");
    EXPECT_EQ(table->cellAt(2, 0), nullptr);
    QAccessibleTableCellInterface* amount = table->cellAt(1, 6)->tableCellInterface();
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->rowIndex(), 1);
    EXPECT_EQ(amount->columnIndex(), 6);
    ASSERT_EQ(amount->columnHeaderCells().size(), 1);
    EXPECT_EQ(name(amount->columnHeaderCells()[0]), u"金额");
    EXPECT_EQ(amount->columnHeaderCells()[0]->role(), QAccessible::ColumnHeader);
    ASSERT_EQ(amount->rowHeaderCells().size(), 1); // the fixed 序号 column heads the row
    EXPECT_EQ(name(amount->rowHeaderCells()[0]), u"2");
    EXPECT_EQ(amount->table(), iface);

    // Children: the title row first, then the rows; each child knows its place.
    EXPECT_EQ(iface->childCount(), 3 * 8);
    EXPECT_EQ(name(iface->child(6)), u"金额");
    EXPECT_EQ(iface->child(8 + 8 + 6), table->cellAt(1, 6));
    EXPECT_EQ(iface->indexOfChild(table->cellAt(1, 6)), 8 + 8 + 6);

    // The selection is the current row; moving it is told to the reader.
    notices().clear();
    grid->FocusCell(2, 2);
    EXPECT_EQ(table->selectedRows(), QList<int>{1});
    EXPECT_TRUE(table->isRowSelected(1));
    EXPECT_FALSE(table->isRowSelected(0));
    EXPECT_TRUE(table->cellAt(1, 3)->state().selected);
    EXPECT_FALSE(table->cellAt(0, 3)->state().selected);
    EXPECT_EQ(table->selectedCellCount(), 7); // the scrollable columns of the row
    EXPECT_TRUE(reader.told(grid, QAccessible::Selection, 8 + 8 + 2));
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_TRUE(reader.told(grid, QAccessible::Focus, 8 + 8 + 2));
    EXPECT_TRUE(table->cellAt(1, 2)->state().focused);

    // A reader can move the selection as a click does.
    EXPECT_TRUE(table->selectRow(0));
    EXPECT_EQ(grid->Row(), 1);

    // A new payment is announced, and the table grows.
    notices().clear();
    addPayment("6222111100001111", "20.05");
    EXPECT_TRUE(reader.told(grid, QAccessible::TableModelChanged));
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(name(table->cellAt(2, 6)), u"20.05");
}

namespace {

// A grid over a list of any length, answered by index as the screens answer.
class LongGrid : public TZurevGrid
{
public:
    explicit LongGrid(int rows)
    {
        Columns().Clear();
        Columns().Add(u"序号"_s, 50);
        Columns().Add(u"账号"_s, 150, Qt::AlignLeft);
        Columns().Add(u"备注"_s, 100, Qt::AlignLeft);
        Columns().Add(u"户名"_s, 150, Qt::AlignLeft);
        SetRowSelect(true);
        resize(500, 300);
        OnGetCellText = [rows](int col, int row, QString& text) {
            if (row > rows)
                return;
            text = col == 0 ? QString::number(row) : col == 1 ? u"6222%1"_s.arg(row) : u"户名%1"_s.arg(row);
        };
        SetTotalRowCount(rows);
    }
};

} // namespace

// Any grid, a subclass too, is a table; hidden columns are left out; a million rows cost nothing
// until a cell is asked for.
TEST(ZurevGridAccess, AnyGridIsATableOfItsVisibleColumns)
{
    ScreenReader reader;
    LongGrid grid(1'000'000);
    grid.Columns()[2].SetVisible(false);
    grid.show();
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(&grid)->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 1'000'000);
    ASSERT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->columnDescription(2), u"户名");
    EXPECT_EQ(name(table->cellAt(999'999, 1)), u"62221000000");
    EXPECT_EQ(name(table->cellAt(999'999, 2)), u"户名1000000");
    EXPECT_EQ(table->cellAt(1'000'000, 0), nullptr);
    EXPECT_EQ(table->cellAt(0, 3), nullptr);

    // The cell under a point, as a reader's mouse review asks.
    const QRect cell = grid.CellRect(1, 2);
    QAccessibleInterface* hit = QAccessible::queryAccessibleInterface(&grid)->childAt(
        grid.viewport()->mapToGlobal(cell.center()).x(), grid.viewport()->mapToGlobal(cell.center()).y());
    EXPECT_EQ(hit, table->cellAt(1, 1));
    EXPECT_EQ(hit->rect().size(), cell.size());
    EXPECT_FALSE(hit->state().invisible);
    EXPECT_TRUE(table->cellAt(500'000, 1)->state().offscreen); // scrolled out of view

    // Shrinking the list is told, and a cell of a row that is gone is no longer valid.
    const QAccessible::Id far = QAccessible::uniqueId(table->cellAt(999'999, 1));
    grid.SetTotalRowCount(10);
    EXPECT_TRUE(reader.told(&grid, QAccessible::TableModelChanged));
    QAccessibleInterface* gone = QAccessible::accessibleInterface(far);
    EXPECT_TRUE(!gone || !gone->isValid());
    EXPECT_EQ(table->rowCount(), 10);
}

// A toolbar action that opens a modal dialog, pressed through the accessibility interface,
// returns first; the dialog opens from the event loop.
TEST_F(BatchGridAccessTest, ToolbarPressReturnsBeforeTheEntryDialogCloses)
{
    QToolButton* newButton = nullptr;
    for (QToolButton* button : screen->findChildren<QToolButton*>()) {
        if (button->defaultAction() && button->defaultAction()->objectName() == u"actNew")
            newButton = button;
    }
    ASSERT_NE(newButton, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(newButton);
    EXPECT_EQ(iface->text(QAccessible::Name), newButton->defaultAction()->text().remove(u'&'));
    QStringList order;
    ModalScript<TFormDefMoney> clerk([&](TFormDefMoney& entry) {
        order.append(u"dialog shown"_s);
        entry.reject();
    });
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    order.append(u"press returned"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 5000));
    EXPECT_EQ(order, (QStringList{u"press returned"_s, u"dialog shown"_s}));
}

// The in-place editor is the grid's current cell while it is open: a reader finds it as the
// focused child, at the cell's place among the children, and reads and changes its text.
TEST(ZurevGridAccess, TheOpenEditorIsTheFocusedEditableCell)
{
    LongGrid grid(5);
    grid.SetEditing(true);
    grid.show();
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    grid.FocusCell(3, 2);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    const int index = table->indexOfChild(table->tableInterface()->cellAt(1, 3));
    ASSERT_GE(index, 0);
    EXPECT_EQ(table->focusChild(), table->child(index)) << "the current cell has the focus";

    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_TRUE(grid.EditorOpen());
    QAccessibleInterface* editor = table->focusChild();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->object(), grid.Editor());
    EXPECT_EQ(editor->role(), QAccessible::EditableText);
    EXPECT_TRUE(editor->state().focused);
    EXPECT_TRUE(editor->state().editable);
    EXPECT_EQ(name(editor), u"户名");
    EXPECT_EQ(editor->text(QAccessible::Value), u"户名2");
    EXPECT_EQ(editor->parent(), table);
    EXPECT_EQ(table->indexOfChild(editor), index);
    EXPECT_EQ(table->child(index), editor);
    EXPECT_EQ(table->tableInterface()->cellAt(1, 3), editor);

    QAccessibleEditableTextInterface* editable = editor->editableTextInterface();
    QAccessibleTextInterface* text = editor->textInterface();
    ASSERT_NE(editable, nullptr);
    ASSERT_NE(text, nullptr);
    editable->replaceText(0, text->characterCount(), u"新户名"_s);
    EXPECT_EQ(grid.Editor()->text(), u"新户名");
    QTest::keyClick(grid.Editor(), Qt::Key_Escape);
    EXPECT_FALSE(grid.EditorOpen());
    EXPECT_EQ(table->focusChild(), table->child(index));
    EXPECT_EQ(table->focusChild()->role(), QAccessible::Cell) << "the cell again once the editor is gone";
}
