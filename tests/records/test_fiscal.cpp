/*
 * Tests the fiscal payment line of TUserInput and the XML books of certified payers, payees and
 * budget details. ToLine and ToItems turn the record's display texts into line codes. FromLine
 * turns a line back and must leave the record untouched when it refuses one. SaveList and LoadList
 * must bring each book back field for field.
 */
#include "records/fiscal.h"
#include "records/printers.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// The bank flag and account kind hold long display texts, so ToLine has to map them to their line
// codes.
TUserInput sampleInput()
{
    TUserInput r;
    r.SeqNo = QStringLiteral("009");
    r.PayAccNo = QStringLiteral("11112222333344445555");
    r.PayAccName = QStringLiteral("東方预算单位");
    r.RcvBankFlag = QStringLiteral("0-他行");
    r.RcvAccNo = QStringLiteral("62220000111122223333");
    r.RcvAccName = QStringLiteral("誠信供应商");
    r.PayBankName = QStringLiteral("澄岚银行北京分行");
    r.RcvBankName = QStringLiteral("某银行上海分行");
    r.RcvUBankNo = QStringLiteral("102290000001");
    r.BudgetManage = QStringLiteral("预算内");
    r.FuncType = QStringLiteral("2010101");
    r.EconomyType = QStringLiteral("30201");
    r.PayoutType = QStringLiteral("基本支出");
    r.BudgetSource = QStringLiteral("当年预算");
    r.ProjectId = QStringLiteral("GL-77");
    r.VoucherNo = QStringLiteral("V0001");
    r.Usage = QStringLiteral("办公用品");
    r.Remark = QStringLiteral("三月");
    r.Amount = QStringLiteral("1234.50");
    r.AccKind = QStringLiteral("对私账号");
    return r;
}

// The 21 items of a fiscal line with the given number of items (extra ones empty) and amount.
QString line(int itemCount, const QString& amount, const QString& bankFlag = QStringLiteral("1"))
{
    QStringList items;
    for (int i = 1; i <= itemCount; ++i)
        items << QStringLiteral("i%1").arg(i);
    // Indexes count from zero: items[3] is the fourth item, the bank flag, items[18] the amount
    // and items[19] the account kind; a line too short for one of them keeps its numbered
    // placeholder there.
    if (itemCount >= 4)
        items[3] = bankFlag;
    if (itemCount >= 19)
        items[18] = amount;
    if (itemCount >= 20)
        items[19] = QStringLiteral("P");
    return items.join(u'|');
}

} // namespace

TEST(FiscalLine, ToLineWritesTwentyOneItems)
{
    TUserInput r = sampleInput();
    // The leading number comes from the argument padded to three digits, not from SeqNo; the flag
    // 0-他行 becomes 2, 对私账号 becomes P, item 15 stays empty and ProjectId goes last.
    EXPECT_EQ(r.ToLine(5),
              QStringLiteral("005|11112222333344445555|東方预算单位|2|62220000111122223333|誠信供应商|"
                             "澄岚银行北京分行|某银行上海分行|102290000001|预算内|2010101|30201|基本支出|"
                             "当年预算||V0001|办公用品|三月|1234.50|P|GL-77"));
    r.RcvBankFlag = QStringLiteral("1-澄行");
    r.AccKind = QStringLiteral("对公账号");
    const QStringList items = r.ToItems(1234);
    ASSERT_EQ(items.size(), 21);
    EXPECT_EQ(items[0], u"1234");
    EXPECT_EQ(items[3], u"1");
    EXPECT_EQ(items[19], u"U");
    // A bare 1 is written as 2 and the short 对私 as U, unlike the full texts 1-澄行 and 对私账号 used
    // above.
    r.RcvBankFlag = QStringLiteral("1");
    r.AccKind = QStringLiteral("对私");
    EXPECT_EQ(r.ToItems(1)[3], u"2");
    EXPECT_EQ(r.ToItems(1)[19], u"U");
}

TEST(FiscalLine, FromLineChecksItemCountAndAmount)
{
    // Item 19 must hold a positive amount: 0.00001 rounds to zero ten-thousandths and is refused
    // like 0, while 0.0001 is one unit and passes; 20 items fail and 22 pass.
    const struct
    {
        const char* what;
        QString line;
        bool ok;
    } cases[] = {
        {"20 items", line(20, QStringLiteral("5")), false},
        {"21 items", line(21, QStringLiteral("5")), true},
        {"22 items", line(22, QStringLiteral("5")), true},
        {"one hundred-thousandth", line(21, QStringLiteral("0.00001")), false},
        {"one ten-thousandth", line(21, QStringLiteral("0.0001")), true},
        {"zero", line(21, QStringLiteral("0")), false},
        {"not a number", line(21, QStringLiteral("12元")), false},
        {"negative", line(21, QStringLiteral("-1")), false},
        {"empty line", QString(), false},
    };
    for (const auto& c : cases) {
        TUserInput r = sampleInput();
        EXPECT_EQ(r.FromLine(c.line), c.ok) << c.what;
        // A refused line must not change any field, which is checked by comparing the whole
        // written line with that of a fresh sample.
        if (!c.ok) {
            EXPECT_EQ(r.ToLine(1), sampleInput().ToLine(1)) << c.what << ": record unchanged";
        }
    }
}

TEST(FiscalLine, FromLineFillsTheFieldsUntrimmedAndIgnoresItemFifteen)
{
    TUserInput r;
    // Flag 0 reads back as 2-他行 and kind P as 对私账号; the amount keeps its spaces because item 19 is
    // stored as written, and item 15 fills no field, so ToItems writes it empty again.
    ASSERT_TRUE(r.FromLine(line(22, QStringLiteral(" 8.5 "), QStringLiteral("0"))));
    EXPECT_EQ(r.SeqNo, u"i1");
    EXPECT_EQ(r.PayAccNo, u"i2");
    EXPECT_EQ(r.RcvBankFlag, u"2-他行");
    EXPECT_EQ(r.RcvAccNo, u"i5");
    EXPECT_EQ(r.BudgetSource, u"i14");
    EXPECT_EQ(r.VoucherNo, u"i16");
    EXPECT_EQ(r.Remark, u"i18");
    EXPECT_EQ(r.Amount, u" 8.5 ");
    EXPECT_EQ(r.AccKind, u"对私账号");
    EXPECT_EQ(r.ProjectId, u"i21");
    EXPECT_EQ(r.ToItems(1)[3], u"2");
    EXPECT_TRUE(r.ToItems(1)[14].isEmpty());

    ASSERT_TRUE(r.FromLine(line(21, QStringLiteral("1"), QStringLiteral("1"))));
    EXPECT_EQ(r.RcvBankFlag, u"1-澄行");
}

TEST(FiscalLine, RoundTrip)
{
    const TUserInput r = sampleInput();
    TUserInput back;
    // The line written with index 9 gives back 009 as SeqNo, so FromLine stores the leading item
    // as the sequence number.
    ASSERT_TRUE(back.FromLine(r.ToLine(9)));
    EXPECT_EQ(back.ToLine(9), r.ToLine(9));
    EXPECT_EQ(back.SeqNo, u"009");
    EXPECT_EQ(back.RcvBankFlag, u"2-他行");
}

TEST(FiscalBooks, SavedAndLoadedGiveTheSameRecords)
{
    TempDataDir dir;
    // The second payer stays default, to check that a record of empty fields is still written and
    // read back as a record.
    CertPayerList payers(2);
    payers[0] = {};
    payers[0].AccNo = QStringLiteral("11112222333344445555");
    payers[0].AccName = QStringLiteral("東方预算单位");
    payers[0].CounterName = QStringLiteral("澄岚银行北京分行");
    CertPayeeList payees(1);
    payees[0].AccNo = QStringLiteral("62220000111122223333");
    payees[0].AccName = QStringLiteral("誠信");
    payees[0].CounterName = QStringLiteral("某行");
    payees[0].UBankNo = QStringLiteral("102290000001");
    payees[0].IsQRB = QStringLiteral("0");
    payees[0].IsPsnAcc = QStringLiteral("P");
    CertAddInfoList infos(1);
    infos[0].BudgetManage = QStringLiteral("预算内");
    infos[0].FuncType = QStringLiteral("2010101");
    infos[0].EconomyType = QStringLiteral("30201");
    infos[0].PayoutType = QStringLiteral("基本支出");
    infos[0].BudgetSource = QStringLiteral("当年");
    infos[0].ProjectId = QStringLiteral("GL-77");
    ASSERT_TRUE(SaveList(payers, CertPayerConfig, dir.path()));
    ASSERT_TRUE(SaveList(payees, CertPayeeConfig, dir.path()));
    ASSERT_TRUE(SaveList(infos, CertAddInfoConfig, dir.path()));
    // Each record is wrapped in an element named after its type inside a list element, with its
    // fields in the record's order.
    EXPECT_TRUE(dir.read(QStringLiteral("CertPayee.xml"))
                    .contains("<CertPayeeList><CertPayee><AccNo>62220000111122223333</AccNo><AccName>"));
    EXPECT_TRUE(
        dir.read(QStringLiteral("CertAddInfo.xml")).contains("<ProjectId>GL-77</ProjectId></CertAddInfo>"));

    CertPayerList payersBack;
    CertPayeeList payeesBack;
    CertAddInfoList infosBack;
    ASSERT_TRUE(LoadList(payersBack, CertPayerConfig, dir.path()));
    ASSERT_TRUE(LoadList(payeesBack, CertPayeeConfig, dir.path()));
    ASSERT_TRUE(LoadList(infosBack, CertAddInfoConfig, dir.path()));
    ASSERT_EQ(payersBack.size(), 2u);
    EXPECT_EQ(payersBack[0].AccName, payers[0].AccName);
    EXPECT_EQ(payersBack[0].CounterName, payers[0].CounterName);
    EXPECT_TRUE(payersBack[1].AccNo.isEmpty());
    ASSERT_EQ(payeesBack.size(), 1u);
    EXPECT_EQ(payeesBack[0].UBankNo, payees[0].UBankNo);
    EXPECT_EQ(payeesBack[0].IsPsnAcc, u"P");
    ASSERT_EQ(infosBack.size(), 1u);
    EXPECT_EQ(infosBack[0].PayoutType, infos[0].PayoutType);
    EXPECT_EQ(infosBack[0].ProjectId, infos[0].ProjectId);
}

TEST(FiscalBooks, MissingChildrenGiveEmptyFields)
{
    TempDataDir dir;
    // Children appear out of order and ProjectId is absent; the loader still matches the others by
    // name and leaves the missing one empty.
    dir.write(QStringLiteral("CertAddInfo.xml"),
              "<CertAddInfoList><CertAddInfo><FuncType>201</FuncType><BudgetManage>a</BudgetManage>"
              "</CertAddInfo></CertAddInfoList>");
    CertAddInfoList infos;
    ASSERT_TRUE(LoadList(infos, CertAddInfoConfig, dir.path()));
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].BudgetManage, u"a");
    EXPECT_EQ(infos[0].FuncType, u"201");
    EXPECT_TRUE(infos[0].ProjectId.isEmpty());
}
