/*
 * Builds the two receipt types from result rows and moves their reprint lines on after a print
 * run. A row's amount becomes the capitals text and the money text, and its fields are copied (for
 * detail rows, the payer and payee are chosen by the debit/credit mark). Its print count becomes
 * the reprint line. After printing, AdvanceTransferReprint or AdvanceDetailReprint moves the line
 * on, the matching notice body is built, and SendReprintNotice posts it; the transfer step returns
 * whether to send and the flag to send.
 */
#include "queries/receipt.h"

#include "records/amounts.h"
#include "server/serverconfig.h"
#include "shell/queryconventions.h"

namespace {

// A missing name gives an empty string, because QHash::value returns a default QString; trimming
// makes blank text look missing to later isEmpty checks.
QString field(const QHash<QString, QString>& row, const char16_t* name)
{
    return row.value(QString::fromUtf16(name)).trimmed();
}

// The amount's two texts on a receipt: in capitals and "￥" + two decimals + "元".
bool fillAmount(const QString& amount, QString& capitalsText, QString& moneyText, QString* error)
{
    QString why;
    // The capitals are computed first; when they fail, neither output is written and *error, if
    // given, names the amount and the reason.
    const std::optional<QString> capitals = AmountToCapitals(amount, &why);
    if (!capitals) {
        if (error)
            *error = QStringLiteral("金额“%1”无法写成大写：%2").arg(amount, why);
        return false;
    }
    capitalsText = *capitals;
    // The money text uses the amount fixed to two decimals, while the capitals are made from the
    // amount as given.
    moneyText = ReceiptMoneyText(FixTwoDecimals(amount));
    return true;
}

// A numeric code of the older replies by its name; any other text as it is.
QString currencyText(const QString& currency)
{
    const std::optional<QString> name = CurrencyName(currency);
    // Falls back to the raw text when CurrencyName knows no name or gives an empty one.
    return name && !name->isEmpty() ? *name : currency;
}

QString reprintLineFromRow(const QHash<QString, QString>& row)
{
    const QString count = field(row, u"打印次数");
    // A missing or empty count gives no line; "0" gives none either, through ReprintLineFor.
    return count.isEmpty() ? QString() : ReprintLineFor(count);
}

} // namespace

QString ReceiptTitle()
{
    return QStringLiteral("中国澄岚银行网上银行电子回单");
}

QString TransferReceiptItem(const QString& creditNo)
{
    return QStringLiteral("凭证号") + creditNo.trimmed();
}

QString DetailReceiptItem(const QString& detailNo)
{
    return QStringLiteral("账户明细编号") + detailNo.trimmed();
}

QString ReceiptMoneyText(const QString& amount)
{
    return QStringLiteral("￥") + amount + QStringLiteral("元");
}

QString ReprintLineFor(const QString& printCount)
{
    const QString count = printCount.trimmed();
    // Compared after trimming, so " 0" counts as never printed, but "00" gives "第00次补打。".
    if (count == u"0")
        return {};
    return QStringLiteral("第") + count + QStringLiteral("次补打。");
}

std::optional<TransferReprint> AdvanceTransferReprint(TTransferReceipt& receipt, QString* error)
{
    const QString line = receipt.PriNum.trimmed();
    // FirstPrint is cleared so that a second call does not send the first-print notice again.
    if (line.isEmpty() && receipt.FirstPrint) {
        receipt.FirstPrint = false;
        receipt.PriNum = QStringLiteral("第1次补打");
        return TransferReprint{true, 0};
    }
    if (line.isEmpty())
        return TransferReprint{};
    qsizetype end = 1;
    // Counts only ASCII digits from index 1. For example, "第3次补打。" stops at end 2, so count is 3,
    // the line becomes 第4次补打 and the flag is 3.
    while (end < line.size() && line[end].isDigit() && line[end].unicode() < 128)
        ++end;
    // end > 1 requires at least one digit right after 第; a line without 第 or without digits is an
    // error and leaves PriNum as it was.
    bool ok = line.startsWith(u'第') && end > 1;
    const int count = ok ? line.mid(1, end - 1).toInt(&ok) : 0;
    if (!ok) {
        if (error)
            *error = QStringLiteral("补打次数“%1”无法识别").arg(line);
        return std::nullopt;
    }
    // From 9 on, the line is left unchanged, but the flag still carries the count read; "第12次补打"
    // gives flag 12.
    if (count < 9)
        receipt.PriNum = QStringLiteral("第%1次补打").arg(count + 1);
    return TransferReprint{true, count};
}

void AdvanceDetailReprint(TDetailReceipt& receipt)
{
    // Only the line changes here; ReprintCounter is left as it was.
    receipt.PriNum = QStringLiteral("第%1次补打").arg(receipt.ReprintCounter + 1);
}

FormBody TransferReprintNotice(const QString& creditNo, int flag)
{
    FormBody body;
    body.addSessionHead(QStringLiteral("671904"))
        .addCommonTail()
        .add(QStringLiteral("CREDITNO"), creditNo.trimmed())
        .add(QStringLiteral("FLAG"), QString::number(flag));
    return body;
}

FormBody DetailReprintNotice(const TDetailReceipt& receipt)
{
    FormBody body;
    body.addSessionHead(QStringLiteral("610732"))
        .addCommonTail()
        .add(QStringLiteral("ACC_NO"), receipt.PayAcc.trimmed())
        .add(QStringLiteral("ACC_SEQ_NO"), receipt.DetailNo.trimmed())
        .add(QStringLiteral("SEARCH_TYPE"), QStringLiteral("1"))
        .add(QStringLiteral("AMT"), receipt.AmountText.trimmed())
        .add(QStringLiteral("DATE"), receipt.Date.trimmed());
    return body;
}

void SendReprintNotice(const FormBody& body)
{
    RSend2Srv request;
    request.Url = Server().URL + MainPlatV5Path();
    request.Headers = FormContentType();
    request.PostData = body.bytes();
    TGetData::Send2Srv(request);
    // Only an empty reply counts as a failure; a reply with any content is taken as delivered
    // without being read.
    if (request.Reply.isEmpty())
        throw ResponseErrorFor(request.Reply);
}

std::optional<TTransferReceipt> TransferReceiptFromRow(const QHash<QString, QString>& row, QString* error)
{
    TTransferReceipt receipt;
    // The amount is checked before any other field is copied, so a bad amount yields no receipt at
    // all.
    if (!fillAmount(field(row, u"金额"), receipt.DMoney, receipt.Money, error))
        return std::nullopt;
    receipt.Cur = currencyText(field(row, u"币种"));
    receipt.Date = field(row, u"制单时间");
    receipt.CreditNo = field(row, u"凭证号");
    receipt.PayAccName = field(row, u"付款单位");
    receipt.PayAcc = field(row, u"付款账户");
    receipt.PayAccBank = field(row, u"付款单位开户行");
    receipt.RecAccName = field(row, u"收款单位");
    receipt.RevAcc = field(row, u"收款账户");
    receipt.RecAccBank = field(row, u"收款单位开户行");
    receipt.UseOf = field(row, u"用途");
    receipt.CerCode = field(row, u"验证码");
    receipt.Status = field(row, u"状态");
    receipt.MakOper = field(row, u"制单");
    receipt.ChkOper = field(row, u"复核");
    receipt.AppOper = field(row, u"主管");
    receipt.PriNum = reprintLineFromRow(row);
    return receipt;
}

std::optional<TDetailReceipt> DetailReceiptFromRow(const QHash<QString, QString>& row, QString* error)
{
    TDetailReceipt receipt;
    const QString amount = field(row, u"发生额");
    if (!fillAmount(amount, receipt.DMoney, receipt.Money, error))
        return std::nullopt;
    receipt.AmountText = FixTwoDecimals(amount);
    receipt.Cur = currencyText(field(row, u"币种"));
    receipt.Date = field(row, u"交易日期");
    receipt.CreditNo = field(row, u"凭证号");
    receipt.CerCode = field(row, u"交易流水号");
    const QString ownName = field(row, u"付款单位");
    const QString ownAcc = field(row, u"付款账号");
    const QString ownBank = field(row, u"付款开户行");
    const QString otherName = field(row, u"对方户名");
    const QString otherAcc = field(row, u"对方账号");
    // Any other mark, including an empty one, is taken as a debit. Only the own side's bank is
    // known, so PayBank stays empty for a credit and RevBank stays empty for a debit.
    if (field(row, u"借贷标志") == u"贷方") { // money came in: the counterparty paid
        receipt.PayName = otherName;
        receipt.PayAcc = otherAcc;
        receipt.RevName = ownName;
        receipt.RevAcc = ownAcc;
        receipt.RevBank = ownBank;
    } else {
        receipt.PayName = ownName;
        receipt.PayAcc = ownAcc;
        receipt.PayBank = ownBank;
        receipt.RevName = otherName;
        receipt.RevAcc = otherAcc;
    }
    receipt.UseOf = field(row, u"摘要");
    receipt.MakOper = field(row, u"钞汇标志");
    receipt.DetailNo = field(row, u"账户明细编号");
    receipt.PriNum = reprintLineFromRow(row);
    bool counted = false;
    // A missing or non-numeric count leaves the counter at 0.
    const int count = field(row, u"打印次数").toInt(&counted);
    receipt.ReprintCounter = counted ? count : 0;
    return receipt;
}
