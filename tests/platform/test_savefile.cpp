/*
 * Checks that SaveFileAtomically replaces a file whole, so a shorter second write leaves no tail
 * of the first, and that a missing directory fails with a message.
 */
#include "platform/savefile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

TEST(SaveFile, ReplacesWholeFileAndReportsUnwritablePlaces)
{
    TempDataDir dir;
    const QString path = dir.file(QStringLiteral("book.xml"));
    ASSERT_TRUE(SaveFileAtomically(path, "first version, longer"));
    ASSERT_TRUE(SaveFileAtomically(path, "second"));
    EXPECT_EQ(dir.read(QStringLiteral("book.xml")), QByteArray("second"));

    QString error;
    EXPECT_FALSE(SaveFileAtomically(dir.file(QStringLiteral("missing/dir/book.xml")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
