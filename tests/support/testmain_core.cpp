#include <QCoreApplication>

#include <gtest/gtest.h>

// Core tests run without a GUI: a QCoreApplication for the event loop, timers and network.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
