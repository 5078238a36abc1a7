/*
 * Holds the transaction-flow query's status tables and builds its criteria for both query
 * families. The newer family's filter is a fixed text-to-code table, read by DealV6StatusTexts and
 * DealV6StatusValue. The older family's reply codes map to display texts through one shared hash,
 * which the grid and receipt lookups read with different rules for unknown codes. MakeDealSelItem
 * checks the panel's inputs in order, dates then amounts, and packs them into a TDealSelItem; the
 * field and column lists define the result data set and the grid.
 */
#include "queries/dealquery.h"

#include <QHash>

namespace {

struct StatusChoice
{
    const char16_t* text;
    const char* value;
};

// The order is the box's order; 全部 sends an empty code.
constexpr StatusChoice kV6Statuses[] = {
    {u"全部", ""},      {u"待复核", "1"},   {u"复核不通过", "2"}, {u"银行已受理", "3"}, {u"交易成功", "4"},
    {u"交易失败", "5"}, {u"已收回", "6"},   {u"已删除", "7"},     {u"部分成功", "8"},   {u"银行已汇出", "a"},
    {u"落地网点", "b"}, {u"等待发送", "c"}, {u"已取消", "d"},
};

QString submittedText()
{
    return QStringLiteral("凭证已提交，等待银行处理");
}

// The codes both the grid and the receipt panel know.
const QHash<QString, QString>& v5Statuses()
{
    // Built once on first use and shared by both lookups; codes 0, 7, 8 and 9 all read as
    // submitted, and 2 to 4 all as accepted.
    static const QHash<QString, QString> texts{
        {QStringLiteral("0"), submittedText()},
        {QStringLiteral("7"), submittedText()},
        {QStringLiteral("8"), submittedText()},
        {QStringLiteral("9"), submittedText()},
        {QStringLiteral("1"), QStringLiteral("已制单等待复核")},
        {QStringLiteral("2"), QStringLiteral("银行受理成功")},
        {QStringLiteral("3"), QStringLiteral("银行受理成功")},
        {QStringLiteral("4"), QStringLiteral("银行受理成功")},
        {QStringLiteral("5"), QStringLiteral("很抱歉，该笔交易失败")},
        {QStringLiteral("6"), QStringLiteral("不确定")},
        {QStringLiteral("A"), QStringLiteral("复核未通过")},
    };
    return texts;
}

} // namespace

QStringList DealV6StatusTexts()
{
    QStringList texts;
    for (const StatusChoice& choice : kV6Statuses)
        texts.append(QString::fromUtf16(choice.text));
    return texts;
}

QString DealV6StatusValue(const QString& text)
{
    for (const StatusChoice& choice : kV6Statuses) {
        if (text == QString::fromUtf16(choice.text))
            return QString::fromLatin1(choice.value);
    }
    return {};
}

QStringList DealV5StatusTexts()
{
    return {QStringLiteral("所有单据"), QStringLiteral("完成单据"), QStringLiteral("未完成单据"),
            QStringLiteral("成功单据"), QStringLiteral("失败单据")};
}

QStringList DealDateTypeTexts()
{
    return {QStringLiteral("制单日期："), QStringLiteral("提交银行日期：")};
}

QString DealV5StatusText(const QString& code)
{
    // C is handled only here, so the receipt lookup below returns nullopt for it; other unknown
    // codes give empty text.
    if (code == u"C")
        return QStringLiteral("银行受理中");
    return v5Statuses().value(code);
}

std::optional<QString> DealV5ReceiptStatusText(const QString& code)
{
    // constFind tells a missing code apart from one mapped to empty text, which value() could not.
    const auto found = v5Statuses().constFind(code);
    if (found == v5Statuses().constEnd())
        return std::nullopt;
    return *found;
}

QString DealSuccessStatus(QueryFamily family)
{
    // Any family other than V6 uses the older family's accepted text.
    return family == QueryFamily::V6 ? QStringLiteral("交易成功") : QStringLiteral("银行受理成功");
}

QString DealAccountCaption(const TACCItem& account)
{
    const QString gap = QStringLiteral("   ");
    QString caption =
        account.AccName + gap + account.AccNo + gap + account.AccCur + gap + account.BankName + gap;
    const QString type = account.AccType.trimmed();
    // The type is trimmed first, so " 1 " still reads as 签约; any other type adds nothing after the
    // trailing gap.
    if (type == u"0")
        caption += QStringLiteral("授权");
    else if (type == u"1")
        caption += QStringLiteral("签约");
    return caption;
}

std::variant<TDealSelItem, QueryInputProblem> MakeDealSelItem(QueryFamily family, const TDealInputs& inputs)
{
    const QString begin = inputs.BeginDate.trimmed();
    const QString end = inputs.EndDate.trimmed();
    // Dates are checked before amounts, and the first problem found is returned, so a bad begin
    // date is reported even when the amounts are wrong too.
    if (auto problem = CheckQueryDate(BeginDateEdit(), begin,
                                      QStringLiteral("起止日期输入格式不合法！正确输入应为YYYYMMDD格式！")))
        return *problem;
    if (auto problem = CheckQueryDate(EndDateEdit(), end,
                                      QStringLiteral("截止日期输入格式不合法！正确输入应为YYYYMMDD格式！")))
        return *problem;
    const QString startMoney = inputs.StartMoney.trimmed();
    const QString endMoney = inputs.EndMoney.trimmed();
    if (auto problem = CheckAmountRange(startMoney, endMoney))
        return *problem;

    const bool v6 = family == QueryFamily::V6;
    TDealSelItem sel;
    // V6 sends the code behind the chosen text; the older family sends the box index, e.g. 未完成单据
    // at index 2 sends 2.
    sel.Status = v6 ? DealV6StatusValue(inputs.StatusText) : QString::number(inputs.StatusIndex);
    // V6 counts date types from 1 and the older family from 0: 提交银行日期 at index 1 sends 2 for V6
    // and 1 otherwise.
    sel.DateType = QString::number(inputs.DateTypeIndex + (v6 ? 1 : 0));
    sel.BeginDate = begin;
    sel.EndDate = end;
    sel.StartMoney = startMoney;
    sel.EndMoney = endMoney;
    sel.CreditNo = inputs.CreditNo.trimmed();
    sel.RevName = inputs.RevName.trimmed();
    sel.RevAcc = inputs.RevAcc.trimmed();
    // A null account, an empty box text or a text containing 请选择 leaves PayAccNo empty.
    const bool chosen =
        inputs.Account && !inputs.AccountText.isEmpty() && !inputs.AccountText.contains(u"请选择");
    sel.PayAccNo = chosen ? inputs.Account->AccNo : QString();
    return sel;
}

QStringList DealFieldNames()
{
    return {QStringLiteral("凭证号"),         QStringLiteral("付款账户"),    QStringLiteral("付款单位"),
            QStringLiteral("付款单位开户行"), QStringLiteral("金额"),        QStringLiteral("币种"),
            QStringLiteral("制单时间"),       QStringLiteral("收款账户"),    QStringLiteral("收款单位"),
            QStringLiteral("用途"),           QStringLiteral("状态代码"),    QStringLiteral("状态"),
            QStringLiteral("验证码"),         QStringLiteral("流程业务标识")};
}

void DefineDealFields(TRecordSet& dataSet)
{
    for (const QString& name : DealFieldNames()) {
        // Only 金额 is a currency field; every other name is plain text.
        if (name == u"金额")
            dataSet.AddCurrencyField(name);
        else
            dataSet.AddTextField(name);
    }
}

QList<TGridColumn> DealGridColumns()
{
    // Ten of the fourteen fields are shown; 付款单位开户行, 状态代码, 验证码 and 流程业务标识 stay in the data set
    // only.
    return {{QStringLiteral("凭证号"), 80},    {QStringLiteral("付款账户"), 200},
            {QStringLiteral("付款单位"), 200}, {QStringLiteral("金额"), 100},
            {QStringLiteral("币种"), 80},      {QStringLiteral("制单时间"), 120},
            {QStringLiteral("收款账户"), 200}, {QStringLiteral("收款单位"), 200},
            {QStringLiteral("用途"), 80},      {QStringLiteral("状态"), 120}};
}
