/*
 * Reduces an HTML page to the text a browser shows through a fixed chain of regular-expression
 * passes over its body, each pattern a function-local static compiled once on first use. The order
 * carries the meaning: white space is collapsed before block tags become newlines, so every
 * newline left stems from a block element.
 */
#include "server/htmltext.h"

#include <QRegularExpression>

namespace {

// Elements whose end (or start) a browser renders as a line break.
const QRegularExpression& blockTag()
{
    // The optional slash lets opening and closing tags match alike, and the word boundary keeps
    // "p" from matching the start of "<param>".
    static const QRegularExpression re(
        QStringLiteral(
            "<\\s*/?\\s*(br|p|div|h[1-6]|tr|li|ul|ol|table|hr|pre|blockquote|dt|dd|center|form)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// With no body tag the whole page is kept; with no closing tag, everything after the start tag.
QString bodyOf(const QString& html)
{
    static const QRegularExpression bodyStart(QStringLiteral("<\\s*body\\b[^>]*>"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bodyEnd(QStringLiteral("<\\s*/\\s*body\\s*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = bodyStart.match(html);
    if (!start.hasMatch())
        return html;
    const qsizetype from = start.capturedEnd();
    const QRegularExpressionMatch end = bodyEnd.match(html, from);
    // For "<body>Hi</body>", from is 6 and the end match starts at 8, giving mid(6, 2) = "Hi".
    return html.mid(from, end.hasMatch() ? end.capturedStart() - from : -1);
}

QString decodeEntity(const QString& name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.startsWith(u"#x", Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                      : name.mid(1).toUInt(&ok, 10);
        // A null result tells decodeEntities to keep the entity as written; toUInt also fails on
        // digits too large for uint.
        if (!ok || code == 0 || code > 0x10FFFF)
            return {};
        const char32_t codePoint = code;
        return QString::fromUcs4(&codePoint, 1);
    }
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},   {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("copy"), QStringLiteral("©")}, {QStringLiteral("middot"), QStringLiteral("·")},
    };
    // QHash::value yields a null string for unknown names, so "&AMP;" decodes to "&" but "&zz;"
    // stays as written.
    return named.value(name.toLower());
}

QString decodeEntities(const QString& text)
{
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
    QString out;
    qsizetype last = 0;
    for (QRegularExpressionMatchIterator it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString decoded = decodeEntity(m.captured(1));
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += decoded.isNull() ? m.captured(0) : decoded;
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace

QString HtmlVisibleText(QStringView html)
{
    // The lazy .*? with DotMatchesEverythingOption ends each match at the first closing tag, even
    // across lines, and \1 requires that tag to name the same element.
    static const QRegularExpression invisible(
        QStringLiteral("<!--.*?-->|<\\s*(script|style|head|title)\\b[^>]*>.*?<\\s*/\\s*\\1\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    static const QRegularExpression anyTag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blanksAroundBreak(QStringLiteral(" *\n *"));
    static const QRegularExpression repeatedBreaks(QStringLiteral("\n{2,}"));

    QString text = bodyOf(html.toString());
    text.remove(invisible);
    text.replace(whiteSpace, QStringLiteral(" "));
    text.replace(blockTag(), QStringLiteral("\n"));
    // Runs after block tags became newlines; earlier, they would vanish without a break.
    text.remove(anyTag);
    // Decoding after tag removal keeps "&lt;b&gt;" as visible text instead of a tag to strip.
    text = decodeEntities(text);
    text.replace(blanksAroundBreak, QStringLiteral("\n"));
    // Example: "x <p> </p> y" is "x \n \n y" before the pass above, which makes it "x\n\ny"; this
    // one leaves "x\ny".
    text.replace(repeatedBreaks, QStringLiteral("\n"));
    return text.trimmed();
}
