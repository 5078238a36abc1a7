// The reference-file conversion works on the GBK bytes themselves. Here it is checked against a
// plain model of the same rules over decoded text, on generated files full of what trips a byte
// reader: separators, "]" and "\" as the second byte of a character, "]]>", CR inside a line,
// entities, stray and undefined bytes, control bytes, pieces longer than the read buffer.
// A line that does not read as GBK is refused by number, not made into "?".
#include "platform/gbk.h"
#include "server/refdata.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The rules, one line at a time over the whole decoded text.
class Model
{
public:
    explicit Model(RefDataKind kind) : m_kind(kind) {}

    std::optional<QByteArray> convert(const QByteArray& source, TRefDataFault& fault)
    {
        const QString root = m_kind == RefDataKind::Area   ? QStringLiteral("AreaCodesConf")
                             : m_kind == RefDataKind::Bank ? QStringLiteral("BankCodeConf")
                                                           : QStringLiteral("UBankCodesConf");
        m_out = u"<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<" + root + u">\r\n";
        const QList<QByteArray> lines = source.split('\n');
        for (qsizetype n = 0; n < lines.size(); ++n) {
            QByteArray raw = lines[n];
            if (n == lines.size() - 1 && raw.isEmpty())
                break; // after the last line break
            if (raw.endsWith('\r'))
                raw.chop(1);
            QString line;
            if (!Gbk::decodeStrict(raw, line)) {
                fault = {TRefDataFault::Reason::Unreadable, int(n + 1)};
                return std::nullopt;
            }
            if (line.isEmpty())
                continue;
            line.chop(1); // the bank's spare character
            for (QChar c : line) {
                if (c.unicode() < 0x20 && c != u'\t' && c != u'\r') {
                    fault = {TRefDataFault::Reason::ControlCharacter, int(n + 1)};
                    return std::nullopt;
                }
            }
            if (!add(line)) {
                fault = {TRefDataFault::Reason::FieldCount, int(n + 1)};
                return std::nullopt;
            }
        }
        closeGroups();
        m_out += u"</" + root + u">\r\n";
        return Gbk::encode(m_out);
    }

private:
    static QStringList fields(const QString& line, int count)
    {
        QStringList result = line.split(u'|');
        while (result.size() > count)
            result[count - 1] += u'|' + result.takeAt(count);
        while (result.size() < count)
            result.append(QString());
        return result;
    }

    static QString attribute(QString value)
    {
        value.replace(u'&', u"&amp;"_qs).replace(u'<', u"&lt;"_qs).replace(u'>', u"&gt;"_qs);
        value.replace(u'"', u"&quot;"_qs).replace(u'\t', u"&#9;"_qs).replace(u'\r', u"&#13;"_qs);
        return value;
    }

    static QString text(QString value)
    {
        value.replace(u"]]>"_qs, u"]]]]><![CDATA[>"_qs).replace(u'\r', u"]]>&#13;<![CDATA["_qs);
        return u"<![CDATA[" + value + u"]]>";
    }

    void opening(const QString& name, const QString& key, const QString& value)
    {
        m_out += u'<' + name + u' ' + key + u"=\"" + attribute(value) + u"\">\r\n";
    }

    void element(const QString& name, const QString& key, const QString& value, const QString& content)
    {
        m_out += u'<' + name + u' ' + key + u"=\"" + attribute(value) + u"\">" + text(content) + u"</" +
                 name + u">\r\n";
    }

    bool add(const QString& line)
    {
        switch (m_kind) {
        case RefDataKind::Area: {
            const QStringList f = fields(line, 3);
            if (f[2].contains(u'|'))
                return false;
            if (!m_open || f[0] != m_group) {
                closeGroups();
                opening(u"AreaProv"_qs, u"AreaName"_qs, f[0]);
                m_open = true;
                m_group = f[0];
            }
            element(u"Area"_qs, u"AreaCode"_qs, f[2], f[1]);
            return true;
        }
        case RefDataKind::Bank: {
            const QStringList f = fields(line, 2);
            if (f[1].contains(u'|'))
                return false;
            element(u"Bank"_qs, u"BankCode"_qs, f[1], f[0]);
            return true;
        }
        case RefDataKind::Outlet: {
            const QStringList f = fields(line, 4);
            if (!m_open || f[0] != m_group) {
                closeGroups();
                opening(u"BankCode"_qs, u"BankId"_qs, f[0]);
                opening(u"AreaCode"_qs, u"AreaId"_qs, f[1]);
                m_open = true;
                m_group = f[0];
                m_subgroup = f[1];
            } else if (f[1] != m_subgroup) {
                m_out += u"</AreaCode>\r\n";
                opening(u"AreaCode"_qs, u"AreaId"_qs, f[1]);
                m_subgroup = f[1];
            }
            element(u"UBank"_qs, u"UBankCode"_qs, f[3], QString(f[2]).remove(u"&nbsp;"_qs));
            return true;
        }
        }
        return false;
    }

    void closeGroups()
    {
        if (m_open)
            m_out +=
                m_kind == RefDataKind::Area ? u"</AreaProv>\r\n"_qs : u"</AreaCode>\r\n</BankCode>\r\n"_qs;
        m_open = false;
    }

    RefDataKind m_kind;
    QString m_out;
    bool m_open = false;
    QString m_group, m_subgroup;
};

// Pieces of source text, some of them bytes GBK does not read.
const QByteArray kPieces[] = {
    "|",
    "|",
    "|",
    "1",
    "02",
    "abc",
    " ",
    "]",
    "]]>",
    ">",
    "]]",
    "&",
    "&nbsp;",
    "&amp;",
    "\"",
    "<",
    "\t",
    "\r",
    "\\",
    "\xd6\xd0",
    "\xb9\xfa",
    "\x96\x7c" /* 東: second byte "|" */,
    "\x81\x5d" /* second byte "]" */,
    "\x81\x5c" /* second byte "\" */,
    "\x80",
    "\xff",
    "\x81",
    "\x81\x7f",
    "\xaa\xa1" /* user-defined area */,
    "\xa1\xa4",
    "\x01",
    "\xfe\xfe",
};

QByteArray generatedSource(QRandomGenerator& random, int lines)
{
    QByteArray source;
    for (int line = 0; line < lines; ++line) {
        const int length = int(random.bounded(0, 14));
        for (int i = 0; i < length; ++i)
            source += kPieces[random.bounded(int(std::size(kPieces)))];
        // Mostly ordinary line ends, so that most files get past their first line.
        const quint32 end = random.bounded(10);
        source += end < 6 ? QByteArray("|\r\n") : end < 8 ? QByteArray("\n") : QByteArray("\r\n\r\n");
    }
    return source;
}

} // namespace

TEST(RefDataConversionModel, GeneratedFilesConvertAsTheRulesSay)
{
    QRandomGenerator random(20261213);
    int converted = 0;
    for (int round = 0; round < 3000; ++round) {
        for (RefDataKind kind : {RefDataKind::Area, RefDataKind::Bank, RefDataKind::Outlet}) {
            const QByteArray source = generatedSource(random, int(random.bounded(1, 6)));
            TRefDataFault expectedFault;
            TRefDataFault fault;
            const std::optional<QByteArray> expected = Model(kind).convert(source, expectedFault);
            const std::optional<QByteArray> actual = ConvertRefData(kind, source, &fault);
            ASSERT_EQ(actual, expected) << "source: " << source.toPercentEncoding().toStdString();
            ASSERT_EQ(fault.reason, expectedFault.reason)
                << "source: " << source.toPercentEncoding().toStdString();
            ASSERT_EQ(fault.line, expectedFault.line)
                << "source: " << source.toPercentEncoding().toStdString();
            converted += expected.has_value();
        }
    }
    EXPECT_GT(converted, 1000) << "too few generated files got through: the cases test little";
}

// Longer than one read, with plain and odd lines in different pieces: files that read whole
// convert alike, and in a file with a stray byte the refused line is counted across the pieces.
TEST(RefDataConversionModel, LargeFilesConvertAsTheRulesSay)
{
    const QByteArray plain = Gbk::encode(u"102|1000|东亚银行上海分行&nbsp;营业部|102100000011|\r\n");
    for (const bool withStrayBytes : {false, true}) {
        for (RefDataKind kind : {RefDataKind::Bank, RefDataKind::Outlet}) {
            SCOPED_TRACE(withStrayBytes ? "with stray bytes" : "readable");
            QRandomGenerator random(7);
            QByteArray source;
            QString decoded;
            while (source.size() < 300 * 1024) {
                source += plain.repeated(int(random.bounded(1, 400)));
                QByteArray odd;
                do
                    odd = generatedSource(random, 1).replace('\x01', 'x');
                while (!withStrayBytes && !Gbk::decodeStrict(odd, decoded));
                source += odd;
            }
            TRefDataFault expectedFault;
            TRefDataFault fault;
            const std::optional<QByteArray> expected = Model(kind).convert(source, expectedFault);
            if (kind == RefDataKind::Outlet) {
                ASSERT_EQ(expected.has_value(), !withStrayBytes) << "the case no longer tests what it says";
            }
            EXPECT_EQ(ConvertRefData(kind, source, &fault), expected);
            EXPECT_EQ(fault.reason, expectedFault.reason);
            EXPECT_EQ(fault.line, expectedFault.line);
        }
    }
}
