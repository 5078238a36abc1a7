/*
 * Gives the fiscal screen tests helpers that act on controls found by object name, plus
 * PressAndRead, which turns one button click into a single string a test can compare: "closed"
 * when the dialog hid, "no message" unless exactly one message was shown, otherwise that message's
 * text, " @" and the focused control's object name. Every message read this way must also carry
 * the caption and information icon the tests expect.
 */
#pragma once

#include "fiscalfixtures.h"

#include "shell/zurevgrid.h"
#include "support/modalscript.h"
#include "support/screentest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class FiscalScreenTest : public ScreenTest
{
protected:
    static bool Enabled(QWidget& screen, const QString& name)
    {
        return Find<QAction>(screen, name)->isEnabled();
    }

    static void Type(QWidget& dialog, const QString& name, const QString& text)
    {
        Find<QLineEdit>(dialog, name)->setText(text);
    }

    static void Click(QWidget& dialog, const QString& name)
    {
        QTest::mouseClick(Find<QPushButton>(dialog, name), Qt::LeftButton);
    }

    // Clicks the dialog's button; the message it showed and the focused control, or "closed".
    QString PressAndRead(QWidget& dialog, const QString& button)
    {
        // Earlier records are cleared so that only the messages from this one click are counted.
        dialogs.clear();
        Click(dialog, button);
        if (!dialog.isVisible())
            return u"closed"_s;
        if (dialogs.shown().size() != 1)
            return u"no message"_s;
        const ScriptedDialogs::Shown& shown = dialogs.shown().at(0);
        EXPECT_EQ(shown.caption, u"系统提示");
        EXPECT_EQ(shown.icon, DialogIcon::Information);
        QWidget* focus = dialog.focusWidget();
        return shown.text + u" @" + (focus ? focus->objectName() : QString());
    }
};
