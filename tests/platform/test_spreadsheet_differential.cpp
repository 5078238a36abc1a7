#include "platform/spreadsheet.h"
#include "spreadsheet_samples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Where LibreOffice is the odd one out: it reads the booleans of its own .xls back as 1 and 0,
// while Excel, and our reader, show TRUE and FALSE as in the .xlsx the file was made from.
struct KnownDifference
{
    const char* file;
    int row, column; // 1-based
    const char* ours;
    const char* libreOffice;
};
const KnownDifference kKnownDifferences[] = {
    {"lo_formulas.xls", 1, 4, "TRUE", "1"},
    {"lo_formulas.xls", 1, 6, "FALSE", "0"},
};

QString libreOfficeText(const QString& file, int row, int column, const QString& csvText)
{
    for (const KnownDifference& known : kKnownDifferences) {
        if (file == QLatin1StringView(known.file) && row == known.row && column == known.column &&
            csvText == QLatin1StringView(known.libreOffice))
            return QString::fromUtf8(known.ours);
    }
    return csvText;
}

} // namespace

// Every workbook of the corpus reads as LibreOffice shows it: data/corpus/expected holds
// LibreOffice's CSV of each file, made once by data/corpus/make.sh, so no LibreOffice runs here.
TEST(SpreadsheetDifferential, EveryCorpusFileReadsAsLibreOfficeShowsIt)
{
    const QDir corpus(QStringLiteral(CHENGLAN_SOURCE_DIR "/tests/platform/data/corpus"));
    const QStringList files =
        corpus.entryList({QStringLiteral("*.xls"), QStringLiteral("*.xlsx")}, QDir::Files);
    ASSERT_GE(files.size(), 10);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile csv(
            corpus.filePath(QStringLiteral("expected/") + QFileInfo(name).completeBaseName() + u".csv"));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        const QList<QStringList> expected = ParseCsv(QString::fromUtf8(csv.readAll()));
        QString error;
        const std::optional<SheetData> sheet = ReadSheet(corpus.filePath(name), 1, &error);
        ASSERT_TRUE(sheet) << error.toStdString();
        ASSERT_EQ(sheet->rows.size(), expected.size());
        for (qsizetype r = 0; r < expected.size(); ++r) {
            for (qsizetype c = 0; c < std::max(expected[r].size(), sheet->rows[r].size()); ++c)
                EXPECT_EQ(sheet->rows[r].value(c).toStdString(),
                          libreOfficeText(name, int(r) + 1, int(c) + 1, expected[r].value(c)).toStdString())
                    << "cell " << r + 1 << "," << c + 1;
        }
    }
}
