#pragma once

#include "records/payinfo.h"
#include "records/paymentlog.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

// One record the bank refused in the last submission, as the reply lists it.
struct TFailBat
{
    QString SeqNo; // three digits, the payment's position in the batch
    QString PayAccNo;
    QString PayAccName;
    QString RcvAccNo;
    QString RcvAccName;
    QString Reason;

    QStringList fields() const { return {SeqNo, PayAccNo, PayAccName, RcvAccNo, RcvAccName, Reason}; }
};

using PaymentList = std::vector<TPayMoneyInfo>;
using FailList = std::vector<TFailBat>;

// The batch of the batch screen: the payments in entry order and the records the bank refused
// last time. A payment's 1-based position is its sequence number in every file and request.
class BatchModel
{
public:
    static constexpr int Limit = 800;

    PaymentList Batch;
    FailList Failed;
    // Names this batch in the logs of its exports, so that its own export is never taken for an
    // earlier payment however it is changed afterwards. A cleared batch is a new batch.
    QString BatchId = NewBatchId();

    int count() const { return int(Batch.size()); }
    bool isEmpty() const { return Batch.empty(); }
    bool isFull() const { return count() >= Limit; }
    Currency total() const;

    // Removes count payments from position first (0-based) on. Refused records of the removed
    // payments go too, and the ones after them move up so that they still name their payment.
    void removePayments(int first, int count);
    void clear();

    // PayInfo.tmp: the batch between runs of the program, its mark on the document element.
    bool save(const QString& path, QString* error = nullptr) const;
    // Empties the batch and reads path; a damaged file keeps what was read before the damage.
    // Items that are no payment, or break the rules of a batch, are left out: see LoadWorkFile.
    void load(const QString& path);
};

// The work file's layout: a "PayInfoList" element appended to document, one "PayInfo" per
// payment in batch order. The batch logs share it.
pugi::xml_node AppendPayInfoList(pugi::xml_document& document, const PaymentList& batch);

// What reading the work file found beside the payments.
struct WorkFileLoad
{
    int leftOut = 0;      // items that could not be read as a payment
    bool damaged = false; // the file is no complete XML document
    QString keptAs;       // the file as it was, when anything was left out
    QString error;        // why it could not be kept

    bool lostAnything() const { return leftOut > 0 || damaged; }
};

// Reads the work file into the model; when anything in it cannot be read, the file is first
// kept as it was under another name, so that the next save loses nothing for good.
WorkFileLoad LoadWorkFile(BatchModel& model, const QString& path);
// The notice for the clerk; empty when everything was read.
QString WorkFileNotice(const WorkFileLoad& load);

QString SeqNoText(int position);

// The batch grid: 序号, 付款人名称, 付款人账号, 收款人账号, 收款人账户名称, 收款人开户行全称, 金额, 用途.
QStringList BatchColumnTitles();
// position is 1-based.
QString PaymentCellText(const TPayMoneyInfo& payment, int position, int column);
// The rejected records' grid: 顺序号, 付款账号, 付款账户名称, 收款账号, 收款账户名称, 失败原因.
QStringList FailColumnTitles();

// Texts of the batch screen's status bar.
QString BatchCountText(const BatchModel& model);
QString BatchTotalText(const BatchModel& model);
