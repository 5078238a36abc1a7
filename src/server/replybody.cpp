/*
 * Sorts a reply from the bank into nothing, XML, HTML, plain text or a file, decodes its bytes to
 * text and picks a name for saving it. The charset comes from the Content-Type header, else from
 * the XML declaration or a "charset=" in the first 1024 bytes; an unnamed or unknown one is read
 * as GBK. The file name comes from Content-Disposition, with the filename* form tried first, else
 * from the URL's last segment, and plainFileName reduces it before it is offered.
 */
#include "server/replybody.h"

#include "platform/gbk.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// The value of a "name=value" parameter of a header or a declaration, quotes removed.
QByteArray parameter(const QByteArray& text, const char* name)
{
    // The name goes into the pattern as it stands, and only the first match counts. The value ends
    // at a quote, semicolon, white space or ">", so "text/html; charset=GBK" with "charset" gives
    // "GBK".
    const QRegularExpression re(
        QStringLiteral("\\b%1\\s*=\\s*[\"']?([^\"';\\s>]+)").arg(QLatin1StringView(name)),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    // No match gives an empty array, which decodeAs reads as GBK.
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

QByteArray startOf(const QByteArray& bytes)
{
    // Trimmed, so white space before "<?xml" or "<html" does not stop the match.
    return bytes.left(1024).trimmed().toLower();
}

bool looksLikeXml(const QByteArray& bytes)
{
    return startOf(bytes).startsWith("<?xml");
}

bool looksLikeHtml(const QByteArray& bytes)
{
    const QByteArray start = startOf(bytes);
    // "<body" may stand anywhere in the first 1024 bytes, so a page opening with a comment or a
    // head still counts as HTML.
    return start.startsWith("<!doctype html") || start.startsWith("<html") || start.contains("<body");
}

QByteArray declaredCharset(const QByteArray& bytes)
{
    const QByteArray start = bytes.left(1024);
    // For XML only the declaration up to "?>" is searched, so a later "encoding=" in the document
    // is not taken for it.
    if (looksLikeXml(bytes))
        return parameter(start.left(start.indexOf("?>") + 2), "encoding");
    return parameter(start, "charset");
}

QString decodeAs(const QByteArray& charset, const QByteArray& bytes)
{
    const QByteArray name = charset.toLower();
    // An empty name and the GBK family names go straight to Gbk::decode without asking
    // QStringDecoder.
    if (name.isEmpty() || name == "gbk" || name == "gb2312" || name == "cp936" || name == "x-gbk")
        return Gbk::decode(bytes);
    QStringDecoder decoder(name.constData());
    // A charset QStringDecoder cannot open falls back to GBK instead of losing the text.
    return decoder.isValid() ? QString(decoder.decode(bytes)) : Gbk::decode(bytes);
}

QString dispositionFileName(const QByteArray& disposition)
{
    // RFC 5987 form first: filename*=UTF-8''percent-encoded
    static const QRegularExpression extended(QStringLiteral("filename\\*\\s*=\\s*([^']*)'[^']*'([^;]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString latin = QString::fromLatin1(disposition);
    // For "attachment; filename*=UTF-8''%41.txt", capture 1 is "UTF-8" and capture 2 "%41.txt",
    // which is percent-decoded to "A.txt" and then decoded by that charset.
    const QRegularExpressionMatch ext = extended.match(latin);
    if (ext.hasMatch())
        return decodeAs(ext.captured(1).toLatin1(),
                        QByteArray::fromPercentEncoding(ext.captured(2).toLatin1()));
    static const QRegularExpression plain(QStringLiteral("filename\\s*=\\s*(\"([^\"]*)\"|[^;]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = plain.match(latin);
    if (!m.hasMatch())
        return {};
    // Capture 2 is null when the value was unquoted; then capture 1 runs to the next ";" and is
    // trimmed, so "filename= a.txt ;" gives "a.txt".
    const QString raw = m.captured(2).isNull() ? m.captured(1).trimmed() : m.captured(2);
    return Gbk::decode(raw.toLatin1()); // the bank sends its file names in GBK bytes
}

// Only the last component counts, whichever separator the server used; what is left may not
// name a device, a stream or the folder above.
QString plainFileName(QString name)
{
    // lastIndexOf gives -1 when there is no separator, so +1 keeps the whole name. Example:
    // "..\\d/x:y.txt." keeps "x:y.txt.".
    name = name.mid(qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    static const QRegularExpression forbidden(QStringLiteral("[\\x00-\\x1F<>:\"|?*]"));
    // Control characters and those of the forbidden set are removed, not replaced, so the example
    // becomes "xy.txt.".
    name.remove(forbidden);
    // Leading dots and spaces go, so ".." reduces to empty and falls through to the next source.
    while (!name.isEmpty() && (name.front() == u'.' || name.front().isSpace()))
        name.remove(0, 1);
    // Trailing ones go too, giving "xy.txt" in the example.
    while (!name.isEmpty() && (name.back() == u'.' || name.back().isSpace()))
        name.chop(1);
    return name;
}

} // namespace

ReplyKind ClassifyReply(const ReplyBody& reply, bool fileExpected)
{
    // Tested before the empty check, so an empty attached file is still offered for saving.
    if (reply.contentDisposition.toLower().contains("attachment"))
        return ReplyKind::File;
    if (reply.bytes.isEmpty())
        return ReplyKind::Nothing;
    const QByteArray type = reply.contentType.toLower();
    // An XML text is a reply whatever type it was labelled with.
    if (type.contains("xml") || (type.startsWith("text/") && looksLikeXml(reply.bytes)))
        return ReplyKind::Xml;
    // Reached only when an html-labelled body does not begin with an XML declaration.
    if (type.contains("text/html"))
        return ReplyKind::Html;
    // Only an unlabelled reply is sniffed; any other label goes straight to File or Text.
    if (type.trimmed().isEmpty()) {
        if (looksLikeXml(reply.bytes))
            return ReplyKind::Xml;
        if (looksLikeHtml(reply.bytes))
            return ReplyKind::Html;
    }
    // Without fileExpected, even binary bytes become Text and go on to the reply check.
    return fileExpected ? ReplyKind::File : ReplyKind::Text;
}

QString DecodeReply(const ReplyBody& reply)
{
    // A UTF-8 byte order mark wins over any header or declaration; its three bytes are dropped.
    if (reply.bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(reply.bytes.mid(3));
    QByteArray charset = parameter(reply.contentType, "charset");
    // The header's charset goes first; the body's own declaration is read only when the header
    // names none.
    if (charset.isEmpty())
        charset = declaredCharset(reply.bytes);
    return decodeAs(charset, reply.bytes);
}

QString SafeDownloadName(const ReplyBody& reply)
{
    QString name = plainFileName(dispositionFileName(reply.contentDisposition));
    if (name.isEmpty())
        name = plainFileName(reply.urlFileName);
    return name.isEmpty() ? QStringLiteral("download") : name;
}
