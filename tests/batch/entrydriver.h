#pragma once

#include "batch/fmdefmoney.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Plays the clerk in the payment entry dialog.
namespace entry {

template <class W> W* child(QWidget& dialog, const char* name)
{
    W* widget = dialog.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Types text into one of the edit boxes with type-ahead, as from the keyboard.
inline void type(QWidget& dialog, const char* box, const QString& text)
{
    QLineEdit* edit = child<QLineEdit>(dialog, box);
    edit->clear();
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

inline QStringList offered(QWidget& dialog)
{
    QStringList texts;
    QListWidget* list = child<QListWidget>(dialog, "ListBox1");
    for (int i = 0; list->isVisible() && i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

inline void clickOffer(QWidget& dialog, int row)
{
    QListWidget* list = child<QListWidget>(dialog, "ListBox1");
    ASSERT_LT(row, list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

inline void setPurposeAndAmount(QWidget& dialog, const QString& usage, const QString& amount)
{
    child<QComboBox>(dialog, "ComUsage")->setEditText(usage);
    child<QLineEdit>(dialog, "EditMoney")->setText(amount);
}

inline void clickOk(QWidget& dialog)
{
    QTest::mouseClick(child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
}

// A payment to a 澄行 payee of the books: payer by its exact number, payee by its offer.
inline void enter(QWidget& dialog, const QString& payerAccNo, const QString& payeeAccNo, const QString& usage,
                  const QString& amount)
{
    type(dialog, "TextPayAccNo", payerAccNo);
    type(dialog, "TextRcvAccNo", payeeAccNo);
    clickOffer(dialog, 0);
    setPurposeAndAmount(dialog, usage, amount);
    clickOk(dialog);
}

} // namespace entry
