#include "app/startup.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

// The books start loading once the main window is on the screen, and only once.
TEST(WhenFirstExposed, RunsOnceAfterTheWindowIsExposedAndNeverBefore)
{
    QWidget window;
    window.resize(200, 100);
    window.winId(); // the window handle exists before it is shown, as the main window's does
    int runs = 0;
    WhenFirstExposed(window.windowHandle(), [&runs] { ++runs; });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "not before the window is shown";

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(runs, 1);

    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(runs, 1) << "a later exposure runs nothing";
}
