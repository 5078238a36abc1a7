/*
 * Turns the batch into spreadsheet rows and reads a sheet's rows back into payments.
 * BatchSheetRows writes either the short layout (a header, then shortRow) or the long one
 * (longRow). ImportSheetRows picks readShortRow or readLongRow by the sheet's column count and
 * feeds each non-empty row to TakeImportedItem. Both readers fill the payment through a RowCells,
 * which trims each cell and keeps the first number-cell fault. Its judge puts that fault before
 * the verdicts on the amount and on the batch rules.
 */
#include "batch/batchsheet.h"

#include "batch/paymentcheck.h"
#include "records/amounts.h"
#include "shell/datamain.h"

namespace {

// The count of shortHeader's titles; a sheet with exactly this many used columns is read as the
// short layout.
constexpr int ShortLayoutColumns = 12;
// Reading stops at the first empty row after this many empty rows in a row.
constexpr int EmptyRowsTolerated = 50;

// The cell form that keeps account numbers text when the sheet is opened.
QString textCell(const QString& value)
{
    // Every exported field but the sequence number, the amount included, takes this form; the
    // sequence number gets only the leading tab.
    return u'\t' + value + u' ';
}

// Only IsQRB "1" becomes "01"; any other value, empty included, is written as "02".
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

// Column 1 is the plain position number, then the eleven fields in shortHeader's order, twelve
// cells in all; readShortRow reads them back from column 2 on.
QStringList shortRow(const TPayMoneyInfo& p, int position)
{
    QStringList row{u'\t' + QString::number(position)};
    for (const QString& value :
         {p.Payer.PayAccNo, p.Payer.PayAccName, bankKindCode(p.Payee), p.Payee.RcvAccNo, p.Payee.RcvAccName,
          p.Payee.CounterName, p.Payee.UbankNo, p.SerialNo, p.Money.toGeneral(), p.Usage, p.Remark})
        row.append(textCell(value));
    return row;
}

// Sixteen cells: the sequence text, then fifteen values. Cell 13 is always "01" and readLongRow
// skips it, reading the amount from 12 and the usage from 14.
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

// The reverse of bankKindCode: "01" gives "1", "02" gives "0", and any other code is kept as it
// stands for the batch rules to judge. An IsQRB of "0" or empty thus comes back as "0".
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
    // A cell that does not parse leaves Money as a default Currency; checking the cell's text
    // first reports the cell itself rather than whatever the rules make of that value.
    if (auto problem = RecordAmountProblem(amountCell))
        return problem;
    return FirstPaymentProblem(p);
}

// The cells of one row as a payment takes them, trimmed. A number cell that reaches a field other
// than the amount refuses the row when the spreadsheet has cut or rounded it (the first such cell).
class RowCells
{
public:
    RowCells(const SheetData& sheet, int row) : m_sheet(sheet), m_row(row) {}

    QString text(int column, const QString& field)
    {
        const NumberCellFault fault = TextFieldFault(m_sheet, m_row, column);
        // Only the first faulted cell is kept; later text fields are still read and filled.
        if (fault != NumberCellFault::None && !m_problem)
            m_problem = FieldProblem{field, NumberCellReason(fault)};
        return amount(column);
    }
    // No number-cell check here: the amount is judged from its text by RecordAmountProblem in
    // judgeRow.
    QString amount(int column) const { return TrimBlanks(m_sheet.cell(m_row, column)); }
    std::optional<FieldProblem> judge(const TPayMoneyInfo& p, const QString& amountCell) const
    {
        return m_problem ? m_problem : judgeRow(p, amountCell);
    }

private:
    const SheetData& m_sheet;
    int m_row;
    std::optional<FieldProblem> m_problem;
};

std::optional<FieldProblem> readShortRow(const SheetData& sheet, int r, TPayMoneyInfo& p)
{
    RowCells cells(sheet, r);
    p.Payer.PayAccNo = cells.text(2, QStringLiteral("付款账号"));
    p.Payer.PayAccName = cells.text(3, QStringLiteral("付款账户名称"));
    // The short layout carries the bank-kind code, turned back into IsQRB's form.
    p.Payee.IsQRB = bankKindFromCode(cells.text(4, QStringLiteral("收款方行别代码")));
    p.Payee.RcvAccNo = cells.text(5, QStringLiteral("收款账号"));
    p.Payee.RcvAccName = cells.text(6, QStringLiteral("收款账户名称"));
    p.Payee.CounterName = cells.text(7, QStringLiteral("收款方开户行名称"));
    p.Payee.UbankNo = cells.text(8, QStringLiteral("收款方联行号"));
    p.SerialNo = cells.text(9, QStringLiteral("客户方流水号"));
    const QString amount = cells.amount(10);
    p.Money = Currency::parse(amount).value_or(Currency());
    p.Usage = cells.text(11, QStringLiteral("用途"));
    p.Remark = cells.text(12, QStringLiteral("备注"));
    return cells.judge(p, amount);
}

std::optional<FieldProblem> readLongRow(const SheetData& sheet, int r, TPayMoneyInfo& p)
{
    RowCells cells(sheet, r);
    p.Payer.PayAccName = cells.text(2, QStringLiteral("付款账户名称"));
    p.Payer.PayAccNo = cells.text(3, QStringLiteral("付款账号"));
    p.Payer.BranchCode = cells.text(4, QStringLiteral("付款方分行代码"));
    p.Payee.RcvAccNo = cells.text(5, QStringLiteral("收款账号"));
    p.Payee.RcvAccName = cells.text(6, QStringLiteral("收款账户名称"));
    p.Payee.BranchCode = cells.text(7, QStringLiteral("收款方分行代码"));
    p.Payee.CounterName = cells.text(8, QStringLiteral("收款方开户行名称"));
    p.Payee.UbankNo = cells.text(9, QStringLiteral("收款方联行号"));
    p.Payee.CounterNo = cells.text(10, QStringLiteral("收款方网点号"));
    // The long layout writes IsQRB as it is, so it is read without bankKindFromCode.
    p.Payee.IsQRB = cells.text(11, QStringLiteral("是否本行"));
    const QString amount = cells.amount(12);
    p.Money = Currency::parse(amount).value_or(Currency());
    p.Usage = cells.text(14, QStringLiteral("用途"));
    // The export writes another bank's codes in 15 and 16; without them the payment could not
    // reach that bank, so they are read back too.
    p.Payee.BankCode = cells.text(15, QStringLiteral("收款方行别"));
    p.Payee.AreaCode = cells.text(16, QStringLiteral("收款方地区代码"));
    return cells.judge(p, amount);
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
    // Row 1 of the short layout is its header; the long layout has data from row 1.
    for (int r = shortLayout ? 2 : 1; r <= sheet.rowCount; ++r) {
        // A row counts as empty by its first cell only. The post-increment lets exactly 50 empty
        // rows pass: the 1st compares 0, the 50th compares 49 and goes on, the 51st compares 50
        // and stops. A payment after 50 blank rows is still read.
        if (TrimBlanks(sheet.cell(r, 1)).isEmpty()) {
            if (emptyRows++ == EmptyRowsTolerated)
                break;
            continue;
        }
        // Any payment row resets the count, so the tolerance is for a run of empty rows, not their
        // total.
        emptyRows = 0;
        const auto read = [&](TPayMoneyInfo& payment) { return readRow(sheet, r, payment); };
        // The sheet row number is what gets listed as refused and what the clerk is asked about;
        // false means a full batch or a declined question.
        if (!TakeImportedItem(model, data, questions, r, read, result))
            break;
    }
    return result;
}
