/*
 * Tests the payment file formats without a screen: export to pipe-separated GBK text and to xls or
 * xlsx sheets, reading them back, and the import rules, namely which lines or rows are refused and
 * why, where reading stops, and the 200-payment limit. Imports report through
 * CertPayImportQuestions callbacks. Recorder answers every refusal by continuing and keeps what it
 * was told, so a test compares the reasons and the limit calls afterwards.
 */
#include "fiscal/certpayfiles.h"
#include "platform/gbk.h"
#include "platform/spreadsheet.h"
#include "records/amounts.h"
#include "support/tempdir.h"

#include "fiscalfixtures.h"

#include <gtest/gtest.h>

namespace {

// An import that never asks: refusals are recorded with their reasons and the import goes on.
struct Recorder
{
    QStringList refusals; // "number: reason"
    // Counts limitReached calls; an import that hits the limit is expected to call it once.
    int limits = 0;

    CertPayImportQuestions questions()
    {
        CertPayImportQuestions q;
        // Returning true tells the import to go on with the next line after the refusal is
        // recorded.
        q.continueAfterRefusal = [this](int number, const QString& reason) {
            refusals.append(QString::number(number) + u": " + reason);
            return true;
        };
        q.limitReached = [this](int) { ++limits; };
        return q;
    }
};

// Payments at indices 0, 3, 6 and so on are own bank and the rest other bank, so a round trip
// covers both flags; with 7 payments, 3 are own bank.
CertPayments fullList(int count)
{
    CertPayments payments;
    for (int i = 0; i < count; ++i)
        payments.push_back(FullPayment(i, i % 3 == 0 ? u"1-澄行"_s : u"0-他行"_s));
    return payments;
}

// What a payment becomes after a trip through a file: its position as SeqNo, another bank as
// "2-他行".
TUserInput afterTrip(TUserInput p, int position)
{
    // Position 1 becomes "001"; the padding does not cut longer numbers.
    p.SeqNo = QString::number(position).rightJustified(3, u'0');
    // Any flag other than own bank reads back as "2-他行", so the expected record is rewritten the
    // same way.
    if (p.RcvBankFlag != u"1-澄行")
        p.RcvBankFlag = u"2-他行"_s;
    return p;
}

// A line of 21 items (extra ones given as more) with the amount given.
QString line(const QString& amount, int items = 21)
{
    // Index 18 of the 21 items is the amount.
    QStringList list = FullPayment(1).ToItems(1);
    list[18] = amount;
    // Trimming or padding with filler items builds lines of 20 or 22 items around the same record.
    while (list.size() > items)
        list.removeLast();
    while (list.size() < items)
        list.append(u"多余"_s);
    return list.join(u'|');
}

} // namespace

TEST(CertPayFiles, ExportedFilesImportAsTheSameRecords)
{
    const CertPayments payments = fullList(7);
    TempDataDir dir;
    // Each imported record must equal its source after the trip, position i + 1 giving the SeqNo.
    const auto check = [&](const CertPayList& list) {
        ASSERT_EQ(list.count(), 7);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Fields(list.Payments[std::size_t(i)]),
                      Fields(afterTrip(payments[std::size_t(i)], i + 1)));
    };
    {
        SCOPED_TRACE("text");
        const QByteArray bytes = CertPayTextBytes(payments);
        // Every record ends with CRLF, the last one included, so 7 payments give 7 line ends.
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count("\r\n"), 7);
        CertPayList list;
        Recorder recorder;
        ImportCertPayLines(list, CertPayImportLines(bytes), recorder.questions());
        check(list);
        EXPECT_TRUE(recorder.refusals.isEmpty());
    }
    for (const QString& name : {u"pay.xls"_s, u"pay.xlsx"_s}) {
        SCOPED_TRACE(qPrintable(name));
        QString error;
        ASSERT_TRUE(WriteWorkbook(dir.file(name), CertPaySheetRows(payments), &error)) << qPrintable(error);
        const std::optional<SheetData> sheet = ReadSheet(dir.file(name), 1, &error);
        ASSERT_TRUE(sheet) << qPrintable(error);
        EXPECT_EQ(sheet->columnCount, 21);
        EXPECT_EQ(sheet->cell(1, 1), u"001"); // text, not the number 1
        EXPECT_EQ(sheet->cell(1, 2), payments[0].PayAccNo);
        CertPayList list;
        Recorder recorder;
        ImportCertPayRows(list, CertPaySheetImportRows(*sheet), recorder.questions());
        check(list);
    }
}

TEST(CertPayFiles, RefusedLinesAndTheirReasons)
{
    const struct
    {
        const char* what;
        QString line;
        QString reason; // empty: taken
    } cases[] = {
        {"20 items", line(u"5"_s, 20), u"字段不足21项"_s},
        {"22 items", line(u"5"_s, 22), {}},
        {"one hundred-thousandth", line(u"0.00001"_s), u"金额必须大于0"_s},
        {"one ten-thousandth", line(u"0.0001"_s), {}},
        {"five decimals", line(u"12.34561"_s), u"金额不能超过四位小数"_s},
        {"trailing zeros", line(u"12.345600"_s), {}},
        {"no number", line(u"12,5"_s), u"金额必须大于0"_s},
        {"negative", line(u"-3"_s), u"金额必须大于0"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CertPayItemsProblem(SplitToList(c.line, u'|')), c.reason);
        CertPayList list;
        Recorder recorder;
        ImportCertPayLines(list, {{4, c.line}}, recorder.questions());
        EXPECT_EQ(list.count(), c.reason.isEmpty() ? 1 : 0);
        EXPECT_EQ(recorder.refusals, c.reason.isEmpty() ? QStringList() : QStringList{u"4: "_s + c.reason});
    }
}

// Cells are checked for the separator and for line breaks before a row is taken; row 4 only has
// other text in column 6 and is kept, which shows that column holds the payee's account name.
TEST(CertPayFiles, SheetCellsHoldingASeparatorOrLineBreakAreRefused)
{
    const auto row = [](int number, int column, const QString& text) {
        CertPayRow r{number, FullPayment(number).ToItems(number), {}};
        // Columns count from 1, so column 17 is cells index 16.
        r.cells[column - 1] = text;
        return r;
    };
    CertPayList list;
    Recorder recorder;
    ImportCertPayRows(
        list,
        {row(1, 17, u"办公|用品"_s), row(2, 3, u"单位\n名称"_s), row(3, 15, u"x|y"_s), row(4, 6, u"誠信"_s)},
        recorder.questions());
    EXPECT_EQ(recorder.refusals,
              (QStringList{u"1: 第17项含有分隔符“|”"_s, u"2: 第3项含有换行"_s, u"3: 第15项含有分隔符“|”"_s}));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.Payments[0].RcvAccName, u"誠信");
}

// 197 payments leave room for 3 of the 5 imported; the next one hits the limit, which is reported
// once through limitReached and ends the import with the list at 200.
TEST(CertPayFiles, BothImportsStopAtTwoHundred)
{
    const QByteArray text = CertPayTextBytes(fullList(5));
    QList<QStringList> rows = CertPaySheetRows(fullList(5));
    SheetData sheet{int(rows.size()), 21, rows, {}};
    for (const bool fromSheet : {false, true}) {
        SCOPED_TRACE(fromSheet ? "sheet" : "text");
        CertPayList list;
        list.Payments = fullList(197);
        Recorder recorder;
        const CertPayImportResult result =
            fromSheet ? ImportCertPayRows(list, CertPaySheetImportRows(sheet), recorder.questions())
                      : ImportCertPayLines(list, CertPayImportLines(text), recorder.questions());
        EXPECT_EQ(result.added, 3);
        EXPECT_TRUE(result.stoppedAtLimit);
        EXPECT_EQ(recorder.limits, 1);
        EXPECT_EQ(list.count(), 200);
        EXPECT_TRUE(list.isFull());
    }
    // Exactly filling the list is no stop.
    CertPayList list;
    list.Payments = fullList(195);
    Recorder recorder;
    EXPECT_FALSE(ImportCertPayLines(list, CertPayImportLines(text), recorder.questions()).stoppedAtLimit);
    EXPECT_EQ(recorder.limits, 0);
}

// Spaces around a line are trimmed (lines[0] equals first), lines are numbered from 1, and the
// whitespace-only third line ends the reading, so payment 3 is never taken.
TEST(CertPayFiles, TextImportEndsAtTheFirstBlankLine)
{
    const QString first = FullPayment(1).ToLine(1);
    const QByteArray bytes = Gbk::encode(QString(u"  "_s + first + u"  \r\n"_s + FullPayment(2).ToLine(2) +
                                                 u"\r\n \r\n"_s + FullPayment(3).ToLine(3) + u"\r\n"_s));
    const std::vector<CertPayLine> lines = CertPayImportLines(bytes);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, first);
    EXPECT_EQ(lines[1].number, 2);
}

TEST(CertPayFiles, SheetReadingSkipsUpToFiftyEmptyRows)
{
    QList<QStringList> rows;
    // Rows of only spaces count as empty.
    const auto addFilled = [&rows] { rows.append(FullPayment(int(rows.size())).ToItems(1)); };
    const auto addEmpty = [&rows](int n) {
        for (int i = 0; i < n; ++i)
            rows.append(QStringList{u"  "_s});
    };
    // Row 1 is filled, rows 2 to 51 are empty, row 52 is filled; then 51 empty rows (53 to 103)
    // end the reading before row 104.
    addFilled();
    addEmpty(50);
    addFilled(); // row 52: read
    addEmpty(51);
    addFilled(); // row 104: never read
    const SheetData sheet{int(rows.size()), 21, rows, {}};
    const std::vector<CertPayRow> read = CertPaySheetImportRows(sheet);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].number, 52);
}

// The message gives the payment's number counted from 1 and the character GBK cannot encode.
TEST(CertPayFiles, ExportNamesAPaymentGbkCannotHold)
{
    CertPayments payments = fullList(3);
    payments[1].Remark = u"发票😀"_s;
    EXPECT_EQ(UnencodableCertPayProblem(payments),
              u"第2笔支付含有无法用GBK编码表示的字符“😀”，请修改后再试。");
    payments[1].Remark = u"发票"_s;
    EXPECT_TRUE(UnencodableCertPayProblem(payments).isEmpty());
}
