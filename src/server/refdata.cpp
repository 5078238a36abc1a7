#include "server/refdata.h"

#include "platform/gbk.h"
#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

constexpr char16_t kSeparator = u'|';

// The text before the first separator; the last field of a line takes whatever remains.
template <std::size_t N> std::array<QStringView, N> splitFields(QStringView line)
{
    std::array<QStringView, N> fields;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const qsizetype bar = line.indexOf(kSeparator);
        fields[i] = bar < 0 ? line : line.left(bar);
        line = bar < 0 ? QStringView() : line.mid(bar + 1);
    }
    fields[N - 1] = line;
    return fields;
}

// Calls visit with every non-empty line of text, without its line break and without the spare
// character the bank ends each line with. Stops when visit returns false.
template <class Visit> bool forEachLine(QStringView text, Visit visit)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = text.mid(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        line.chop(1);
        if (!visit(line))
            return false;
    }
    return true;
}

// Attribute values and element texts are escaped, so that names holding quotes, "<", "&" or
// "]]>" neither break the file nor read back changed.
bool needsReference(QChar c)
{
    return c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\t' || c == u'\n' || c == u'\r';
}

void appendAttribute(QString& out, QStringView value)
{
    if (std::none_of(value.begin(), value.end(), needsReference)) {
        out += value;
        return;
    }
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'\t':
            out += u"&#9;";
            break; // parsers turn raw white space in attributes into blanks
        case u'\n':
            out += u"&#10;";
            break;
        case u'\r':
            out += u"&#13;";
            break;
        default:
            out += c;
        }
    }
}

// A CDATA section cannot hold "]]>", and parsers turn a raw CR into LF: both are written
// between sections.
void appendText(QString& out, QStringView value)
{
    out += u"<![CDATA[";
    if (!value.contains(u'\r') && !value.contains(u"]]>")) {
        out += value;
        out += u"]]>";
        return;
    }
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\r')
            out += u"]]>&#13;<![CDATA[";
        else if (value[i] == u'>' && i >= 2 && value[i - 1] == u']' && value[i - 2] == u']')
            out += u"]]><![CDATA[>";
        else
            out += value[i];
    }
    out += u"]]>";
}

void appendElement(QString& out, QStringView name, QStringView attribute, QStringView attributeValue,
                   QStringView text)
{
    out += u'<';
    out += name;
    out += u' ';
    out += attribute;
    out += u"=\"";
    appendAttribute(out, attributeValue);
    out += u"\">";
    appendText(out, text);
    out += u"</";
    out += name;
    out += u">\r\n";
}

void appendOpening(QString& out, QStringView name, QStringView attribute, QStringView attributeValue)
{
    out += u'<';
    out += name;
    out += u' ';
    out += attribute;
    out += u"=\"";
    appendAttribute(out, attributeValue);
    out += u"\">\r\n";
}

void appendLine(QString& out, QStringView line)
{
    out += line;
    out += u"\r\n";
}

QString documentStart(QStringView root, qsizetype sourceSize)
{
    QString out;
    out.reserve(sourceSize * 2 + 256);
    appendLine(out, u"<?xml version=\"1.0\" encoding=\"gb2312\"?>");
    out += u'<';
    out += root;
    appendLine(out, u">");
    return out;
}

std::optional<QString> convertArea(QStringView source)
{
    QString out = documentStart(u"AreaCodesConf", source.size());
    bool provinceOpen = false;
    QStringView previousProvince;
    const bool ok = forEachLine(source, [&](QStringView line) {
        const auto [province, city, areaCode] = splitFields<3>(line);
        if (areaCode.contains(kSeparator))
            return false;
        if (!provinceOpen || province != previousProvince) {
            if (provinceOpen)
                appendLine(out, u"</AreaProv>");
            appendOpening(out, u"AreaProv", u"AreaName", province);
            provinceOpen = true;
            previousProvince = province;
        }
        appendElement(out, u"Area", u"AreaCode", areaCode, city);
        return true;
    });
    if (!ok)
        return std::nullopt;
    if (provinceOpen)
        appendLine(out, u"</AreaProv>");
    appendLine(out, u"</AreaCodesConf>");
    return out;
}

std::optional<QString> convertBank(QStringView source)
{
    QString out = documentStart(u"BankCodeConf", source.size());
    const bool ok = forEachLine(source, [&](QStringView line) {
        const auto [bankName, bankCode] = splitFields<2>(line);
        if (bankCode.contains(kSeparator))
            return false;
        appendElement(out, u"Bank", u"BankCode", bankCode, bankName);
        return true;
    });
    if (!ok)
        return std::nullopt;
    appendLine(out, u"</BankCodeConf>");
    return out;
}

// The bank's files write blanks inside outlet names as HTML entities.
QString outletName(QStringView name)
{
    QString text = name.toString();
    if (text.contains(u'&'))
        text.remove(QStringLiteral("&nbsp;"));
    return text;
}

QString convertOutlet(QStringView source)
{
    QString out = documentStart(u"UBankCodesConf", source.size());
    bool bankOpen = false;
    QStringView previousBank, previousArea;
    forEachLine(source, [&](QStringView line) {
        const auto [bankId, areaId, name, ubankNo] = splitFields<4>(line);
        if (!bankOpen || bankId != previousBank) {
            if (bankOpen) {
                appendLine(out, u"</AreaCode>");
                appendLine(out, u"</BankCode>");
            }
            appendOpening(out, u"BankCode", u"BankId", bankId);
            appendOpening(out, u"AreaCode", u"AreaId", areaId);
            bankOpen = true;
        } else if (areaId != previousArea) {
            appendLine(out, u"</AreaCode>");
            appendOpening(out, u"AreaCode", u"AreaId", areaId);
        }
        previousBank = bankId;
        previousArea = areaId;
        appendElement(out, u"UBank", u"UBankCode", ubankNo, outletName(name));
        return true;
    });
    if (bankOpen) {
        appendLine(out, u"</AreaCode>");
        appendLine(out, u"</BankCode>");
    }
    appendLine(out, u"</UBankCodesConf>");
    return out;
}

} // namespace

QString RefDataSourceName(RefDataKind kind)
{
    switch (kind) {
    case RefDataKind::Area:
        return QStringLiteral("AREACODE.TXT");
    case RefDataKind::Bank:
        return QStringLiteral("OTHERBANKCODE.TXT");
    case RefDataKind::Outlet:
        return QStringLiteral("UBANKCODE.TXT");
    }
    return {};
}

QString RefDataTargetName(RefDataKind kind)
{
    switch (kind) {
    case RefDataKind::Area:
        return QStringLiteral("AreaPeov.xml");
    case RefDataKind::Bank:
        return QStringLiteral("OtherBank.xml");
    case RefDataKind::Outlet:
        return QStringLiteral("UBank.xml");
    }
    return {};
}

bool RefDataSourceNameFits(RefDataKind kind, const QString& sourcePath)
{
    return QFileInfo(sourcePath).fileName().endsWith(RefDataSourceName(kind), Qt::CaseInsensitive);
}

QString RefDataFormatMessage()
{
    return QStringLiteral("文件格式有误，请重新下载更新文件！");
}

QString RefDataDoneMessage()
{
    return QStringLiteral("文件已更新完成！");
}

std::optional<QByteArray> ConvertRefData(RefDataKind kind, QByteArrayView source)
{
    const QString text = Gbk::decode(source);
    std::optional<QString> target;
    switch (kind) {
    case RefDataKind::Area:
        target = convertArea(text);
        break;
    case RefDataKind::Bank:
        target = convertBank(text);
        break;
    case RefDataKind::Outlet:
        target = convertOutlet(text);
        break;
    }
    if (!target)
        return std::nullopt;
    return Gbk::encode(*target);
}

bool UpdateRefDataFile(RefDataKind kind, const QString& sourcePath, const QString& paramDir)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const std::optional<QByteArray> target = ConvertRefData(kind, source.readAll());
    if (!target || source.error() != QFileDevice::NoError)
        return false;
    return SaveFileAtomically(paramDir + u'/' + RefDataTargetName(kind), *target);
}

bool UpdateAreaFile(const QString& sourcePath, const QString& paramDir)
{
    return UpdateRefDataFile(RefDataKind::Area, sourcePath, paramDir);
}

bool UpdateBankFile(const QString& sourcePath, const QString& paramDir)
{
    return UpdateRefDataFile(RefDataKind::Bank, sourcePath, paramDir);
}

bool UpdateOutletFile(const QString& sourcePath, const QString& paramDir)
{
    return UpdateRefDataFile(RefDataKind::Outlet, sourcePath, paramDir);
}

QString RunRefDataUpdate(RefDataKind kind, const QString& sourcePath, const QString& paramDir, bool* done)
{
    if (!RefDataSourceNameFits(kind, sourcePath))
        return RefDataFormatMessage();
    const bool written = UpdateRefDataFile(kind, sourcePath, paramDir);
    if (done)
        *done = written;
    return written ? RefDataDoneMessage() : RefDataFormatMessage();
}
