/*
 * Builds the data every batch test starts from. SetUp starts the data service, then fills the
 * payer book with two payers, the payee book with two own-bank payees and the local book with one
 * other-bank payee. The payment helpers copy book entries, chosen by index, into a TPayMoneyInfo,
 * so they need SetUp to have run first. Indexes past a book's end throw std::out_of_range from
 * at(). RecordLines numbers a batch's lines the way the export does.
 */
#include "batchfixture.h"

namespace {

// Every payer shares the same branch, counter and bank-number fields. Only the account, name and
// right type differ. The alias is the first two characters of the name.
TPayerInfo makePayer(const QString& accNo, const QString& name, const QString& rightType)
{
    TPayerInfo payer;
    payer.PayAccNo = accNo;
    payer.PayAccName = name;
    payer.BranchName = QStringLiteral("北京分行");
    payer.BranchCode = QStringLiteral("0110");
    payer.CounterName = QStringLiteral("澄岚银行北京东城支行");
    payer.CounterNo = QStringLiteral("01101");
    payer.UbankNo = QStringLiteral("313100000011");
    payer.RightType = rightType;
    payer.AccAlias = name.left(2);
    return payer;
}

// Own-bank payees are marked with IsQRB "1" and RightType "2", and all of them share one branch
// and counter.
TPayeeInfo makeOwnBankPayee(const QString& accNo, const QString& name)
{
    TPayeeInfo payee;
    payee.RcvAccNo = accNo;
    payee.RcvAccName = name;
    payee.BranchName = QStringLiteral("上海分行");
    payee.BranchCode = QStringLiteral("0310");
    payee.CounterName = QStringLiteral("澄岚银行上海浦东支行");
    payee.CounterNo = QStringLiteral("03102");
    payee.UbankNo = QStringLiteral("313290000017");
    payee.IsQRB = QStringLiteral("1");
    payee.RightType = QStringLiteral("2");
    return payee;
}

} // namespace

void BatchFixture::SetUp()
{
    // The data service must be running before data is used by the assignments below.
    world.startDataService();
    // 東 and 誠 carry "|" and "\" as GBK trail bytes.
    data->PayerBook = {makePayer(QStringLiteral("6222000011112222"), QStringLiteral("東方誠信贸易有限公司"),
                                 QStringLiteral("0")),
                       makePayer(QStringLiteral("6222000033334444"), QStringLiteral("澄岚制造有限公司"),
                                 QStringLiteral("1"))};
    data->PayeeBook = {
        makeOwnBankPayee(QStringLiteral("6222111100001111"), QStringLiteral("上海物流有限公司")),
        makeOwnBankPayee(QStringLiteral("6222111100002222"), QStringLiteral("浦东仓储有限公司"))};
    // The other-bank payee has no branch code or UbankNo. It is described by BankCode and AreaCode
    // instead, with IsQRB "0".
    TPayeeInfo other;
    other.RcvAccNo = QStringLiteral("9555800000001");
    other.RcvAccName = QStringLiteral("广州他行客户");
    other.CounterName = QStringLiteral("某银行广州分行营业部");
    other.IsQRB = QStringLiteral("0");
    other.BankCode = QStringLiteral("308");
    other.AreaCode = QStringLiteral("5810");
    data->LocalPayeeBook = {other};
}

TPayMoneyInfo BatchFixture::payment(int payer, int payee, const char* amount, const QString& usage) const
{
    TPayMoneyInfo p;
    p.Payer.Assign(data->PayerBook.at(std::size_t(payer)));
    p.Payee.Assign(data->PayeeBook.at(std::size_t(payee)));
    // The parse result is dereferenced without a check, so every amount passed in must be a
    // parseable number such as "1234.5".
    p.Money = *Currency::parse(QString::fromLatin1(amount));
    p.Usage = usage;
    return p;
}

TPayMoneyInfo BatchFixture::paymentToOtherBank(const char* amount) const
{
    TPayMoneyInfo p;
    // The payer is always the first entry of the payer book.
    p.Payer.Assign(data->PayerBook.at(0));
    p.Payee.Assign(data->LocalPayeeBook.at(0));
    p.Money = *Currency::parse(QString::fromLatin1(amount));
    p.Usage = QStringLiteral("货款");
    return p;
}

QStringList RecordLines(const PaymentList& batch)
{
    QStringList out;
    for (std::size_t i = 0; i < batch.size(); ++i)
        out.append(batch[i].ToLine(int(i) + 1));
    return out;
}
