#include "batch/batchsheet.h"

#include "batch/paymentcheck.h"
#include "records/amounts.h"
#include "shell/datamain.h"

namespace {

constexpr int ShortLayoutColumns = 12;
// Reading stops at the first empty row after this many empty rows in a row.
constexpr int EmptyRowsTolerated = 50;

// The cell form that keeps account numbers text when the sheet is opened.
QString textCell(const QString& value)
{
    return u'\t' + value + u' ';
}

QString bankKindCode(const TPayeeInfo& payee)
{
    return payee.IsQRB == u"1" ? QStringLiteral("01") : QStringLiteral("02");
}

QStringList shortHeader()
{
    return {QStringLiteral("序号"),
            QStringLiteral("付款方客户账号"),
            QStringLiteral("付款方账户名称"),
            QStringLiteral("收款方行别代码（01-本行 02-国内他行）"),
            QStringLiteral("收款方客户账号"),
            QStringLiteral("收款方账户名称"),
            QStringLiteral("收款方开户行名称"),
            QStringLiteral("收款方联行号"),
            QStringLiteral("客户方流水号"),
            QStringLiteral("金额"),
            QStringLiteral("用途"),
            QStringLiteral("备注")};
}

QStringList shortRow(const TPayMoneyInfo& p, int position)
{
    QStringList row{u'\t' + QString::number(position)};
    for (const QString& value :
         {p.Payer.PayAccNo, p.Payer.PayAccName, bankKindCode(p.Payee), p.Payee.RcvAccNo, p.Payee.RcvAccName,
          p.Payee.CounterName, p.Payee.UbankNo, p.SerialNo, p.Money.toGeneral(), p.Usage, p.Remark})
        row.append(textCell(value));
    return row;
}

QStringList longRow(const TPayMoneyInfo& p, int position)
{
    QStringList row{u'\t' + SeqNoText(position)};
    for (const QString& value :
         {p.Payer.PayAccName, p.Payer.PayAccNo, p.Payer.BranchCode, p.Payee.RcvAccNo, p.Payee.RcvAccName,
          p.Payee.BranchCode, p.Payee.CounterName, p.Payee.UbankNo, p.Payee.CounterNo, p.Payee.IsQRB,
          p.Money.toGeneral(), QStringLiteral("01"), p.Usage, p.Payee.BankCode, p.Payee.AreaCode})
        row.append(textCell(value));
    return row;
}

QString bankKindFromCode(const QString& code)
{
    if (code == u"01")
        return QStringLiteral("1");
    if (code == u"02")
        return QStringLiteral("0");
    return code;
}

// Reads row r of the sheet into payment; the reason it is refused, or nullopt.
using RowReader = std::optional<FieldProblem> (*)(const SheetData& sheet, int r, TPayMoneyInfo& payment);

// The amount cell, its own refusals first; the payment's other fields as the rules of a batch
// judge them.
std::optional<FieldProblem> judgeRow(const TPayMoneyInfo& p, const QString& amountCell)
{
    if (auto problem = RecordAmountProblem(amountCell))
        return problem;
    return FirstPaymentProblem(p);
}

std::optional<FieldProblem> readShortRow(const SheetData& sheet, int r, TPayMoneyInfo& p)
{
    const auto cell = [&](int c) { return TrimBlanks(sheet.cell(r, c)); };
    p.Payer.PayAccNo = cell(2);
    p.Payer.PayAccName = cell(3);
    p.Payee.IsQRB = bankKindFromCode(cell(4));
    p.Payee.RcvAccNo = cell(5);
    p.Payee.RcvAccName = cell(6);
    p.Payee.CounterName = cell(7);
    p.Payee.UbankNo = cell(8);
    p.SerialNo = cell(9);
    const QString amount = cell(10);
    p.Money = Currency::parse(amount).value_or(Currency());
    p.Usage = cell(11);
    p.Remark = cell(12);
    return judgeRow(p, amount);
}

std::optional<FieldProblem> readLongRow(const SheetData& sheet, int r, TPayMoneyInfo& p)
{
    const auto cell = [&](int c) { return TrimBlanks(sheet.cell(r, c)); };
    p.Payer.PayAccName = cell(2);
    p.Payer.PayAccNo = cell(3);
    p.Payer.BranchCode = cell(4);
    p.Payee.RcvAccNo = cell(5);
    p.Payee.RcvAccName = cell(6);
    p.Payee.BranchCode = cell(7);
    p.Payee.CounterName = cell(8);
    p.Payee.UbankNo = cell(9);
    p.Payee.CounterNo = cell(10);
    p.Payee.IsQRB = cell(11);
    const QString amount = cell(12);
    p.Money = Currency::parse(amount).value_or(Currency());
    p.Usage = cell(14);
    // The export writes another bank's codes in 15 and 16; without them the payment could not
    // reach that bank, so they are read back too.
    p.Payee.BankCode = cell(15);
    p.Payee.AreaCode = cell(16);
    return judgeRow(p, amount);
}

} // namespace

QList<QStringList> BatchSheetRows(const PaymentList& batch, int tradeType)
{
    QList<QStringList> rows;
    const bool shortLayout = tradeType == 1;
    if (shortLayout)
        rows.append(shortHeader());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const int position = int(i) + 1;
        rows.append(shortLayout ? shortRow(batch[i], position) : longRow(batch[i], position));
    }
    return rows;
}

ImportResult ImportSheetRows(BatchModel& model, const SheetData& sheet, TDataMain& data,
                             const ImportQuestions& questions)
{
    ImportResult result;
    const bool shortLayout = sheet.columnCount == ShortLayoutColumns;
    const RowReader readRow = shortLayout ? readShortRow : readLongRow;
    int emptyRows = 0;
    for (int r = shortLayout ? 2 : 1; r <= sheet.rowCount; ++r) {
        if (TrimBlanks(sheet.cell(r, 1)).isEmpty()) {
            if (emptyRows++ == EmptyRowsTolerated)
                break;
            continue;
        }
        emptyRows = 0;
        const auto read = [&](TPayMoneyInfo& payment) { return readRow(sheet, r, payment); };
        if (!TakeImportedItem(model, data, questions, r, read, result))
            break;
    }
    return result;
}
