/*
 * Tests request building and reply checking. `CheckReply` turns an `ERROR` element, or a reply
 * that is not the expected XML, into an `EResponseError` whose message is shown to the user. The
 * tests also cover field reading with `ReplyDocument`, the encoding helpers `UrlEncode` and
 * `ToUtf8`, the `IsValidDate8` check, `FormBody` assembly of form bodies, and
 * `ReplyTextForParsing`, which recovers XML from rendered text.
 */
#include "server/request.h"
#include "server/transport.h"
#include "shell/queryconventions.h"
#include "shell/session.h"

#include "platform/gbk.h"

#include "support/testworld.h"

#include <gtest/gtest.h>

namespace {

// Returns the thrown message, or the marker "<passed>" when `CheckReply` accepts the reply.
// Exceptions of any other type are not caught and fail the test.
QString errorOf(const QString& replyText)
{
    try {
        CheckReply(ReplyDocument(replyText));
    } catch (const EResponseError& error) {
        return error.Message();
    }
    return QStringLiteral("<passed>");
}

// Wraps the given fields in a GBK-declared `ROOT/ERROR` reply, the shape `CheckReply` reports
// from.
QString errorReply(const QString& inner)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?><ROOT><ERROR>") + inner +
           QStringLiteral("</ERROR></ROOT>");
}

} // namespace

TEST(CheckReply, ServerErrorsBecomeTheMessageToShow)
{
    // The message is trimmed of whitespace, inner tabs included, and given a full stop unless it
    // already ends with one, followed by the code in parentheses. Only the first `MSG` is used.
    // One specific code is replaced by a fixed message, and a code without a list, or a list
    // without a code, leaves only the caption.
    const struct
    {
        QString inner;
        QString message;
    } cases[] = {
        {QStringLiteral("<ERRORCODE>E1</ERRORCODE><ERRORLIST><MSG>  账户\t不存在 </MSG></ERRORLIST>"),
         QStringLiteral("信息提示\r\r账户不存在。(E1)")},
        {QStringLiteral("<ERRORCODE>E2</ERRORCODE><ERRORLIST><MSG>已结束。</MSG><MSG>二</MSG></ERRORLIST>"),
         QStringLiteral("信息提示\r\r已结束。(E2)")},
        {QStringLiteral("<ERRORCODE>0130Z1108005</ERRORCODE><ERRORLIST><MSG>证书</MSG></ERRORLIST>"),
         QStringLiteral("信息提示\r证书不正确，请重新登录！")},
        {QStringLiteral("<ERRORCODE>E3</ERRORCODE>"), QStringLiteral("信息提示\r")},
        {QStringLiteral("<ERRORLIST><MSG>无代码</MSG></ERRORLIST>"), QStringLiteral("信息提示\r")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(errorReply(c.inner)), c.message) << qUtf8Printable(c.inner);
}

TEST(CheckReply, PassesRootWithoutErrorAndJudgesEverythingElseByItsText)
{
    EXPECT_EQ(errorOf(QStringLiteral("<ROOT><OTHER/></ROOT>")), QStringLiteral("<passed>"));
    EXPECT_EQ(errorOf(QStringLiteral("<ROOT/>")), QStringLiteral("<passed>"));

    // "503Service Unavailable" without a space is what `HtmlVisibleText` makes of the bold code
    // followed by italic text, and only that joined form counts as busy. Empty text, a root other
    // than `ROOT`, and broken XML all fall back to the network message.
    const QString busy =
        QStringLiteral("返回信息为服务器暂时不能访问,原因可能是网银服务器忙或网络故障,请稍后再试!");
    const QString network = QStringLiteral("网络通讯故障，请稍后再试！");
    const struct
    {
        QString text;
        QString message;
    } cases[] = {
        {QStringLiteral("该页无法显示"), busy},
        {QStringLiteral("503Service Unavailable"), busy},
        {QStringLiteral("503 Service Unavailable"), network},
        {QStringLiteral("无法显示 两次提交时间间隔太短"),
         QStringLiteral("用户两次提交时间间隔太短，请稍后提交！")},
        {QString(), network},
        {QStringLiteral("<OTHER><ERROR/></OTHER>"), network},
        {QStringLiteral("<ROOT><A>1</A"), network},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.text), c.message) << qUtf8Printable(c.text);
        // `ResponseErrorFor` must reach the same message from the text directly.
        EXPECT_EQ(ResponseErrorFor(c.text).Message(), c.message) << qUtf8Printable(c.text);
    }
}

TEST(ReplyDocument, ReadsFieldsUnderRoot)
{
    // `RootField` joins the text of an element and its children. An empty element gives an empty
    // string, while a missing one gives `nullopt`.
    const ReplyDocument reply(QStringLiteral("<ROOT><A>一<B>二</B></A><EMPTY/></ROOT>"));
    EXPECT_EQ(reply.RootField("A"), QStringLiteral("一二"));
    EXPECT_EQ(reply.RootField("EMPTY"), QString());
    EXPECT_EQ(reply.RootField("MISSING"), std::nullopt);
}

TEST(UrlEncode, KeepsOnlyUnreservedBytes)
{
    // The flag chooses '+' or %20 for a space. Only letters, digits and - . _ pass through: ~ and
    // * are escaped, and non-ASCII is escaped byte by byte from its GBK form.
    EXPECT_EQ(UrlEncode(QStringLiteral("a b"), true), QStringLiteral("a+b"));
    EXPECT_EQ(UrlEncode(QStringLiteral("a b"), false), QStringLiteral("a%20b"));
    EXPECT_EQ(UrlEncode(QStringLiteral("/~*-._Az9"), false), QStringLiteral("%2F%7E%2A-._Az9"));
    EXPECT_EQ(UrlEncode(QStringLiteral("中"), false), QStringLiteral("%D6%D0"));
    EXPECT_EQ(UrlEncode(QString(), true), QString());
}

TEST(ToUtf8, GivesUtf8Bytes)
{
    EXPECT_EQ(ToUtf8(QStringLiteral("中a")), QByteArray("\xE4\xB8\xAD"
                                                        "a"));
    EXPECT_TRUE(ToUtf8(QString()).isEmpty());
}

// Valid dates run from 10000101 to 20501231. Leap years follow the Gregorian rule, so 1900 is not
// one and 2000 is, month lengths are checked, and non-digits fail.
TEST(IsValidDate8, ChecksCalendarAndRange)
{
    const struct
    {
        const char* date;
        bool valid;
    } cases[] = {
        {"20240229", true},  {"20500101", true},  {"10000101", true},  {"20230228", true},
        {"20230229", false}, {"20240431", false}, {"20510101", false}, {"09991231", false},
        {"20241301", false}, {"20240100", false}, {"19000229", false}, {"20000229", true},
        {"2024ab01", false}, {"20241231", true},  {"20240631", false}, {"20240731", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidDate8(QString::fromLatin1(c.date)), c.valid) << c.date;
}

// Only & = % and + are escaped, which keeps a value from starting or rewriting another field.
// Spaces, / and ? stay as they are, non-ASCII becomes GBK bytes, and an empty value still yields
// "C=".
TEST(FormBody, ValuesCannotAddOrChangeFields)
{
    const QByteArray body = FormBody()
                                .add(QStringLiteral("A"), QStringLiteral("x&TXCODE=X"))
                                .add(QStringLiteral("B"), QStringLiteral("50%+1 东 / ?"))
                                .add(QStringLiteral("C"), QString())
                                .bytes();
    EXPECT_EQ(body, QByteArray("A=x%26TXCODE%3DX&B=50%25%2B1 ") + Gbk::encode(u"东") + QByteArray(" / ?&C="));
}

TEST(FormBody, SessionHeadTailAndOtherEncodings)
{
    // `TestWorld` provides the session the head fields are read from. `addSessionHead` writes
    // `TXCODE` then the three session values, `addCommonTail` appends four fixed fields, `addUtf8`
    // writes raw UTF-8 while still escaping '=', and `addUrlEncoded` with false gives %20 for the
    // space.
    TestWorld world;
    Session().SKEY = QStringLiteral("K1");
    Session().CUSTOMERID = QStringLiteral("C1");
    Session().USERID = QStringLiteral("U1");
    const QByteArray body = FormBody()
                                .addSessionHead(QStringLiteral("NC1001"))
                                .addCommonTail()
                                .addUtf8(QStringLiteral("NAME"), QStringLiteral("中=1"))
                                .addUrlEncoded(QStringLiteral("KEY"), QStringLiteral("a b&"), false)
                                .bytes();
    EXPECT_EQ(body,
              QByteArray("TXCODE=NC1001&SKEY=K1&CUSTOMERID=C1&USERID=U1&PT_LANGUAGE=CN&QRB_IBSVersion=V6"
                         "&PT_STYLE=8&resType=HTM&NAME=\xE4\xB8\xAD%3D1&KEY=a%20b%26"));
}

TEST(ReplyTextForParsing, TurnsRenderedXmlBackIntoXml)
{
    // A dash just before " <" is removed, as in the "- " markers a rendered XML view puts before
    // tags. The ends are then trimmed of whitespace and control characters, so "--- <x>" loses
    // only one dash.
    EXPECT_EQ(ReplyTextForParsing(QStringLiteral("\r\n - <ROOT>\n- <A>1</A>\n  - <B/>- <\n\t")),
              QStringLiteral("<ROOT>\n <A>1</A>\n   <B/> <"));
    EXPECT_EQ(ReplyTextForParsing(QStringLiteral("--- <x>")), QStringLiteral("-- <x>"));
    EXPECT_EQ(ReplyTextForParsing(QStringLiteral(" \x01 ")), QString());
}
