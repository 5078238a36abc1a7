/*
 * Tests reading and writing account books as spreadsheets and XML lists, and the payer import
 * built on them. In-memory sheets go through PayersFromSheet. PayerSheetRows and PayeeSheetRows
 * give the export cells in import column order. WriteWorkbook and ReadPayeeFile round-trip these
 * through .xls and .xlsx files. ImportPayerBook chooses a reader from the file name, merges the
 * result into data.PayerBook and saves it, collecting accounts already in the book and those it
 * refuses.
 */
#include "books/accountfiles.h"
#include "books/bookimport.h"

#include "bookfixtures.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// Builds rowCount rows; only the listed 1-based rows hold an account (the row number padded with
// spaces) and a name, and the other rows are empty lists.
SheetData SheetWithFirstCells(int rowCount, const QList<int>& filledRows)
{
    SheetData sheet;
    sheet.rowCount = rowCount;
    sheet.columnCount = 2;
    for (int row = 1; row <= rowCount; ++row)
        sheet.rows.append(filledRows.contains(row) ? QStringList{u" %1 "_s.arg(row), u"名"_s}
                                                   : QStringList{});
    return sheet;
}

} // namespace

TEST(AccountSheet, ReadingStopsAtAnEmptyRowAfterFiftyEmptyOnes)
{
    // Fifty empty rows in a row may be skipped, but a fifty-first ends reading; here rows 4 to 60
    // are empty, so row 61 is never read, and the spaces around each account are trimmed.
    EXPECT_EQ(PayerAccounts(PayersFromSheet(SheetWithFirstCells(61, {1, 2, 3, 61}))), L({u"1", u"2", u"3"}));
    // Rows 2 to 51 are exactly fifty empty rows, so rows 52 and 53 are still read.
    EXPECT_EQ(PayerAccounts(PayersFromSheet(SheetWithFirstCells(60, {1, 52, 53}))), L({u"1", u"52", u"53"}));
    // Rows 2 to 52 are fifty-one empty rows, so reading ends at row 52 and row 53 is never
    // reached.
    EXPECT_EQ(PayerAccounts(PayersFromSheet(SheetWithFirstCells(60, {1, 53}))), L({u"1"}));
}

TEST(AccountSheet, ExportCellsHoldTheValuesInTheImportsColumnOrder)
{
    TPayerInfo payer = MakePayer(u"6222000011112222333"_s, u"甲公司"_s, u"组"_s);
    payer.CounterName = u"海淀支行"_s;
    payer.AccAlias = u"别名"_s;
    payer.RightType = u"1"_s;
    // A payer row runs account, name, counter, group, alias and right type.
    const QList<QStringList> rows = PayerSheetRows({payer});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{u"6222000011112222333"_s, u"甲公司"_s, u"海淀支行"_s, u"组"_s, u"别名"_s,
                                    u"1"_s}));

    TPayeeInfo payee = MakePayee(u"9"_s, u"0"_s, u"7"_s);
    payee.AreaProv = u"省"_s;
    payee.BankCode = u"B"_s;
    const QList<QStringList> payeeRows = PayeeSheetRows({payee});
    // A payee row has 18 cells even with most fields empty; the checked indices fix where the bank
    // number, IsQRB, bank code and province go.
    ASSERT_EQ(payeeRows[0].size(), 18);
    EXPECT_EQ(payeeRows[0][6], u"7");
    EXPECT_EQ(payeeRows[0][9], u"0");
    EXPECT_EQ(payeeRows[0][15], u"B");
    EXPECT_EQ(payeeRows[0][17], u"省");
}

TEST(AccountSheet, ExportedWorkbooksReadBackFieldByField)
{
    TempDataDir dir;
    const TDataMain data(dir.path());
    PayeeList payees;
    for (int i = 0; i < 3; ++i) {
        TPayeeInfo& payee = payees.emplace_back(MakePayee(u"62220000%1"_s.arg(i), u"1"_s, u"301"_s));
        payee.BranchName = u"分行"_s;
        payee.ExchangeNo = u"E%1"_s.arg(i);
        payee.AreaCode = u"A"_s;
    }
    // Both workbook formats are written and read back; comparing the exported rows compares every
    // exported field at once.
    for (const QString& name : {u"payees.xls"_s, u"payees.xlsx"_s}) {
        SCOPED_TRACE(qPrintable(name));
        ASSERT_TRUE(WriteWorkbook(dir.file(name), PayeeSheetRows(payees)));
        const PayeeList back = ReadPayeeFile(data, dir.file(name), PayeeConfig);
        ASSERT_EQ(back.size(), payees.size());
        EXPECT_EQ(PayeeSheetRows(back), PayeeSheetRows(payees));
    }
}

TEST(AccountSheet, ANameChoosesTheReaderCaseSensitively)
{
    EXPECT_TRUE(IsSpreadsheetName(u"/d/a.xls"_s));
    EXPECT_TRUE(IsSpreadsheetName(u"/d/a.xlsx"_s));
    // A name need not end in the extension: a.xls.txt counts, while a capitalised .XLS does not.
    EXPECT_TRUE(IsSpreadsheetName(u"/d/a.xls.txt"_s));
    EXPECT_FALSE(IsSpreadsheetName(u"/d/a.XLS"_s));
}

// Each case gets a fresh temp data directory; notUpdated receives the accounts the import finds
// already in the book.
class PayerImport : public ::testing::Test
{
protected:
    TempDataDir dir;
    TDataMain data{dir.path()};
    PayerList notUpdated;

    QString AccountFile(const QString& name, const PayerList& payers)
    {
        // Writes the payers as an XML list in PayerConfig's layout, at a full path in the temp
        // directory.
        TInfoConfig config = PayerConfig;
        config.InParamDir = false;
        config.FileName = dir.file(name);
        EXPECT_TRUE(SaveList(payers, config, QString()));
        return config.FileName;
    }
};

TEST_F(PayerImport, AnXmlAccountListIsMergedAndTheBookSaved)
{
    data.PayerBook = {MakePayer(u"1"_s, {}, u"组"_s), MakePayer(u"2"_s)};
    const QString file = AccountFile(u"accounts.txt"_s, {MakePayer(u"3"_s), MakePayer(u"1"_s)});

    // File account 3 comes first, and 1 keeps the book's group; book account 2, which the file
    // lacks, is dropped, and the merged book is saved under the parameter directory.
    EXPECT_EQ(ImportPayerBook(data, file, notUpdated), ImportResult::Imported);

    PayerList onDisk;
    ASSERT_TRUE(LoadList(onDisk, PayerConfig, data.ParamDir()));
    EXPECT_EQ(PayerAccounts(onDisk), L({u"3", u"1"}));
    EXPECT_EQ(onDisk[1].SortId, u"组");
    EXPECT_EQ(PayerAccounts(notUpdated), L({u"1"}));
}

TEST_F(PayerImport, AFileThatCannotBeReadChangesNothing)
{
    data.PayerBook = {MakePayer(u"1"_s)};
    dir.write(u"broken.xls"_s, "not a workbook");
    dir.write(u"book.XLS"_s, "\xD0\xCF\x11\xE0"); // a workbook, but the capitals make it an XML list
    // A .xls that is not a workbook, a missing file, and workbook bytes under a capitalised name
    // read as XML all report NothingFound.
    for (const QString& name : {u"broken.xls"_s, u"missing.txt"_s, u"book.XLS"_s})
        EXPECT_EQ(ImportPayerBook(data, dir.file(name), notUpdated), ImportResult::NothingFound)
            << qPrintable(name);
    // After each failure the book keeps its one account and no Payer.xml is written.
    EXPECT_EQ(PayerAccounts(data.PayerBook), L({u"1"}));
    EXPECT_FALSE(QFile::exists(data.ParamFile(u"Payer.xml"_s)));

    // Since a capitalised extension means an XML list, a real list under that name imports.
    const QString xmlWithCapitals = AccountFile(u"accounts.XLS"_s, {MakePayer(u"3"_s)});
    EXPECT_EQ(ImportPayerBook(data, xmlWithCapitals, notUpdated), ImportResult::Imported);
    EXPECT_EQ(PayerAccounts(data.PayerBook), L({u"3"}));
}

// An account whose fields hold a "|" or a line break would shift or add the record line of
// every payment made with it: it stays out of the book, and the notice names it by number.
TEST_F(PayerImport, AccountsThatCannotGoIntoARecordLineAreRefused)
{
    TPayerInfo shifted = MakePayer(u"2"_s);
    shifted.PayAccName = u"東方|誠信"_s;
    TPayerInfo broken = MakePayer(u"3"_s);
    broken.BranchCode = u"0110\r\n"_s + u"x"_s;
    const QString file = AccountFile(u"accounts.txt"_s, {MakePayer(u"1"_s), shifted, broken});
    RefusedAccounts refused;
    EXPECT_EQ(ImportPayerBook(data, file, notUpdated, nullptr, &refused), ImportResult::Imported);
    EXPECT_EQ(PayerAccounts(data.PayerBook), L({u"1"}));
    ASSERT_EQ(refused.size(), 2u);
    // The notice numbers refused records by their 1-based position in the file, here the second
    // and third, and names the field and character.
    EXPECT_EQ(RefusedAccountsNotice(refused), u"下列记录含有不能写入付款记录的字符，未导入："
                                              u"\n第2条：付款账户名称含有分隔符“|”"
                                              u"\n第3条：付款账户一级分行代码含有换行符");
    // With nothing refused, the notice is empty.
    EXPECT_TRUE(RefusedAccountsNotice({}).isEmpty());
}
