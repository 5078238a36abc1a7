/*
 * Tests the text form of a batch: exporting GBK record lines with a batch log beside them,
 * splitting imported bytes into numbered lines, and importing lines into a BatchModel. During an
 * import the fixture's books fill in what a line lacks. Refusals are checked in two ways.
 * RecordLineProblem gives a single line's reason, or an empty string for a good line. Whole
 * imports are answered by scripted dialogs or by Unattended, which never stops. The limit tests
 * show where an import stops and when the clerk is told.
 */
#include "batchfixture.h"

#include "batch/batchtext.h"
#include "platform/gbk.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

class BatchTextTest : public BatchFixture
{
protected:
    ScriptedDialogs dialogs;
    // Caption passed to the clerk questions and expected on each dialog they show.
    const QString caption = QStringLiteral("批量制单");
};

// Answers every question with go-on and counts the full-batch notices.
struct Unattended
{
    // Raised by the second callback each time an import finds the batch full.
    int limitNotices = 0;
    // The lambdas keep this pointer, so the Unattended object must outlive any import that uses
    // them.
    ImportQuestions questions()
    {
        return {[](int, const FieldProblem&) { return true; }, [this] { ++limitNotices; }};
    }
};

} // namespace

TEST_F(BatchTextTest, ExportWritesRecordLinesInGbkWithItsBatchLog)
{
    BatchModel model;
    model.Batch = {payment(0, 0, "1234.5", QStringLiteral("货款")), paymentToOtherBank("20")};
    const QString path = dir.file(QStringLiteral("out/批量0412.txt"));
    QDir().mkpath(dir.file(QStringLiteral("out")));
    ASSERT_TRUE(ExportBatchText(model, path, *data));

    // Each field ends with "|" and each line with CRLF; empty fields are a single space, as in the
    // other-bank line.
    const QByteArray expected = Gbk::encode(QStringLiteral(
        "001|東方誠信贸易有限公司|6222000011112222|0110|6222111100001111|上海物流有限公司|0310|"
        "澄岚银行上海浦东支行|313290000017|03102|1|1234.5|01|货款| | |\r\n"
        "002|東方誠信贸易有限公司|6222000011112222|0110|9555800000001|广州他行客户| |"
        "某银行广州分行营业部| | |0|20|01|货款|308|5810|\r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("out/批量0412.txt")), expected);
    // The log keeps the text file's base name with an .xml extension and is written under the
    // BatchLog folder.
    EXPECT_EQ(BatchLogName(path), u"批量0412.xml");
    // The batch in the work file's layout, marked as this batch's export.
    const QString log = Gbk::decode(dir.read(QStringLiteral("BatchLog/批量0412.xml")));
    // The root carries the batch id, Kind export and a Time attribute, followed by the payments in
    // the work file's layout.
    EXPECT_TRUE(log.contains(u"<PayInfoList BatchId=\"" + model.BatchId + u"\" Kind=\"export\" Time=\""));
    EXPECT_TRUE(log.contains(u"\"><PayInfo><PayerList>"));
}

TEST_F(BatchTextTest, ImportReadsUpToTheFirstEmptyLine)
{
    // Spaces and the tab around each line are trimmed, and the empty third line ends reading, so d
    // is never returned.
    const auto lines = ImportLines(Gbk::encode(QStringLiteral("  a|b \r\n\tc\r\n\r\nd\r\n")));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u"a|b");
    // Line numbers count from 1.
    EXPECT_EQ(lines[1].number, 2);
    EXPECT_EQ(lines[1].text, u"c");
    EXPECT_TRUE(ImportLines("").empty());
}

TEST_F(BatchTextTest, ExportReadBackGivesTheSameLinesRefreshedFromTheBooks)
{
    BatchModel model;
    model.Batch = {payment(0, 0, "1234.5", QStringLiteral("货款")), paymentToOtherBank("0.05"),
                   payment(1, 1, "100", QStringLiteral("服务费"))};
    // The exported bytes serve both as import input and as the expected result of exporting again.
    const QByteArray bytes = BatchTextBytes(model.Batch);

    BatchModel imported;
    Unattended unattended;
    const ImportResult result = ImportTextLines(imported, ImportLines(bytes), *data, unattended.questions());
    EXPECT_EQ(result.added, 3);
    EXPECT_TRUE(result.refused.empty());
    EXPECT_EQ(Gbk::decode(BatchTextBytes(imported.Batch)), Gbk::decode(bytes));
    EXPECT_EQ(imported.Batch[0].Payer.CounterName, u"澄岚银行北京东城支行"); // not on the line: from the book

    // The book entry changed since the export: the import takes the book's outlet.
    data->PayeeBook[0].CounterName = QStringLiteral("澄岚银行上海陆家嘴支行");
    // The batch is emptied so the second import is compared on its own.
    imported.clear();
    ImportTextLines(imported, ImportLines(bytes), *data, unattended.questions());
    EXPECT_EQ(imported.Batch[0].Payee.CounterName, u"澄岚银行上海陆家嘴支行");
}

TEST_F(BatchTextTest, RefusedLineAsksAndCancelStops)
{
    const QString good = payment(0, 0, "5", QStringLiteral("x")).ToLine(1);
    // Replacing the amount 5 with 0 gives a line with the right field count but no positive
    // amount.
    const QString zero = payment(0, 0, "5", QStringLiteral("x"))
                             .ToLine(2)
                             .replace(QStringLiteral("|5|01|"), QStringLiteral("|0|01|"));
    const QString text = good + u"\r\n001|short\r\n" + zero + u"\r\n" + good + u"\r\n";
    const auto lines = ImportLines(Gbk::encode(text));

    BatchModel model;
    dialogs.answer(DialogAnswer::Ok);
    dialogs.answer(DialogAnswer::Cancel);
    const ImportResult result = ImportTextLines(model, lines, *data, ClerkImportQuestions(caption));
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.refused, std::vector<int>({2, 3}));
    ASSERT_EQ(dialogs.shown().size(), 2);
    // The dialog names the line number but not the reason.
    EXPECT_EQ(dialogs.shown()[0].text, u"导入第2行失败,继续吗?");
    EXPECT_EQ(dialogs.shown()[0].caption, caption);
    EXPECT_EQ(dialogs.shown()[0].icon, DialogIcon::Question);
    EXPECT_EQ(dialogs.shown()[0].buttons, DialogButtons::OkCancel);
    EXPECT_EQ(dialogs.shown()[1].text, u"导入第3行失败,继续吗?");

    EXPECT_EQ(RecordLineProblem(good), QString());
    EXPECT_EQ(RecordLineProblem(QStringLiteral("001|short")), u"字段不足14项");
    EXPECT_EQ(RecordLineProblem(zero), u"金额必须大于0");
}

TEST_F(BatchTextTest, ImportStopsAtEightHundredPayments)
{
    BatchModel model;
    const TPayMoneyInfo one = payment(0, 0, "1", QStringLiteral("x"));
    // With two places left and five lines, two are added, the import stops, and one information
    // notice is shown.
    model.Batch.assign(BatchModel::Limit - 2, one);
    QString text;
    for (int i = 1; i <= 5; ++i)
        text += one.ToLine(i) + u"\r\n";
    const ImportResult result =
        ImportTextLines(model, ImportLines(Gbk::encode(text)), *data, ClerkImportQuestions(caption));
    EXPECT_EQ(result.added, 2);
    EXPECT_TRUE(result.stoppedAtLimit);
    EXPECT_EQ(model.count(), BatchModel::Limit);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"800条以后的付款记录将无法导入!");
    EXPECT_EQ(dialogs.shown()[0].icon, DialogIcon::Information);

    // A file that just fills the batch says nothing.
    dialogs.clear();
    // Shrinking to one below the limit and importing one line fills the batch exactly, and no
    // notice is shown.
    model.Batch.resize(BatchModel::Limit - 1);
    const ImportResult exact =
        ImportTextLines(model, ImportLines(Gbk::encode(one.ToLine(1))), *data, ClerkImportQuestions(caption));
    EXPECT_EQ(exact.added, 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A line whose fields hold a "|" has more than 17 items: reading it by position would take the
// wrong purpose and a piece of the purpose as the bank code.
TEST_F(BatchTextTest, LinesThatCannotBeRecordLinesAreRefusedWithTheirReason)
{
    const QString good = payment(0, 0, "100", QStringLiteral("货款")).ToLine(1);
    QString shifted = good;
    // Splitting the purpose into two fields gives eighteen items.
    shifted.replace(QStringLiteral("|货款|"), QStringLiteral("|用途|竖线|"));
    QString belowCent = good;
    belowCent.replace(QStringLiteral("|100|01|"), QStringLiteral("|0.001|01|"));
    QString control = good;
    control.replace(QStringLiteral("|货款|"), QStringLiteral("|货\u0007款|"));

    EXPECT_EQ(RecordLineProblem(shifted), u"字段多于17项，某个字段含有分隔符“|”");
    EXPECT_EQ(RecordLineProblem(belowCent), u"金额最多只能有两位小数");
    EXPECT_EQ(RecordLineProblem(control), u"用途含有控制字符");
    // Fourteen integer digits are too many for any amount, not an amount of 0.
    QString tooLarge = good;
    tooLarge.replace(QStringLiteral("|100|01|"), QStringLiteral("|12345678901234.5|01|"));
    EXPECT_EQ(RecordLineProblem(tooLarge), u"金额过大，整数部分最多13位");
    // Thirteen integer digits are accepted.
    tooLarge.replace(QStringLiteral("|12345678901234.5|01|"), QStringLiteral("|1234567890123.5|01|"));
    EXPECT_EQ(RecordLineProblem(tooLarge), QString());
    TPayMoneyInfo probe;
    // FromLine rejects the shifted line on its own as well.
    EXPECT_FALSE(probe.FromLine(shifted));

    BatchModel model;
    // Three Ok answers carry the import past the three bad lines to the good fourth line.
    for (int i = 0; i < 3; ++i)
        dialogs.answer(DialogAnswer::Ok);
    const QString text = shifted + u"\r\n" + belowCent + u"\r\n" + control + u"\r\n" + good + u"\r\n";
    const ImportResult result =
        ImportTextLines(model, ImportLines(Gbk::encode(text)), *data, ClerkImportQuestions(caption));
    EXPECT_EQ(result.added, 1);
    // The shifted line's dialog has no reason, while the amount and control-character lines have
    // theirs after a colon.
    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("导入第1行失败,继续吗?"),
                                            QStringLiteral("导入第2行失败：金额最多只能有两位小数,继续吗?"),
                                            QStringLiteral("导入第3行失败：用途含有控制字符,继续吗?")}));
}
