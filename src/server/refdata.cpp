#include "server/refdata.h"

#include "platform/gbk.h"
#include "platform/savefile.h"
#include "server/refdataxml.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr qint64 kPieceBytes = 64 * 1024;

// Reads GBK text piece by piece, each piece but the last ending with a line break, so that the
// bank's outlet file of tens of MB is never held whole. A LF byte is never part of a GBK
// character, so no piece splits one. False when reading fails or visit returns false.
template <class Visit> bool forEachGbkPiece(QIODevice& device, Visit visit)
{
    QByteArray buffer;
    QString piece; // kept from one piece to the next, so that the heap is reused, not trimmed and grown
    while (true) {
        const qsizetype kept = buffer.size();
        buffer.resize(kept + kPieceBytes);
        const qint64 read = device.read(buffer.data() + kept, kPieceBytes);
        if (read < 0)
            return false;
        buffer.resize(kept + read);
        if (read == 0 && buffer.isEmpty())
            return true;
        if (read == 0) {
            Gbk::decode(buffer, piece);
            return visit(piece);
        }
        const qsizetype lineEnd = buffer.lastIndexOf('\n');
        if (lineEnd < 0)
            continue;
        Gbk::decode(QByteArrayView(buffer).first(lineEnd + 1), piece);
        if (!visit(piece))
            return false;
        buffer.remove(0, lineEnd + 1);
    }
}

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
// character the bank ends each line with. Stops when visit returns false. lineNumber counts the
// lines read so far, empty ones included, across the pieces of one file.
template <class Visit> bool forEachLine(QStringView text, int& lineNumber, Visit visit)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = text.mid(start, end - start);
        start = end + 1;
        ++lineNumber;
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

// One conversion: the lines of its source in, the elements of its target out.
class Conversion
{
public:
    explicit Conversion(QStringView root) : m_root(root) {}
    virtual ~Conversion() = default;
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    QStringView root() const { return m_root; }
    // False when the line is refused.
    virtual bool add(QString& out, QStringView line) = 0;
    // Closes the groups left open.
    virtual void finish(QString& out) = 0;

private:
    QStringView m_root;
};

class AreaConversion final : public Conversion
{
public:
    AreaConversion() : Conversion(u"AreaCodesConf") {}

    bool add(QString& out, QStringView line) override
    {
        const auto [province, city, areaCode] = splitFields<3>(line);
        if (areaCode.contains(kSeparator))
            return false;
        if (!m_provinceOpen || province != m_province) {
            finish(out);
            AppendOpening(out, u"AreaProv", u"AreaName", province);
            m_provinceOpen = true;
            m_province = province.toString();
        }
        AppendElement(out, u"Area", u"AreaCode", areaCode, city);
        return true;
    }

    void finish(QString& out) override
    {
        if (m_provinceOpen)
            AppendLine(out, u"</AreaProv>");
        m_provinceOpen = false;
    }

private:
    bool m_provinceOpen = false;
    QString m_province;
};

class BankConversion final : public Conversion
{
public:
    BankConversion() : Conversion(u"BankCodeConf") {}

    bool add(QString& out, QStringView line) override
    {
        const auto [bankName, bankCode] = splitFields<2>(line);
        if (bankCode.contains(kSeparator))
            return false;
        AppendElement(out, u"Bank", u"BankCode", bankCode, bankName);
        return true;
    }

    void finish(QString&) override {}
};

class OutletConversion final : public Conversion
{
public:
    OutletConversion() : Conversion(u"UBankCodesConf") {}

    bool add(QString& out, QStringView line) override
    {
        const auto [bankId, areaId, name, ubankNo] = splitFields<4>(line);
        if (!m_bankOpen || bankId != m_bank) {
            finish(out);
            AppendOpening(out, u"BankCode", u"BankId", bankId);
            AppendOpening(out, u"AreaCode", u"AreaId", areaId);
            m_bankOpen = true;
            m_bank = bankId.toString();
            m_area = areaId.toString();
        } else if (areaId != m_area) {
            AppendLine(out, u"</AreaCode>");
            AppendOpening(out, u"AreaCode", u"AreaId", areaId);
            m_area = areaId.toString();
        }
        AppendElement(out, u"UBank", u"UBankCode", ubankNo, outletName(name));
        return true;
    }

    void finish(QString& out) override
    {
        if (m_bankOpen) {
            AppendLine(out, u"</AreaCode>");
            AppendLine(out, u"</BankCode>");
        }
        m_bankOpen = false;
    }

private:
    // The bank's files write blanks inside outlet names as HTML entities.
    QStringView outletName(QStringView name)
    {
        if (!name.contains(u'&') || !name.contains(u"&nbsp;"))
            return name;
        m_joinedName = name.toString().remove(QStringLiteral("&nbsp;"));
        return m_joinedName;
    }

    bool m_bankOpen = false;
    QString m_bank, m_area, m_joinedName;
};

std::unique_ptr<Conversion> conversionFor(RefDataKind kind)
{
    switch (kind) {
    case RefDataKind::Area:
        return std::make_unique<AreaConversion>();
    case RefDataKind::Bank:
        return std::make_unique<BankConversion>();
    case RefDataKind::Outlet:
        return std::make_unique<OutletConversion>();
    }
    return nullptr;
}

// A NUL or other control character has no form in XML, not even escaped: written raw, reading
// would stop there and every entry after it would vanish. Tab and line breaks are escaped.
bool hasControlCharacter(QStringView line)
{
    return std::any_of(line.begin(), line.end(), [](QChar ch) {
        return ch.unicode() < 0x20 && ch != u'\t' && ch != u'\r' && ch != u'\n';
    });
}

// Encodes and writes what out holds, and empties it. bytes is kept by the caller from one
// piece to the next.
bool writeOut(QString& out, QByteArray& bytes, QIODevice& target)
{
    Gbk::encode(out, bytes);
    out.resize(0);
    return target.write(bytes) == bytes.size();
}

// Streams the source through the conversion into target, a piece at a time: the bank's outlet
// file runs to tens of MB.
bool convert(RefDataKind kind, QIODevice& source, QIODevice& target, int* controlLine)
{
    int lineNumber = 0;
    const std::unique_ptr<Conversion> conversion = conversionFor(kind);
    QString out;
    QByteArray bytes;
    AppendLine(out, u"<?xml version=\"1.0\" encoding=\"gb2312\"?>");
    out += u'<';
    out += conversion->root();
    AppendLine(out, u">");
    const bool converted = forEachGbkPiece(source, [&](QStringView piece) {
        return forEachLine(piece, lineNumber,
                           [&](QStringView line) {
                               if (hasControlCharacter(line)) {
                                   if (controlLine)
                                       *controlLine = lineNumber;
                                   return false;
                               }
                               return conversion->add(out, line);
                           }) &&
               writeOut(out, bytes, target);
    });
    if (!converted)
        return false;
    conversion->finish(out);
    out += u"</";
    out += conversion->root();
    AppendLine(out, u">");
    return writeOut(out, bytes, target);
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

QString RefDataControlMessage(int lineNumber)
{
    return QStringLiteral("第 %1 行含有控制字符，文件格式有误，请重新下载更新文件！").arg(lineNumber);
}

std::optional<QByteArray> ConvertRefData(RefDataKind kind, QByteArrayView source, int* controlLine)
{
    QByteArray sourceBytes = source.toByteArray();
    QBuffer sourceDevice(&sourceBytes);
    QBuffer targetDevice;
    sourceDevice.open(QIODevice::ReadOnly);
    targetDevice.open(QIODevice::WriteOnly);
    if (!convert(kind, sourceDevice, targetDevice, controlLine))
        return std::nullopt;
    return targetDevice.data();
}

bool UpdateRefDataFile(RefDataKind kind, const QString& sourcePath, const QString& paramDir, int* controlLine)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    return SaveFileAtomically(paramDir + u'/' + RefDataTargetName(kind),
                              [&](QIODevice& target) { return convert(kind, source, target, controlLine); });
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
    int controlLine = 0;
    const bool written = UpdateRefDataFile(kind, sourcePath, paramDir, &controlLine);
    if (done)
        *done = written;
    if (controlLine > 0)
        return RefDataControlMessage(controlLine);
    return written ? RefDataDoneMessage() : RefDataFormatMessage();
}
