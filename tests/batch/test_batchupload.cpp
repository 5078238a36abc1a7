/*
 * Exercises the batch upload path. UploadRouteFor picks the endpoint and transaction code from the
 * trade type. UploadBody builds the multipart request from the batch, the password and the
 * session. CheckBeforeSubmit vets the batch and password before anything is sent. ReadUploadReply
 * turns the bank's XML reply into message boxes, a summary and a decision on the failure panel,
 * and the trade type passed to it selects how partial success is treated.
 */
#include "batchfixture.h"

#include "batch/batchtext.h"
#include "batch/batchupload.h"
#include "platform/gbk.h"
#include "shell/session.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class BatchUploadTest : public BatchFixture
{
protected:
    // The returned node is a handle into the caller's document, so that document must outlive it;
    // malformed XML fails the test but still yields an empty ROOT node.
    static pugi::xml_node parse(pugi::xml_document& document, const char* utf8)
    {
        EXPECT_TRUE(document.load_string(utf8));
        return document.child("ROOT");
    }
};

} // namespace

TEST_F(BatchUploadTest, FamilyFollowsTheTradeType)
{
    EXPECT_EQ(UploadRouteFor(1).path, u"/NQRB/NECV6NEWB2BFile");
    EXPECT_EQ(UploadRouteFor(1).txCode, u"NN1310");
    // Only trade type 1 selects the newer family; every other value, including zero and negatives,
    // falls back to the older route.
    for (int other : {-1, 0, 2}) {
        EXPECT_EQ(UploadRouteFor(other).path, u"/NQRB/NECV5B2BFile");
        EXPECT_EQ(UploadRouteFor(other).txCode, u"621108");
    }
    // The header's boundary lacks the two extra leading dashes that each delimiter line in the
    // body carries (see b below).
    EXPECT_EQ(UploadHeaders(),
              u"Content-Type: multipart/form-data; boundary=---------------------------7d8119e403d4");
}

TEST_F(BatchUploadTest, BodyCarriesTheExportLinesAndTheFieldsInOrder)
{
    const PaymentList batch{payment(0, 0, "1234.5", u"货款"_s), paymentToOtherBank("20")};
    TUSER session;
    session.CUSTOMERID = u"1100000001"_s;
    session.USERID = u"000001"_s;
    session.SKEY = u"K9"_s;
    // The password's leading and inner spaces are expected verbatim in the PASSWORD field, so
    // UploadBody passes it untrimmed.
    const QByteArray body = UploadBody(batch, u" pw 123"_s, u"NN1310"_s, session);

    const QByteArray b = "-----------------------------7d8119e403d4";
    // The file part comes first and holds BatchTextBytes of the same batch, so the uploaded text
    // matches what an export would write.
    QByteArray expected = b +
                          "\r\n"
                          "Content-Disposition: form-data; name=\"SEND_FILE\"; filename=\"C:\\tmp.txt\"\r\n"
                          "Content-Type: text/plain\r\n\r\n" +
                          BatchTextBytes(batch) + "\r\n" + b + "\r\n";
    const std::pair<const char*, const char*> fields[] = {
        {"PASSWORD", " pw 123"}, {"TXCODE", "NN1310"}, {"CUSTOMERID", "1100000001"}, {"USERID", "000001"},
        {"SKEY", "K9"},          {"STY_MAP", "8"},     {"resType", "HTM"},           {"PT_LANGUAGE", "CN"}};
    // The fields follow in this fixed order; only the last, PT_LANGUAGE, closes the body with the
    // "--" terminator, and each earlier one ends with a plain delimiter line.
    for (const auto& [name, value] : fields)
        expected += "Content-Disposition: form-data; name=\"" + QByteArray(name) + "\"\r\n\r\n" + value +
                    "\r\n" + b + (QByteArray(name) == "PT_LANGUAGE" ? "--\r\n" : "\r\n");
    EXPECT_EQ(body, expected);
}

TEST_F(BatchUploadTest, ChecksBeforeSubmitting)
{
    BatchModel empty;
    BatchModel one;
    one.Batch.push_back(payment(0, 0, "1", u"x"_s));
    // A valid password still gets the no-data message, so the empty-batch check runs before the
    // password checks.
    EXPECT_EQ(CheckBeforeSubmit(empty, u"123456"_s)->text, u"当前没有数据可以提交！");
    // A password of spaces only counts as not entered.
    EXPECT_EQ(CheckBeforeSubmit(one, u"   "_s)->text, u"请输入交易密码。");
    // Lengths 5 and 13 are refused while 6 and 12 pass below, so both bounds are inclusive
    // whatever the message's wording.
    EXPECT_EQ(CheckBeforeSubmit(one, u"12345"_s)->text, u"交易密码必须大于6位小于12位。");
    EXPECT_EQ(CheckBeforeSubmit(one, u"1234567890123"_s)->text, u"交易密码必须大于6位小于12位。");
    EXPECT_EQ(CheckBeforeSubmit(one, u"12345"_s)->caption, u"提示");
    EXPECT_FALSE(CheckBeforeSubmit(one, u"123456"_s));
    EXPECT_FALSE(CheckBeforeSubmit(one, u"123456789012"_s));
    // The GBK check names the offending payment by its 1-based position and quotes the character.
    one.Batch.push_back(payment(0, 1, "2", u"货款😀"_s));
    EXPECT_EQ(CheckBeforeSubmit(one, u"123456"_s)->text,
              u"第2笔付款含有无法用GBK编码表示的字符“😀”，请修改后再试。");
}

TEST_F(BatchUploadTest, FullSuccessShowsTheCounts)
{
    pugi::xml_document d;
    // With trade type 2 and no SUCCNUM, the reply is a full success: one box, and the failure
    // panel is hidden.
    const auto outcome = ReadUploadReply(
        parse(d, "<ROOT><ITEMNUM>2</ITEMNUM><AMTNUM>1254.50</AMTNUM><CHECKERNAME>张三</CHECKERNAME>"
                 "<CHECKERID>000002</CHECKERID></ROOT>"),
        2);
    EXPECT_EQ(outcome.failPanel, UploadOutcome::Panel::Hide);
    ASSERT_EQ(outcome.boxes.size(), 1);
    EXPECT_EQ(outcome.boxes[0].caption, u"提示");
    EXPECT_EQ(
        outcome.boxes[0].text,
        u"单据提交成功\r\n\r\n合计笔数：2\r\n合计金额：1254.50\r\n操作员姓名：张三\r\n操作员号码：000002");
}

TEST_F(BatchUploadTest, PartialSuccessInTheNewerFamily)
{
    const char* reply =
        "<ROOT><ITEMNUM>3</ITEMNUM><SUCCNUM>2</SUCCNUM><AMTNUM>30</AMTNUM><CHECKERNAME>李四</CHECKERNAME>"
        "<CHECKERID>7</CHECKERID><ERRITEMLIST><ITEM>002|6222|東方|9555|广州|账号不存在|</ITEM>"
        "<ITEM>  </ITEM><ITEM>003|a|b|c|d|原因|含竖线|</ITEM></ERRITEMLIST></ROOT>";
    pugi::xml_document d;
    // Trade type 1 is the newer family. The whitespace-only ITEM is skipped, leaving two failures.
    // Each item splits on "|" with the trailing empty field dropped.
    const auto outcome = ReadUploadReply(parse(d, reply), 1);
    EXPECT_EQ(outcome.failPanel, UploadOutcome::Panel::Show);
    // sumText counts all items (ITEMNUM 3), while the success box reports SUCCNUM 2.
    EXPECT_EQ(outcome.sumText, u"合计笔数：3");
    ASSERT_EQ(outcome.failed.size(), 2u);
    EXPECT_EQ(outcome.failed[0].fields(),
              QStringList({u"002"_s, u"6222"_s, u"東方"_s, u"9555"_s, u"广州"_s, u"账号不存在"_s}));
    // Everything after the fifth separator stays in Reason, with its inner "|" kept and only the
    // final one dropped.
    EXPECT_EQ(outcome.failed[1].Reason, u"原因|含竖线");
    ASSERT_EQ(outcome.boxes.size(), 2);
    EXPECT_EQ(outcome.boxes[0].text,
              u"单据提交部分成功\r\n\r\n合计笔数：2\r\n合计金额：30\r\n操作员姓名：李四\r\n操作员号码：7");
    EXPECT_EQ(outcome.boxes[1].caption, u"警告");
    EXPECT_EQ(outcome.boxes[1].text, u"单据提交部分失败，请检查。");

    // The older family has no partial success.
    pugi::xml_document d5;
    // The same reply under trade type 2 yields one warning box instead of a success box plus a
    // warning.
    const auto older = ReadUploadReply(parse(d5, reply), 2);
    EXPECT_EQ(older.failPanel, UploadOutcome::Panel::Show);
    ASSERT_EQ(older.boxes.size(), 1);
    EXPECT_EQ(older.boxes[0].text, u"单据提交失败，请检查。");
    EXPECT_EQ(older.boxes[0].icon, DialogIcon::Warning);
}

TEST_F(BatchUploadTest, RepliesWithoutTheExpectedFields)
{
    pugi::xml_document d;
    const auto abnormal = ReadUploadReply(parse(d, "<ROOT><OTHER/></ROOT>"), 1);
    ASSERT_EQ(abnormal.boxes.size(), 1);
    EXPECT_TRUE(abnormal.boxes[0].text.startsWith(u"后端交易返回异常，请致电"));
    EXPECT_TRUE(abnormal.boxes[0].text.endsWith(u"咨询。"));
    EXPECT_EQ(abnormal.boxes[0].caption, u"警告");

    // A null node, as when the reply has no ROOT, gives a server read error, and Keep leaves the
    // failure panel as it was.
    const auto noRoot = ReadUploadReply(pugi::xml_node(), 1);
    ASSERT_EQ(noRoot.boxes.size(), 1);
    EXPECT_EQ(noRoot.boxes[0].text, u"服务器读取错误。");
    EXPECT_EQ(noRoot.boxes[0].caption, u"错误");
    EXPECT_EQ(noRoot.failPanel, UploadOutcome::Panel::Keep);
}
