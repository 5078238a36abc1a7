/*
 * Tests the certified-payment list's work file, totals, grid text, duplicate warnings and exported
 * mark. Saving and then loading must reproduce every field of every payment. Loading a broken or
 * absent file must leave the list empty. Totals are exact decimal text built from the amount
 * strings. Grid cells come from a payment, a row number and a column index. RecentExportWarnings
 * compares payments with dated earlier exports by payee account and amount.
 */
#include "fiscal/certpayexports.h"
#include "fiscal/certpaylist.h"
#include "support/tempdir.h"

#include "fiscalfixtures.h"

#include <gtest/gtest.h>

TEST(CertPayList, WorkFileKeepsEveryFieldExactly)
{
    TempDataDir dir;
    CertPayList list;
    // The third payment is default-built, so empty fields must survive the round trip as well as
    // filled ones.
    list.Payments = {FullPayment(1), FullPayment(2, u"2-他行"_s), TUserInput()};
    // Leading zeros, surrounding spaces, a lone space, XML-special characters and a character
    // outside the basic plane must all come back unchanged.
    list.Payments[0].SeqNo = u"017"_s;
    list.Payments[0].Usage = u"  两边有空格 "_s;
    list.Payments[0].Remark = u" "_s;
    list.Payments[1].Remark = u"<&>\"'😀"_s;
    const QString path = dir.file(u"CertPay.tmp"_s);
    ASSERT_TRUE(list.save(path));
    CertPayList read;
    // The list is filled with a different payment first, so a count of 3 shows that load replaces
    // the list instead of appending to it.
    read.Payments = {FullPayment(9)};
    read.load(path);
    ASSERT_EQ(read.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Fields(read.Payments[std::size_t(i)]), Fields(list.Payments[std::size_t(i)]));

    // This XML is left unclosed, so load fails and must leave the list empty rather than keep the
    // three payments read before.
    dir.write(u"broken.tmp"_s, "<CertPayList><CertPay><PayAccNo>1</PayAccNo>");
    read.load(dir.file(u"broken.tmp"_s));
    EXPECT_TRUE(read.isEmpty());
    read.load(dir.file(u"missing.tmp"_s));
    EXPECT_TRUE(read.isEmpty());
}

TEST(CertPayList, TotalIsTheExactSum)
{
    // Builds payments that carry only the given amount strings and returns their exact total.
    const auto total = [](std::initializer_list<const char16_t*> amounts) {
        CertPayments payments;
        for (const char16_t* amount : amounts)
            payments.emplace_back().Amount = QString::fromUtf16(amount);
        return ExactTotalText(payments);
    };
    // An empty list totals "0", and 0.1 + 0.2 gives exactly 0.3. Trailing zeros are dropped, so
    // 1234.50 + 0.0001 + 100 prints 1334.5001.
    EXPECT_EQ(total({}), u"0");
    EXPECT_EQ(total({u"0.1", u"0.2"}), u"0.3");
    EXPECT_EQ(total({u"1234.50", u"0.0001", u"100"}), u"1334.5001");
    // Spaces around an amount are ignored, so 12 + 1.10 prints 13.1.
    EXPECT_EQ(total({u" 12 ", u"1.10"}), u"13.1");

    // 200 of the largest amounts overflow 64 bits of ten-thousandths.
    CertPayments largest(200);
    for (TUserInput& p : largest)
        p.Amount = u"9999999999999.9999"_s;
    // Each amount is 99999999999999999 ten-thousandths, and 200 of them come to about 2.0e19. That
    // is past both the signed and the unsigned 64-bit range, yet the text must stay exact.
    EXPECT_EQ(ExactTotalText(largest), u"1999999999999999.98");

    CertPayList list;
    list.Payments = {FullPayment(1), FullPayment(2)};
    EXPECT_EQ(CertPayCountText(list), u"共 2 笔");
    // The two fixture amounts are 1001.0001 and 1002.0002, which sum to 2003.0003.
    EXPECT_EQ(CertPayTotalText(list), u"总金额 2003.0003 元");
}

TEST(CertPayList, GridShowsTheFieldsInTheirColumns)
{
    const TUserInput p = FullPayment(5);
    const QStringList titles = CertPayColumnTitles();
    ASSERT_EQ(titles.size(), 20);
    // Column 0 shows the row number passed in, not a field of the payment.
    EXPECT_EQ(CertPayCellText(p, 7, 0), u"7");
    EXPECT_EQ(titles[3] + u'=' + CertPayCellText(p, 7, 3), u"付款账户开户行名称=" + p.PayBankName);
    EXPECT_EQ(titles[8] + u'=' + CertPayCellText(p, 7, 8), u"收款账号是否他行标识=0-他行");
    EXPECT_EQ(titles[16] + u'=' + CertPayCellText(p, 7, 16), u"金额=1005.0005");
    EXPECT_EQ(titles[19] + u'=' + CertPayCellText(p, 7, 19), u"备注=备注5");
    // An index past the twentieth column gives empty text.
    EXPECT_TRUE(CertPayCellText(p, 7, 20).isEmpty());
}

TEST(CertPayList, RecentExportsWarnOfTheSamePayeeAndAmountWithinSevenDays)
{
    CertPayments payments{FullPayment(1), FullPayment(2)};
    payments[1].Amount = u"1002.00020"_s; // the same amount as 1002.0002 written otherwise
    const QDate today(2026, 12, 13);
    const std::vector<CertPayExport> exports{
        {today.addDays(-6), u"a.txt"_s, {{FullPayment(2).RcvAccNo, 10020002}}},
        {today.addDays(-7), u"old.txt"_s, {{FullPayment(1).RcvAccNo, 10010001}}},
        {today, u"b.txt"_s, {{FullPayment(1).RcvAccNo, 10010002}}}, // another amount
    };
    // Only a.txt matches. old.txt lies seven days back, outside the window, and b.txt has payment
    // 1's payee with another amount. The value 1002.00020 still matches 10020002, because amounts
    // compare as ten-thousandths.
    const std::vector<RowIssue> warnings = RecentExportWarnings(payments, false, exports, today);
    ASSERT_EQ(warnings.size(), 1u);
    // Rows are numbered from 1, and the warning does not block the export.
    EXPECT_EQ(warnings[0].row, 2);
    EXPECT_FALSE(warnings[0].blocking);
    EXPECT_TRUE(warnings[0].reason.contains(u"“a.txt”"_s));

    // The list written again unchanged (text, then a spreadsheet) is not its own duplicate.
    const std::vector<CertPayExport> own{{today, u"same.txt"_s, CertPayKeys(payments)}};
    // With the second argument true, an export holding exactly this list's keys raises nothing.
    // With it false, the same export flags both rows.
    EXPECT_TRUE(RecentExportWarnings(payments, true, own, today).empty());
    EXPECT_EQ(RecentExportWarnings(payments, false, own, today).size(), 2u);
}

TEST(CertPayList, TheExportedMarkIsKeptInTheWorkFile)
{
    TempDataDir dir;
    CertPayList list;
    list.Payments = {FullPayment(1)};
    list.Exported = true;
    ASSERT_TRUE(list.save(dir.file(u"CertPay.tmp"_s)));
    CertPayList read;
    read.load(dir.file(u"CertPay.tmp"_s));
    EXPECT_TRUE(read.Exported);
    list.Exported = false;
    // Saving false over a file that held true must clear the mark, so the flag has to be written
    // in both states.
    ASSERT_TRUE(list.save(dir.file(u"CertPay.tmp"_s)));
    read.load(dir.file(u"CertPay.tmp"_s));
    EXPECT_FALSE(read.Exported);
}
