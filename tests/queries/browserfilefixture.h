#pragma once

#include "platform/gbk.h"
#include "queries/browserfileform.h"
#include "shell/querygrid.h"
#include "support/capturingprintservice.h"
#include "support/testworld.h"

#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// One of the two offline browsers on a fresh data directory, shown as the clerk sees it; files
// are written into the directory and chosen through the scripted open dialog.
namespace browserfile {

using namespace Qt::StringLiterals;

template <class Screen> class BrowserFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.startDataService();
        screen = std::make_unique<Screen>();
        screen->resize(1300, 800);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    void TearDown() override { screen.reset(); }

    virtual QString openButton() const = 0;
    virtual QString gridName() const = 0;

    template <class W> W* find(const QString& name)
    {
        W* widget = screen->template findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << qPrintable(name);
        return widget;
    }
    void click(const QString& name)
    {
        world.dialogs.clear();
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
    }
    // Writes the file and opens it through the open button.
    void open(const QString& name, const QByteArray& bytes)
    {
        world.dir.write(name, bytes);
        openPath(world.dir.file(name));
    }
    void openPath(const QString& path)
    {
        world.dialogs.openFile(path);
        click(openButton());
    }
    TQueryGrid* grid() { return find<TQueryGrid>(gridName()); }
    QString text(const QString& name) { return find<QLabel>(name)->text(); }
    bool shown(const QString& name) { return find<QLabel>(name)->isVisible(); }
    // What a grid column shows down its rows.
    QStringList column(int column)
    {
        QStringList values;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            values.append(grid()->model()->index(row, column).data().toString());
        return values;
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        world.dialogs.clear();
        TQueryGrid* view = grid();
        view->scrollTo(view->model()->index(row, 0));
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    void clickTitle(int column)
    {
        QHeaderView* header = grid()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The values of one named item on every voucher of the document, in order.
    static QStringList voucherItems(const PrintDocument& document, const QString& name)
    {
        QStringList values;
        for (const PrintText& text : document.texts()) {
            if (text.name == name)
                values.append(text.text);
        }
        return values;
    }
    // The text of a PDF file as pdftotext reads it, spaces and line breaks left out.
    static QString pdfText(const QString& path)
    {
        QProcess process;
        process.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput()).remove(u' ').remove(u'\n');
    }

    TestWorld world;
    std::unique_ptr<Screen> screen;
};

// The last box shown, for the refusals: caption, icon and text.
inline ::testing::AssertionResult WarnedWith(const ScriptedDialogs& dialogs, const QString& text)
{
    if (dialogs.shown().isEmpty())
        return ::testing::AssertionFailure() << "no box shown";
    const ScriptedDialogs::Shown& box = dialogs.shown().last();
    if (box.caption != u"系统提示" || box.icon != DialogIcon::Warning || !box.text.startsWith(text))
        return ::testing::AssertionFailure()
               << qPrintable(box.caption) << " / " << int(box.icon) << " / " << qPrintable(box.text);
    return ::testing::AssertionSuccess();
}

} // namespace browserfile
