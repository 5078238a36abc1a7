#include "platform/spreadsheet.h"
#include "support/tempdir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// How other programs write cells, and files that are broken or built to hurt a reader: each
// either reads cell for cell or is refused with a message naming the file (and the cell).
namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(CHENGLAN_SOURCE_DIR "/tests/platform/data/xlsx/") + name;
}

} // namespace

TEST(SpreadsheetReaders, CellsOtherWritersMakeReadAsTheyShow)
{
    struct Case
    {
        const char* file;
        QList<QStringList> rows;
    };
    const Case cases[] = {
        {"empty_shared_string.xlsx", {{QStringLiteral("a"), QString(), QStringLiteral("b")}}},
        {"inline_strings.xlsx",
         {{QStringLiteral("收款账号"), QStringLiteral("北京澄岚"), QStringLiteral("漢字")},
          {QStringLiteral(" 两端 "), QStringLiteral("x&y"), QString()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QString error;
        const std::optional<SheetData> sheet = ReadSheet(fixture(QString::fromUtf8(c.file)), 1, &error);
        ASSERT_TRUE(sheet) << error.toStdString();
        EXPECT_EQ(sheet->rows, c.rows);
    }
}

TEST(SpreadsheetReaders, RefusalsNameTheFileAndTheCell)
{
    TempDataDir dir;
    // One cell at A1 and one at IV65536 of an .xls: a few KB whose used range is 16 million cells.
    QList<QStringList> corners(65536);
    corners.first() = {QStringLiteral("a")};
    corners.last() = QStringList(256);
    corners.last().last() = QStringLiteral("b");
    const QString sparseXls = dir.file(QStringLiteral("corners.xls"));
    ASSERT_TRUE(WriteWorkbook(sparseXls, corners));
    QFile damaged(dir.file(QStringLiteral("damaged.xls")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\xFF'));
    damaged.close();

    struct Case
    {
        QString path;
        QString mentions; // besides the file's name
    };
    const Case cases[] = {
        {fixture(QStringLiteral("unknown_type.xlsx")), QStringLiteral("B2")},
        {fixture(QStringLiteral("far_corner.xlsx")), QStringLiteral("1048576 行 × 16384 列")},
        {sparseXls, QStringLiteral("65536 行 × 256 列")},
        {damaged.fileName(), QStringLiteral("损坏")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        // Refused from the cells, not after building the range: building billions of cells would take
        // minutes and gigabytes, which the test's own time limit and the machine's memory refuse.
        EXPECT_FALSE(ReadSheet(c.path, 1, &error));
        EXPECT_TRUE(error.contains(QFileInfo(c.path).fileName())) << error.toStdString();
        EXPECT_TRUE(error.contains(c.mentions)) << error.toStdString();
    }
}

// A sheet written row by row comes back whole; the writer keeps only one row at a time.
TEST(SpreadsheetReaders, StreamedWorkbookReadsBack)
{
    TempDataDir dir;
    const QString path = dir.file(QStringLiteral("streamed.xlsx"));
    const auto rowAt = [](qsizetype r) {
        return QStringList{QStringLiteral("%1").arg(r, 20, 10, QChar(u'0')),
                           QStringLiteral("户名%1").arg(r % 7), QString(), QStringLiteral("x")};
    };
    QString error;
    ASSERT_TRUE(WriteWorkbook(path, 3000, rowAt, &error)) << error.toStdString();
    const std::optional<SheetData> sheet = ReadSheet(path, 1, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    ASSERT_EQ(sheet->rowCount, 3000);
    for (int r = 0; r < 3000; r += 499)
        EXPECT_EQ(sheet->rows[r], rowAt(r));
}
