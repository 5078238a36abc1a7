/*
 * Turns records of the offline browsers into voucher bands. Each record's fields are first
 * collected into a flat value list in a fixed order, and the enums below name the places in those
 * lists. sharedBand fills the fields both kinds show through the kSharedFields table of member
 * pointers; transfer and detail bands then add their own date and operator lines.
 * BuildVoucherBands runs this over a record list and stops at the first transfer record whose 制单时间
 * cannot be read, dropping every band made so far.
 */
#include "queries/browsevouchers.h"

#include "queries/browsefiles.h"
#include "records/amounts.h"
#include "shell/recordset.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Places in the transfer values.
enum TransferValue
{
    // The order must match the transfer data set's field order, because TransferVoucherValues
    // reads field i into place i.
    tSerial,
    tPayerName,
    tPayerAccNo,
    tPayerBank,
    tAmount,
    tVoucherNo,
    tMaker,
    tChecker,
    tApprover,
    tMemo1,
    tMemo2,
    tType,
    tPayeeName,
    tPayeeAccNo,
    tPayeeBank,
    tUse,
    tState,
    tMadeAt,
    tCheckedAt,
    tApprovedAt,
    tCurrency,
    // tValueCount (21) is both the list length and the number of fields read.
    tValueCount
};

// Places in the detail values.
enum DetailValue
{
    // The order is that of the list DetailVoucherValues builds; that function reads by field name,
    // not position.
    vDate,
    vVoucherNo,
    vUse,
    vDirection,
    vAmount,
    vBalance,
    vPayerAccNo,
    vPayerName,
    vPayerBank,
    vPayeeAccNo,
    vPayeeName,
    vPayeeBank,
    vOwnState,
    vSummary,
    vCurrency,
    vMemo1,
    vMemo2,
    vValueCount
};

// The fields both kinds of voucher show as they are: the band's item, and where its value stands
// in the transfer values and in the detail values.
struct SharedField
{
    // A pointer to a QString member, so one loop can fill any band item through band.*item.
    QString TVoucherBand::*item;
    int transfer;
    int detail;
};
// Each row names the same value in both lists, e.g. the voucher number sits at place 5 in the
// transfer values and 1 in the detail values.
const SharedField kSharedFields[] = {
    {&TVoucherBand::qrlblpzno, tVoucherNo, vVoucherNo},
    {&TVoucherBand::rtfzhName, tPayerName, vPayerName},
    {&TVoucherBand::qrlblbfNo, tPayerAccNo, vPayerAccNo},
    {&TVoucherBand::rtcounterName, tPayerBank, vPayerBank},
    {&TVoucherBand::rtdfzhName, tPayeeName, vPayeeName},
    {&TVoucherBand::qrlbldfNo, tPayeeAccNo, vPayeeAccNo},
    {&TVoucherBand::rtdfcounterName, tPayeeBank, vPayeeBank},
    {&TVoucherBand::qrlblUse, tUse, vUse},
    {&TVoucherBand::QRLbmem1, tMemo1, vMemo1},
    {&TVoucherBand::QRLbmem2, tMemo2, vMemo2},
};

QString valueAt(const QStringList& values, int index)
{
    // A list that is too short yields empty text for the missing places.
    return index < values.size() ? values[index] : QString();
}

QString capitals(const QString& amount)
{
    // A trimmed amount that AmountToCapitals cannot read leaves only the prefix 人民币.
    return QStringLiteral("人民币") + AmountToCapitals(amount.trimmed()).value_or(QString());
}

// The band with the fields both kinds show, their values at place (SharedField::transfer or
// ::detail) and the amount at amountPlace.
TVoucherBand sharedBand(const QStringList& values, int SharedField::*place, int amountPlace)
{
    TVoucherBand band;
    for (const SharedField& field : kSharedFields)
        band.*field.item = valueAt(values, field.*place);
    const QString amount = valueAt(values, amountPlace);
    band.rtmoney = capitals(amount);
    // The figure is shown as collected, untrimmed, while the capitals use the trimmed text.
    band.qrlbl1 = QStringLiteral("￥") + amount;
    return band;
}

} // namespace

QList<int> SortedVoucherRecords(QList<int> records)
{
    // std::unique removes only adjacent duplicates, so the sort must come first: {3,1,3} becomes
    // {1,3,3}, then {1,3}.
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    return records;
}

QStringList TransferVoucherValues(const TRecordSet& set, int record)
{
    // The 22 fields less the last (批次号), in their order.
    QStringList values;
    values.reserve(tValueCount);
    // Fields 0 to 20 of the record are taken as they are, so the transfer data set's first 21
    // fields must follow TransferValue's order.
    for (int field = 0; field < tValueCount; ++field)
        values.append(set.RecordText(record, field));
    return values;
}

QStringList DetailVoucherValues(const TRecordSet& set, int record)
{
    // Fields are found by name, so the detail set's column order does not matter here.
    const auto text = [&](const char16_t* name) {
        return set.RecordText(record, set.FieldIndex(QString::fromUtf16(name)));
    };
    const QStringList own = {text(u"本方帐号"), text(u"本方帐户名称"), text(u"本方帐户开户行名称")};
    const QStringList other = {text(u"对方帐号"), text(u"对方账户名称"), text(u"对方开户行名称")};
    // Exact comparison: a 借贷标志 with surrounding spaces counts as debit.
    const bool creditSide = text(u"借贷标志") == QStringLiteral("贷方");
    QStringList values = {text(u"日期"),     text(u"凭证号"),         text(u"用途"),
                          text(u"借贷标志"), text(u"借(贷)方发生额"), text(u"余额")};
    // For 贷方, the counterparty's three values take the payer places 6 to 8 and the own account
    // takes the payee places 9 to 11; otherwise the reverse.
    values += creditSide ? other : own;
    values += creditSide ? own : other;
    values += {text(u"本方帐户状态"), text(u"摘要"), text(u"币种"), text(u"备注1"), text(u"备注2")};
    return values;
}

std::optional<QString> VoucherDate(const QString& dateTime)
{
    const QString text = dateTime.trimmed();
    // Empty text is no error: it gives an empty date, so a transfer with no 制单时间 still makes a
    // band.
    if (text.isEmpty())
        return QString();
    static const char* const kFormats[] = {
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss",  "yyyy-MM-dd HH:mm", "yyyy-M-d H:mm:ss",
        "yyyy/MM/dd HH:mm:ss", "yyyy/M/d H:mm:ss",    "yyyy/M/d H:mm",    "yyyyMMdd HH:mm:ss",
        "yyyyMMddHHmmss",      "yyyy-MM-ddTHH:mm:ss",
    };
    for (const char* format : kFormats) {
        // Formats are tried in order and the first valid parse wins, keeping only the date part;
        // e.g. a yyyyMMddHHmmss text fails the first eight formats, matches the ninth, and comes
        // out as yyyy-MM-dd.
        const QDateTime value = QDateTime::fromString(text, QLatin1String(format));
        if (value.isValid())
            return value.date().toString(u"yyyy-MM-dd");
    }
    // Plain dates are tried only after every date-time format has failed.
    static const char* const kDateFormats[] = {"yyyy-MM-dd", "yyyy-M-d", "yyyy/MM/dd", "yyyy/M/d",
                                               "yyyyMMdd"};
    for (const char* format : kDateFormats) {
        const QDate value = QDate::fromString(text, QLatin1String(format));
        if (value.isValid())
            return value.toString(u"yyyy-MM-dd");
    }
    return std::nullopt;
}

bool TransferVoucherBand(const QStringList& values, bool showStatus, TVoucherBand& band, QString* error)
{
    const std::optional<QString> date = VoucherDate(valueAt(values, tMadeAt));
    // Only nullopt, meaning non-empty text that cannot be read, refuses the band, and band is then
    // left untouched.
    if (!date) {
        if (error)
            *error = QStringLiteral("制单时间“%1”不是日期时间，无法打印凭证。").arg(valueAt(values, tMadeAt));
        return false;
    }
    band = sharedBand(values, &SharedField::transfer, tAmount);
    band.qrlbltradeDate = *date;
    if (showStatus)
        band.QRLblsta = QStringLiteral("凭证状态[") + valueAt(values, tState) + u']';
    band.QRLabel22 = QStringLiteral("主管：");
    band.QRLblzg = valueAt(values, tApprover);
    band.QRLabel23 = QStringLiteral("复核：");
    band.QRLblfhy = valueAt(values, tChecker);
    band.QRLabel24 = QStringLiteral("制单：");
    band.QRLblzdy = valueAt(values, tMaker);
    return true;
}

TVoucherBand DetailVoucherBand(const QStringList& values)
{
    TVoucherBand band = sharedBand(values, &SharedField::detail, vAmount);
    // The detail date is copied as it stands, with no parsing and no error path.
    band.qrlbltradeDate = valueAt(values, vDate);
    return band;
}

TVoucherBuild BuildVoucherBands(TVoucherMode mode, const TRecordSet& set, const QList<int>& records,
                                bool showStatus)
{
    TVoucherBuild build;
    for (const int record : records) {
        if (mode == TVoucherMode::Detail) {
            build.Bands.append(DetailVoucherBand(DetailVoucherValues(set, record)));
            continue;
        }
        TVoucherBand band;
        QString error;
        // One unreadable transfer record ends the whole build.
        if (!TransferVoucherBand(TransferVoucherValues(set, record), showStatus, band, &error)) {
            build.Bands.clear();
            // record + 1 turns the 0-based record number into the clerk's count, e.g. record 4 is
            // reported as 第5条.
            build.Error = QStringLiteral("第%1条记录：").arg(record + 1) + error;
            return build;
        }
        build.Bands.append(band);
    }
    return build;
}
