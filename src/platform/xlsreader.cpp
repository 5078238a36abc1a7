/*
 * Turns the Workbook stream of an Excel 97-2003 compound file into the cells of one worksheet.
 * RecordStream splits the stream into typed records and gathers the CONTINUE records that extend
 * one, and ContinuedReader reads across those pieces. Reader first passes over the globals up to
 * their EOF, collecting shared strings, custom number formats, each XF's format and the
 * worksheets' stream offsets. Only then does it jump to the chosen worksheet, so that readSheet
 * can resolve string indices and date formats. Every failure sets the reason text and ends
 * reading.
 */
#include "platform/compoundfile.h"
#include "platform/spreadsheet_formats.h"

#include <QHash>
#include <QtEndian>

#include <cstring>
#include <vector>

// Excel 97-2003 (BIFF8) cell texts: the globals give the shared strings, the number formats and
// the sheet positions; the worksheet's cell records give the cells. Everything read from the file
// is checked against the bytes that are really there before it is used.
namespace {

namespace Rec {
constexpr quint16 Bof = 0x0809, Eof = 0x000A, FilePass = 0x002F, DateMode = 0x0022, Format = 0x041E,
                  Xf = 0x00E0, BoundSheet = 0x0085, Sst = 0x00FC, Continue = 0x003C, LabelSst = 0x00FD,
                  Label = 0x0204, RString = 0x00D6, Rk = 0x027E, MulRk = 0x00BD, Number = 0x0203,
                  Formula = 0x0006, String = 0x0207, BoolErr = 0x0205;
}

// The version word of a BIFF8 BOF record; any other version is refused.
constexpr quint16 kBiff8 = 0x0600;
// A BIFF8 sheet has 256 columns; a cell beyond them is refused, not dropped.
constexpr int kMaxColumns = 256;

struct Record
{
    quint16 type = 0;
    QByteArrayView body;
    qsizetype next = 0; // offset of the record after it
};

// The records of a stream, one after the other; a record that runs past the end is damage.
class RecordStream
{
public:
    RecordStream(const QByteArray& stream, qsizetype offset) : m_stream(stream), m_offset(offset) {}

    // A record is a 4-byte header, type then body length, followed by the body. A header or body
    // that would end past the stream gives nullopt, which callers treat as a stream ending without
    // its EOF.
    std::optional<Record> next()
    {
        if (m_offset < 0 || m_offset + 4 > m_stream.size())
            return std::nullopt;
        const char* head = m_stream.constData() + m_offset;
        const quint16 length = qFromLittleEndian<quint16>(head + 2);
        if (m_offset + 4 + length > m_stream.size())
            return std::nullopt;
        Record record{qFromLittleEndian<quint16>(head), QByteArrayView(head + 4, length),
                      m_offset + 4 + length};
        m_offset = record.next;
        return record;
    }
    // The CONTINUE records right after the current one, which carry the rest of its data.
    std::vector<QByteArrayView> continuation()
    {
        std::vector<QByteArrayView> parts;
        for (;;) {
            // A copy peeks ahead, so that a record which is not CONTINUE is left for next() to
            // return.
            RecordStream peek(m_stream, m_offset);
            const std::optional<Record> record = peek.next();
            if (!record || record->type != Rec::Continue)
                return parts;
            parts.push_back(record->body);
            m_offset = record->next;
        }
    }

private:
    const QByteArray& m_stream;
    qsizetype m_offset;
};

// Reads a record's data across its CONTINUE records. Characters of a string that cross into a
// CONTINUE record start there with a fresh flags byte saying whether they are one or two bytes.
class ContinuedReader
{
public:
    explicit ContinuedReader(std::vector<QByteArrayView> parts) : m_parts(std::move(parts)) {}

    // ok turns false on the first read that runs out of data or meets a broken string, and nothing
    // sets it back; callers check it after a group of reads.
    bool ok() const { return m_ok; }
    bool atEnd()
    {
        settle();
        return m_part >= m_parts.size();
    }
    // settle runs first, so a read at the end of one part goes on at the start of the next; plain
    // numbers carry no flags byte at that boundary, unlike string characters.
    quint8 u8()
    {
        settle();
        if (m_part >= m_parts.size()) {
            m_ok = false;
            return 0;
        }
        return quint8(m_parts[m_part][m_pos++]);
    }
    quint16 u16() { return quint16(u8() | (u8() << 8)); }
    quint32 u32() { return quint32(u16()) | (quint32(u16()) << 16); }
    // Crosses part boundaries as u8 does, so formatting or phonetic data that spills into a
    // CONTINUE record is passed over too.
    void skip(qint64 bytes)
    {
        while (bytes > 0 && m_ok) {
            settle();
            if (m_part >= m_parts.size()) {
                m_ok = false;
                return;
            }
            const qint64 step = std::min<qint64>(bytes, m_parts[m_part].size() - m_pos);
            m_pos += step;
            bytes -= step;
        }
    }
    // A string of count characters whose first part is wide or not.
    QString chars(int count, bool wide)
    {
        QString text;
        bool first = true;
        // With no part left, only an empty string can be read.
        if (m_part >= m_parts.size())
            m_ok = count == 0;
        while (count > 0 && m_ok) {
            // The reader moves to the next part once the current one is used up, either at the
            // start or after a pass that took all it could. A pass that stopped with bytes still
            // left means one byte of a wide character remains, which is damage. The new part opens
            // with a flags byte whose bit 0 sets the width of the remaining characters.
            if (!first || m_pos >= m_parts[m_part].size()) {
                if (m_pos < m_parts[m_part].size() || ++m_part >= m_parts.size()) {
                    m_ok = false;
                    break;
                }
                m_pos = 0;
                if (m_parts[m_part].isEmpty()) {
                    m_ok = false;
                    break;
                }
                wide = (quint8(m_parts[m_part][m_pos++]) & 0x01) != 0;
            }
            first = false;
            const QByteArrayView part = m_parts[m_part];
            // For example, 5 wide characters with 6 bytes left take 3 here; the other 2 come from
            // the next part, after its flags byte.
            const qsizetype available = (part.size() - m_pos) / (wide ? 2 : 1);
            const qsizetype take = std::min<qsizetype>(count, available);
            if (take == 0 && count > 0 && part.size() > m_pos) {
                m_ok = false; // half a wide character
                break;
            }
            for (qsizetype i = 0; i < take; ++i) {
                text += wide ? QChar(qFromLittleEndian<char16_t>(part.data() + m_pos + 2 * i))
                             : QChar(char16_t(quint8(part[m_pos + i])));
            }
            m_pos += take * (wide ? 2 : 1);
            count -= int(take);
        }
        return text;
    }
    // XLUnicodeString: a 16-bit count, a flags byte, the characters.
    QString unicodeString()
    {
        const int count = u16();
        const bool wide = (u8() & 0x01) != 0;
        return m_ok ? chars(count, wide) : QString();
    }

private:
    // Moves past finished parts, except into the middle of a string (see chars).
    void settle()
    {
        while (m_part < m_parts.size() && m_pos >= m_parts[m_part].size()) {
            ++m_part;
            m_pos = 0;
        }
    }

    std::vector<QByteArrayView> m_parts;
    std::size_t m_part = 0;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// One entry of the shared string table: rich-text runs and phonetic data are skipped.
QString sharedString(ContinuedReader& in)
{
    // Flags bit 0 marks wide characters, bit 3 a 16-bit count of 4-byte formatting runs, and bit 2
    // a 32-bit length of phonetic data; both blocks follow the text. For example, 2 runs and 10
    // phonetic bytes skip 18 bytes.
    const int count = in.u16();
    const quint8 flags = in.u8();
    const int runs = (flags & 0x08) ? in.u16() : 0;
    const qint64 extra = (flags & 0x04) ? in.u32() : 0;
    QString text = in.chars(count, (flags & 0x01) != 0);
    in.skip(qint64(runs) * 4 + extra);
    return text;
}

// xfDates is indexed by XF number, in the order the XF records come; sheetOffsets holds the stream
// position of each worksheet's BOF record.
struct Globals
{
    QList<QString> strings;
    std::vector<qsizetype> sheetOffsets; // worksheets only, in tab order
    std::vector<std::optional<DateCellKind>> xfDates;
    bool date1904 = false;
};

class Reader
{
public:
    Reader(const QByteArray& stream, QString* reason) : m_stream(stream), m_reason(reason) {}

    std::optional<SheetCells> read(int sheetNumber);

private:
    // Leaves its text in *m_reason and returns false, so that callers can return it directly.
    bool fail(const QString& reason)
    {
        *m_reason = reason;
        return false;
    }
    bool damaged() { return fail(QStringLiteral("工作簿已损坏")); }
    bool readGlobals();
    bool readSheet(qsizetype offset);
    bool cellAt(const QByteArrayView& body, int* row, int* column, int* xf);
    bool addNumber(int row, int column, int xf, double value);
    bool addText(int row, int column, QString text, bool number = false);

    const QByteArray& m_stream;
    QString* m_reason;
    Globals m_globals;
    SheetCells m_cells;
};

bool Reader::readGlobals()
{
    RecordStream records(m_stream, 0);
    std::optional<Record> bof = records.next();
    // The stream must open with a BOF record whose first two body bytes give the version.
    if (!bof || bof->type != Rec::Bof || bof->body.size() < 2)
        return fail(QStringLiteral("不是有效的 Excel 97-2003 工作簿"));
    if (qFromLittleEndian<quint16>(bof->body.data()) != kBiff8)
        return fail(
            QStringLiteral("不支持此 Excel 版本的 .xls 文件（请另存为 Excel 97-2003 或 .xlsx 格式）"));
    // FORMAT and XF records may come in either order, so the XFs' format numbers are kept and
    // turned into date kinds only at the globals' EOF. A number with its own FORMAT record uses
    // that code; any other is taken as a built-in format.
    QHash<int, QString> formats;
    std::vector<int> xfFormats;
    while (std::optional<Record> record = records.next()) {
        const QByteArrayView body = record->body;
        switch (record->type) {
        case Rec::Eof: {
            for (int format : xfFormats) {
                const auto code = formats.constFind(format);
                m_globals.xfDates.push_back(code == formats.constEnd() ? DateKindOfBuiltin(format)
                                                                       : DateKindOfCode(code->toStdString()));
            }
            return true;
        }
        case Rec::FilePass:
            return fail(QStringLiteral("文件受密码保护"));
        case Rec::DateMode:
            // Any nonzero value selects the 1904 date system; a missing or short record leaves the
            // 1900 system.
            m_globals.date1904 = body.size() >= 2 && qFromLittleEndian<quint16>(body.data()) != 0;
            break;
        case Rec::Format: {
            ContinuedReader in({body});
            const int index = in.u16();
            const QString code = in.unicodeString();
            if (!in.ok())
                return damaged();
            formats.insert(index, code);
            break;
        }
        case Rec::Xf:
            if (body.size() < 4)
                return damaged();
            xfFormats.push_back(qFromLittleEndian<quint16>(body.data() + 2));
            break;
        // Bytes 0 to 3 hold the stream offset of the sheet's BOF and byte 5 its type. Only
        // worksheets are numbered, so sheet 1 is the first worksheet tab, even after a chart
        // sheet.
        case Rec::BoundSheet:
            if (body.size() < 6)
                return damaged();
            if (body[5] == 0) // a worksheet, not a chart or macro sheet
                m_globals.sheetOffsets.push_back(qFromLittleEndian<quint32>(body.data()));
            break;
        case Rec::Sst: {
            // SST opens with two 8 bytes of stated counts, then strings that run on into its
            // CONTINUE records. A body shorter than 8 bytes gives an empty first part.
            std::vector<QByteArrayView> parts{body.sliced(std::min<qsizetype>(8, body.size()))};
            for (QByteArrayView part : records.continuation())
                parts.push_back(part);
            ContinuedReader in(std::move(parts));
            // The stated counts are not trusted: the strings are as many as the data holds.
            while (!in.atEnd() && in.ok())
                m_globals.strings.append(sharedString(in));
            if (!in.ok())
                return fail(QStringLiteral("工作簿的共享字符串表已损坏"));
            break;
        }
        default:
            break;
        }
    }
    // The stream ran out before the globals' EOF.
    return damaged();
}

// Every cell record opens with row, column and XF index at bytes 0, 2 and 4.
bool Reader::cellAt(const QByteArrayView& body, int* row, int* column, int* xf)
{
    if (body.size() < 6)
        return damaged();
    *row = qFromLittleEndian<quint16>(body.data());
    *column = qFromLittleEndian<quint16>(body.data() + 2);
    *xf = qFromLittleEndian<quint16>(body.data() + 4);
    if (*column >= kMaxColumns)
        return fail(QStringLiteral("单元格 %1 超出 .xls 的 256 列").arg(CellName(*row, *column)));
    return true;
}

bool Reader::addText(int row, int column, QString text, bool number)
{
    // Empty text makes no cell, so an empty string or formula result reads like a blank cell.
    if (!text.isEmpty())
        m_cells.push_back({row, column, std::move(text), number});
    return true;
}

bool Reader::addNumber(int row, int column, int xf, double value)
{
    // An XF index past the table counts as a plain number.
    const std::optional<DateCellKind> kind =
        xf < int(m_globals.xfDates.size()) ? m_globals.xfDates[std::size_t(xf)] : std::nullopt;
    if (!kind)
        return addText(row, column, NumberCellText(value), true);
    // The 1900 system counts serials from 1899-12-30, the 1904 system from 1904-01-01.
    const int year = m_globals.date1904 ? 1904 : 1899;
    return addText(
        row, column,
        DateCellText(value, year, m_globals.date1904 ? 1 : 12, m_globals.date1904 ? 1 : 30, *kind));
}

// An RK packs a number into 32 bits. Bit 0 asks for division by 100. Bit 1 marks a signed 30-bit
// integer in the upper bits; without it, those 30 bits are the top of a double whose other 34 bits
// are zero. For example, 402 has bit 1 set and gives 100, and 403 also has bit 0 and gives 1.
double rkValue(quint32 rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// BIFF error codes and the texts Excel shows for them; the caller refuses any other code.
std::optional<QString> errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return std::nullopt;
    }
}

bool Reader::readSheet(qsizetype offset)
{
    RecordStream records(m_stream, offset);
    const std::optional<Record> bof = records.next();
    if (!bof || bof->type != Rec::Bof)
        return damaged();
    int depth = 1; // embedded charts bring BOF ... EOF blocks of their own
    int row = 0, column = 0, xf = 0;
    int pendingRow = -1; // a formula whose text result follows in a STRING record
    int pendingColumn = 0;
    while (std::optional<Record> record = records.next()) {
        const QByteArrayView body = record->body;
        const quint16 type = record->type;
        if (type == Rec::Bof) {
            ++depth;
            continue;
        }
        if (type == Rec::Eof) {
            if (--depth == 0)
                return true;
            continue;
        }
        // Records inside an embedded block, such as a chart's, are passed over so that its cells
        // do not mix with the worksheet's.
        if (depth > 1)
            continue;
        switch (type) {
        case Rec::LabelSst: {
            if (!cellAt(body, &row, &column, &xf))
                return false;
            if (body.size() < 10)
                return damaged();
            // The shared string index at byte 6 must fall inside the table that readGlobals built.
            const quint32 index = qFromLittleEndian<quint32>(body.data() + 6);
            if (index >= quint32(m_globals.strings.size()))
                return fail(QStringLiteral("单元格 %1 引用的共享字符串不存在").arg(CellName(row, column)));
            addText(row, column, m_globals.strings[qsizetype(index)]);
            break;
        }
        case Rec::Label:
        case Rec::RString: {
            if (!cellAt(body, &row, &column, &xf))
                return false;
            // The string follows the 6-byte cell header and may run into CONTINUE records; an
            // RSTRING's formatting runs after the text are not read.
            std::vector<QByteArrayView> parts{body.sliced(6)};
            for (QByteArrayView part : records.continuation())
                parts.push_back(part);
            ContinuedReader in(std::move(parts));
            QString text = in.unicodeString();
            if (!in.ok())
                return fail(QStringLiteral("单元格 %1 的文字已损坏").arg(CellName(row, column)));
            addText(row, column, std::move(text));
            break;
        }
        case Rec::Rk:
            if (!cellAt(body, &row, &column, &xf))
                return false;
            if (body.size() < 10)
                return damaged();
            addNumber(row, column, xf, rkValue(qFromLittleEndian<quint32>(body.data() + 6)));
            break;
        case Rec::MulRk: {
            if (body.size() < 6)
                return damaged();
            row = qFromLittleEndian<quint16>(body.data());
            const int first = qFromLittleEndian<quint16>(body.data() + 2);
            // MULRK holds row and first column, then a 6-byte XF-and-RK pair per cell, then a
            // 2-byte last column. So 3 cells make a 24-byte body, and (24 − 6) / 6 gives 3.
            const qsizetype count = (body.size() - 6) / 6;
            // A run reaching past the 256th column is refused whole, before any of its cells is
            // added.
            if (first + count > kMaxColumns)
                return fail(QStringLiteral("单元格 %1 超出 .xls 的 256 列").arg(CellName(row, first)));
            for (qsizetype i = 0; i < count; ++i) {
                const char* entry = body.data() + 4 + 6 * i;
                addNumber(row, first + int(i), qFromLittleEndian<quint16>(entry),
                          rkValue(qFromLittleEndian<quint32>(entry + 2)));
            }
            break;
        }
        case Rec::Number: {
            if (!cellAt(body, &row, &column, &xf))
                return false;
            if (body.size() < 14)
                return damaged();
            addNumber(row, column, xf, qFromLittleEndian<double>(body.data() + 6));
            break;
        }
        case Rec::Formula: {
            if (!cellAt(body, &row, &column, &xf))
                return false;
            if (body.size() < 14)
                return damaged();
            const char* result = body.data() + 6;
            // The 8 result bytes hold a double unless their last two bytes are 0xFFFF; then byte 0
            // gives the result's kind, and byte 2 its boolean or error value.
            if (qFromLittleEndian<quint16>(result + 6) != 0xFFFF) {
                addNumber(row, column, xf, qFromLittleEndian<double>(result));
                break;
            }
            switch (quint8(result[0])) {
            case 0: // text, in the STRING record that follows
                pendingRow = row;
                pendingColumn = column;
                break;
            case 1:
                addText(row, column, result[2] ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                break;
            case 2:
                if (const std::optional<QString> error = errorText(quint8(result[2])))
                    addText(row, column, *error);
                else
                    return fail(QStringLiteral("单元格 %1 的错误值无法识别").arg(CellName(row, column)));
                break;
            case 3: // empty text
                break;
            default:
                return fail(QStringLiteral("单元格 %1 的公式结果类型无法识别").arg(CellName(row, column)));
            }
            break;
        }
        case Rec::String: {
            // The CONTINUE records are taken up even when no formula is waiting.
            std::vector<QByteArrayView> parts{body};
            for (QByteArrayView part : records.continuation())
                parts.push_back(part);
            // A STRING with no formula waiting for its text is ignored.
            if (pendingRow < 0)
                break;
            ContinuedReader in(std::move(parts));
            QString text = in.unicodeString();
            if (!in.ok())
                return fail(
                    QStringLiteral("单元格 %1 的文字已损坏").arg(CellName(pendingRow, pendingColumn)));
            addText(pendingRow, pendingColumn, std::move(text));
            // Cleared so that only the first STRING after a formula fills its cell.
            pendingRow = -1;
            break;
        }
        case Rec::BoolErr: {
            if (!cellAt(body, &row, &column, &xf))
                return false;
            if (body.size() < 8)
                return damaged();
            const quint8 value = quint8(body[6]);
            // Byte 7 says whether byte 6 is a boolean (0) or an error code.
            if (body[7] == 0) {
                addText(row, column, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            } else if (const std::optional<QString> error = errorText(value)) {
                addText(row, column, *error);
            } else {
                return fail(QStringLiteral("单元格 %1 的错误值无法识别").arg(CellName(row, column)));
            }
            break;
        }
        default:
            break;
        }
    }
    // The stream ended before the worksheet's own EOF.
    return damaged();
}

std::optional<SheetCells> Reader::read(int sheetNumber)
{
    if (!readGlobals())
        return std::nullopt;
    // sheetNumber counts worksheets only, from 1.
    if (sheetNumber < 1 || std::size_t(sheetNumber) > m_globals.sheetOffsets.size()) {
        fail(QStringLiteral("没有第 %1 个工作表").arg(sheetNumber));
        return std::nullopt;
    }
    if (!readSheet(m_globals.sheetOffsets[std::size_t(sheetNumber - 1)]))
        return std::nullopt;
    // The cells are moved out, so a Reader yields its result once.
    return std::move(m_cells);
}

} // namespace

std::optional<SheetCells> ReadXlsCells(const QByteArray& file, int sheetNumber, QString* reason)
{
    QString missing;
    // The BIFF8 workbook is the compound file's Workbook stream. When that stream is missing, a
    // Book stream marks an Excel 5.0/95 file and gets its own message; otherwise the Workbook
    // lookup's reason is passed on.
    std::optional<QByteArray> stream = ReadCompoundStream(file, QStringLiteral("Workbook"), &missing);
    if (!stream) {
        QString ignored;
        *reason = ReadCompoundStream(file, QStringLiteral("Book"), &ignored)
                      ? QStringLiteral(
                            "不支持 Excel 5.0/95 格式的 .xls 文件（请另存为 Excel 97-2003 或 .xlsx 格式）")
                      : missing;
        return std::nullopt;
    }
    // The stream stays alive here while the Reader, which holds a reference to it, reads.
    return Reader(*stream, reason).read(sheetNumber);
}
