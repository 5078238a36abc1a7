#include "support/scripteddialogs.h"

#include <QApplication>

#include <gtest/gtest.h>

// Every test runs inside a QApplication (offscreen under ctest) with the scripted dialog service
// installed, so no test can block on a real modal box.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
