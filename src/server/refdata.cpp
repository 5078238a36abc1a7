#include "server/refdata.h"

#include "platform/savefile.h"
#include "server/refdataxml.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <memory>

namespace {

constexpr qint64 kPieceBytes = 64 * 1024;

// Reads the source piece by piece, each piece but the last ending with a line break, so that the
// bank's outlet file of tens of MB is never held whole. A LF byte is never part of a GBK
// character, so no piece splits one. False when reading fails or visit returns false.
template <class Visit> bool forEachPiece(QIODevice& device, Visit visit)
{
    QByteArray buffer;
    while (true) {
        const qsizetype kept = buffer.size();
        buffer.resize(kept + kPieceBytes);
        const qint64 read = device.read(buffer.data() + kept, kPieceBytes);
        if (read < 0)
            return false;
        buffer.resize(kept + read);
        if (read == 0)
            return buffer.isEmpty() || visit(QByteArrayView(buffer));
        const qsizetype lineEnd = buffer.lastIndexOf('\n');
        if (lineEnd < 0)
            continue;
        if (!visit(QByteArrayView(buffer).first(lineEnd + 1)))
            return false;
        buffer.remove(0, lineEnd + 1);
    }
}

constexpr char kSeparator = '|';

// The index of the first separator character in text, or -1. The text stays GBK bytes: it is
// walked a character at a time, so a trail byte equal to "|" (東 is 96 7C) is no separator.
qsizetype separatorIn(QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = GbkCharLength(text.sliced(i));
        if (length == 1 && text[i] == kSeparator)
            return i;
        i += length;
    }
    return -1;
}

// The text before the first separator; the last field of a line takes whatever remains.
template <std::size_t N> std::array<QByteArrayView, N> splitFields(QByteArrayView line)
{
    std::array<QByteArrayView, N> fields;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const qsizetype bar = separatorIn(line);
        fields[i] = bar < 0 ? line : line.first(bar);
        line = bar < 0 ? QByteArrayView() : line.sliced(bar + 1);
    }
    fields[N - 1] = line;
    return fields;
}

// The line without its last character, which may take two bytes.
QByteArrayView withoutLastCharacter(QByteArrayView line)
{
    qsizetype last = 0;
    for (qsizetype i = 0; i < line.size(); i += GbkCharLength(line.sliced(i)))
        last = i;
    return line.first(last);
}

// Calls visit with every non-empty line of text, without its line break and without the spare
// character the bank ends each line with. Stops when visit returns false.
template <class Visit> bool forEachLine(QByteArrayView text, Visit visit)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (!visit(withoutLastCharacter(line)))
            return false;
    }
    return true;
}

// One conversion: the lines of its source in, the elements of its target out.
class Conversion
{
public:
    explicit Conversion(QByteArrayView root) : m_root(root) {}
    virtual ~Conversion() = default;
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    QByteArrayView root() const { return m_root; }
    // False when the line is refused.
    virtual bool add(QByteArray& out, QByteArrayView line) = 0;
    // Closes the groups left open.
    virtual void finish(QByteArray& out) = 0;

private:
    QByteArrayView m_root;
};

class AreaConversion final : public Conversion
{
public:
    AreaConversion() : Conversion("AreaCodesConf") {}

    bool add(QByteArray& out, QByteArrayView line) override
    {
        const auto [province, city, areaCode] = splitFields<3>(line);
        if (separatorIn(areaCode) >= 0)
            return false;
        if (!m_provinceOpen || province != m_province) {
            finish(out);
            AppendOpening(out, "AreaProv", "AreaName", province);
            m_provinceOpen = true;
            m_province = province.toByteArray();
        }
        AppendElement(out, "Area", "AreaCode", areaCode, city);
        return true;
    }

    void finish(QByteArray& out) override
    {
        if (m_provinceOpen)
            AppendLine(out, "</AreaProv>");
        m_provinceOpen = false;
    }

private:
    bool m_provinceOpen = false;
    QByteArray m_province;
};

class BankConversion final : public Conversion
{
public:
    BankConversion() : Conversion("BankCodeConf") {}

    bool add(QByteArray& out, QByteArrayView line) override
    {
        const auto [bankName, bankCode] = splitFields<2>(line);
        if (separatorIn(bankCode) >= 0)
            return false;
        AppendElement(out, "Bank", "BankCode", bankCode, bankName);
        return true;
    }

    void finish(QByteArray&) override {}
};

class OutletConversion final : public Conversion
{
public:
    OutletConversion() : Conversion("UBankCodesConf") {}

    bool add(QByteArray& out, QByteArrayView line) override
    {
        const auto [bankId, areaId, name, ubankNo] = splitFields<4>(line);
        if (!m_bankOpen || bankId != m_bank) {
            finish(out);
            AppendOpening(out, "BankCode", "BankId", bankId);
            AppendOpening(out, "AreaCode", "AreaId", areaId);
            m_bankOpen = true;
            m_bank = bankId.toByteArray();
            m_area = areaId.toByteArray();
        } else if (areaId != m_area) {
            AppendLine(out, "</AreaCode>");
            AppendOpening(out, "AreaCode", "AreaId", areaId);
            m_area = areaId.toByteArray();
        }
        AppendElement(out, "UBank", "UBankCode", ubankNo, outletName(name));
        return true;
    }

    void finish(QByteArray& out) override
    {
        if (m_bankOpen) {
            AppendLine(out, "</AreaCode>");
            AppendLine(out, "</BankCode>");
        }
        m_bankOpen = false;
    }

private:
    // The bank's files write blanks inside outlet names as HTML entities. "&" is never a GBK
    // trail byte, so the entity is found by its bytes.
    QByteArrayView outletName(QByteArrayView name)
    {
        if (!name.contains("&nbsp;"))
            return name;
        m_joinedName = name.toByteArray().replace("&nbsp;", "");
        return m_joinedName;
    }

    bool m_bankOpen = false;
    QByteArray m_bank, m_area, m_joinedName;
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

// Writes what out holds, and empties it, keeping its storage for the next piece.
bool writeOut(QByteArray& out, QIODevice& target)
{
    const bool written = target.write(out) == out.size();
    out.resize(0);
    return written;
}

// Streams the source through the conversion into target, a piece at a time: the bank's outlet
// file runs to tens of MB. Source and target are both GBK, so the bytes of every value are
// copied as they are, never decoded and encoded again.
bool convert(RefDataKind kind, QIODevice& source, QIODevice& target)
{
    const std::unique_ptr<Conversion> conversion = conversionFor(kind);
    QByteArray out;
    AppendLine(out, "<?xml version=\"1.0\" encoding=\"gb2312\"?>");
    out += '<';
    out.append(conversion->root());
    AppendLine(out, ">");
    const bool converted = forEachPiece(source, [&](QByteArrayView piece) {
        return forEachLine(piece, [&](QByteArrayView line) { return conversion->add(out, line); }) &&
               writeOut(out, target);
    });
    if (!converted)
        return false;
    conversion->finish(out);
    out += "</";
    out.append(conversion->root());
    AppendLine(out, ">");
    return writeOut(out, target);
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
    QByteArray sourceBytes = source.toByteArray();
    QBuffer sourceDevice(&sourceBytes);
    QBuffer targetDevice;
    sourceDevice.open(QIODevice::ReadOnly);
    targetDevice.open(QIODevice::WriteOnly);
    if (!convert(kind, sourceDevice, targetDevice))
        return std::nullopt;
    return targetDevice.data();
}

bool UpdateRefDataFile(RefDataKind kind, const QString& sourcePath, const QString& paramDir)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    return SaveFileAtomically(paramDir + u'/' + RefDataTargetName(kind),
                              [&](QIODevice& target) { return convert(kind, source, target); });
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
