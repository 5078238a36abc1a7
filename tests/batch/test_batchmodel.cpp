/*
 * Tests the batch model: removing payments and renumbering the refused records that follow them,
 * saving the batch to a GB2312 XML work file and loading it back, and handling work files that are
 * missing, foreign, broken or damaged. It also checks the count and total texts. Each test builds
 * a BatchModel from the fixture's payment helpers and checks Batch, Failed or the file bytes
 * directly. The damaged-file test fixes the clock so that the backup's name is known in advance.
 */
#include "batchfixture.h"

#include "platform/clock.h"

#include "batch/batchmodel.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

namespace {

class BatchModelTest : public BatchFixture
{
};

// Collects the SeqNo of each refused record in list order, so a whole renumbering can be compared
// in one assertion.
QStringList seqNos(const FailList& failed)
{
    QStringList out;
    for (const TFailBat& record : failed)
        out.append(record.SeqNo);
    return out;
}

} // namespace

TEST_F(BatchModelTest, RemovingPaymentsRenumbersTheRefusedRecordsAfterThem)
{
    BatchModel model;
    // Seven payments whose Usage is "1" to "7", so after a removal each payment's Usage still
    // shows the row it came from.
    for (int i = 0; i < 7; ++i)
        model.Batch.push_back(payment(0, i % 2, "10", QString::number(i + 1)));
    for (const char* seqNo : {"002", "003", "006"})
        model.Failed.push_back({QString::fromLatin1(seqNo), {}, {}, {}, {}, QStringLiteral("户名不符")});

    model.removePayments(2, 2); // rows 3 and 4

    ASSERT_EQ(model.count(), 5);
    // The payment that was in row 5 now sits at index 2, two places up.
    EXPECT_EQ(model.Batch[2].Usage, u"5");
    // Record 002 is before the removed range and stays. Record 003 goes with its row. Record 006
    // moves down by two to 004.
    EXPECT_EQ(seqNos(model.Failed), QStringList({QStringLiteral("002"), QStringLiteral("004")}));
    EXPECT_EQ(model.Failed[1].Reason, u"户名不符");
}

TEST_F(BatchModelTest, RemovingBeyondTheEndIsCutToTheBatch)
{
    BatchModel model;
    model.Batch = {payment(0, 0, "1", QStringLiteral("a")), payment(0, 1, "2", QStringLiteral("b"))};
    model.Failed.push_back({QStringLiteral("002"), {}, {}, {}, {}, {}});
    // Start 1 with count 5 is cut to the single payment from index 1 onward, and the refused
    // record 002 goes with that row.
    model.removePayments(1, 5);
    EXPECT_EQ(model.count(), 1);
    EXPECT_TRUE(model.Failed.empty());
    // A start past the end removes nothing.
    model.removePayments(3, 1);
    EXPECT_EQ(model.count(), 1);
}

TEST_F(BatchModelTest, WorkFileKeepsTheBatchBetweenRuns)
{
    BatchModel model;
    model.Batch = {payment(0, 0, "1234.5", QStringLiteral("货款")), paymentToOtherBank("0.05"),
                   payment(1, 1, "100", QStringLiteral("東誠 服务费"))};
    model.Batch[0].SerialNo = QStringLiteral("S1"); // memory only
    const QString path = data->ParamFile(QStringLiteral("PayInfo.tmp"));
    ASSERT_TRUE(model.save(path));

    const QByteArray bytes = dir.read(QStringLiteral("param/PayInfo.tmp"));
    // The batch's mark is an attribute: a reader of the element and its children is not disturbed.
    const QByteArray head =
        "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>\r\n<PayInfoList BatchId=\"" +
        model.BatchId.toLatin1() + "\"><PayInfo><PayerList><PayAccNo>6222000011112222</PayAccNo>";
    EXPECT_TRUE(bytes.startsWith(head));
    // The bytes are decoded from GBK so the Chinese purpose can be matched; the first payment's
    // Usage and Money follow its payee list.
    const QString text = Gbk::decode(bytes);
    EXPECT_TRUE(text.contains(u"</PayeeList><Usage>货款</Usage><Money>1234.5</Money></PayInfo>"));
    // SerialNo is not written, so S1 appears nowhere in the file.
    EXPECT_FALSE(text.contains(u"S1"));

    BatchModel restored;
    // A stale payment is added before loading to show that load replaces the batch instead of
    // appending to it.
    restored.Batch.push_back(payment(0, 0, "9", QStringLiteral("old")));
    restored.load(path);
    EXPECT_EQ(RecordLines(restored.Batch), RecordLines(model.Batch));
    // The other bank's code 308 survives the round trip.
    EXPECT_EQ(restored.Batch[1].Payee.BankCode, u"308");
    EXPECT_TRUE(restored.Batch[0].SerialNo.isEmpty());
}

TEST_F(BatchModelTest, WorkFileThatIsMissingOrForeignGivesAnEmptyBatch)
{
    BatchModel model;
    model.Batch.push_back(payment(0, 0, "9", QStringLiteral("old")));
    // A missing file, a root other than PayInfoList and an unclosed document each leave the model
    // empty, dropping the payment it held.
    model.load(dir.file(QStringLiteral("param/none.tmp")));
    EXPECT_TRUE(model.isEmpty());

    dir.write(QStringLiteral("param/other.tmp"), "<AccountList><PayInfo/></AccountList>");
    model.load(dir.file(QStringLiteral("param/other.tmp")));
    EXPECT_TRUE(model.isEmpty());

    dir.write(QStringLiteral("param/broken.tmp"), "<PayInfoList><PayInfo>");
    model.load(dir.file(QStringLiteral("param/broken.tmp")));
    EXPECT_TRUE(model.isEmpty());
}

// A damaged item used to come back as an empty payment and go out as a line of amount 0. It is
// left out, counted, and the file is kept as it was before the next save replaces it.
TEST_F(BatchModelTest, DamagedItemsOfTheWorkFileAreLeftOutAndTheFileKept)
{
    // The fixed clock supplies the backup's timestamp suffix 20261213-013005.
    const FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(1, 30, 5)));
    BatchModel model;
    model.Batch = {payment(0, 0, "100", QStringLiteral("货款")), payment(0, 1, "200", QStringLiteral("运费")),
                   payment(0, 0, "300", QStringLiteral("杂费"))};
    const QString path = data->ParamFile(QStringLiteral("PayInfo.tmp"));
    ASSERT_TRUE(model.save(path));
    QString text = Gbk::decode(dir.read(QStringLiteral("param/PayInfo.tmp")));
    // The second payment's children reordered, the third's purpose holding a record line.
    const qsizetype second = text.indexOf(u"<PayInfo>", text.indexOf(u"<PayInfo>") + 1) + 9;
    const qsizetype payeeAt = text.indexOf(u"<PayeeList>", second);
    const QString payer = text.mid(second, payeeAt - second);
    text.remove(second, payer.size());
    // 12 is the length of "</PayeeList>": the payer part is put back after the payee list, which
    // swaps the two children.
    text.insert(text.indexOf(u"</PayeeList>", second) + 12, payer);
    // An escaped CR LF and a record-like tail in the third purpose make that payment one of those
    // left out as well.
    text.replace(QStringLiteral("杂费"), QStringLiteral("杂费&#13;&#10;004|x"));
    const QByteArray damaged = Gbk::encode(text);
    dir.write(QStringLiteral("param/PayInfo.tmp"), damaged);

    BatchModel restored;
    const WorkFileLoad load = LoadWorkFile(restored, path);
    // Only the first payment survives and leftOut counts the other two, while damaged stays false,
    // unlike the truncated file below.
    EXPECT_EQ(restored.count(), 1);
    EXPECT_EQ(restored.Batch[0].Money, Currency::fromYuan(100));
    EXPECT_EQ(load.leftOut, 2);
    EXPECT_FALSE(load.damaged);
    // The backup name is the path plus the clock's time, and the backup holds exactly the damaged
    // bytes.
    EXPECT_EQ(load.keptAs, path + QStringLiteral(".20261213-013005.bak"));
    EXPECT_EQ(dir.read(QStringLiteral("param/PayInfo.tmp.20261213-013005.bak")), damaged);
    EXPECT_EQ(WorkFileNotice(load),
              u"付款记录文件PayInfo.tmp中有2笔付款无法读取，已略去。原文件已另存为“PayInfo.tmp.20261213-"
              u"013005.bak”。");

    // A file cut short is kept too, with what could be read.
    dir.write(QStringLiteral("param/PayInfo.tmp"), damaged.left(damaged.indexOf("</PayInfo>") + 10));
    // Cutting right after the first "</PayInfo>" (10 characters) keeps one complete payment and
    // loses the rest, so damaged is set and the notice takes its damaged-file form.
    const WorkFileLoad cut = LoadWorkFile(restored, path);
    EXPECT_TRUE(cut.damaged);
    EXPECT_EQ(restored.count(), 1);
    EXPECT_TRUE(WorkFileNotice(cut).startsWith(
        u"付款记录文件PayInfo.tmp已损坏，损坏处之后的付款无法读取。原文件已另存为"));

    // A whole file says nothing and keeps no copy.
    ASSERT_TRUE(model.save(path));
    const WorkFileLoad whole = LoadWorkFile(restored, path);
    EXPECT_FALSE(whole.lostAnything());
    EXPECT_TRUE(WorkFileNotice(whole).isEmpty());
}

TEST_F(BatchModelTest, StatusTextsCountAndSum)
{
    BatchModel model;
    // An empty model counts 0 payments and totals 0.
    EXPECT_EQ(BatchCountText(model), u"共 0 笔");
    EXPECT_EQ(BatchTotalText(model), u"总金额 0 元");
    model.Batch = {payment(0, 0, "1234.5", QStringLiteral("a")),
                   payment(0, 1, "8765.55", QStringLiteral("b"))};
    EXPECT_EQ(BatchCountText(model), u"共 2 笔");
    // 1234.5 plus 8765.55 must read exactly 10000.05, with no stray digits.
    EXPECT_EQ(BatchTotalText(model), u"总金额 10000.05 元");
    // SeqNoText pads to three digits but does not cut longer numbers: 7 gives 007, and 1000 stays
    // 1000.
    EXPECT_EQ(SeqNoText(7), u"007");
    EXPECT_EQ(SeqNoText(1000), u"1000");
}
