#include "books/accountfiles.h"

#include <array>

namespace {

constexpr std::array<QString TPayerInfo::*, 6> PayerColumns = {
    &TPayerInfo::PayAccNo, &TPayerInfo::PayAccName, &TPayerInfo::CounterName,
    &TPayerInfo::SortId,   &TPayerInfo::AccAlias,   &TPayerInfo::RightType,
};

constexpr std::array<QString TPayeeInfo::*, 18> PayeeColumns = {
    &TPayeeInfo::RcvAccNo,    &TPayeeInfo::RcvAccName, &TPayeeInfo::BranchName, &TPayeeInfo::BranchCode,
    &TPayeeInfo::CounterName, &TPayeeInfo::CounterNo,  &TPayeeInfo::UbankNo,    &TPayeeInfo::ExchangeNo,
    &TPayeeInfo::Status,      &TPayeeInfo::IsQRB,      &TPayeeInfo::SortID,     &TPayeeInfo::RightType,
    &TPayeeInfo::AccOrder,    &TPayeeInfo::CurType,    &TPayeeInfo::AccAlias,   &TPayeeInfo::BankCode,
    &TPayeeInfo::AreaCode,    &TPayeeInfo::AreaProv,
};

constexpr int MaxSkippedEmptyRows = 50;

template <class Record, size_t N>
std::vector<Record> RecordsFromSheet(const SheetData& sheet, const std::array<QString Record::*, N>& columns)
{
    std::vector<Record> records;
    int emptyRun = 0;
    for (int row = 1; row <= sheet.rowCount; ++row) {
        if (sheet.cell(row, 1).trimmed().isEmpty()) {
            if (emptyRun >= MaxSkippedEmptyRows)
                break;
            ++emptyRun;
            continue;
        }
        emptyRun = 0;
        Record& record = records.emplace_back();
        for (size_t column = 0; column < N; ++column)
            record.*columns[column] = sheet.cell(row, int(column) + 1).trimmed();
    }
    return records;
}

template <class Record, size_t N>
QList<QStringList> SheetRows(const std::vector<Record>& records,
                             const std::array<QString Record::*, N>& columns)
{
    QList<QStringList> rows;
    rows.reserve(qsizetype(records.size()));
    for (const Record& record : records) {
        QStringList& row = rows.emplace_back();
        row.reserve(qsizetype(N));
        for (QString Record::*field : columns)
            row.append(u'\t' + record.*field + u' ');
    }
    return rows;
}

TInfoConfig AtPath(const TInfoConfig& layout, const QString& path)
{
    TInfoConfig config = layout;
    config.InParamDir = false;
    config.FileName = path;
    return config;
}

template <class Record, size_t N>
std::vector<Record> ReadAccountFile(const QString& path, const TInfoConfig& layout,
                                    const std::array<QString Record::*, N>& columns)
{
    std::vector<Record> records;
    if (IsSpreadsheetName(path)) {
        if (const std::optional<SheetData> sheet = ReadSheet(path))
            records = RecordsFromSheet(*sheet, columns);
    } else {
        LoadList(records, AtPath(layout, path), QString());
    }
    return records;
}

} // namespace

bool IsSpreadsheetName(const QString& path)
{
    return path.contains(u".xls");
}

PayerList ReadPayerFile(const QString& path)
{
    return ReadAccountFile(path, PayerConfig, PayerColumns);
}

PayeeList ReadPayeeFile(const QString& path, const TInfoConfig& layout)
{
    return ReadAccountFile(path, layout, PayeeColumns);
}

PayerList PayersFromSheet(const SheetData& sheet)
{
    return RecordsFromSheet(sheet, PayerColumns);
}

PayeeList PayeesFromSheet(const SheetData& sheet)
{
    return RecordsFromSheet(sheet, PayeeColumns);
}

QList<QStringList> PayerSheetRows(const PayerList& payers)
{
    return SheetRows(payers, PayerColumns);
}

QList<QStringList> PayeeSheetRows(const PayeeList& payees)
{
    return SheetRows(payees, PayeeColumns);
}

bool WritePayeeXmlFile(const PayeeList& payees, const TInfoConfig& layout, const QString& path,
                       QString* error)
{
    return SaveList(payees, AtPath(layout, path), QString(), error);
}
