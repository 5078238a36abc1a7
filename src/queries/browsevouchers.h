#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TRecordSet;

// The transfer vouchers ("电子转账凭证") printed from the offline browsers: which records, the
// values collected from each, and what every band of the voucher report shows. The report lays
// the bands out with VoucherDocument (voucherlayout.h).
//
// The screens' flow for preview and print:
//   if no row is selected: warning "请选择要打印的数据!" titled "系统提示", stop;
//   QList<int> records = SortedVoucherRecords(selected record numbers);
//   TVoucherBuild build = BuildVoucherBands(mode, set, records, panel shows a voucher number);
//   if (!build.Ok()) { warning box with build.Error; stop; }
//   preview/print VoucherDocument(build.Bands) (title VoucherReportTitle).

enum class TVoucherMode
{
    Transfer, // from the transfer-flow browser
    Detail,   // from the account-detail browser
};

inline const QString VoucherReportTitle = QStringLiteral("电子转账凭证打印");

// Record numbers (as TRecordSet numbers them, the order of the file, not the rows of a sorted
// grid: map rows with RecordAt) in ascending order, each once.
QList<int> SortedVoucherRecords(QList<int> records);

// The values a record gives the report, in the report's order.
//   Transfer (21): 交易流水号, 付款人名称, 付款人账号, 付款账户开户行全称, 金额, 凭证号, 制单员, 复核员,
//     主管, 备注1, 备注2, 交易类型, 收款人帐户名称, 收款人账号, 收款账户开户行全称, 用途, 交易状态,
//     制单时间, 复核时间, 审批时间, 币种.
//   Detail (17): 日期, 凭证号, 用途, 借贷标志, 借(贷)方发生额, 余额, payer account, payer name,
//     payer bank, payee account, payee name, payee bank, 本方帐户状态, 摘要, 币种, 备注1, 备注2;
//     the own account pays unless 借贷标志 is 贷方, when the counterparty pays.
QStringList TransferVoucherValues(const TRecordSet& set, int record);
QStringList DetailVoucherValues(const TRecordSet& set, int record);

// What one band shows, by the report item it fills.
struct TVoucherBand
{
    QString qrlbltradeDate; // yyyy-mm-dd (transfer) or the record's 日期 (detail)
    QString qrlblpzno;
    QString rtfzhName, qrlblbfNo, rtcounterName;    // payer name, account, bank
    QString rtdfzhName, qrlbldfNo, rtdfcounterName; // payee name, account, bank
    QString rtmoney;                                // "人民币" + the amount in capitals
    QString qrlbl1;                                 // "￥" + the amount
    QString qrlblUse;
    QString QRLbmem1, QRLbmem2;
    QString QRLblsta; // "凭证状态[...]" or empty; shown exactly when its trimmed text is not empty
    // Operator captions ("主管：", "复核：", "制单：") and names; all empty in detail mode.
    QString QRLabel22, QRLblzg, QRLabel23, QRLblfhy, QRLabel24, QRLblzdy;

    bool StatusVisible() const { return !QRLblsta.trimmed().isEmpty(); }
};

// The band of one record's collected values. Transfer: showStatus is whether the transfer
// screen's panel shows a voucher number; then QRLblsta is "凭证状态[" + 交易状态 + "]".
// *error (band not made) names the problem when 制单时间 is not empty and is no date-time.
bool TransferVoucherBand(const QStringList& values, bool showStatus, TVoucherBand& band, QString* error);
TVoucherBand DetailVoucherBand(const QStringList& values);

struct TVoucherBuild
{
    QList<TVoucherBand> Bands; // one per record, in the order given
    // Empty, or a message naming the record (its 1-based number as the clerk sees it in the
    // order of reading) whose 制单时间 cannot be read; then Bands is empty and nothing prints.
    QString Error;
    bool Ok() const { return Error.isEmpty(); }
};

// The bands of the given records (in that order; sort them first with SortedVoucherRecords).
TVoucherBuild BuildVoucherBands(TVoucherMode mode, const TRecordSet& set, const QList<int>& records,
                                bool showStatus);

// 制单时间 as yyyy-mm-dd. Reads "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
// "yyyy/M/d H:mm:ss", "yyyy/M/d", "yyyyMMdd HH:mm:ss", "yyyyMMddHHmmss", "yyyyMMdd" and the
// ISO form with "T". Empty text gives empty; anything else nullopt.
std::optional<QString> VoucherDate(const QString& dateTime);
