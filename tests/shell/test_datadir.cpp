#include "shell/datadir.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// What an installed client ships, in small: two parameter files, a demo book, a demo template.
class SeedDataDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root.write(QStringLiteral("share/param/ClientSys.ini"), "[B2B]\r\nURL=http://bank\r\n");
        root.write(QStringLiteral("share/param/Menu.ini"), "[menu]\r\n");
        root.write(QStringLiteral("share/books/Payer.xml"), "<demo payers/>");
        root.write(QStringLiteral("share/dfdk/wages.xml"), "<demo template/>");
    }
    QString seed() const { return SeedDataDir(root.file(QStringLiteral("share")), data()); }
    QString data() const { return root.file(QStringLiteral("home/data")); }
    QByteArray dataFile(const char* relative) const
    {
        return root.read(QStringLiteral("home/data/") + QLatin1StringView(relative));
    }
    bool dataHas(const char* relative) const
    {
        return QFileInfo::exists(data() + u'/' + QLatin1StringView(relative));
    }

    TempDataDir root;
};

} // namespace

TEST_F(SeedDataDirTest, NewFolderGetsParameterFilesDemoBooksAndTemplates)
{
    EXPECT_EQ(seed(), QString());
    EXPECT_EQ(dataFile("param/ClientSys.ini"), "[B2B]\r\nURL=http://bank\r\n");
    EXPECT_EQ(dataFile("param/Menu.ini"), "[menu]\r\n");
    EXPECT_EQ(dataFile("param/Payer.xml"), "<demo payers/>");
    EXPECT_EQ(dataFile("dfdk/wages.xml"), "<demo template/>");
}

TEST_F(SeedDataDirTest, LaterStartsKeepWhatTheClerkHasAndBringBackOnlyParameterFiles)
{
    ASSERT_EQ(seed(), QString());
    // The clerk points the client at the bank, changes a book, removes a demo template; a
    // parameter file goes missing.
    root.write(QStringLiteral("home/data/param/ClientSys.ini"), "[B2B]\r\nURL=https://real-bank\r\n");
    root.write(QStringLiteral("home/data/param/Payer.xml"), "<the clerk's payers/>");
    ASSERT_TRUE(QFile::remove(data() + QStringLiteral("/dfdk/wages.xml")));
    ASSERT_TRUE(QFile::remove(data() + QStringLiteral("/param/Menu.ini")));

    EXPECT_EQ(seed(), QString());
    EXPECT_EQ(dataFile("param/ClientSys.ini"), "[B2B]\r\nURL=https://real-bank\r\n");
    EXPECT_EQ(dataFile("param/Payer.xml"), "<the clerk's payers/>");
    EXPECT_FALSE(dataHas("dfdk/wages.xml"));
    EXPECT_EQ(dataFile("param/Menu.ini"), "[menu]\r\n");

    // A book the clerk removed stays removed: only a new folder gets the demo books.
    ASSERT_TRUE(QFile::remove(data() + QStringLiteral("/param/Payer.xml")));
    EXPECT_EQ(seed(), QString());
    EXPECT_FALSE(dataHas("param/Payer.xml"));
}

TEST_F(SeedDataDirTest, AFolderThatCannotBeMadeIsReportedByName)
{
    root.write(QStringLiteral("home/data"), "a file where the folder should be");
    const QString error = seed();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(data()))) << error.toStdString();
}

TEST(DataDir, DataDirOptionOrTheProgramsFolderFromTheBuildTree)
{
    QStringList rest;
    EXPECT_EQ(DataDirFromArguments(
                  {QStringLiteral("a"), QStringLiteral("--data-dir"), QStringLiteral("/tmp/x/")}, &rest),
              QStringLiteral("/tmp/x"));
    EXPECT_EQ(rest, QStringList{QStringLiteral("a")});
    EXPECT_EQ(DataDirFromArguments({QStringLiteral("--data-dir=/tmp/y")}), QStringLiteral("/tmp/y"));
    // A test program is not installed: no shipped files, and its own folder is the default.
    EXPECT_EQ(InstalledFilesDir(), QString());
    EXPECT_EQ(DataDirFromArguments({}), QCoreApplication::applicationDirPath());
}
