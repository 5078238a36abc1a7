/*
 * Tests the handling of raw server replies. `HtmlVisibleText` turns a page into what a browser
 * shows. `ClassifyReply` sorts a reply by body, content type, disposition and whether a file is
 * expected. `DecodeReply` chooses the character set, and `SafeDownloadName` derives a save name
 * that stays inside the chosen folder. Each reply is built as {body, type, disposition, URL name},
 * and most tests run a table of cases.
 */
#include "server/htmltext.h"
#include "server/replybody.h"

#include "platform/gbk.h"

#include <gtest/gtest.h>

TEST(HtmlVisibleText, ShowsWhatTheBrowserShows)
{
    // Title, script, style and comments vanish. Heading and paragraph ends become line breaks,
    // inline elements join with no space, runs of whitespace collapse to one space, and named and
    // numeric entities are decoded.
    const QString html = QStringLiteral(
        "<html><head><title>标题</title><script>var a = '无法显示';</script></head>"
        "<body><!-- 注释 --><h1>该页\n   无法显示</h1><p>A &amp; B&nbsp;&lt;C&gt; &#20013;&#x6587;</p>"
        "<b>503</b><i>Service Unavailable</i><style>p {}</style></body></html>");
    EXPECT_EQ(HtmlVisibleText(html), QStringLiteral("该页 无法显示\nA & B <C> 中文\n503Service Unavailable"));
    // An entity it does not know is kept as written.
    EXPECT_EQ(HtmlVisibleText(QStringLiteral("plain &unknown; text")),
              QStringLiteral("plain &unknown; text"));
}

TEST(ClassifyReply, FilesAreAttachmentsOrNeitherXmlNorHtml)
{
    const struct
    {
        QByteArray body;
        QByteArray type;
        QByteArray disposition;
        ReplyKind kind;
        // Defaults to true; only the last five cases pass false.
        bool fileExpected = true;
    } cases[] = {
        {"<ROOT/>", "text/xml; charset=GBK", {}, ReplyKind::Xml},
        {"<ROOT/>", "application/xml", {}, ReplyKind::Xml},
        {"<html></html>", "text/html", {}, ReplyKind::Html},
        {"<?xml version=\"1.0\"?><ROOT/>", "text/html; charset=GBK", {}, ReplyKind::Xml},
        {"  <?xml version=\"1.0\"?><ROOT/>", {}, {}, ReplyKind::Xml},
        {"<HTML><BODY>x</BODY></HTML>", {}, {}, ReplyKind::Html},
        {"<ROOT/>", "text/xml", "attachment; filename=\"a.xml\"", ReplyKind::File},
        {"a|b|c", "text/plain", {}, ReplyKind::File},
        {"PK\x03\x04", "application/octet-stream", {}, ReplyKind::File},
        {{}, "text/html", {}, ReplyKind::Nothing},
        // An ordinary request: only an attachment is a file; a plain-text error page is text.
        {"a|b|c", "text/plain", {}, ReplyKind::Text, false},
        {"Internal error", {}, {}, ReplyKind::Text, false},
        {"PK\x03\x04", "application/octet-stream", {}, ReplyKind::Text, false},
        {"a|b|c", "text/plain", "attachment; filename=\"r.txt\"", ReplyKind::File, false},
        {"<ROOT/>", "text/xml", {}, ReplyKind::Xml, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyReply({c.body, c.type, c.disposition, {}}, c.fileExpected), c.kind)
            << c.body.constData();
}

// A charset in the content type comes first, then the encoding declared in the XML header or the
// HTML meta tag. A page declaring neither is read as GBK.
TEST(DecodeReply, SentCharsetThenDeclaredThenGbk)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><ROOT>中文</ROOT>");
    const QByteArray gbk = Gbk::encode(text.arg(u"GB2312"));
    EXPECT_EQ(DecodeReply({gbk, "text/xml", {}, {}}), text.arg(u"GB2312"));
    EXPECT_EQ(DecodeReply({gbk, "text/xml; charset=gbk", {}, {}}), text.arg(u"GB2312"));
    const QByteArray utf8 = text.arg(u"UTF-8").toUtf8();
    EXPECT_EQ(DecodeReply({utf8, "text/xml", {}, {}}), text.arg(u"UTF-8"));
    EXPECT_EQ(DecodeReply({utf8, "text/xml; charset=\"utf-8\"", {}, {}}), text.arg(u"UTF-8"));
    EXPECT_EQ(DecodeReply({Gbk::encode(u"<html><body>中文</body></html>"), "text/html", {}, {}}),
              QStringLiteral("<html><body>中文</body></html>"));
    const QString meta =
        QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>中文</body></html>");
    EXPECT_EQ(DecodeReply({meta.toUtf8(), "text/html", {}, {}}), meta);
}

// Only the last path component survives, whether separated by / or \, and characters such as : * ?
// are dropped. A name of ".." falls back to the URL's name, and with neither name the result is
// "download". A raw GBK filename and the percent-encoded UTF-8 `filename*` form are both decoded.
TEST(SafeDownloadName, NeverLeavesTheChosenFolder)
{
    const struct
    {
        QByteArray disposition;
        QString urlName;
        QString name;
    } cases[] = {
        {"attachment; filename=\"result.txt\"", {}, QStringLiteral("result.txt")},
        {"attachment; filename=\"../../etc/passwd\"", {}, QStringLiteral("passwd")},
        {"attachment; filename=\"..\\\\..\\\\boot.ini\"", {}, QStringLiteral("boot.ini")},
        {"attachment; filename=\"..\"", QStringLiteral("x.jsp"), QStringLiteral("x.jsp")},
        {"attachment; filename=\"a:b*?.txt\"", {}, QStringLiteral("ab.txt")},
        {"attachment; filename=" + Gbk::encode(u"结果.txt"), {}, QStringLiteral("结果.txt")},
        {"attachment; filename*=UTF-8''%E7%BB%93%E6%9E%9C.txt", {}, QStringLiteral("结果.txt")},
        {{}, QStringLiteral("NECV5FileDownload"), QStringLiteral("NECV5FileDownload")},
        {{}, {}, QStringLiteral("download")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeDownloadName({"x", {}, c.disposition, c.urlName}), c.name) << c.disposition.constData();
}
