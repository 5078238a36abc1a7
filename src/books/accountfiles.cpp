/*
 * Reads account files into payer and payee lists, and turns lists back into export rows or XML
 * lists. The file name picks the reader: a name containing .xls goes to the spreadsheet path and
 * anything else to the XML list loader, with a file-wide problem returned through the refusal
 * text. PayerColumns fixes one field order that PayersFromSheet and PayerSheetRows both use, so an
 * exported payer sheet reads back column for column.
 */
#include "books/accountfiles.h"

#include <array>

namespace {

// Entry i is sheet column i+1 when reading and cell i of an exported row.
constexpr std::array<QString TPayerInfo::*, 6> PayerColumns = {
    &TPayerInfo::PayAccNo, &TPayerInfo::PayAccName, &TPayerInfo::CounterName,
    &TPayerInfo::SortId,   &TPayerInfo::AccAlias,   &TPayerInfo::RightType,
};

constexpr int MaxSkippedEmptyRows = 50;

// Copies the layout so its element names are kept, while InParamDir is cleared and FileName is set
// to path.
TInfoConfig AtPath(const TInfoConfig& layout, const QString& path)
{
    TInfoConfig config = layout;
    config.InParamDir = false;
    config.FileName = path;
    return config;
}

} // namespace

bool IsSpreadsheetName(const QString& path)
{
    return path.contains(u".xls");
}

const QStringList& PayerColumnNames()
{
    static const QStringList names = {
        QStringLiteral("付款账号"), QStringLiteral("付款账户名称"), QStringLiteral("开户行全称"),
        QStringLiteral("分组名称"), QStringLiteral("账户别名"),     QStringLiteral("账户类别"),
    };
    return names;
}

PayerList ReadPayerFile(const QString& path, QString* refusal)
{
    QString problem;
    PayerList payers;
    if (!IsSpreadsheetName(path)) {
        LoadImportedList(payers, AtPath(PayerConfig, path), &problem);
    } else if (const std::optional<SheetData> sheet = ReadSheet(path)) {
        problem = FirstTextFieldProblem(*sheet, PayerColumnNames());
        if (problem.isEmpty())
            payers = PayersFromSheet(*sheet);
    }
    if (refusal)
        *refusal = problem;
    return payers;
}

PayeeList ReadPayeeFile(const TDataMain& data, const QString& path, const TInfoConfig& layout,
                        QString* refusal)
{
    QString problem;
    PayeeList payees;
    if (IsSpreadsheetName(path)) {
        data.ImportPayeesFromExcel(payees, AtPath(layout, path), nullptr, &problem);
    } else {
        LoadImportedList(payees, AtPath(layout, path), &problem);
    }
    if (refusal)
        *refusal = problem;
    return payees;
}

PayerList PayersFromSheet(const SheetData& sheet)
{
    PayerList payers;
    int emptyRun = 0;
    // Rows start at 1 because the sheet has no header. With data in row 1 and rows 2 to 51 empty,
    // those 50 are skipped and an empty row 52 stops the read; any filled row resets the count.
    for (int row = 1; row <= sheet.rowCount; ++row) {
        if (sheet.cell(row, 1).trimmed().isEmpty()) {
            if (emptyRun >= MaxSkippedEmptyRows)
                break;
            ++emptyRun;
            continue;
        }
        emptyRun = 0;
        TPayerInfo& payer = payers.emplace_back();
        for (size_t column = 0; column < PayerColumns.size(); ++column)
            payer.*PayerColumns[column] = sheet.cell(row, int(column) + 1).trimmed();
    }
    return payers;
}

QList<QStringList> PayerSheetRows(const PayerList& payers)
{
    QList<QStringList> rows;
    rows.reserve(qsizetype(payers.size()));
    for (const TPayerInfo& payer : payers) {
        QStringList& row = rows.emplace_back();
        for (QString TPayerInfo::*field : PayerColumns)
            row.append(payer.*field);
    }
    return rows;
}

QList<QStringList> PayeeSheetRows(const PayeeList& payees)
{
    QList<QStringList> rows;
    rows.reserve(qsizetype(payees.size()));
    for (const TPayeeInfo& payee : payees) {
        rows.append(PayeeColumns(payee));
    }
    return rows;
}

bool WritePayeeXmlFile(const PayeeList& payees, const TInfoConfig& layout, const QString& path,
                       QString* error)
{
    return SaveList(payees, AtPath(layout, path), QString(), error);
}
