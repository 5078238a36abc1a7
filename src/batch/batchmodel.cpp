/*
 * Holds a payment batch with its failure records and its batch ID, and loads and saves it as a GBK
 * XML work file. AppendPayInfoList writes the list element shared by the work file and the batch
 * logs. LoadWorkFile reads it back, dropping items that fail to read or check, and keeps a
 * timestamped copy of the original file when anything was lost. WorkFileNotice turns that result
 * into a message. The remaining functions supply table titles, cell text and summary lines for
 * display.
 */
#include "batch/batchmodel.h"

#include "batch/paymentcheck.h"
#include "platform/clock.h"
#include "platform/savefile.h"
#include "records/amounts.h"

#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <cstring>

namespace {

const char kListName[] = "PayInfoList";
const char kItemName[] = "PayInfo";
const char kBatchIdName[] = "BatchId";

} // namespace

QString SeqNoText(int position)
{
    // Pads to at least three digits: 7 gives "007", 1234 stays "1234".
    return QStringLiteral("%1").arg(position, 3, 10, QLatin1Char('0'));
}

Currency BatchModel::total() const
{
    Currency sum;
    for (const TPayMoneyInfo& payment : Batch)
        sum += payment.Money;
    return sum;
}

void BatchModel::removePayments(int first, int removed)
{
    // Nothing happens for a negative start, a count of zero or less, or a start past the end.
    if (first < 0 || removed <= 0 || first >= count())
        return;
    // The count is clamped to the end: with 10 payments, first 8 and removed 5 take out 2.
    removed = qMin(removed, count() - first);
    Batch.erase(Batch.begin() + first, Batch.begin() + first + removed);

    // SeqNo is 1-based: the removed payments carried first + 1 .. first + removed.
    FailList kept;
    // With first 2 and removed 3, SeqNo 3 to 5 are dropped, 8 becomes "005" and 2 stays. A SeqNo
    // that is not a number reads as 0 and is kept as is.
    for (TFailBat& record : Failed) {
        const int seqNo = record.SeqNo.toInt();
        if (seqNo > first && seqNo <= first + removed)
            continue;
        if (seqNo > first + removed)
            record.SeqNo = SeqNoText(seqNo - removed);
        kept.push_back(std::move(record));
    }
    Failed = std::move(kept);
}

void BatchModel::clear()
{
    Batch.clear();
    Failed.clear();
    // A fresh ID makes the emptied batch count as a new one.
    BatchId = NewBatchId();
}

pugi::xml_node AppendPayInfoList(pugi::xml_document& document, const PaymentList& batch)
{
    // The list node is returned so callers can add attributes: save adds BatchId, and the log
    // writer adds its mark.
    pugi::xml_node list = document.append_child(kListName);
    for (const TPayMoneyInfo& payment : batch)
        payment.SaveToXML(list.append_child(kItemName));
    return list;
}

bool BatchModel::save(const QString& path, QString* error) const
{
    pugi::xml_document document;
    AppendPayInfoList(document, Batch).append_attribute(kBatchIdName).set_value(BatchId.toUtf8().constData());
    return SaveGbXml(document, path, error);
}

void BatchModel::load(const QString& path)
{
    // The load result, including the damage and left-out counts, is discarded here.
    LoadWorkFile(*this, path);
}

namespace {

// Reads the payments of a parsed work file; the number of items left out.
int readPayments(const pugi::xml_document& document, PaymentList& batch)
{
    const pugi::xml_node list = document.document_element();
    // A root with another name reads no payments and reports none left out.
    if (std::strcmp(list.name(), kListName) != 0)
        return 0;
    int leftOut = 0;
    for (pugi::xml_node item : list.children(kItemName)) {
        TPayMoneyInfo payment;
        // A damaged item would otherwise come back as an empty payment and go out as a line
        // of amount 0.
        if (payment.ReadFromXML(item) && !FirstPaymentProblem(payment))
            batch.push_back(std::move(payment));
        else
            ++leftOut;
    }
    return leftOut;
}

QString keptName(const QString& path)
{
    // For example "PayInfo.tmp" becomes "PayInfo.tmp.20261213-100000.bak", keeping the original
    // bytes beside the work file.
    return path + u'.' + Now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".bak");
}

} // namespace

WorkFileLoad LoadWorkFile(BatchModel& model, const QString& path)
{
    WorkFileLoad load;
    // The batch is emptied first, so if the file cannot be opened the batch stays empty and the
    // BatchId keeps its old value.
    model.Batch.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return load;
    const QByteArray bytes = file.readAll();
    pugi::xml_document document;
    // A blank or whitespace-only file is not called damaged. After a failed parse, readPayments
    // still reads whatever tree the parse left.
    load.damaged = !ParseGbXml(document, bytes) && !bytes.trimmed().isEmpty();
    load.leftOut = readPayments(document, model.Batch);
    // A work file of an older version carries no mark: its batch is a new one.
    const QString batchId = QString::fromUtf8(document.document_element().attribute(kBatchIdName).value());
    model.BatchId = batchId.isEmpty() ? NewBatchId() : batchId;
    if (load.lostAnything()) {
        const QString kept = keptName(path);
        // keptAs is set only if the copy was written; otherwise error explains why, and the notice
        // reports it.
        if (SaveFileAtomically(kept, bytes, &load.error))
            load.keptAs = kept;
    }
    return load;
}

QString WorkFileNotice(const WorkFileLoad& load)
{
    // Returns an empty string when nothing was lost. Otherwise it states the damage, then any
    // left-out count, then either the name of the kept copy or the save error.
    if (!load.lostAnything())
        return {};
    const QString name = QFileInfo(load.keptAs).fileName();
    QString text = QStringLiteral("付款记录文件PayInfo.tmp");
    if (load.damaged)
        text += QStringLiteral("已损坏，损坏处之后的付款无法读取");
    if (load.leftOut > 0)
        text += (load.damaged ? QStringLiteral("；另有") : QStringLiteral("中有")) +
                QStringLiteral("%1笔付款无法读取，已略去").arg(load.leftOut);
    text += QStringLiteral("。");
    if (!load.keptAs.isEmpty())
        text += QStringLiteral("原文件已另存为“%1”。").arg(name);
    else
        text += QStringLiteral("原文件无法另存：") + load.error;
    return text;
}

QStringList BatchColumnTitles()
{
    return {QStringLiteral("序号"),           QStringLiteral("付款人名称"),
            QStringLiteral("付款人账号"),     QStringLiteral("收款人账号"),
            QStringLiteral("收款人账户名称"), QStringLiteral("收款人开户行全称"),
            QStringLiteral("金额"),           QStringLiteral("用途")};
}

QString PaymentCellText(const TPayMoneyInfo& payment, int position, int column)
{
    switch (column) {
    case 0:
        // Shows the position passed in, not the payment's stored order. Column order follows
        // BatchColumnTitles, and any other column gives empty text.
        return QString::number(position);
    case 1:
        return payment.Payer.PayAccName;
    case 2:
        return payment.Payer.PayAccNo;
    case 3:
        return payment.Payee.RcvAccNo;
    case 4:
        return payment.Payee.RcvAccName;
    case 5:
        return payment.Payee.CounterName;
    case 6:
        return FormatAmount(payment.Money, true);
    case 7:
        return payment.Usage;
    default:
        return {};
    }
}

QStringList FailColumnTitles()
{
    return {QStringLiteral("顺序号"),   QStringLiteral("付款账号"),     QStringLiteral("付款账户名称"),
            QStringLiteral("收款账号"), QStringLiteral("收款账户名称"), QStringLiteral("失败原因")};
}

QString BatchCountText(const BatchModel& model)
{
    return QStringLiteral("共 ") + QString::number(model.count()) + QStringLiteral(" 笔");
}

QString BatchTotalText(const BatchModel& model)
{
    return QStringLiteral("总金额 ") + model.total().toGeneral() + QStringLiteral(" 元");
}
