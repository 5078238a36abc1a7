#pragma once

#include "app/screentable.h"
#include "platform/gbk.h"
#include "shell/formmain.h"

#include <QTest>
#include <QTreeWidget>

#include <memory>

// A screen test that reaches its screens as the clerk does: through the function menu of the main
// window, over a menu file of its own.
template <class ScreenFixture> class MenuTest : public ScreenFixture
{
protected:
    void StartWithMenu(const QString& menuIni)
    {
        this->dir.write(QStringLiteral("param/Menu.ini"), Gbk::encode(menuIni));
        ScreenFixture::SetUp();
        form = std::make_unique<TFormMain>(this->dir.path());
        form->Screens = ScreenTable();
        form->resize(1000, 700);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void TearDown() override
    {
        form.reset();
        ScreenFixture::TearDown();
    }

    // Clicks the menu leaf; the screen it put in the work area.
    QWidget* Open(const QString& caption)
    {
        auto* tree = form->findChild<QTreeWidget*>(QStringLiteral("TreeMenu"));
        const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << qPrintable(caption);
        if (found.isEmpty())
            return nullptr;
        tree->scrollToItem(found.front());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.front()).center());
        return form->CurrentScreen();
    }

    std::unique_ptr<TFormMain> form;
};
