/*
 * Checks two shell helpers. A TFormOriginal window asked to maximise instead alternates between
 * the main window's work area and its own earlier bounds, and PromptIf shows a message and moves
 * focus only when its condition is true.
 */
#include "shell/formmain.h"
#include "shell/formoriginal.h"
#include "shell/prompt.h"
#include "support/scripteddialogs.h"
#include "support/tempdir.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(FormOriginal, MaximisingTogglesBetweenItsBoundsAndTheWorkArea)
{
    ScriptedDialogs dialogs; // the empty data directory has no menu to report
    TempDataDir data;
    TFormMain main(data.path());
    main.setGeometry(50, 40, 1000, 700);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    TFormOriginal window;
    const QRect own(120, 130, 400, 300);
    window.setGeometry(own);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // A maximise request is turned into a plain resize to the work area; the window never stays
    // maximised.
    window.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.geometry() == main.WorkAreaRect(); }));
    // The short wait shows that no later state change undoes the resize.
    QTest::qWait(20); // nothing else may follow
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.geometry(), main.WorkAreaRect());
    EXPECT_NE(main.WorkAreaRect(), own);

    // A second request returns the window to its own bounds.
    window.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.geometry() == own; }));
    QTest::qWait(20);
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.geometry(), own);
}

TEST(PromptIf, WarnsAndFocusesOnlyWhenTheConditionHolds)
{
    ScriptedDialogs dialogs;
    QWidget form;
    auto* edtAccNo = new QLineEdit(&form);
    auto* other = new QLineEdit(&form);
    form.show();
    other->setFocus();

    EXPECT_FALSE(PromptIf(edtAccNo, false, QStringLiteral("收款账号"), false));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // With the last argument false, the text is wrapped as 请输入…!; with true, it is shown as given,
    // and in both cases focus moves to the edit.
    EXPECT_TRUE(PromptIf(edtAccNo, true, QStringLiteral("收款账号"), false));
    EXPECT_TRUE(PromptIf(edtAccNo, true, QStringLiteral("收款户名不能为空"), true));
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text, u"请输入收款账号!");
    EXPECT_EQ(dialogs.shown()[0].caption, u"系统提示");
    EXPECT_EQ(dialogs.shown()[0].icon, DialogIcon::Information);
    EXPECT_EQ(dialogs.shown()[1].text, u"收款户名不能为空");
    EXPECT_EQ(form.focusWidget(), edtAccNo);
}
