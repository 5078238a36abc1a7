// One electronic receipt laid out and written as PDF, as printing to a PDF file or archiving
// does: under 200 ms.
#include "platform/printpainter.h"
#include "queries/receiptlayout.h"

#include <QBuffer>
#include <QGuiApplication>

#include "benchsupport.h"

#include <benchmark/benchmark.h>

namespace {

// The result is dereferenced, so these fields must be enough for TransferReceiptFromRow to return
// a receipt.
TTransferReceipt sampleReceipt()
{
    const QHash<QString, QString> row{
        {QStringLiteral("凭证号"), QStringLiteral("900001")},
        {QStringLiteral("付款单位"), QStringLiteral("上海澄岚贸易有限公司")},
        {QStringLiteral("付款账户"), QStringLiteral("6222000011112222")},
        {QStringLiteral("付款单位开户行"), QStringLiteral("中国澄岚银行上海分行营业部")},
        {QStringLiteral("收款单位"), QStringLiteral("北京东方电子科技有限公司")},
        {QStringLiteral("收款账户"), QStringLiteral("6228000099998888")},
        {QStringLiteral("金额"), QStringLiteral("1234567.89")},
        {QStringLiteral("币种"), QStringLiteral("1")},
        {QStringLiteral("用途"), QStringLiteral("货款")},
        {QStringLiteral("状态"), QStringLiteral("银行受理成功")},
        {QStringLiteral("打印次数"), QStringLiteral("3")}};
    return *TransferReceiptFromRow(row);
}

void ReceiptToPdf(benchmark::State& state)
{
    const TTransferReceipt receipt = sampleReceipt();
    qint64 bytes = 0;
    // Each round lays the receipt out and writes it into a fresh in-memory buffer, so no disk time
    // is counted.
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WritePdf(TransferReceiptDocument(receipt), buffer);
        bytes = buffer.size();
    }
    // Reports the size of the last PDF written.
    state.counters["pdf_bytes"] = double(bytes);
}

} // namespace

BENCHMARK(ReceiptToPdf)->Unit(benchmark::kMillisecond);

CHENGLAN_GUI_BENCHMARK_MAIN(QGuiApplication)
