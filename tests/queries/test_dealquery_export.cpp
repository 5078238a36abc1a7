/*
 * Drives ExportAllPages with a scripted TPageFetch and TPageProgress. The fetch refills the record
 * set for each page. After each page, the progress callback reports pages done out of the total
 * and returns false to stop the export. The column list supplies the title row and picks the
 * fields to write.
 */
#include "platform/spreadsheet.h"
#include "queries/queryexport.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

// 导出全部 over a fake bank: pages in order, nothing written when cancelled or when a page fails.

namespace {

using namespace Qt::StringLiterals;

class ExportAll : public ::testing::Test
{
protected:
    ExportAll() { DefineDealFields(dataSet); }

    // Three pages of two flows each; page n holds B<n>1 and B<n>2.
    TPageFetch pages(int failAt = 0, int answerPage = 0)
    {
        // When failAt names a page, that page returns the bank's error. When answerPage is set,
        // every page claims that page number.
        return [=, this](int page, TRecordSet& set) -> std::optional<QString> {
            ++fetched;
            if (page == failAt)
                return u"网络通讯故障，请稍后再试！"_s;
            set.EmptyDataSet();
            for (int i = 1; i <= 2; ++i)
                set.AppendTexts({u"B%1%2"_s.arg(page).arg(i), u"6222"_s, u"澄岚"_s, u""_s, u"%1.5"_s.arg(i)});
            set.Paging.Page = answerPage ? answerPage : page;
            set.Paging.Pages = 3;
            return std::nullopt;
        };
    }
    TPageProgress stopAfter(int stop)
    {
        // Records each call and stops once done equals stop; with stop at 0, every page goes
        // through in these tests.
        return [=, this](int done, int total) {
            progress.append(u"%1/%2"_s.arg(done).arg(total));
            return done != stop;
        };
    }

    TempDataDir dir;
    TRecordSet dataSet;
    QStringList progress;
    int fetched = 0;
    const QList<TGridColumn> columns{{u"凭证号"_s, 80}, {u"金额"_s, 100}};
};

} // namespace

TEST_F(ExportAll, WritesEveryPageInOrderUnderTheTitles)
{
    const QString path = dir.file(u"全部.xlsx"_s);
    const TExportResult result = ExportAllPages(dataSet, columns, path, pages(), stopAfter(0));
    ASSERT_EQ(result.outcome, TExportResult::Outcome::Written) << qPrintable(result.message);
    EXPECT_EQ(result.rows, 6);
    EXPECT_EQ(progress, QStringList({u"1/3"_s, u"2/3"_s, u"3/3"_s}));
    const std::optional<SheetData> sheet = ReadSheet(path);
    ASSERT_TRUE(sheet);
    // There are seven rows: the title row plus six flows from three pages.
    ASSERT_EQ(sheet->rowCount, 7);
    EXPECT_EQ(sheet->rows[0], QStringList({u"凭证号"_s, u"金额"_s}));
    EXPECT_EQ(sheet->rows[1], QStringList({u"B11"_s, u"1.50"_s}));
    EXPECT_EQ(sheet->rows[6], QStringList({u"B32"_s, u"2.50"_s}));
}

TEST_F(ExportAll, CancelledOrFailedExportWritesNothing)
{
    const QString path = dir.file(u"全部.xls"_s);
    EXPECT_EQ(ExportAllPages(dataSet, columns, path, pages(), stopAfter(2)).outcome,
              TExportResult::Outcome::Cancelled);
    // Stopping after page 2 means only two fetches were made and no file was created.
    EXPECT_EQ(fetched, 2);
    EXPECT_FALSE(QFile::exists(path));

    dir.write(u"全部.xls"_s, "earlier export");
    const TExportResult failed = ExportAllPages(dataSet, columns, path, pages(2), stopAfter(0));
    EXPECT_EQ(failed.outcome, TExportResult::Outcome::Failed);
    EXPECT_EQ(failed.message, u"网络通讯故障，请稍后再试！");
    EXPECT_EQ(dir.read(u"全部.xls"_s), "earlier export");

    // Every page answers as page 1, so the export fails when page 2 is asked for, and the earlier
    // file is left as it was.
    const TExportResult stuck = ExportAllPages(dataSet, columns, path, pages(0, 1), stopAfter(0));
    EXPECT_EQ(stuck.outcome, TExportResult::Outcome::Failed);
    EXPECT_TRUE(stuck.message.contains(u"第2页"));
    EXPECT_EQ(dir.read(u"全部.xls"_s), "earlier export");
}
