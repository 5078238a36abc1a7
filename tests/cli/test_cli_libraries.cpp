#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

// Most commands take less time than loading Qt's GUI libraries: the command-line program needs
// none of them at start (receipts and vouchers, which draw, run as a program of their own beside it).
TEST(CliLibraries, StartsWithoutTheGuiLibraries)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(CHENGLAN_CLI)});
    ASSERT_TRUE(readelf.waitForFinished(30000));
    const QString dynamic = QString::fromUtf8(readelf.readAllStandardOutput());
    ASSERT_TRUE(dynamic.contains(u"libQt6Core"_qs))
        << "readelf gave no library list: " << dynamic.toStdString();
    for (const char* library : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport"})
        EXPECT_FALSE(dynamic.contains(QLatin1String(library))) << library;
    EXPECT_TRUE(QFileInfo(QFileInfo(QStringLiteral(CHENGLAN_CLI)).dir(), QStringLiteral("chenglan-cli-draw"))
                    .isExecutable());
}
