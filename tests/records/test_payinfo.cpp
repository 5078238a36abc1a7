/*
 * Tests the payer and payee account records, their XML books, the payment record that joins one
 * payer and one payee with an amount and a purpose, and its bar-separated GBK line. SaveList and
 * LoadList write and read each book through a TInfoConfig that names the file and root element.
 * TPayMoneyInfo writes its XML in a fixed child order and its line as 17 items, and FromLine reads
 * 14 to 17 items back. LineTextProblem and the record checks name texts that would break a line,
 * and PayeesFromRows reads payees from sheet rows until a long run of blank ones.
 */
#include "platform/gbk.h"
#include "records/payinfo.h"
#include "records/printers.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

Currency money(const char16_t* text)
{
    // Dereferences the parse result unchecked, so it is only given texts that parse.
    return *Currency::parse(QStringView(text));
}

TPayerInfo samplePayer(int n)
{
    TPayerInfo p;
    // 19 digits plus a one-digit n make a 20-digit account number.
    p.PayAccNo = QStringLiteral("6228480012345678901%1").arg(n);
    p.PayAccName = QStringLiteral("東方誠信贸易有限公司%1").arg(n);
    p.BranchName = QStringLiteral("澄岚银行北京分行");
    p.BranchCode = QStringLiteral("0110");
    p.CounterName = QStringLiteral("澄岚银行北京海淀支行");
    p.CounterNo = QStringLiteral("01101234");
    p.UbankNo = QStringLiteral("313100000013");
    p.Status = QStringLiteral("正常");
    p.ExchangeNo = QStringLiteral("EX%1").arg(n);
    p.SortId = QStringLiteral("工资户");
    p.RightType = QStringLiteral("1");
    p.AccOrder = QString::number(n);
    // The balance has 17 significant digits, beyond what a double holds exactly; the round trip
    // checks the books keep it exact.
    p.Balance = money(u"1234567890123.4567");
    p.BalanceDate = QStringLiteral("20261212");
    p.CurType = QStringLiteral("01");
    // Angle brackets, an ampersand and quotes check that the XML writer escapes text and the
    // reader restores it.
    p.AccAlias = QStringLiteral("别名 <&> \"引号\"");
    return p;
}

TPayeeInfo samplePayee(int n, bool ourBank)
{
    TPayeeInfo p;
    p.RcvAccNo = QStringLiteral("9558800200123456789%1").arg(n);
    p.RcvAccName = QStringLiteral("誠東科技（深圳）有限公司%1").arg(n);
    p.CounterName = QStringLiteral("某银行深圳分行营业部");
    p.UbankNo = QStringLiteral("102584000002");
    p.ExchangeNo = QStringLiteral("X");
    p.Status = QStringLiteral("0");
    p.IsQRB = ourBank ? QStringLiteral("1") : QStringLiteral("0");
    p.SortID = QStringLiteral("供应商");
    p.RightType = QStringLiteral("0");
    p.AccOrder = QStringLiteral("3");
    p.CurType = QStringLiteral("01");
    p.AccAlias = QStringLiteral("深圳");
    // Our-bank payees carry branch and counter numbers and other-bank payees a bank code, area
    // code and province, so the two kinds exercise different fields.
    if (ourBank) {
        p.BranchName = QStringLiteral("澄岚银行深圳分行");
        p.BranchCode = QStringLiteral("0440");
        p.CounterNo = QStringLiteral("04400001");
    } else {
        p.BankCode = QStringLiteral("102");
        p.AreaCode = QStringLiteral("5840");
        p.AreaProv = QStringLiteral("广东省");
    }
    return p;
}

bool samePayer(const TPayerInfo& a, const TPayerInfo& b)
{
    return a.PayAccNo == b.PayAccNo && a.PayAccName == b.PayAccName && a.BranchName == b.BranchName &&
           a.BranchCode == b.BranchCode && a.CounterName == b.CounterName && a.CounterNo == b.CounterNo &&
           a.UbankNo == b.UbankNo && a.Status == b.Status && a.ExchangeNo == b.ExchangeNo &&
           a.SortId == b.SortId && a.RightType == b.RightType && a.AccOrder == b.AccOrder &&
           a.Balance == b.Balance && a.BalanceDate == b.BalanceDate && a.CurType == b.CurType &&
           a.AccAlias == b.AccAlias;
}

bool samePayee(const TPayeeInfo& a, const TPayeeInfo& b)
{
    // Compares through the 18 sheet columns, so only fields that PayeeColumns writes count.
    return PayeeColumns(a) == PayeeColumns(b);
}

QByteArray gbXml(const char* body)
{
    // Declaration and trailing CRLF match what SaveList writes byte for byte, so a file can be
    // compared whole.
    return QByteArray("<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>\r\n") + body + "\r\n";
}

} // namespace

TEST(PayerBook, SavedAndLoadedGivesTheSameRecords)
{
    TempDataDir dir;
    PayerList book{samplePayer(1), samplePayer(2), TPayerInfo()};
    // A negative balance, a cleared ExchangeNo and a default record check that signs, omitted
    // elements and empty records survive.
    book[1].Balance = money(u"-0.05");
    book[1].ExchangeNo.clear();
    ASSERT_TRUE(SaveList(book, PayerConfig, dir.path()));
    PayerList back;
    ASSERT_TRUE(LoadList(back, PayerConfig, dir.path()));
    ASSERT_EQ(back.size(), book.size());
    for (size_t i = 0; i < book.size(); ++i)
        EXPECT_TRUE(samePayer(back[i], book[i])) << i;
    EXPECT_EQ(back[0].PayAccNo.size(), 20);
}

TEST(PayerBook, FileLayoutKeepsTheFieldOrderAndAddsExchangeNoLast)
{
    TempDataDir dir;
    TPayerInfo payer;
    payer.PayAccNo = QStringLiteral("1");
    payer.Balance = money(u"100.50");
    ASSERT_TRUE(SaveList(PayerList{payer}, PayerConfig, dir.path()));
    // Empty fields are written as empty elements, the balance in general form with trailing zeros
    // dropped, and an empty ExchangeNo not at all.
    EXPECT_EQ(dir.read(QStringLiteral("Payer.xml")),
              gbXml("<AccountList><PayerList><PayAccNo>1</PayAccNo><PayAccName></PayAccName>"
                    "<BranchName></BranchName><BranchCode></BranchCode><CounterName></CounterName>"
                    "<CounterNo></CounterNo><UbankNo></UbankNo><Status></Status><SortId></SortId>"
                    "<RightType></RightType><AccOrder></AccOrder><Balance>100.5</Balance>"
                    "<BalanceDate></BalanceDate><CurType></CurType><AccAlias></AccAlias>"
                    "</PayerList></AccountList>"));

    payer.ExchangeNo = QStringLiteral("交换号");
    ASSERT_TRUE(SaveList(PayerList{payer}, PayerConfig, dir.path()));
    // A non-empty ExchangeNo goes after AccAlias as the last child, encoded in GBK.
    EXPECT_TRUE(dir.read(QStringLiteral("Payer.xml"))
                    .contains(QByteArray("<AccAlias></AccAlias><ExchangeNo>" + Gbk::encode(u"交换号") +
                                         "</ExchangeNo></PayerList>")));
}

TEST(PayerBook, ReadsFieldsInAnyOrderWithOrWithoutExchangeNo)
{
    TempDataDir dir;
    // Children are matched by name in any order; the balance accepts exponent form, 1.5E3 as 1500,
    // though Currency::parse refuses 1e5, unparseable text gives zero, and AccAlias is trimmed.
    dir.write(
        QStringLiteral("Payer.xml"),
        gbXml("<AccountList>"
              "<PayerList><Balance>1.5E3</Balance><AccAlias> a </AccAlias><PayAccNo>2</PayAccNo></PayerList>"
              "<PayerList><ExchangeNo>77</ExchangeNo><PayAccNo>3</PayAccNo><Balance>x</Balance></PayerList>"
              "</AccountList>"));
    PayerList book;
    ASSERT_TRUE(LoadList(book, PayerConfig, dir.path()));
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book[0].PayAccNo, u"2");
    EXPECT_EQ(book[0].AccAlias, u"a");
    EXPECT_EQ(book[0].Balance, money(u"1500"));
    EXPECT_TRUE(book[0].ExchangeNo.isEmpty());
    EXPECT_EQ(book[1].ExchangeNo, u"77");
    EXPECT_TRUE(book[1].Balance.isZero());
}

TEST(PayeeBooks, SavedAndLoadedGiveTheSameRecordsInBothLayouts)
{
    // Both payee configs pass the same checks and differ in file name and root element, which the
    // check below takes from the config.
    for (const TInfoConfig* config : {&PayeeConfig, &LocalPayeeConfig}) {
        TempDataDir dir;
        const PayeeList book{samplePayee(1, true), samplePayee(2, false), TPayeeInfo()};
        ASSERT_TRUE(SaveList(book, *config, dir.path()));
        const QByteArray onDisk = dir.read(config->FileName);
        EXPECT_TRUE(
            onDisk.contains(QByteArray("<" + config->RootName.toLatin1() + "><PayeeList><RcvAccNo>")));
        // The first record is an our-bank payee, so its province, area and bank elements are
        // empty; they follow AccAlias in this order.
        EXPECT_TRUE(onDisk.contains(QByteArray("<AccAlias>" + Gbk::encode(u"深圳") +
                                               "</AccAlias><AreaProv></AreaProv>"
                                               "<AreaCode></AreaCode><BankCode></BankCode>")));
        PayeeList back;
        ASSERT_TRUE(LoadList(back, *config, dir.path()));
        ASSERT_EQ(back.size(), book.size());
        for (size_t i = 0; i < book.size(); ++i)
            EXPECT_TRUE(samePayee(back[i], book[i])) << i;
    }
}

TEST(Records, AssignCopiesEveryFieldAndAssignFromPayerKeepsBankAndArea)
{
    TPayerInfo copy;
    copy.Assign(samplePayer(5));
    EXPECT_TRUE(samePayer(copy, samplePayer(5)));

    TPayeeInfo payee = samplePayee(1, false);
    // AssignFromPayer copies the payer's account number and name, branch code, counter number,
    // exchange number, status, sort, right type, order and alias, sets IsQRB to 1, and leaves
    // BankCode, AreaCode and AreaProv as the other-bank payee had them.
    payee.AssignFromPayer(samplePayer(5));
    EXPECT_EQ(payee.RcvAccNo, samplePayer(5).PayAccNo);
    EXPECT_EQ(payee.RcvAccName, samplePayer(5).PayAccName);
    EXPECT_EQ(payee.BranchCode, u"0110");
    EXPECT_EQ(payee.CounterNo, u"01101234");
    EXPECT_EQ(payee.ExchangeNo, u"EX5");
    EXPECT_EQ(payee.Status, u"正常");
    EXPECT_EQ(payee.IsQRB, u"1");
    EXPECT_EQ(payee.SortID, u"工资户");
    EXPECT_EQ(payee.RightType, u"1");
    EXPECT_EQ(payee.AccOrder, u"5");
    EXPECT_EQ(payee.AccAlias, samplePayer(5).AccAlias);
    EXPECT_EQ(payee.BankCode, u"102");
    EXPECT_EQ(payee.AreaCode, u"5840");
    EXPECT_EQ(payee.AreaProv, u"广东省");
}

TEST(Records, KindTexts)
{
    const struct
    {
        const char16_t* code;
        const char16_t* rightType;
        const char16_t* bankKind;
    } cases[] = {
        {u"0", u"签约", u"他行"},
        {u"1", u"授权", u"澄行"},
        {u"2", u"", u"他行"},
        {u"", u"", u"他行"},
    };
    for (const auto& c : cases) {
        TPayerInfo payer;
        payer.RightType = QString::fromUtf16(c.code);
        TPayeeInfo payee;
        payee.IsQRB = QString::fromUtf16(c.code);
        EXPECT_EQ(RightTypeText(payer), QString::fromUtf16(c.rightType));
        EXPECT_EQ(BankKindText(payee), QString::fromUtf16(c.bankKind));
    }
}

TEST(Payment, XmlFormRoundTripsAndIsReadByPosition)
{
    TPayMoneyInfo payment;
    payment.Payer = samplePayer(1);
    payment.Payee = samplePayee(2, false);
    payment.Money = money(u"1234.5");
    // Usage keeps its spaces through the XML form.
    payment.Usage = QStringLiteral(" 货款 ");
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child("PayInfo");
    payment.SaveToXML(element);
    std::string names;
    for (pugi::xml_node child : element.children())
        names += std::string(child.name()) + ' ';
    EXPECT_EQ(names, "PayerList PayeeList Usage Money ");

    TPayMoneyInfo back;
    back.LoadFromXML(element);
    EXPECT_TRUE(samePayer(back.Payer, payment.Payer));
    EXPECT_TRUE(samePayee(back.Payee, payment.Payee));
    EXPECT_EQ(back.Usage, payment.Usage);
    EXPECT_EQ(back.Money, payment.Money);

    // LoadFromXML reads children by position: with PayeeList moved ahead of PayerList, the payer,
    // payee and amount all stay empty instead of being found by name.
    element.insert_move_before(element.child("PayeeList"), element.child("PayerList"));
    TPayMoneyInfo reordered;
    reordered.LoadFromXML(element);
    EXPECT_TRUE(reordered.Payer.PayAccNo.isEmpty());
    EXPECT_TRUE(reordered.Payee.RcvAccNo.isEmpty());
    EXPECT_TRUE(reordered.Money.isZero());
}

TEST(RecordLine, ToLineLaysOutEachKindOfPayee)
{
    TPayMoneyInfo payment;
    payment.Payer.PayAccName = QStringLiteral("東方公司");
    payment.Payer.PayAccNo = QStringLiteral("11112222333344445555");
    payment.Payer.BranchCode = QStringLiteral("0110");
    payment.Payee.RcvAccNo = QStringLiteral("62220000");
    payment.Payee.RcvAccName = QStringLiteral("张三");
    payment.Payee.BankCode = QStringLiteral("102");
    payment.Payee.AreaCode = QStringLiteral("5840");
    payment.Usage = QStringLiteral("货款");

    struct Case
    {
        const char* what;
        int index;
        const char16_t* isQRB;
        const char16_t* counterName;
        const char16_t* ubankNo;
        const char16_t* amount;
        const char16_t* line;
    };
    // Items are the index padded to three digits (1000 keeps four), payer name, account and branch
    // code, payee account and name, payee branch code, outlet name, inter-bank number, one more
    // item, IsQRB, amount in general form, 01, purpose, bank and area codes, then an empty item
    // after the final bar. An empty payee branch code or inter-bank number is written as one
    // space, an empty outlet name as nothing, and an our-bank payee writes spaces for its bank and
    // area codes.
    const Case cases[] = {
        {"other bank without inter-bank number", 1, u"0", u"某行", u"", u"1234.50",
         u"001|東方公司|11112222333344445555|0110|62220000|张三| |某行| | |0|1234.5|01|货款|102|5840|"},
        {"other bank, typed outlet left empty", 12, u"0", u"", u"102584000002", u"100",
         u"012|東方公司|11112222333344445555|0110|62220000|张三| ||102584000002| |0|100|01|货款|102|5840|"},
        {"our bank with empty outlet fields", 1000, u"1", u"澄行海淀支行", u"", u"0.05",
         u"1000|東方公司|11112222333344445555|0110|62220000|张三| |澄行海淀支行| | |1|0.05|01|货款| | |"},
        {"exact amount beyond 15 digits", 7, u"1", u"x", u"313", u"1234567890123.4567",
         u"007|東方公司|11112222333344445555|0110|62220000|张三| |x|313| |1|1234567890123.4567|01|货款| | "
         u"|"},
    };
    for (const Case& c : cases) {
        payment.Payee.IsQRB = QString::fromUtf16(c.isQRB);
        payment.Payee.CounterName = QString::fromUtf16(c.counterName);
        payment.Payee.UbankNo = QString::fromUtf16(c.ubankNo);
        payment.Money = money(c.amount);
        EXPECT_EQ(payment.ToLine(c.index), QString::fromUtf16(c.line)) << c.what;
        EXPECT_EQ(payment.ToLine(c.index).split(u'|').size(), 17) << c.what;
    }
}

TEST(RecordLine, FromLineReadsFourteenToSeventeenItems)
{
    struct Case
    {
        const char* what;
        const char16_t* line;
        bool ok;
        const char16_t* usage;
        const char16_t* bankCode;
        const char16_t* areaCode;
    };
    // The dash shows whether FromLine set the codes: a 15-item line leaves them, so they are read
    // only as a pair from 16 items on; empty items come back as one space, and a refused amount
    // leaves Usage and the codes unset.
    const Case cases[] = {
        {"13 items", u"001|A|1|0110|2|B| |C| | |0|5|01", false, u"", u"-", u"-"},
        {"14 items", u"001|A|1|0110|2|B| |C| | |0|5|01|货款", true, u"货款", u"-", u"-"},
        {"15 items", u"001|A|1|0110|2|B| |C| | |0|5|01|货款|102", true, u"货款", u"-", u"-"},
        {"16 items", u"001|A|1|0110|2|B| |C| | |0|5|01|货款|102|5840", true, u"货款", u"102", u"5840"},
        {"17 items", u"001|A|1|0110|2|B| |C| | |0|5|01|货款|102|5840|", true, u"货款", u"102", u"5840"},
        // More items than a record line has: a "|" inside a field, every later field shifted.
        {"18 items", u"001|A|1|0110|2|B| |C| | |0|5|01|货款|102|5840||", false, u"", u"-", u"-"},
        {"a purpose with a bar", u"001|A|1|0110|2|B| |C| | |0|5|01|用途|竖线| | |", false, u"", u"-", u"-"},
        {"empty usage and codes", u"001|A|1|0110|2|B| |C| | |0|5|01||||", true, u" ", u" ", u" "},
        {"zero amount", u"001|A|1|0110|2|B| |C| | |0|0.00|01|货款|102|5840|", false, u"", u"-", u"-"},
        {"amount not a number", u"001|A|1|0110|2|B| |C| | |0|1,000|01|货款|102|5840|", false, u"", u"-",
         u"-"},
        {"negative amount", u"001|A|1|0110|2|B| |C| | |0|-3|01|货款|102|5840|", false, u"", u"-", u"-"},
    };
    for (const Case& c : cases) {
        TPayMoneyInfo payment;
        payment.Payee.BankCode = payment.Payee.AreaCode = QStringLiteral("-");
        EXPECT_EQ(payment.FromLine(QString::fromUtf16(c.line)), c.ok) << c.what;
        EXPECT_EQ(payment.Usage, QString::fromUtf16(c.usage)) << c.what;
        EXPECT_EQ(payment.Payee.BankCode, QString::fromUtf16(c.bankCode)) << c.what;
        EXPECT_EQ(payment.Payee.AreaCode, QString::fromUtf16(c.areaCode)) << c.what;
    }
}

TEST(RecordLine, FieldTextsThatCannotGoIntoALineAreNamed)
{
    // An empty reason means the text may go into a line; CR, LF, tab, U+0085 and DEL all count as
    // faults, and a character GBK cannot encode is quoted in the reason.
    const struct
    {
        const char16_t* text;
        const char16_t* reason;
    } cases[] = {
        {u"東方誠信", u""}, // trail bytes "|" and "\\" in GBK are no separators in the text
        {u"全角　空格", u""},
        {u"a|b", u"含有分隔符“|”"},
        {u"货款\r\n002|x", u"含有换行符"}, // the first fault found is named
        {u"货款\r\n", u"含有换行符"},
        {u"a\nb", u"含有换行符"},
        {u"a\tb", u"含有控制字符"},
        {u"a\u0085b", u"含有控制字符"},
        {u"a\u007Fb", u"含有控制字符"},
        {u"货款😀", u"含有无法用GBK编码表示的字符“😀”"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineTextProblem(QString::fromUtf16(c.text)), QString::fromUtf16(c.reason))
            << QString::fromUtf16(c.text).toStdString();

    TPayeeInfo payee;
    payee.RcvAccNo = QStringLiteral("1");
    payee.RcvAccName = QStringLiteral("上海|物流");
    payee.AreaCode = QStringLiteral("58\n10");
    // With faults in both the account name and the area code, the account name's is reported, its
    // reason prefixed with the field's label.
    const std::optional<FieldProblem> problem = PayeeLineProblem(payee);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->text(), u"收款账户名称含有分隔符“|”");
    TPayerInfo payer;
    payer.BranchCode = QStringLiteral("01\x01");
    EXPECT_EQ(PayerLineProblem(payer)->text(), u"付款账户一级分行代码含有控制字符");
    // A default payer has every field empty and so no problem.
    EXPECT_FALSE(PayerLineProblem(TPayerInfo()));
}

TEST(RecordLine, FromLineKeepsSpacesAndFieldsOfARejectedAmount)
{
    TPayMoneyInfo payment;
    ASSERT_FALSE(payment.FromLine(QStringLiteral("001|東方|1|0110|2|B| |C| | |0|abc|01|货款")));
    EXPECT_EQ(payment.Payer.PayAccName, u"東方");
    EXPECT_EQ(payment.Payee.BranchCode, u" ");
    EXPECT_EQ(payment.Payee.IsQRB, u"0");
    EXPECT_TRUE(payment.Money.isZero());
}

TEST(RecordLine, LinesWrittenInGbkReadBackThroughFromLine)
{
    for (bool ourBank : {true, false}) {
        TPayMoneyInfo payment;
        payment.Payer = samplePayer(3);
        payment.Payee = samplePayee(4, ourBank);
        payment.Money = money(u"98765.43");
        payment.Usage = QStringLiteral("誠東货款");
        // Encoding to GBK and decoding again checks that FromLine reads what a GBK file would
        // hold.
        const QString line = Gbk::decode(Gbk::encode(payment.ToLine(3)));

        TPayMoneyInfo back;
        ASSERT_TRUE(back.FromLine(line));
        // Writing the read record again with the same index gives the same text, for both payee
        // kinds.
        EXPECT_EQ(back.ToLine(3), payment.ToLine(3));
        EXPECT_EQ(back.Payer.PayAccName, payment.Payer.PayAccName);
        EXPECT_EQ(back.Payee.RcvAccName, payment.Payee.RcvAccName);
        EXPECT_EQ(back.Money, payment.Money);
        EXPECT_EQ(back.Usage, payment.Usage);
    }
}

TEST(PayeeSheet, ColumnsRoundTripAndCellsAreTrimmed)
{
    const TPayeeInfo payee = samplePayee(9, false);
    const QStringList cells = PayeeColumns(payee);
    // Column 15 holds the bank code and 17 the province; PayeeFromColumns trims each cell, tab
    // included, and accepts a row of only two cells.
    ASSERT_EQ(cells.size(), 18);
    EXPECT_EQ(cells[15], u"102");
    EXPECT_EQ(cells[17], u"广东省");
    EXPECT_TRUE(samePayee(PayeeFromColumns(cells), payee));
    EXPECT_EQ(PayeeFromColumns({QStringLiteral(" 1 "), QStringLiteral("\t名称 ")}).RcvAccName, u"名称");
}

TEST(PayeeSheet, ReadingStopsAfterFiftyBlankRowsInARow)
{
    const auto rows = [](std::initializer_list<std::pair<int, int>> filledRanges, int rowCount) {
        // Every unfilled row has a blank first cell but text in the second, so a row counts as
        // blank by its account cell alone; filled rows put their row number in that cell.
        QList<QStringList> sheet(rowCount, QStringList{QStringLiteral("  "), QStringLiteral("x")});
        for (const auto& [first, last] : filledRanges) {
            for (int r = first; r <= last; ++r)
                sheet[r - 1] = QStringList{QString::number(r), QStringLiteral("name")};
        }
        return sheet;
    };
    // Reading stops once 51 blank rows follow each other: rows 2 to 51 are 50 blank and row 52 is
    // still read, rows 2 to 52 are 51 and row 53 is not, and 49 leading blank rows do not stop it.
    const struct
    {
        const char* what;
        QList<QStringList> sheet;
        QStringList accounts;
    } cases[] = {
        {"rows 4-60 blank, 61 filled",
         rows({{1, 3}, {61, 61}}, 61),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {"50 blank rows between", rows({{1, 1}, {52, 52}}, 60), {QStringLiteral("1"), QStringLiteral("52")}},
        {"51 blank rows between", rows({{1, 1}, {53, 53}}, 60), {QStringLiteral("1")}},
        {"leading blank rows and a title row",
         rows({{50, 51}}, 51),
         {QStringLiteral("50"), QStringLiteral("51")}},
        {"empty sheet", {}, {}},
    };
    for (const auto& c : cases) {
        QStringList accounts;
        for (const TPayeeInfo& payee : PayeesFromRows(c.sheet))
            accounts << payee.RcvAccNo;
        EXPECT_EQ(accounts, c.accounts) << c.what;
    }
}
