/*
 * Exercises TDataMain, the object that owns the client's data folder. Its constructor creates the
 * param, dfdk and BatchLog folders and loads every book, the purpose list and the grid widths from
 * them, and the Save methods write them back. Each test builds it on a fresh TempDataDir, so files
 * written before construction are what it loads, and a second instance over the same folder reads
 * what the first one saved. The lookups, purpose sorting, grid-width storage and spreadsheet
 * import are then driven directly on the loaded instance.
 */
#include "platform/gbk.h"
#include "platform/spreadsheet.h"
#include "records/printers.h"
#include "shell/datamain.h"
#include "support/tempdir.h"
#include "support/testworld.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Builds a payer with only the account number and name set; the lookups below match on the account
// number alone.
TPayerInfo payer(const char16_t* accNo, const char16_t* name)
{
    TPayerInfo p;
    p.PayAccNo = QString::fromUtf16(accNo);
    p.PayAccName = QString::fromUtf16(name);
    return p;
}

// IsQRB is given as the text "0" or "1"; FindPayeeAny below falls back only to local payees whose
// flag is "1".
TPayeeInfo payee(const char16_t* accNo, const char16_t* name, const char16_t* isQRB)
{
    TPayeeInfo p;
    p.RcvAccNo = QString::fromUtf16(accNo);
    p.RcvAccName = QString::fromUtf16(name);
    p.IsQRB = QString::fromUtf16(isQRB);
    return p;
}

} // namespace

TEST(DataMain, StartsWithoutParamDirectoryCreatingTheDirectories)
{
    TempDataDir dir;
    const QString dataDir = dir.file(QStringLiteral("client"));
    // The trailing slash is accepted here, yet DataDir() below reports the folder without it, and
    // the folder need not exist beforehand.
    TDataMain data(dataDir + u'/');
    for (const char* sub : {"param", "dfdk", "BatchLog"})
        EXPECT_TRUE(QFileInfo(dataDir + u'/' + QLatin1StringView(sub)).isDir()) << sub;
    EXPECT_EQ(data.DataDir(), dataDir);
    // With no param folder, every book and the purpose list load empty rather than failing.
    EXPECT_TRUE(data.PayerBook.empty());
    EXPECT_TRUE(data.PayeeBook.empty());
    EXPECT_TRUE(data.LocalPayeeBook.empty());
    EXPECT_TRUE(data.CertPayerBook.empty());
    EXPECT_TRUE(data.UsageLines.isEmpty());
    EXPECT_TRUE(data.LastPayAccNo.isEmpty());

    EXPECT_EQ(data.ParamFile(QStringLiteral("Payer.xml")), dataDir + u"/param/Payer.xml");
    EXPECT_EQ(data.DfdkFile(QStringLiteral("a.txt")), dataDir + u"/dfdk/a.txt");
    EXPECT_EQ(data.DfdkDir(), dataDir + u"/dfdk");
    EXPECT_EQ(data.BatchLogFile(QStringLiteral("b.xml")), dataDir + u"/BatchLog/b.xml");
}

TEST(DataMain, LoadsTheBooksAndFiscalBooksSavedEarlier)
{
    TempDataDir dir;
    {
        // The inner scope destroys the first instance before the second is built, so the second
        // reads only what the Save calls put on disk.
        TDataMain data(dir.path());
        data.PayerBook = {payer(u"11112222333344445555", u"東方公司")};
        data.PayeeBook = {payee(u"2", u"誠信", u"0")};
        data.LocalPayeeBook = {payee(u"3", u"本地", u"1")};
        data.CertPayerBook.resize(1);
        data.CertPayerBook[0].AccNo = QStringLiteral("4");
        // Two default entries are saved; only their count is checked on reload, showing that empty
        // records survive the round trip.
        data.CertPayeeBook.resize(2);
        data.CertAddInfoBook.resize(1);
        data.CertAddInfoBook[0].ProjectId = QStringLiteral("P5");
        ASSERT_TRUE(data.SavePayerBook());
        ASSERT_TRUE(data.SavePayeeBook());
        ASSERT_TRUE(data.SaveLocalPayeeBook());
        ASSERT_TRUE(data.SaveCertPayerBook());
        ASSERT_TRUE(data.SaveCertPayeeBook());
        ASSERT_TRUE(data.SaveCertAddInfoBook());
    }
    // Usage.txt is read as GBK with CRLF lines; it is written here, after the saves, so the second
    // instance loads it.
    dir.write(QStringLiteral("param/Usage.txt"), Gbk::encode(u"工资\r\n"));
    const TDataMain data(dir.path());
    ASSERT_EQ(data.PayerBook.size(), 1u);
    EXPECT_EQ(data.PayerBook[0].PayAccName, u"東方公司");
    ASSERT_EQ(data.PayeeBook.size(), 1u);
    EXPECT_EQ(data.PayeeBook[0].RcvAccName, u"誠信");
    ASSERT_EQ(data.LocalPayeeBook.size(), 1u);
    ASSERT_EQ(data.CertPayerBook.size(), 1u);
    EXPECT_EQ(data.CertPayerBook[0].AccNo, u"4");
    EXPECT_EQ(data.CertPayeeBook.size(), 2u);
    ASSERT_EQ(data.CertAddInfoBook.size(), 1u);
    EXPECT_EQ(data.CertAddInfoBook[0].ProjectId, u"P5");
    EXPECT_EQ(data.UsageLines, QStringList{QStringLiteral("工资")});
}

TEST(DataMain, DamagedBookGivesAnEmptyBook)
{
    TempDataDir dir;
    // The XML stops inside an open element, and the whole book is dropped, so even the one
    // complete account number does not survive.
    dir.write(QStringLiteral("param/Payer.xml"), "<AccountList><PayerList><PayAccNo>1</PayAccNo>");
    EXPECT_TRUE(TDataMain(dir.path()).PayerBook.empty());
}

TEST(DataMain, BookLookups)
{
    TempDataDir dir;
    TDataMain data(dir.path());
    // Account 1 appears twice, so the first and last matches differ; the lookups compare the
    // number exactly, as the trailing-space query shows.
    data.PayerBook = {payer(u"1", u"first"), payer(u"2", u"other"), payer(u"1", u"last")};
    data.PayeeBook = {payee(u"7", u"payee", u"0"), payee(u"7", u"payee again", u"1")};
    data.LocalPayeeBook = {payee(u"8", u"local other bank", u"0"), payee(u"8", u"local ours", u"1"),
                           payee(u"7", u"local 7", u"1")};

    EXPECT_EQ(data.FindPayer(QStringLiteral("1"))->PayAccName, u"first");
    EXPECT_EQ(data.FindPayerLast(QStringLiteral("1"))->PayAccName, u"last");
    EXPECT_EQ(data.FindPayer(QStringLiteral("1 ")), nullptr);
    EXPECT_EQ(data.FindPayerLast(QStringLiteral("3")), nullptr);
    EXPECT_EQ(data.FindPayee(QStringLiteral("7"))->RcvAccName, u"payee");
    EXPECT_EQ(data.FindPayee(QStringLiteral("8")), nullptr);
    // FindPayeeAny prefers PayeeBook (7 gives "payee", not "local 7") and falls back to
    // LocalPayeeBook only for entries whose IsQRB is "1": 8 gives "local ours", and once that
    // entry is erased, the remaining entry with IsQRB "0" is not returned.
    EXPECT_EQ(data.FindPayeeAny(QStringLiteral("7"))->RcvAccName, u"payee");
    EXPECT_EQ(data.FindPayeeAny(QStringLiteral("8"))->RcvAccName, u"local ours");
    data.LocalPayeeBook.erase(data.LocalPayeeBook.begin() + 1);
    EXPECT_EQ(data.FindPayeeAny(QStringLiteral("8")), nullptr);

    TPayMoneyInfo payment;
    payment.Payer = payer(u"1", u"typed");
    payment.Payee = payee(u"9", u"kept", u"0");
    // RefreshFromBooks replaces a party found in the books with the book's first match, so the
    // typed name becomes "first", while the unknown payee 9 keeps what was typed.
    data.RefreshFromBooks(payment);
    EXPECT_EQ(payment.Payer.PayAccName, u"first");
    EXPECT_EQ(payment.Payee.RcvAccName, u"kept");
    payment.Payee.RcvAccNo = QStringLiteral("7");
    data.RefreshFromBooks(payment);
    EXPECT_EQ(payment.Payee.RcvAccName, u"payee");
}

TEST(DataMain, PurposesLoadOncePerTextAndSaveSorted)
{
    TempDataDir dir;
    // The load is fed mixed CRLF, LF and bare CR line ends, a blank line, a case-only twin ("Rent"
    // of "rent") and a repeat of 工资. The blank and both twins are dropped, and the first spelling
    // is kept.
    dir.write(QStringLiteral("param/Usage.txt"),
              Gbk::encode(u"工资\r\nrent\r\n差旅费\r\n\r\nRent\r\n奖金\n工资\rabc\r\n2026工资\r\n工资2\r\n"));
    TDataMain data(dir.path());
    // Sorting ignores case and puts digits before Latin letters before Chinese, with the Chinese
    // ordered by pinyin: 差 chai, 工 gong, 奖 jiang.
    const QStringList sorted{QStringLiteral("2026工资"), QStringLiteral("abc"),  QStringLiteral("rent"),
                             QStringLiteral("差旅费"),   QStringLiteral("工资"), QStringLiteral("工资2"),
                             QStringLiteral("奖金")};
    EXPECT_EQ(data.UsageLines, sorted);

    // AddUsage refuses "ABC" as a case-insensitive twin of "abc" and inserts new texts at their
    // sorted place: Zebra after rent at 3, and 货 huo between 工资2 and 奖金 at 7.
    EXPECT_FALSE(data.AddUsage(QStringLiteral("ABC")));
    EXPECT_TRUE(data.AddUsage(QStringLiteral("货款")));
    EXPECT_TRUE(data.AddUsage(QStringLiteral("Zebra")));
    EXPECT_EQ(data.UsageLines.indexOf(QStringLiteral("货款")), 7);
    EXPECT_EQ(data.UsageLines.indexOf(QStringLiteral("Zebra")), 3);

    data.UsageLines[1] = QStringLiteral("REnt"); // edited in place into a twin of "rent"
    // SortUsage also removes twins and keeps the earlier one: "REnt" at index 1 stays and "rent"
    // goes, which takes the nine lines back to eight.
    data.SortUsage();
    EXPECT_EQ(data.UsageLines[1], u"REnt");
    EXPECT_EQ(data.UsageLines.size(), 8);

    ASSERT_TRUE(data.SaveUsage());
    // The file is GBK, with every line, the last included, ended by CRLF.
    EXPECT_EQ(dir.read(QStringLiteral("param/Usage.txt")),
              Gbk::encode(u"2026工资\r\nREnt\r\nZebra\r\n差旅费\r\n工资\r\n工资2\r\n货款\r\n奖金\r\n"));

    // An emoji has no GBK form, so saving fails and the error names the offending purpose.
    data.UsageLines << QStringLiteral("表情😀");
    QString error;
    EXPECT_FALSE(data.SaveUsage(&error));
    EXPECT_EQ(error, u"用途“表情😀”含有无法保存的字符");
}

TEST(GridLayout, WidthsAreStoredBesideOtherGrids)
{
    TempDataDir dir;
    // Col2 holds text and Col3 is zero; both read as 0, as do columns missing from the file.
    dir.write(QStringLiteral("param/Grid.xml"),
              "<Grids><Payee><Col1>80</Col1><Col2>90</Col2></Payee><Batch><Col1>10</Col1><Col3>0</Col3>"
              "<Col2>x</Col2></Batch></Grids>");
    TDataMain data(dir.path());
    // The result has one entry fewer than the count asked: 5 gives Col1 to Col4, and an unknown
    // grid gives all zeros.
    EXPECT_EQ(data.LoadGridWidths(QStringLiteral("Batch"), 5), (QList<int>{10, 0, 0, 0}));
    EXPECT_EQ(data.LoadGridWidths(QStringLiteral("Other"), 3), (QList<int>{0, 0}));

    // Saving rewrites the existing Col elements in place, keeps Col3 before Col2 as found, and
    // leaves the Payee grid untouched.
    data.SaveGridWidths(QStringLiteral("Batch"), {100, 120, 140});
    EXPECT_EQ(dir.read(QStringLiteral("param/Grid.xml")),
              QByteArray("<Grids><Payee><Col1>80</Col1><Col2>90</Col2></Payee><Batch><Col1>100</Col1>"
                         "<Col3>140</Col3><Col2>120</Col2></Batch></Grids>"));
    EXPECT_EQ(data.LoadGridWidths(QStringLiteral("Batch"), 4), (QList<int>{100, 120, 140}));
    EXPECT_EQ(data.LoadGridWidths(QStringLiteral("Payee"), 3), (QList<int>{80, 90}));
}

TEST(GridLayout, MissingOrDamagedFileStartsANewDocument)
{
    // Empty content means no file at all. In each case loading gives zeros, and the next save
    // writes a new document holding only this grid.
    for (const QByteArray& content : {QByteArray(), QByteArray("<Grids><Batch>"), QByteArray("not xml")}) {
        TempDataDir dir;
        if (!content.isEmpty())
            dir.write(QStringLiteral("param/Grid.xml"), content);
        TDataMain data(dir.path());
        EXPECT_EQ(data.LoadGridWidths(QStringLiteral("Batch"), 3), (QList<int>{0, 0})) << content.constData();
        data.SaveGridWidths(QStringLiteral("Batch"), {64, 32});
        EXPECT_EQ(dir.read(QStringLiteral("param/Grid.xml")),
                  QByteArray("<Grids><Batch><Col1>64</Col1><Col2>32</Col2></Batch></Grids>"))
            << content.constData();
    }
}

TEST(DataMain, GlobalAccessor)
{
    TestWorld world;
    // DataMain() returns the instance that the test world's data service started.
    EXPECT_EQ(&DataMain(), &world.startDataService());
}

TEST(PayeeImport, ReadsWorksheetOneOfBothFormatsUpToFiftyBlankRows)
{
    for (const char* name : {"payees.xls", "payees.xlsx"}) {
        TempDataDir dir;
        TDataMain data(dir.path());
        // There are 61 rows: four full rows of 18 cells at indices 0, 1, 2 and 60, and the rest
        // with an empty first cell and a stray second one.
        QList<QStringList> rows(61, QStringList{QString(), QStringLiteral("stray cell")});
        for (int r : {0, 1, 2, 60}) {
            rows[r].clear();
            for (int c = 1; c <= 18; ++c)
                rows[r] << QStringLiteral("%1-%2").arg(r + 1).arg(c);
        }
        // Spaces around the account number are trimmed on import.
        rows[0][0] = QStringLiteral(" 95588002001234567890 ");
        rows[0][1] = QStringLiteral("東方誠信贸易有限公司");
        const QString path = dir.file(QString::fromLatin1(name));
        ASSERT_TRUE(WriteWorkbook(path, rows));

        // The list starts with five entries; the import replaces them and leaves only the rows
        // read.
        PayeeList list(5);
        const TInfoConfig config{false, path, {}, {}};
        ASSERT_TRUE(data.ImportPayeesFromExcel(list, config)) << name;
        // Three payees result. The stray cells do not count as data, and the 57 rows with an empty
        // first cell before row 61 end the sheet, so that last full row is never read.
        ASSERT_EQ(list.size(), 3u) << name;
        EXPECT_EQ(list[0].RcvAccNo, u"95588002001234567890");
        EXPECT_EQ(list[0].RcvAccName, u"東方誠信贸易有限公司");
        // Columns map by position: BankCode is column 16 and AreaProv is column 18 of each row.
        EXPECT_EQ(list[1].BankCode, u"2-16");
        EXPECT_EQ(list[2].AreaProv, u"3-18");
    }
}

TEST(PayeeImport, AFileThatIsNoSpreadsheetGivesAnError)
{
    TempDataDir dir;
    TDataMain data(dir.path());
    // Comma-separated text under an .xls name is not a workbook.
    dir.write(QStringLiteral("param/list.xls"), "RcvAccNo,RcvAccName\n1,a\n");
    PayeeList list(2);
    QString error;
    EXPECT_FALSE(
        data.ImportPayeesFromExcel(list, TInfoConfig{true, QStringLiteral("list.xls"), {}, {}}, &error));
    // Even on failure, the list it was given is emptied and an error text is set.
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(error.isEmpty());
}
