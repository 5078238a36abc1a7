/*
 * Builds the account-detail query's criteria and its views of the results. MakeDetailSelItem
 * checks the panel's inputs in a fixed order and returns either the first problem or a
 * TDetailSelItem, with DirectionValue coding the direction for each family. CheckDetailDownload
 * allows the download only after logon, a query that set the current date, and a stored download
 * flag of 0. The field and column lists define the result data set and the grid, and
 * DetailPanelFor turns one row into the receipt panel's texts keyed by label name, swapping payer
 * and payee by the debit/credit mark.
 */
#include "queries/detailquery.h"

#include "records/amounts.h"

QString DirectionValue(QueryFamily family, TDirection direction)
{
    const bool v6 = family == QueryFamily::V6;
    // The families code direction differently: incoming is 2 for V6 and 1 otherwise, outgoing is 1
    // and 0.
    switch (direction) {
    case TDirection::In:
        return v6 ? QStringLiteral("2") : QStringLiteral("1");
    case TDirection::Out:
        return v6 ? QStringLiteral("1") : QStringLiteral("0");
    case TDirection::All:
        break;
    }
    // All sends 0 to V6 and empty text to the older family.
    return v6 ? QStringLiteral("0") : QString();
}

std::variant<TDetailSelItem, QueryInputProblem> MakeDetailSelItem(QueryFamily family,
                                                                  const TDetailInputs& inputs)
{
    // The account is checked first and the problem points at cmbAcc; both a non-blank box text and
    // an account are required.
    if (inputs.AccountText.trimmed().isEmpty() || !inputs.Account)
        return QueryInputProblem{QStringLiteral("请先选择需要查询的账号！"), QStringLiteral("cmbAcc")};
    const QString begin = inputs.BeginDate.trimmed();
    const QString end = inputs.EndDate.trimmed();
    // Unlike the transaction query, both dates are required here, and emptiness is checked before
    // format.
    if (begin.isEmpty())
        return QueryInputProblem{QStringLiteral("起始日期不能为空！"), BeginDateEdit()};
    if (end.isEmpty())
        return QueryInputProblem{QStringLiteral("截止日期不能为空！"), EndDateEdit()};
    if (auto problem = CheckQueryDate(BeginDateEdit(), begin,
                                      QStringLiteral("起始日期输入格式不合法！正确输入应为YYYYMMDD格式！")))
        return *problem;
    if (auto problem = CheckQueryDate(EndDateEdit(), end,
                                      QStringLiteral("截止日期输入格式不合法！正确输入应为YYYYMMDD格式！")))
        return *problem;
    // The range is checked only after both dates have passed the format check.
    if (!WithinThreeMonths(begin, end))
        return QueryInputProblem{ThreeMonthsMessage(), BeginDateEdit()};
    const QString startMoney = inputs.StartMoney.trimmed();
    const QString endMoney = inputs.EndMoney.trimmed();
    if (auto problem = CheckAmountRange(startMoney, endMoney))
        return *problem;

    TDetailSelItem sel;
    // The account values come from the chosen account entry, not from the box text.
    sel.AccNo = inputs.Account->AccNo;
    sel.AccName = inputs.Account->AccName;
    sel.AccBank = inputs.Account->BankName;
    sel.BeginDate = begin;
    sel.EndDate = end;
    sel.StartMoney = startMoney;
    sel.EndMoney = endMoney;
    sel.Direction = DirectionValue(family, inputs.Direction);
    sel.RevName = inputs.RevName.trimmed();
    sel.RevAcc = inputs.RevAcc.trimmed();
    sel.Remark = inputs.Remark.trimmed();
    return sel;
}

std::optional<QString> CheckDetailDownload(bool online, const QString& currentDate, const TDetailSelItem& sel)
{
    // Checks run in order: logon, then a query already made (a non-empty currentDate), then the
    // flag.
    if (!online)
        return LogonFirstMessage();
    if (currentDate.isEmpty())
        return QueryFirstMessage();
    // Any flag other than exactly 0, including empty, refuses the download with the range message.
    if (sel.DownloadFlag != u"0")
        return QStringLiteral("因查询时间范围过大以致下载失败，请缩短查询时间范围！");
    return std::nullopt;
}

QStringList DetailFieldNames()
{
    return {QStringLiteral("交易日期"),     QStringLiteral("交易时间"),
            QStringLiteral("凭证种类"),     QStringLiteral("凭证号"),
            QStringLiteral("借贷标志"),     QStringLiteral("发生额"),
            QStringLiteral("余额"),         QStringLiteral("对方户名"),
            QStringLiteral("对方账号"),     QStringLiteral("摘要"),
            QStringLiteral("备注"),         QStringLiteral("企业流水号"),
            QStringLiteral("账户明细编号"), QStringLiteral("账户明细编号-交易流水号"),
            QStringLiteral("交易流水号"),   QStringLiteral("钞汇标志"),
            QStringLiteral("付款单位"),     QStringLiteral("付款账号"),
            QStringLiteral("付款开户行"),   QStringLiteral("币种代码"),
            QStringLiteral("币种")};
}

void DefineDetailFields(TRecordSet& dataSet)
{
    for (const QString& name : DetailFieldNames()) {
        // Both money fields are currency fields; the rest are text.
        if (name == u"发生额" || name == u"余额")
            dataSet.AddCurrencyField(name);
        else
            dataSet.AddTextField(name);
    }
}

QList<TGridColumn> DetailGridColumns()
{
    // Fourteen of the twenty-one fields appear; the rest, such as 付款单位 and 交易流水号, stay in the data
    // set for DetailPanelFor.
    return {{QStringLiteral("交易日期"), 80},
            {QStringLiteral("交易时间"), 80},
            {QStringLiteral("凭证种类"), 60},
            {QStringLiteral("凭证号"), 80},
            {QStringLiteral("借贷标志"), 60},
            {QStringLiteral("发生额"), 100},
            {QStringLiteral("余额"), 100},
            {QStringLiteral("钞汇标志"), 60},
            {QStringLiteral("对方户名"), 200},
            {QStringLiteral("对方账号"), 200},
            {QStringLiteral("摘要"), 100},
            {QStringLiteral("备注"), 100},
            {QStringLiteral("账户明细编号-交易流水号"), 160},
            {QStringLiteral("企业流水号"), 80}};
}

QMap<QString, QString> DetailPanelFor(const TRecordSet& dataSet, int row)
{
    auto text = [&dataSet, row](const char16_t* field) {
        return dataSet.Text(row, QString::fromUtf16(field));
    };
    // The amount is read once and shown both in capitals (empty if it cannot be read) and fixed to
    // two decimals.
    const QString amount = text(u"发生额");
    QMap<QString, QString> panel{
        {QStringLiteral("stxtCur"), text(u"币种")},
        {QStringLiteral("stxtDate"), text(u"交易日期")},
        {QStringLiteral("stxtCreditno"), text(u"凭证号")},
        {QStringLiteral("stxtCerCode"), text(u"交易流水号")},
        {QStringLiteral("stxtDMoney"), AmountToCapitals(amount).value_or(QString())},
        {QStringLiteral("stxtMoney"), FixTwoDecimals(amount)},
        {QStringLiteral("stxtUseOf"), text(u"摘要")},
        {QStringLiteral("stxtStatus"), text(u"钞汇标志")},
        {QStringLiteral("stxtRemark"), text(u"账户明细编号")},
    };
    const QString ownName = text(u"付款单位");
    const QString ownAcc = text(u"付款账号");
    const QString ownBank = text(u"付款开户行");
    const QString otherName = text(u"对方户名");
    const QString otherAcc = text(u"对方账号");
    // Exact match; any other mark counts as money going out, with the own account paying.
    const bool credit = text(u"借贷标志") == u"贷方"; // money came in: the counterparty paid
    panel.insert(QStringLiteral("stxtPayName"), credit ? otherName : ownName);
    panel.insert(QStringLiteral("stxtPayAcc"), credit ? otherAcc : ownAcc);
    // No counterparty bank is read from the row, so the side the counterparty takes gets an empty
    // bank: a credit row shows no payer bank, a debit row no payee bank.
    panel.insert(QStringLiteral("stxtPayBank"), credit ? QString() : ownBank);
    panel.insert(QStringLiteral("stxtRevName"), credit ? ownName : otherName);
    panel.insert(QStringLiteral("stxtRevAcc"), credit ? ownAcc : otherAcc);
    panel.insert(QStringLiteral("stxtRevBank"), credit ? ownBank : QString());
    return panel;
}
