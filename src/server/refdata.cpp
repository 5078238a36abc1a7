#include "server/refdata.h"

#include "platform/gbk.h"
#include "platform/savefile.h"
#include "platform/textfile.h"
#include "records/refdataset.h"
#include "server/refdataxml.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr qint64 kPieceBytes = 64 * 1024;

// The two-byte GBK characters that read back as the same two bytes: text made of these and
// ASCII is converted as it stands, without decoding and encoding it again.
class PlainPairs
{
public:
    PlainPairs()
    {
        QString character;
        QByteArray encoded;
        for (int lead = kFirstLead; lead <= kLastLead; ++lead) {
            for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
                const char pair[2] = {char(lead), char(trail)};
                Gbk::decode(QByteArrayView(pair, 2), character);
                if (character.size() != 1 || character[0] == QChar::ReplacementCharacter)
                    continue;
                Gbk::encode(character, encoded);
                m_plain[index(lead, trail)] = encoded == QByteArrayView(pair, 2);
            }
        }
    }

    // Whether every byte of text is ASCII or part of such a pair.
    bool holdsOnlyPlain(QByteArrayView text) const
    {
        const auto* in = reinterpret_cast<const uchar*>(text.data());
        const auto* end = in + text.size();
        while (in < end) {
            if (*in < 0x80) {
                ++in;
                continue;
            }
            if (end - in < 2 || in[0] < kFirstLead || in[0] > kLastLead || in[1] < kFirstTrail ||
                in[1] > kLastTrail || !m_plain[index(in[0], in[1])])
                return false;
            in += 2;
        }
        return true;
    }

private:
    static constexpr int kFirstLead = 0x81, kLastLead = 0xFE, kFirstTrail = 0x40, kLastTrail = 0xFE;
    static std::size_t index(int lead, int trail)
    {
        return std::size_t((lead - kFirstLead) * (kLastTrail - kFirstTrail + 1) + trail - kFirstTrail);
    }

    std::vector<uchar> m_plain = std::vector<uchar>(index(kLastLead, kLastTrail) + 1);
};

const PlainPairs& plainPairs()
{
    static const PlainPairs instance;
    return instance;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) < 0x80; });
}

// The lines of piece read in encoding, up to the first that does not read, written again as GBK.
// The reader drops the CR before each LF; each line gets its CR back, so that a line converts the
// same whichever way it came. False when a line does not read.
bool readAgainAsGbk(QByteArrayView piece, TextEncoding encoding, QByteArray& into)
{
    into.resize(0);
    TextLineReader reader(piece, encoding);
    QStringView line;
    QByteArray encoded;
    while (reader.next(line)) {
        Gbk::encode(line, encoded);
        into.append(encoded);
        into.append("\r\n");
    }
    return reader.badLine() == 0;
}

// Reads the source piece by piece, each piece but the last ending with a line break, so that the
// bank's outlet file of tens of MB is never held whole. A LF byte is never part of a GBK or UTF-8
// character, so no piece splits one. The bank writes GBK; a file saved again by an editor may be
// UTF-8, judged as every text file a clerk brings is, at its first piece holding more than ASCII.
// A GBK piece of plain characters is visited as it stands; any other is read line by line and
// given as GBK. A line that does not read is not made into "?": the lines before it are visited,
// and then reading stops there with stoppedUnreadable set. False when reading fails, a line does
// not read, or visit returns false.
template <class Visit> bool forEachGbkPiece(QIODevice& device, bool& stoppedUnreadable, Visit visit)
{
    QByteArray buffer;
    QByteArray cleaned; // kept from one piece to the next, so that the heap is reused
    std::optional<TextEncoding> encoding;
    const auto visitPiece = [&](QByteArrayView piece) {
        if (!encoding && !isAscii(piece))
            encoding = GuessTextEncoding(piece);
        if (!encoding || (encoding == TextEncoding::Gbk && plainPairs().holdsOnlyPlain(piece)))
            return visit(piece);
        const bool whole = readAgainAsGbk(piece, *encoding, cleaned);
        if (!visit(QByteArrayView(cleaned)))
            return false;
        stoppedUnreadable = !whole;
        return whole;
    };
    while (true) {
        const qsizetype kept = buffer.size();
        buffer.resize(kept + kPieceBytes);
        const qint64 read = device.read(buffer.data() + kept, kPieceBytes);
        if (read < 0)
            return false;
        buffer.resize(kept + read);
        if (read == 0 && buffer.isEmpty())
            return true;
        if (read == 0)
            return visitPiece(buffer);
        const qsizetype lineEnd = buffer.lastIndexOf('\n');
        if (lineEnd < 0)
            continue;
        if (!visitPiece(QByteArrayView(buffer).first(lineEnd + 1)))
            return false;
        buffer.remove(0, lineEnd + 1);
    }
}

constexpr char kSeparator = '|';

// One source line, without its line break and without the spare character the bank ends each
// line with. Its separators are found on characters: a "|" byte that is the second byte of a
// character is text.
class SourceLine
{
public:
    // Reads raw (its LF already cut) in one pass over its characters.
    explicit SourceLine(QByteArrayView raw)
    {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const auto* bytes = reinterpret_cast<const uchar*>(raw.data());
        qsizetype lastCharacter = 0;
        qsizetype firstControl = -1;
        for (qsizetype i = 0; i < raw.size(); i += GbkCharLength(bytes[i])) {
            lastCharacter = i;
            if (bytes[i] == kSeparator) {
                if (m_separatorCount < kKeptSeparators)
                    m_separators[std::size_t(m_separatorCount)] = i;
                ++m_separatorCount;
            } else if (bytes[i] < 0x20 && bytes[i] != '\t' && bytes[i] != '\r' && firstControl < 0) {
                firstControl = i;
            }
        }
        m_text = raw.first(lastCharacter);
        if (!raw.isEmpty() && raw[lastCharacter] == kSeparator)
            --m_separatorCount; // the spare character itself
        m_controlCharacter = firstControl >= 0 && firstControl < lastCharacter;
    }

    // A NUL or another control character, which XML cannot hold.
    bool hasControlCharacter() const { return m_controlCharacter; }
    // More fields than a format of N fields has.
    bool hasMoreFieldsThan(int n) const { return m_separatorCount > n - 1; }
    int fieldCount() const { return m_separatorCount + 1; }

    // The text before each of the first N-1 separators; the last field takes whatever remains.
    template <int N> std::array<QByteArrayView, N> fields() const
    {
        static_assert(N - 1 <= kKeptSeparators);
        std::array<QByteArrayView, N> result;
        qsizetype start = 0;
        for (int i = 0; i + 1 < N; ++i) {
            if (i >= m_separatorCount) {
                result[std::size_t(i)] = m_text.sliced(start);
                start = m_text.size();
                continue;
            }
            result[std::size_t(i)] = m_text.sliced(start, separator(i) - start);
            start = separator(i) + 1;
        }
        result[std::size_t(N - 1)] = m_text.sliced(start);
        return result;
    }

private:
    static constexpr int kKeptSeparators = 3;
    qsizetype separator(int i) const
    {
        return i < kKeptSeparators ? m_separators[std::size_t(i)] : std::numeric_limits<qsizetype>::max();
    }

    QByteArrayView m_text;
    std::array<qsizetype, kKeptSeparators> m_separators{};
    int m_separatorCount = 0;
    bool m_controlCharacter = false;
};

// Calls visit with every non-empty line of text, read. Stops when visit returns false.
// lineNumber counts the lines read so far, empty ones included, across the pieces of one file.
template <class Visit> bool forEachLine(QByteArrayView text, int& lineNumber, Visit visit)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const void* lineBreak = std::memchr(text.data() + start, '\n', std::size_t(text.size() - start));
        const qsizetype end = lineBreak ? static_cast<const char*>(lineBreak) - text.data() : text.size();
        const QByteArrayView raw = text.sliced(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (raw.isEmpty() || (raw.size() == 1 && raw[0] == '\r'))
            continue;
        if (!visit(SourceLine(raw)))
            return false;
    }
    return true;
}

// One conversion: the lines of its source in, the elements of its target out.
class Conversion
{
public:
    Conversion(std::string_view root, int fieldCount) : m_root(root), m_fieldCount(fieldCount) {}
    virtual ~Conversion() = default;
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    std::string_view root() const { return m_root; }
    // The fields of a whole line of the source.
    int fieldCount() const { return m_fieldCount; }
    // False when the line is refused.
    virtual bool add(std::string& out, const SourceLine& line) = 0;
    // Closes the groups left open.
    virtual void finish(std::string& out) = 0;

private:
    std::string_view m_root;
    int m_fieldCount;
};

class AreaConversion final : public Conversion
{
public:
    static constexpr int kFields = 3;
    AreaConversion() : Conversion("AreaCodesConf", kFields) {}

    bool add(std::string& out, const SourceLine& line) override
    {
        if (line.hasMoreFieldsThan(kFields))
            return false;
        const auto [province, city, areaCode] = line.fields<kFields>();
        if (!m_provinceOpen || province != m_province) {
            finish(out);
            AppendOpening(out, "AreaProv", "AreaName", province);
            m_provinceOpen = true;
            m_province = province.toByteArray();
        }
        AppendElement(out, "Area", "AreaCode", areaCode, city);
        return true;
    }

    void finish(std::string& out) override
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
    static constexpr int kFields = 2;
    BankConversion() : Conversion("BankCodeConf", kFields) {}

    bool add(std::string& out, const SourceLine& line) override
    {
        if (line.hasMoreFieldsThan(kFields))
            return false;
        const auto [bankName, bankCode] = line.fields<kFields>();
        AppendElement(out, "Bank", "BankCode", bankCode, bankName);
        return true;
    }

    void finish(std::string&) override {}
};

class OutletConversion final : public Conversion
{
public:
    static constexpr int kFields = 4;
    OutletConversion() : Conversion("UBankCodesConf", kFields) {}

    bool add(std::string& out, const SourceLine& line) override
    {
        const auto [bankId, areaId, name, ubankNo] = line.fields<kFields>();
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

    void finish(std::string& out) override
    {
        if (m_bankOpen) {
            AppendLine(out, "</AreaCode>");
            AppendLine(out, "</BankCode>");
        }
        m_bankOpen = false;
    }

private:
    // The bank's files write blanks inside outlet names as HTML entities. The "&" of one is
    // never the second byte of a character, so the bytes are searched.
    QByteArrayView outletName(QByteArrayView name)
    {
        static constexpr QByteArrayView kBlank = "&nbsp;";
        if (!std::memchr(name.data(), '&', std::size_t(name.size())))
            return name;
        qsizetype found = name.indexOf(kBlank);
        if (found < 0)
            return name;
        m_joinedName.resize(0);
        qsizetype done = 0;
        for (; found >= 0; found = name.indexOf(kBlank, done)) {
            m_joinedName.append(name.sliced(done, found - done));
            done = found + kBlank.size();
        }
        m_joinedName.append(name.sliced(done));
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

// Writes what out holds, and empties it.
bool writeOut(std::string& out, QIODevice& target)
{
    const bool written = target.write(out.data(), qint64(out.size())) == qint64(out.size());
    out.clear(); // keeps the storage for the next piece
    return written;
}

// Streams the source through the conversion into target, a piece at a time: the bank's outlet
// file runs to tens of MB. A refused line is told in *fault.
bool convert(RefDataKind kind, QIODevice& source, QIODevice& target, RefDataLineCheck check,
             TRefDataFault* fault)
{
    int lineNumber = 0;
    const std::unique_ptr<Conversion> conversion = conversionFor(kind);
    const auto refuse = [&](TRefDataFault::Reason reason) {
        if (fault)
            *fault = {reason, lineNumber};
        return false;
    };
    std::string out;
    out.reserve(std::size_t(3 * kPieceBytes));
    AppendLine(out, "<?xml version=\"1.0\" encoding=\"gb2312\"?>");
    out.push_back('<');
    out.append(conversion->root());
    AppendLine(out, ">");
    bool stoppedUnreadable = false;
    const bool converted = forEachGbkPiece(source, stoppedUnreadable, [&](QByteArrayView piece) {
        return forEachLine(piece, lineNumber,
                           [&](const SourceLine& line) {
                               // A NUL or other control character has no form in XML, not even
                               // escaped: written raw, reading would stop there and every entry
                               // after it would vanish. Tab and line breaks are escaped.
                               if (line.hasControlCharacter())
                                   return refuse(TRefDataFault::Reason::ControlCharacter);
                               if (check == RefDataLineCheck::EveryField &&
                                   line.fieldCount() != conversion->fieldCount())
                                   return refuse(TRefDataFault::Reason::FieldCount);
                               return conversion->add(out, line) || refuse(TRefDataFault::Reason::FieldCount);
                           }) &&
               writeOut(out, target);
    });
    if (stoppedUnreadable) {
        ++lineNumber; // the lines before it were read
        return refuse(TRefDataFault::Reason::Unreadable);
    }
    if (!converted)
        return false;
    conversion->finish(out);
    out.append("</");
    out.append(conversion->root());
    AppendLine(out, ">");
    return writeOut(out, target);
}

// The names a kind goes by, in the order of RefDataKind.
struct KindTexts
{
    QStringView source;
    QStringView title;
};

const KindTexts& kindTexts(RefDataKind kind)
{
    static constexpr KindTexts texts[] = {{u"AREACODE.TXT", u"省市地区文件"},
                                          {u"OTHERBANKCODE.TXT", u"他行信息文件"},
                                          {u"UBANKCODE.TXT", u"他行网点信息文件"}};
    return texts[std::size_t(kind)];
}

} // namespace

QString RefDataSourceName(RefDataKind kind)
{
    return kindTexts(kind).source.toString();
}

QString RefDataFileTitle(RefDataKind kind)
{
    return kindTexts(kind).title.toString();
}

QString RefDataTargetName(RefDataKind kind)
{
    return RefDataSetNames()[std::size_t(kind)];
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

QString RefDataLineText(const TRefDataFault& fault)
{
    switch (fault.reason) {
    case TRefDataFault::Reason::ControlCharacter:
        return QStringLiteral("含有控制字符");
    case TRefDataFault::Reason::Unreadable:
        return UnreadableCharactersText();
    case TRefDataFault::Reason::FieldCount:
        return QStringLiteral("字段个数不对");
    case TRefDataFault::Reason::None:
        break;
    }
    return {};
}

QString RefDataFaultMessage(const TRefDataFault& fault)
{
    // A line of the wrong shape has always been told as a wrong file, without its number.
    if (fault.reason == TRefDataFault::Reason::None || fault.reason == TRefDataFault::Reason::FieldCount)
        return RefDataFormatMessage();
    return QStringLiteral("第 %1 行%2，文件格式有误，请重新下载更新文件！")
        .arg(fault.line)
        .arg(RefDataLineText(fault));
}

std::optional<QByteArray> ConvertRefData(RefDataKind kind, const QByteArray& source, TRefDataFault* fault)
{
    return ConvertRefData(kind, source, RefDataLineCheck::AsPublished, fault);
}

std::optional<QByteArray> ConvertRefData(RefDataKind kind, const QByteArray& source, RefDataLineCheck check,
                                         TRefDataFault* fault)
{
    QBuffer sourceDevice;
    sourceDevice.setData(source);
    QByteArray target;
    target.reserve(source.size() + source.size() / 2); // the markup adds about half
    QBuffer targetDevice(&target);
    sourceDevice.open(QIODevice::ReadOnly);
    targetDevice.open(QIODevice::WriteOnly);
    if (!convert(kind, sourceDevice, targetDevice, check, fault))
        return std::nullopt;
    targetDevice.close();
    return target;
}

bool UpdateRefDataFile(RefDataKind kind, const QString& sourcePath, const QString& paramDir,
                       TRefDataFault* fault)
{
    FinishInterruptedRefDataUpdate(paramDir);
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    return SaveFileAtomically(paramDir + u'/' + RefDataTargetName(kind), [&](QIODevice& target) {
        return convert(kind, source, target, RefDataLineCheck::AsPublished, fault);
    });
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
    TRefDataFault fault;
    const bool written = UpdateRefDataFile(kind, sourcePath, paramDir, &fault);
    if (done)
        *done = written;
    return written ? RefDataDoneMessage() : RefDataFaultMessage(fault);
}
