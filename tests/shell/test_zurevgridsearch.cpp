/*
 * Tests the grid's text search. SetSearchData sets the text, column and match mode, FindNext moves
 * the selection to the next matching row, and Search opens the TFormSearch dialog first.
 * ScriptedDialogs records every message box the grid shows, and ModalScript acts as the clerk
 * inside the dialog. The fixture grid has five data rows, fed through OnGetCellText, and each test
 * checks where Row and Col end up.
 */
#include "shell/formsearch.h"
#include "shell/zurevgrid.h"
#include "support/modalscript.h"
#include "support/scripteddialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Looks up a dialog control by objectName. A missing control fails the test with its name but
// still returns null to the caller.
template <typename T> T* control(QWidget& form, const char* name)
{
    T* found = form.findChild<T*>(QLatin1StringView(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Checks the radio button whose caption equals text. Modes are picked by their shown caption, so a
// renamed caption leaves every button as it was.
void chooseMode(TFormSearch& form, const QString& text)
{
    for (QRadioButton* button : control<QGroupBox>(form, "RadioGroup")->findChildren<QRadioButton*>()) {
        if (button->text() == text)
            button->setChecked(true);
    }
}

// A book grid with card numbers in column 1 and names in column 2.
class SearchTest : public ::testing::Test
{
protected:
    // Data rows are numbered from 1. Row r shows numbers[r-1] in column 1 and names[r-1] in column
    // 2, and column 0 shows the row number itself. Row 3 has an empty card number.
    SearchTest()
    {
        grid.Columns().Clear();
        grid.Columns().Add(QStringLiteral("序号"), 40);
        grid.Columns().Add(QStringLiteral("付款账号"), 150);
        grid.Columns().Add(QStringLiteral("付款账户名称"), 150);
        grid.SetRowSelect(true);
        grid.resize(400, 300);
        grid.OnGetCellText = [this](int col, int row, QString& text) {
            if (row - 1 < numbers.size())
                text = col == 1 ? numbers[row - 1] : col == 2 ? names[row - 1] : QString::number(row);
        };
        // Five rows, from the size of numbers, so rows 1 to 5 can be searched.
        grid.SetTotalRowCount(int(numbers.size()));
    }

    // Column 1 is the card numbers unless a column is given.
    void searchFor(const QString& text, TMatchMode mode, int col = 1)
    {
        grid.SetSearchData({text, col, mode});
    }

    ScriptedDialogs dialogs;
    const QStringList numbers{QStringLiteral("1622"), QStringLiteral("6221"), QString(), QStringLiteral("62"),
                              QStringLiteral("7620")};
    const QStringList names{QStringLiteral("甲公司"), QStringLiteral("乙公司"), QStringLiteral("丙公司"),
                            QStringLiteral("丁公司"), QStringLiteral("戊公司")};
    TZurevGrid grid;
};

} // namespace

// FindNext(false) may match the current row. With "62" from row 1: StartsWith skips "1622" and
// stops at row 2 "6221". Contains matches "1622" on row 1 itself. Exact passes over both and stops
// at row 4 "62".
TEST_F(SearchTest, EachModeFindsItsFirstRowFromTheCurrentOne)
{
    struct Case
    {
        TMatchMode mode;
        int found;
    };
    for (const Case c :
         {Case{TMatchMode::StartsWith, 2}, Case{TMatchMode::Contains, 1}, Case{TMatchMode::Exact, 4}}) {
        grid.SetRow(1);
        searchFor(QStringLiteral("62"), c.mode);
        grid.FindNext(false);
        EXPECT_EQ(grid.Row(), c.found) << int(c.mode);
        EXPECT_EQ(grid.Col(), 1);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// FindNext(true) starts below the current row. From row 1, Contains "62" visits 2, 4 ("62") and 5
// ("7620"), and skips row 3, which is empty.
TEST_F(SearchTest, FindNextWalksDownAndReportsTheEnd)
{
    searchFor(QStringLiteral("62"), TMatchMode::Contains);
    const QList<int> expected{2, 4, 5};
    grid.SetRow(1);
    for (int row : expected) {
        grid.FindNext(true);
        EXPECT_EQ(grid.Row(), row);
    }
    // From row 5 nothing lies below, so the row stays at 5 and a single information box names the
    // text.
    grid.FindNext(true);
    EXPECT_EQ(grid.Row(), 5) << "no wrap to the top";
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("查找"));
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("没有找到文字“62”!"));
    EXPECT_EQ(dialogs.shown()[0].icon, DialogIcon::Information);
}

// The last row has no row below it, even though every row's name matches.
TEST_F(SearchTest, FindNextOnTheLastRowFindsNothing)
{
    searchFor(QStringLiteral("公司"), TMatchMode::Contains, 2);
    grid.SetRow(5);
    grid.FindNext(true);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("没有找到文字“公司”!")});
}

// With no search text set, FindNext asks for one through the dialog. The dialog's column list
// starts at the grid's current column, 1. After OK, StartsWith "丁" in column 2 searching from row
// 3 finds row 4 "丁公司".
TEST_F(SearchTest, FindNextWithoutTextOpensTheDialog)
{
    grid.SetRow(3);
    ModalScript<TFormSearch> fill([](TFormSearch& form) {
        EXPECT_EQ(control<QLineEdit>(form, "EditInput")->text(), QString());
        EXPECT_EQ(control<QComboBox>(form, "ComCol")->currentIndex(), 1) << "the current column";
        control<QLineEdit>(form, "EditInput")->setText(QStringLiteral("丁"));
        control<QComboBox>(form, "ComCol")->setCurrentIndex(2);
        chooseMode(form, QStringLiteral("起始串"));
        control<QPushButton>(form, "btnOK")->click();
    });
    grid.FindNext(true);
    ASSERT_TRUE(fill.ran());
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.SearchData().SearchCol, 2);
    EXPECT_EQ(grid.SearchData().SearchText, QStringLiteral("丁"));
}

// The dialog opens filled with the last search: text "7", Exact, column 2. Its column list holds
// all three grid captions.
TEST_F(SearchTest, DialogRefusesEmptyTextAndStartsFromTheLastSearch)
{
    searchFor(QStringLiteral("7"), TMatchMode::Exact, 2);
    grid.SetRow(2);
    ModalScript<TFormSearch> fill([this](TFormSearch& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("查找"));
        EXPECT_EQ(control<QLineEdit>(form, "EditInput")->text(), QStringLiteral("7"));
        EXPECT_EQ(control<QComboBox>(form, "ComCol")->count(), 3);
        EXPECT_EQ(control<QComboBox>(form, "ComCol")->currentText(), QStringLiteral("付款账户名称"));
        EXPECT_EQ(control<QComboBox>(form, "ComCol")->itemText(1), QStringLiteral("付款账号"));
        for (QRadioButton* button : control<QGroupBox>(form, "RadioGroup")->findChildren<QRadioButton*>())
            EXPECT_EQ(button->isChecked(), button->text() == QStringLiteral("精确匹配"));
        EXPECT_EQ(control<QLabel>(form, "Label1")->buddy(), control<QLineEdit>(form, "EditInput"));
        EXPECT_EQ(control<QLabel>(form, "Label2")->buddy(), control<QComboBox>(form, "ComCol"));

        // OK with empty text shows an error box and keeps the dialog open. A second OK with text
        // then closes it.
        control<QLineEdit>(form, "EditInput")->clear();
        control<QPushButton>(form, "btnOK")->click();
        EXPECT_TRUE(form.isVisible()) << "stays open";
        EXPECT_EQ(dialogs.shown().size(), 1);

        control<QLineEdit>(form, "EditInput")->setText(QStringLiteral("762"));
        control<QComboBox>(form, "ComCol")->setCurrentIndex(1);
        chooseMode(form, QStringLiteral("包含"));
        control<QPushButton>(form, "btnOK")->click();
    });
    grid.Search();
    ASSERT_TRUE(fill.ran());
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("查找"));
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("查找的文字不能为空!"));
    EXPECT_EQ(dialogs.shown()[0].icon, DialogIcon::Error);
    // Contains "762" in column 1 from row 2: rows 2 to 4 do not contain it, and row 5 "7620" does.
    EXPECT_EQ(grid.Row(), 5) << "OK searches from the current row on";
    EXPECT_EQ(grid.SearchData().MatchMode, TMatchMode::Contains);
}

// Cancel throws away the edited text: the search data, the row and the dialog record are all
// unchanged.
TEST_F(SearchTest, CancelKeepsTheSearchState)
{
    searchFor(QStringLiteral("62"), TMatchMode::Exact, 1);
    ModalScript<TFormSearch> cancel([](TFormSearch& form) {
        control<QLineEdit>(form, "EditInput")->setText(QStringLiteral("99"));
        control<QPushButton>(form, "btnCancel")->click();
    });
    grid.Search();
    ASSERT_TRUE(cancel.ran());
    EXPECT_EQ(grid.SearchData().SearchText, QStringLiteral("62"));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}
