#include "platform/compoundfile.h"
#include "platform/lebytes.h"
#include "platform/spreadsheet_formats.h"

#include <QHash>

#include <vector>

// An Excel 97-2003 (BIFF8) workbook of one worksheet whose cells are all text cells: the globals
// (fonts, cell formats, the sheet index and the shared string table) followed by the worksheet,
// inside a compound file.
namespace {

constexpr int kMaxRecordData = 8224;
constexpr quint16 kTextCellXf = 16; // the first cell format after the 15 style formats and the default one
constexpr int kRowBlock = 32;

namespace Rec {
constexpr quint16 Bof = 0x0809, Eof = 0x000A, InterfaceHdr = 0x00E1, Mms = 0x00C1, InterfaceEnd = 0x00E2,
                  WriteAccess = 0x005C, CodePage = 0x0042, Dsf = 0x0161, TabId = 0x013D,
                  WindowProtect = 0x0019, Protect = 0x0012, Password = 0x0013, Prot4Rev = 0x01AF,
                  Prot4RevPass = 0x01BC, Window1 = 0x003D, Backup = 0x0040, HideObj = 0x008D,
                  DateMode = 0x0022, Precision = 0x000E, BookBool = 0x00DA, Font = 0x0031, Xf = 0x00E0,
                  Style = 0x0293, BoundSheet = 0x0085, Sst = 0x00FC, Continue = 0x003C, ExtSst = 0x00FF,
                  CalcMode = 0x000D, CalcCount = 0x000C, RefMode = 0x000F, Iteration = 0x0011, Delta = 0x0010,
                  SaveRecalc = 0x005F, PrintHeaders = 0x002A, PrintGridlines = 0x002B, GridSet = 0x0082,
                  Guts = 0x0080, DefaultRowHeight = 0x0225, WsBool = 0x0081, DefColWidth = 0x0055,
                  Dimensions = 0x0200, Row = 0x0208, LabelSst = 0x00FD, Window2 = 0x023E, Header = 0x0014,
                  Footer = 0x0015, HCenter = 0x0083, VCenter = 0x0084;
}

struct CellRef
{
    quint16 row;
    quint16 column;
    quint32 string;
};

// The distinct texts in first-use order and every non-empty cell pointing at one of them.
struct SharedStrings
{
    QList<QString> unique;
    std::vector<CellRef> cells;
    int usedRows = 0;
    int usedColumns = 0;
};

SharedStrings collectStrings(const QList<QStringList>& rows)
{
    SharedStrings strings;
    QHash<QString, quint32> index;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QString& text = rows[r][c];
            if (text.isEmpty())
                continue;
            auto found = index.constFind(text);
            if (found == index.constEnd()) {
                found = index.insert(text, quint32(strings.unique.size()));
                strings.unique.append(text);
            }
            strings.cells.push_back({quint16(r), quint16(c), *found});
            strings.usedRows = int(r) + 1;
            strings.usedColumns = std::max(strings.usedColumns, int(c) + 1);
        }
    }
    return strings;
}

class BiffStream
{
public:
    void record(quint16 type, const LeBytes& body) { record(type, body.bytes()); }
    void record(quint16 type, const QByteArray& body)
    {
        m_out.u16(type);
        m_out.u16(quint16(body.size()));
        m_out.raw(body);
    }
    void record(quint16 type, std::initializer_list<quint16> words)
    {
        LeBytes body;
        for (quint16 word : words)
            body.u16(word);
        record(type, body);
    }
    qsizetype position() const { return m_out.size(); }
    void patchU32(qsizetype at, quint32 value) { m_out.patchU32(at, value); }
    QByteArray take() { return m_out.take(); }

private:
    LeBytes m_out;
};

bool needsWideChars(const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() > 0xFF)
            return true;
    }
    return false;
}

// The shared string table: an SST record continued by CONTINUE records once it passes the
// record size limit. A string's header never splits; its characters may, and the CONTINUE that
// carries the rest starts with the string's option byte again. A UTF-16 surrogate pair stays
// together so no reader sees half a character.
class SstWriter
{
public:
    SstWriter(BiffStream& stream, const SharedStrings& strings) : m_stream(stream), m_strings(strings)
    {
        m_bucketSize = std::max<qsizetype>(8, (strings.unique.size() + 127) / 128);
    }

    void write()
    {
        m_body.u32(quint32(m_strings.cells.size()));
        m_body.u32(quint32(m_strings.unique.size()));
        for (qsizetype i = 0; i < m_strings.unique.size(); ++i)
            writeString(m_strings.unique[i], i % m_bucketSize == 0);
        flush();
        writeExtSst();
    }

private:
    int room() const { return kMaxRecordData - int(m_body.size()); }

    void flush()
    {
        m_stream.record(m_records == 0 ? Rec::Sst : Rec::Continue, m_body);
        ++m_records;
        m_body = LeBytes();
    }

    void writeString(const QString& text, bool startsBucket)
    {
        const bool wide = needsWideChars(text);
        const int charBytes = wide ? 2 : 1;
        const bool headerFits = room() >= 3 + (text.isEmpty() ? 0 : charBytes);
        if (!headerFits)
            flush();
        if (startsBucket) {
            const qsizetype offsetInRecord = 4 + m_body.size();
            m_buckets.push_back({quint32(m_stream.position() + offsetInRecord), quint16(offsetInRecord)});
        }
        m_body.u16(quint16(text.size()));
        m_body.u8(wide ? 1 : 0);
        qsizetype done = 0;
        while (done < text.size()) {
            qsizetype count = std::min<qsizetype>(text.size() - done, room() / charBytes);
            if (done + count < text.size() && text[done + count - 1].isHighSurrogate())
                --count;
            writeChars(QStringView(text).mid(done, count), wide);
            done += count;
            if (done < text.size()) {
                flush();
                m_body.u8(wide ? 1 : 0);
            }
        }
    }

    void writeChars(QStringView chars, bool wide)
    {
        for (QChar ch : chars) {
            if (wide)
                m_body.u16(ch.unicode());
            else
                m_body.u8(quint8(ch.unicode()));
        }
    }

    // The bucket index Excel uses to find strings in a long table without reading it all.
    void writeExtSst()
    {
        LeBytes body;
        body.u16(quint16(m_bucketSize));
        for (const Bucket& bucket : m_buckets) {
            body.u32(bucket.streamPosition);
            body.u16(bucket.offsetInRecord);
            body.u16(0);
        }
        m_stream.record(Rec::ExtSst, body);
    }

    struct Bucket
    {
        quint32 streamPosition;
        quint16 offsetInRecord;
    };

    BiffStream& m_stream;
    const SharedStrings& m_strings;
    qsizetype m_bucketSize = 8;
    LeBytes m_body;
    int m_records = 0;
    std::vector<Bucket> m_buckets;
};

void bof(BiffStream& out, quint16 substreamType)
{
    LeBytes body;
    body.u16(0x0600); // BIFF8
    body.u16(substreamType);
    body.u16(0x0DBB); // build
    body.u16(0x07CC); // build year
    body.u32(0);      // file history flags
    body.u32(0x06);   // lowest BIFF version that can read it
    out.record(Rec::Bof, body);
}

void writeAccess(BiffStream& out)
{
    const QByteArray user = "chenglan";
    LeBytes body;
    body.u16(quint16(user.size()));
    body.u8(0);
    body.raw(user);
    body.raw(QByteArray(112 - body.size(), ' '));
    out.record(Rec::WriteAccess, body);
}

void fonts(BiffStream& out)
{
    const QString name = QStringLiteral("宋体");
    LeBytes body;
    body.u16(240);    // 12 pt in twips
    body.u16(0);      // no bold/italic/strike flags
    body.u16(0x7FFF); // automatic colour
    body.u16(400);    // normal weight
    body.u16(0);      // no super/subscript
    body.u8(0);       // no underline
    body.u8(2);       // roman family
    body.u8(134);     // GB2312 character set
    body.u8(0);
    body.u8(quint8(name.size()));
    body.u8(1); // UTF-16
    for (QChar ch : name)
        body.u16(ch.unicode());
    // Font index 4 does not exist in BIFF, so Excel always writes at least four fonts.
    for (int i = 0; i < 4; ++i)
        out.record(Rec::Font, body);
}

void xf(BiffStream& out, quint16 format, quint16 protection, quint8 usedAttributes)
{
    LeBytes body;
    body.u16(0); // font
    body.u16(format);
    body.u16(protection);
    body.u8(0x20); // general alignment, bottom
    body.u8(0);    // no rotation
    body.u8(0);    // no indent
    body.u8(usedAttributes);
    body.u32(0);      // no borders
    body.u32(0);      // no border colours
    body.u16(0x20C0); // system pattern colours
    out.record(Rec::Xf, body);
}

// 15 style formats (Normal and the outline levels), the default cell format, then the text cell
// format "@" every cell uses, so that a number typed into a cell in Excel still stays text.
void cellFormats(BiffStream& out)
{
    constexpr quint16 styleXf = 0xFFF5; // locked, style, no parent
    constexpr quint16 cellXf = 0x0001;  // locked, parent = Normal
    xf(out, 0, styleXf, 0x00);
    for (int i = 1; i < 15; ++i)
        xf(out, 0, styleXf, 0xF4);
    xf(out, 0, cellXf, 0x00);
    constexpr quint16 textFormat = 49;
    constexpr quint8 ownNumberFormat = 0x04;
    xf(out, textFormat, cellXf, ownNumberFormat);
    out.record(Rec::Style, {0x8000, 0xFF00}); // built-in Normal style on XF 0
}

// Returns the stream position of the sheet's offset, filled in once the sheet's place is known.
qsizetype boundSheet(BiffStream& out)
{
    const QByteArray name = "Sheet1";
    LeBytes body;
    body.u32(0);
    body.u8(0); // visible
    body.u8(0); // worksheet
    body.u8(quint8(name.size()));
    body.u8(0);
    body.raw(name);
    const qsizetype at = out.position() + 4;
    out.record(Rec::BoundSheet, body);
    return at;
}

void globals(BiffStream& out, const SharedStrings& strings, qsizetype* sheetOffsetAt)
{
    bof(out, 0x0005);
    out.record(Rec::InterfaceHdr, {1200});
    out.record(Rec::Mms, {0});
    out.record(Rec::InterfaceEnd, QByteArray());
    writeAccess(out);
    out.record(Rec::CodePage, {1200}); // UTF-16
    out.record(Rec::Dsf, {0});
    out.record(Rec::TabId, {1});
    out.record(Rec::WindowProtect, {0});
    out.record(Rec::Protect, {0});
    out.record(Rec::Password, {0});
    out.record(Rec::Prot4Rev, {0});
    out.record(Rec::Prot4RevPass, {0});
    out.record(Rec::Window1, {0x0168, 0x001E, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258});
    out.record(Rec::Backup, {0});
    out.record(Rec::HideObj, {0});
    out.record(Rec::DateMode, {0});
    out.record(Rec::Precision, {1});
    out.record(Rec::BookBool, {0});
    fonts(out);
    cellFormats(out);
    *sheetOffsetAt = boundSheet(out);
    SstWriter(out, strings).write();
    out.record(Rec::Eof, QByteArray());
}

void rowRecord(BiffStream& out, quint16 row, quint16 firstColumn, quint16 endColumn)
{
    out.record(Rec::Row, {row, firstColumn, endColumn, 0x00FF, 0, 0, 0x0100, 0x000F});
}

// Cells in blocks of 32 rows, each block's ROW records first, as Excel lays them out.
void cellBlocks(BiffStream& out, const std::vector<CellRef>& cells)
{
    for (std::size_t blockStart = 0; blockStart < cells.size();) {
        const int block = cells[blockStart].row / kRowBlock;
        std::size_t blockEnd = blockStart;
        while (blockEnd < cells.size() && cells[blockEnd].row / kRowBlock == block)
            ++blockEnd;
        for (std::size_t first = blockStart; first < blockEnd;) {
            std::size_t last = first;
            while (last + 1 < blockEnd && cells[last + 1].row == cells[first].row)
                ++last;
            rowRecord(out, cells[first].row, cells[first].column, quint16(cells[last].column + 1));
            first = last + 1;
        }
        for (std::size_t i = blockStart; i < blockEnd; ++i) {
            LeBytes body;
            body.u16(cells[i].row);
            body.u16(cells[i].column);
            body.u16(kTextCellXf);
            body.u32(cells[i].string);
            out.record(Rec::LabelSst, body);
        }
        blockStart = blockEnd;
    }
}

void worksheet(BiffStream& out, const SharedStrings& strings)
{
    bof(out, 0x0010);
    out.record(Rec::CalcMode, {1});
    out.record(Rec::CalcCount, {100});
    out.record(Rec::RefMode, {1});
    out.record(Rec::Iteration, {0});
    LeBytes delta;
    delta.f64(0.001);
    out.record(Rec::Delta, delta);
    out.record(Rec::SaveRecalc, {1});
    out.record(Rec::PrintHeaders, {0});
    out.record(Rec::PrintGridlines, {0});
    out.record(Rec::GridSet, {1});
    out.record(Rec::Guts, {0, 0, 0, 0});
    out.record(Rec::DefaultRowHeight, {0, 0x00FF});
    out.record(Rec::WsBool, {0x04C1});
    out.record(Rec::Header, QByteArray()); // no page header or footer, not centred
    out.record(Rec::Footer, QByteArray());
    out.record(Rec::HCenter, {0});
    out.record(Rec::VCenter, {0});
    out.record(Rec::DefColWidth, {8});
    LeBytes dimensions;
    dimensions.u32(0);
    dimensions.u32(quint32(strings.usedRows));
    dimensions.u16(0);
    dimensions.u16(quint16(strings.usedColumns));
    dimensions.u16(0);
    out.record(Rec::Dimensions, dimensions);
    cellBlocks(out, strings.cells);
    LeBytes window;
    window.u16(0x06B6); // grid, headers, zeros, outline symbols, selected, shown in window
    window.u16(0);      // top row
    window.u16(0);      // left column
    window.u32(64);     // default grid colour
    window.u16(0);      // page-break preview zoom: default
    window.u16(0);      // normal zoom: default
    window.u32(0);
    out.record(Rec::Window2, window);
    out.record(Rec::Eof, QByteArray());
}

} // namespace

QByteArray BuildXlsWorkbook(const QList<QStringList>& rows)
{
    const SharedStrings strings = collectStrings(rows);
    BiffStream stream;
    qsizetype sheetOffsetAt = 0;
    globals(stream, strings, &sheetOffsetAt);
    stream.patchU32(sheetOffsetAt, quint32(stream.position()));
    worksheet(stream, strings);
    return BuildCompoundFile(QStringLiteral("Workbook"), stream.take());
}
