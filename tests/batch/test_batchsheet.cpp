/*
 * Tests turning a batch into spreadsheet rows and importing sheet rows back into a BatchModel.
 * Trade type 1 writes twelve columns after a header row. Other trade types, as type 2 shows, write
 * sixteen cells per payment with no header. The fixture's import helper wraps rows into SheetData
 * and runs ImportSheetRows with clerk questions. The scripted dialogs member answers those
 * questions, so the tests can check which rows are refused, the texts shown, and where the batch
 * limit stops an import.
 */
#include "batchfixture.h"

#include "batch/batchsheet.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class BatchSheetTest : public BatchFixture
{
protected:
    // Two payments, the second to another bank; only the first carries SerialNo and Remark, which
    // only the twelve-column layout keeps.
    PaymentList sample() const
    {
        PaymentList batch{payment(0, 0, "1234.5", QStringLiteral("货款")), paymentToOtherBank("0.05")};
        batch[0].SerialNo = QStringLiteral("KH001");
        batch[0].Remark = QStringLiteral("四月");
        return batch;
    }
    // The column count is the widest row's size, unless columns is zero or more, in which case it
    // replaces that count.
    ImportResult import(BatchModel& model, const QList<QStringList>& rows, int columns = -1)
    {
        SheetData sheet;
        sheet.rows = rows;
        sheet.rowCount = int(rows.size());
        for (const QStringList& row : rows)
            sheet.columnCount = qMax(sheet.columnCount, int(row.size()));
        if (columns >= 0)
            sheet.columnCount = columns;
        return ImportSheetRows(model, sheet, *data, ClerkImportQuestions(QStringLiteral("批量制单")));
    }
    // Holds the answers queued with answer() and records each dialog shown during an import.
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(BatchSheetTest, TradeTypeOneWritesTheShortLayoutWithHeader)
{
    const QList<QStringList> rows = BatchSheetRows(sample(), 1);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].size(), 12);
    EXPECT_EQ(rows[0][3], u"收款方行别代码（01-本行 02-国内他行）");
    // Each data cell is a tab, the value and a trailing space, except the sequence number, which
    // is unpadded and has no space.
    EXPECT_EQ(rows[1],
              QStringList({u"\t1"_s, u"\t6222000011112222 "_s, u"\t東方誠信贸易有限公司 "_s, u"\t01 "_s,
                           u"\t6222111100001111 "_s, u"\t上海物流有限公司 "_s, u"\t澄岚银行上海浦东支行 "_s,
                           u"\t313290000017 "_s, u"\tKH001 "_s, u"\t1234.5 "_s, u"\t货款 "_s, u"\t四月 "_s}));
    // The other-bank payment gets type 02 in column 3.
    EXPECT_EQ(rows[2][3], u"\t02 ");
    EXPECT_EQ(rows[2][9], u"\t0.05 ");
}

TEST_F(BatchSheetTest, OtherTradeTypesWriteTheRecordLineOneColumnRight)
{
    const QList<QStringList> rows = BatchSheetRows(sample(), 2);
    ASSERT_EQ(rows.size(), 2);
    // Empty fields become a tab and a space, and here the sequence number is padded to three
    // digits.
    EXPECT_EQ(rows[1], QStringList({u"\t002"_s, u"\t東方誠信贸易有限公司 "_s, u"\t6222000011112222 "_s,
                                    u"\t0110 "_s, u"\t9555800000001 "_s, u"\t广州他行客户 "_s, u"\t "_s,
                                    u"\t某银行广州分行营业部 "_s, u"\t "_s, u"\t "_s, u"\t0 "_s, u"\t0.05 "_s,
                                    u"\t01 "_s, u"\t货款 "_s, u"\t308 "_s, u"\t5810 "_s}));
}

TEST_F(BatchSheetTest, BothLayoutsReadBackAsTheSamePayments)
{
    for (int tradeType : {1, 0}) {
        SCOPED_TRACE(tradeType);
        BatchModel model;
        const ImportResult result = import(model, BatchSheetRows(sample(), tradeType));
        EXPECT_EQ(result.added, 2);
        PaymentList expected = sample();
        if (tradeType == 1) { // the short layout has no place for another bank's codes
            expected[1].Payee.BankCode.clear();
            expected[1].Payee.AreaCode.clear();
        }
        EXPECT_EQ(RecordLines(model.Batch), RecordLines(expected));
        // SerialNo and Remark are checked only for the short layout, the one that writes them.
        if (tradeType == 1) {
            EXPECT_EQ(model.Batch[0].SerialNo, u"KH001");
            EXPECT_EQ(model.Batch[0].Remark, u"四月");
        }
    }
}

TEST_F(BatchSheetTest, TwelveColumnsSkipTheFirstRowEvenWithData)
{
    QList<QStringList> rows = BatchSheetRows(sample(), 1);
    // The header row is replaced by the second payment's row. With twelve columns it is still
    // skipped, so the first payment imported is the first payment.
    rows[0] = rows[2];
    BatchModel model;
    import(model, rows);
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.Batch[0].Payee.RcvAccNo, u"6222111100001111");
}

TEST_F(BatchSheetTest, EmptyRowsAreSkippedUntilFiftyInARow)
{
    // In this layout row 0 is already the first payment, since there is no header.
    const QStringList row = BatchSheetRows(sample(), 0)[0];
    QList<QStringList> rows{row, row, row};
    // A row holding only a space counts as empty.
    for (int i = 0; i < 50; ++i)
        rows.append(QStringList{QStringLiteral(" ")});
    rows.append(row); // row 54, after exactly 50 empty rows: read
    for (int i = 0; i < 51; ++i)
        rows.append(QStringList());
    rows.append(row); // after 51 empty rows: never read
    BatchModel model;
    // The three rows and row 54, which comes after exactly fifty empty rows, give four; the row
    // after fifty-one empty rows is never reached.
    EXPECT_EQ(import(model, rows, 16).added, 4);
}

TEST_F(BatchSheetTest, RowWithoutPositiveAmountAsksAndLimitStops)
{
    QList<QStringList> rows = BatchSheetRows(sample(), 0);
    // Column 11 holds the amount. "abc" refuses row 1, and the queued Ok continues to row 2.
    rows[0][11] = QStringLiteral("abc");
    BatchModel model;
    dialogs.answer(DialogAnswer::Ok);
    const ImportResult result = import(model, rows);
    EXPECT_EQ(result.refused, std::vector<int>({1}));
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("导入第1行失败,继续吗?")}));

    dialogs.clear();
    // One below the limit leaves room for one of the two rows, and the second row stops the import
    // with a single notice.
    model.Batch.resize(BatchModel::Limit - 1, model.Batch[0]);
    const ImportResult full = import(model, BatchSheetRows(sample(), 0));
    EXPECT_EQ(full.added, 1);
    EXPECT_TRUE(full.stoppedAtLimit);
    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("800条以后的付款记录将无法导入!")}));
}

// Spreadsheets made by other programs: a cell may hold anything. A "|" in a name would move the
// amount into another field; a line break and a record line in a purpose would add a payment the
// clerk never entered. Such rows are refused and named, as a row without an amount is.
TEST_F(BatchSheetTest, CellsThatWouldShiftOrAddRecordLinesAreRefused)
{
    // Five rows: the two sample rows and three copies of the first. The first four each get one
    // bad cell and only the last stays good.
    QList<QStringList> rows = BatchSheetRows(sample(), 0);
    const QStringList good = rows[0];
    rows.append(good);
    rows.append(good);
    rows.append(good);
    rows[0][5] = u"\t上海|88888.00 "_s;                                                       // payee name
    rows[1][13] = u"\t货款\r\n002|東方|6222000011112222|0110|x|y| |z| | |0|99999|01|u| | "_s; // purpose
    rows[2][11] = u"\t0.001 "_s;                                                              // amount
    rows[3][13] = u"\t货\x01款 "_s;
    BatchModel model;
    // One Ok per refusal keeps the import going to the good last row.
    for (int i = 0; i < 4; ++i)
        dialogs.answer(DialogAnswer::Ok);
    const ImportResult result = import(model, rows);
    EXPECT_EQ(result.refused, std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(dialogs.texts(), QStringList({u"导入第1行失败：收款账户名称含有分隔符“|”,继续吗?"_s,
                                            u"导入第2行失败：用途含有换行符,继续吗?"_s,
                                            u"导入第3行失败：金额最多只能有两位小数,继续吗?"_s,
                                            u"导入第4行失败：用途含有控制字符,继续吗?"_s}));
    // A single record line confirms that the line break in row 2's purpose added no payment.
    EXPECT_EQ(RecordLines(model.Batch).size(), 1);
}
