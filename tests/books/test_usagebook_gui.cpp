/*
 * Tests for the purpose list screen. Each test queues input box texts and answers, triggers the
 * screen's actions, and checks the shown boxes by their order. `Restart` is used to show that the
 * list kept its entries after a change.
 */
#include "books/fmusagebook.h"

#include "bookscreentest.h"

using UsageBookScreen = BookScreenTest;

TEST_F(UsageBookScreen, NewPurposesAreCutToFifteenCharactersAndKeptOncePerText)
{
    TfmUsageBook screen;
    // The leading and trailing spaces are trimmed, and the sixteenth character is cut.
    dialogs.input(u"  一二三四五六七八九十甲乙丙丁戊己  "_s);
    Trigger(screen, u"actNewUsage"_s);
    ExpectShown(0, u"请输入新的转帐用途"_s, u"用途信息最多可保存15个汉字"_s, DialogIcon::None);
    ASSERT_EQ(data->UsageLines.size(), 1);
    EXPECT_EQ(data->UsageLines[0], u"一二三四五六七八九十甲乙丙丁戊");

    dialogs.input(u"Rent"_s);
    Trigger(screen, u"actNewUsage"_s);
    dialogs.input(u"RENT"_s);
    Trigger(screen, u"actNewUsage"_s);
    // No input text at all means the box was cancelled, so nothing is added.
    dialogs.input(std::nullopt);
    Trigger(screen, u"actNewUsage"_s);
    EXPECT_EQ(dialogs.shown().size(), 4); // the input boxes only
    EXPECT_EQ(data->UsageLines.size(), 2);
    // The list still holds two entries after `Restart`, so the adds were saved. RENT only matched
    // Rent.
    Restart();
    EXPECT_EQ(data->UsageLines.size(), 2);
    EXPECT_TRUE(data->UsageLines.contains(u"Rent"_s));
}

TEST_F(UsageBookScreen, ModifyRefusesAnExistingTextAndDeleteRemovesTheSelection)
{
    for (const QString& purpose : {u"工资"_s, u"货款"_s, u"房租"_s})
        data->AddUsage(purpose);
    TfmUsageBook screen;
    screen.show();
    TZurevGrid* grid = Grid(screen, u"GridUsage"_s);
    // 1 is added because grid rows start at 1 for the first entry.
    const int wages = int(data->UsageLines.indexOf(u"工资"_s)) + 1;
    grid->FocusCell(1, wages);
    dialogs.input(u"货款"_s);
    Trigger(screen, u"actModifyUsage"_s);
    ExpectShown(0, u"修改转帐用途"_s, QString(), DialogIcon::None);
    // The warning is at index 1, right after the modify input box at index 0.
    ExpectShown(1, u"系统提示"_s, u"该项记录已存在，请检查后重新输入！"_s, DialogIcon::Warning);

    dialogs.input(u"差旅费"_s);
    Trigger(screen, u"actModifyUsage"_s);
    Restart();
    EXPECT_TRUE(data->UsageLines.contains(u"差旅费"_s));
    EXPECT_FALSE(data->UsageLines.contains(u"工资"_s));

    SelectRows(*grid, 1, 2);
    dialogs.answer(DialogAnswer::Ok);
    Trigger(screen, u"actDelUsage"_s);
    // Index 2 is the input box of the second modify, so the delete question is at index 3.
    ExpectShown(3, u"系统提示"_s, u"是否要删除所选择的转帐用途记录?"_s, DialogIcon::Question);
    Restart();
    EXPECT_EQ(data->UsageLines.size(), 1);

    grid->FocusCell(1, 1);
    dialogs.answer(DialogAnswer::Ok);
    Trigger(screen, u"actDelUsage"_s);
    EXPECT_TRUE(data->UsageLines.isEmpty());
    // Once the last entry is deleted, delete and modify are disabled.
    EXPECT_FALSE(Action(screen, u"actDelUsage"_s)->isEnabled());
    EXPECT_FALSE(Action(screen, u"actModifyUsage"_s)->isEnabled());
}

// A purpose GBK cannot hold used to enter the list and then block every later save of
// Usage.txt; a "|" would shift the record line of every payment using it.
TEST_F(UsageBookScreen, PurposesThatNoFileCanHoldAreRefusedWhenTyped)
{
    TfmUsageBook screen;
    screen.show();
    dialogs.input(u"货款😀"_s);
    Trigger(screen, u"actNewUsage"_s);
    // The input box is at index 0, so the refusal is at index 1. Likewise the "|" refusal follows
    // the second input box at index 3.
    ExpectShown(1, u"系统提示"_s, u"用途含有无法用GBK编码表示的字符“😀”，请修改!"_s, DialogIcon::Information);
    dialogs.input(u"用途|竖线"_s);
    Trigger(screen, u"actNewUsage"_s);
    ExpectShown(3, u"系统提示"_s, u"用途含有分隔符“|”，请修改!"_s, DialogIcon::Information);
    EXPECT_TRUE(data->UsageLines.isEmpty());

    dialogs.input(u"货款"_s);
    Trigger(screen, u"actNewUsage"_s);
    TZurevGrid* grid = Grid(screen, u"GridUsage"_s);
    grid->FocusCell(1, 1);
    dialogs.input(u"货款😀"_s);
    Trigger(screen, u"actModifyUsage"_s);
    // The modify with an unencodable character leaves the entry as it was.
    EXPECT_EQ(data->UsageLines, QStringList({u"货款"_s}));
    Restart();
    EXPECT_EQ(data->UsageLines, QStringList({u"货款"_s})); // Usage.txt was written
}
