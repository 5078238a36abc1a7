/*
 * Writes and reads compound documents. BuildCompoundFile places one padded stream in 512-byte
 * sectors after the header, followed by one directory sector, the FAT and any DIFAT sectors, with
 * Layout fixing every position before anything is written. CompoundReader works the other way:
 * readHeader checks the signature and sector sizes, readFat gathers the FAT from the header slots
 * and the DIFAT chain, and stream walks the directory chain to find a stream entry by name. Large
 * streams are copied along FAT chains; smaller ones come out of the root entry's mini stream
 * through the mini FAT.
 */
#include "platform/compoundfile.h"

#include "platform/lebytes.h"

#include <QString>

#include <QtEndian>

#include <cstdint>
#include <vector>

namespace {

constexpr int kSectorSize = 512;
constexpr int kMiniStreamCutoff = 4096;
constexpr int kHeaderDifatSlots = 109;
// 512 / 4 = 128 four-byte sector numbers fit in one sector.
constexpr int kIdsPerSector = kSectorSize / 4;
constexpr int kDirEntrySize = 128;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;

// Rounds up: 4096 bytes give 8 sectors, 4097 give 9.
int sectorsFor(qsizetype bytes)
{
    return int((bytes + kSectorSize - 1) / kSectorSize);
}

// Sector layout: stream, directory, FAT, DIFAT. The FAT must also map its own sectors and the
// DIFAT ones, so the counts are settled by iterating until they stop growing.
struct Layout
{
    int streamSectors = 0;
    int dirSectors = 1;
    int fatSectors = 0;
    int difatSectors = 0;

    int firstDir() const { return streamSectors; }
    int firstFat() const { return streamSectors + dirSectors; }
    int firstDifat() const { return firstFat() + fatSectors; }
    int total() const { return firstDifat() + difatSectors; }
};

// Starts from the stream and directory sectors and recomputes the FAT and DIFAT counts from the
// growing total until a pass changes neither. For a 4096-byte stream, 8 stream sectors plus 1
// directory sector need 1 FAT sector; the new total of 10 still needs 1, so the loop stops with
// the FAT at sector 9.
Layout layoutFor(qsizetype streamSize)
{
    Layout layout;
    layout.streamSectors = sectorsFor(streamSize);
    for (;;) {
        const int fat = (layout.total() + kIdsPerSector - 1) / kIdsPerSector;
        const int overflow = std::max(0, fat - kHeaderDifatSlots);
        // FAT sectors beyond the 109 header slots are listed in DIFAT sectors of 127 numbers each,
        // because the last slot links to the next one: 130 FAT sectors leave 21, and (21 + 126) /
        // 127 gives 1 DIFAT sector.
        const int difat = (overflow + kIdsPerSector - 2) / (kIdsPerSector - 1);
        if (fat == layout.fatSectors && difat == layout.difatSectors)
            return layout;
        layout.fatSectors = fat;
        layout.difatSectors = difat;
    }
}

// Builds the 512-byte header. The header is not a numbered sector, so sector 0 begins right after
// it.
QByteArray header(const Layout& layout)
{
    LeBytes out;
    out.raw("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    out.zeros(16); // class id
    out.u16(0x003E);
    out.u16(0x0003); // version 3: 512-byte sectors
    out.u16(0xFFFE); // little-endian
    out.u16(9);      // sector size 2^9
    out.u16(6);      // mini sector size 2^6
    out.zeros(6);
    out.u32(0); // directory sector count: always 0 in version 3
    out.u32(quint32(layout.fatSectors));
    out.u32(quint32(layout.firstDir()));
    out.u32(0); // transaction signature
    out.u32(kMiniStreamCutoff);
    // The mini FAT starts nowhere and has zero sectors (next line), because padding keeps the
    // stream out of the mini stream.
    out.u32(kEndOfChain); // no mini FAT
    out.u32(0);
    // The first DIFAT sector, or end of chain when every FAT sector fits in the header slots.
    out.u32(layout.difatSectors ? quint32(layout.firstDifat()) : kEndOfChain);
    out.u32(quint32(layout.difatSectors));
    // The first 109 FAT sector numbers; unused slots are marked free.
    for (int slot = 0; slot < kHeaderDifatSlots; ++slot)
        out.u32(slot < layout.fatSectors ? quint32(layout.firstFat() + slot) : kFreeSector);
    return out.bytes();
}

// Appends FAT entries for a run of consecutive sectors, each pointing at the next and the last
// ending the chain: chain(fat, 0, 3) writes 1, 2, end of chain. The entries land at the run's own
// sector numbers only because callers append runs in sector order with no gaps. A count of 0
// writes nothing.
void chain(LeBytes& fat, int first, int count)
{
    for (int sector = first; sector < first + count; ++sector)
        fat.u32(sector + 1 < first + count ? quint32(sector + 1) : kEndOfChain);
}

// Entries follow Layout order (stream chain, directory chain, FAT marks, DIFAT marks), then free
// entries fill out the last FAT sector. layoutFor makes sure the total fits in fatSectors * 128
// entries.
QByteArray fatSectors(const Layout& layout)
{
    LeBytes fat;
    chain(fat, 0, layout.streamSectors);
    chain(fat, layout.firstDir(), layout.dirSectors);
    for (int i = 0; i < layout.fatSectors; ++i)
        fat.u32(kFatSector);
    for (int i = 0; i < layout.difatSectors; ++i)
        fat.u32(kDifatSector);
    while (fat.size() < qsizetype(layout.fatSectors) * kSectorSize)
        fat.u32(kFreeSector);
    return fat.bytes();
}

// Each DIFAT sector carries 127 FAT sector numbers, continuing from the 110th, then the number of
// the next DIFAT sector or end of chain. Empty when the header slots are enough.
QByteArray difatSectors(const Layout& layout)
{
    LeBytes difat;
    int fatIndex = kHeaderDifatSlots;
    for (int sector = 0; sector < layout.difatSectors; ++sector) {
        for (int slot = 0; slot < kIdsPerSector - 1; ++slot, ++fatIndex)
            difat.u32(fatIndex < layout.fatSectors ? quint32(layout.firstFat() + fatIndex) : kFreeSector);
        const bool last = sector + 1 == layout.difatSectors;
        difat.u32(last ? kEndOfChain : quint32(layout.firstDifat() + sector + 1));
    }
    return difat.bytes();
}

// Writes one 128-byte directory entry: the name in UTF-16 zero-padded to 64 bytes, then its byte
// length counting the terminator ("Root Entry" gives (10 + 1) * 2 = 22, an empty name 0), then
// type, colour, no siblings, child, start sector and size.
void dirEntry(LeBytes& out, const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    const qsizetype begin = out.size();
    for (QChar ch : name)
        out.u16(ch.unicode());
    out.zeros(64 - (out.size() - begin));
    out.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    out.u8(type);
    out.u8(1); // black: the one-entry tree is trivially balanced
    out.u32(kNoStream);
    out.u32(kNoStream);
    out.u32(child);
    out.zeros(16 + 4 + 8 + 8); // class id, state bits, creation and modification times
    out.u32(start);
    out.u32(size);
    out.u32(0); // high half of the size
}

// One directory sector of four entries: the root (type 5), whose child is entry 1; the stream
// (type 2) starting at sector 0; and two empty entries. The root has no mini stream, hence end of
// chain and size 0.
QByteArray directory(const QString& streamName, qsizetype streamSize)
{
    LeBytes dir;
    dirEntry(dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    dirEntry(dir, streamName, 2, kNoStream, 0, quint32(streamSize));
    while (dir.size() < kSectorSize)
        dirEntry(dir, QString(), 0, kNoStream, 0, 0);
    return dir.bytes();
}

} // namespace

// Padding to 4096 bytes keeps the stream at or above the mini stream cutoff written in the header,
// so readers take it from regular sectors. The directory records the padded size. A 100-byte
// stream becomes 4096 bytes in 8 sectors; a 5000-byte one is kept as is, in 10 sectors followed by
// 120 zero bytes.
QByteArray BuildCompoundFile(const QString& streamName, QByteArray stream)
{
    if (stream.size() < kMiniStreamCutoff)
        stream.append(kMiniStreamCutoff - stream.size(), '\0');
    const Layout layout = layoutFor(stream.size());
    QByteArray file;
    // Room for the header plus every numbered sector.
    file.reserve(qsizetype(layout.total() + 1) * kSectorSize);
    // The pieces are appended in Layout order, so each lands at the sector number that the header
    // and FAT give it.
    file += header(layout);
    file += stream;
    file.append(qsizetype(layout.streamSectors) * kSectorSize - stream.size(), '\0');
    file += directory(streamName, stream.size());
    file += fatSectors(layout);
    file += difatSectors(layout);
    return file;
}

namespace {

// Reads the compound document in m_file. m_file is a reference, so the byte array must outlive the
// reader. readHeader and then readFat must run before any chain is followed; stream calls both.
class CompoundReader
{
public:
    explicit CompoundReader(const QByteArray& file) : m_file(file) {}

    std::optional<QByteArray> stream(const QString& name, QString* reason);

private:
    quint32 u32At(qsizetype offset) const { return qFromLittleEndian<quint32>(m_file.constData() + offset); }
    quint16 u16At(qsizetype offset) const { return qFromLittleEndian<quint16>(m_file.constData() + offset); }
    bool readHeader();
    bool readFat();
    std::optional<QByteArray> chain(const std::vector<quint32>& table, quint32 first, qint64 size,
                                    const QByteArray& source, int unitShift, qsizetype sourceOffset) const;
    std::optional<QByteArray> regular(quint32 first, qint64 size) const
    {
        // Regular sectors start one sector into the file, because the header takes the place of
        // sector -1 whatever the sector size.
        return chain(m_fat, first, size, m_file, m_sectorShift, 1 << m_sectorShift);
    }

    const QByteArray& m_file;
    int m_sectorShift = 9;
    int m_miniShift = 6;
    quint32 m_miniCutoff = 4096;
    qint64 m_sectorCount = 0; // sectors present in the file after the header
    std::vector<quint32> m_fat;
};

// Accepts only 512- or 4096-byte sectors (shift 9 or 12) with 64-byte mini sectors. The shifts
// come from offsets 30 and 32, the mini stream cutoff from 56. A 5632-byte file with 512-byte
// sectors has 11 - 1 = 10 sectors; a partial sector at the end is not counted.
bool CompoundReader::readHeader()
{
    if (m_file.size() < 512 || !m_file.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return false;
    m_sectorShift = u16At(30);
    m_miniShift = u16At(32);
    m_miniCutoff = u32At(56);
    if ((m_sectorShift != 9 && m_sectorShift != 12) || m_miniShift != 6)
        return false;
    m_sectorCount = (m_file.size() >> m_sectorShift) - 1; // the header fills sector -1
    return m_sectorCount > 0;
}

// The FAT sectors are listed in the header's 109 slots, then in a chain of DIFAT sectors.
bool CompoundReader::readFat()
{
    // The FAT sector count at offset 44 cannot exceed the sectors the file holds.
    const qint64 fatSectors = u32At(44);
    if (fatSectors > m_sectorCount)
        return false;
    std::vector<quint32> fatSectorIds;
    // The header slots start at offset 76; only as many are read as the count asks for.
    for (int slot = 0; slot < kHeaderDifatSlots && qint64(fatSectorIds.size()) < fatSectors; ++slot)
        fatSectorIds.push_back(u32At(76 + 4 * slot));
    const int idsPerSector = (1 << m_sectorShift) / 4;
    // The first DIFAT sector is at offset 68.
    quint32 difat = u32At(68);
    for (qint64 steps = 0; qint64(fatSectorIds.size()) < fatSectors; ++steps) {
        // A sector number outside the file is damage, including end of chain while FAT sectors are
        // still missing. So is more steps than sectors, which can only be a loop.
        if (difat >= m_sectorCount || steps > m_sectorCount)
            return false;
        const qsizetype offset = (qsizetype(difat) + 1) << m_sectorShift;
        for (int slot = 0; slot < idsPerSector - 1 && qint64(fatSectorIds.size()) < fatSectors; ++slot)
            fatSectorIds.push_back(u32At(offset + 4 * slot));
        difat = u32At(offset + 4 * (idsPerSector - 1));
    }
    // m_fat gets 128 entries (512-byte sectors) or 1024 entries per FAT sector, indexed by sector
    // number.
    m_fat.reserve(fatSectorIds.size() * std::size_t(idsPerSector));
    for (quint32 sector : fatSectorIds) {
        // Each FAT sector must lie inside the file before its entries are read.
        if (sector >= m_sectorCount)
            return false;
        const qsizetype offset = (qsizetype(sector) + 1) << m_sectorShift;
        for (int slot = 0; slot < idsPerSector; ++slot)
            m_fat.push_back(u32At(offset + 4 * slot));
    }
    return true;
}

// Follows a sector chain through table, copying size bytes out of source (units of 1 << unitShift
// bytes from sourceOffset). A chain that loops, leaves the table or ends early is damage.
std::optional<QByteArray> CompoundReader::chain(const std::vector<quint32>& table, quint32 first, qint64 size,
                                                const QByteArray& source, int unitShift,
                                                qsizetype sourceOffset) const
{
    // A size larger than the whole source is rejected before it is reserved. With size 5000 and
    // 512-byte units the loop runs 10 times, the last pass copying 392 bytes. Size 0 returns an
    // empty array without looking at first.
    if (size < 0 || size > source.size())
        return std::nullopt;
    const qint64 unit = qint64(1) << unitShift;
    QByteArray out;
    out.reserve(qsizetype(size));
    quint32 sector = first;
    for (qint64 steps = 0; out.size() < size; ++steps) {
        // Fails on a sector outside the table (end of chain included) while bytes are still owed,
        // or on more steps than table entries.
        if (sector >= table.size() || steps >= qint64(table.size()))
            return std::nullopt;
        const qint64 offset = sourceOffset + qint64(sector) * unit;
        const qint64 take = std::min(unit, size - out.size());
        if (offset + take > source.size())
            return std::nullopt;
        out.append(source.constData() + offset, qsizetype(take));
        sector = table[sector];
    }
    return out;
}

// The length field at offset 64 counts bytes including the terminator and is capped at the 64-byte
// name field. Reading stops at the first zero unit, and an odd last byte is ignored.
QString entryName(const QByteArray& dir, qsizetype entry)
{
    const int bytes = std::min<int>(qFromLittleEndian<quint16>(dir.constData() + entry + 64), 64);
    QString name;
    for (int i = 0; i + 1 < bytes; i += 2) {
        const char16_t ch = qFromLittleEndian<char16_t>(dir.constData() + entry + i);
        if (ch == 0)
            break;
        name += QChar(ch);
    }
    return name;
}

std::optional<QByteArray> CompoundReader::stream(const QString& name, QString* reason)
{
    // reason is dereferenced, so callers pass a non-null pointer.
    const auto damaged = [reason] {
        *reason = QStringLiteral("复合文档已损坏");
        return std::nullopt;
    };
    if (!readHeader() || !readFat())
        return damaged();
    // The directory's length is not stored: it runs to the end of its chain, at most the whole file.
    QByteArray directory;
    // The directory chain starts at the sector given at offset 48.
    quint32 sector = u32At(48);
    // The loop ends at the first sector number outside the FAT, normally end of chain.
    for (qint64 steps = 0; sector < m_fat.size(); ++steps) {
        const qsizetype offset = (qsizetype(sector) + 1) << m_sectorShift;
        if (steps >= qint64(m_fat.size()) || offset + (1 << m_sectorShift) > m_file.size())
            return damaged();
        directory.append(m_file.constData() + offset, 1 << m_sectorShift);
        sector = m_fat[sector];
    }
    if (directory.size() < kDirEntrySize)
        return damaged();
    for (qsizetype entry = 0; entry + kDirEntrySize <= directory.size(); entry += kDirEntrySize) {
        // Only stream entries (type byte at 66 equal to 2) are compared, and the first name match
        // wins.
        if (directory[entry + 66] != 2 || entryName(directory, entry).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const quint32 start = qFromLittleEndian<quint32>(directory.constData() + entry + 116);
        // Only the low 32 bits of the size are read.
        const qint64 size = qFromLittleEndian<quint32>(directory.constData() + entry + 120);
        std::optional<QByteArray> bytes;
        // Sizes at or above the header's cutoff are read through the FAT.
        if (size >= m_miniCutoff) {
            bytes = regular(start, size);
        } else {
            // Small streams live in the mini stream, the root entry's data, mapped by the mini FAT.
            const quint32 rootStart = qFromLittleEndian<quint32>(directory.constData() + 116);
            const qint64 rootSize = qFromLittleEndian<quint32>(directory.constData() + 120);
            const qint64 miniFatSectors = u32At(64);
            const std::optional<QByteArray> miniStream = regular(rootStart, rootSize);
            // The count is checked against the file before it is shifted into a byte size.
            const std::optional<QByteArray> miniFatBytes =
                miniFatSectors <= m_sectorCount ? regular(u32At(60), miniFatSectors << m_sectorShift)
                                                : std::nullopt;
            if (miniStream && miniFatBytes) {
                std::vector<quint32> miniFat(std::size_t(miniFatBytes->size() / 4));
                for (std::size_t i = 0; i < miniFat.size(); ++i)
                    miniFat[i] = qFromLittleEndian<quint32>(miniFatBytes->constData() + 4 * i);
                // Mini sectors are 64-byte units counted from the start of the mini stream, so the
                // source offset is 0.
                bytes = chain(miniFat, start, size, *miniStream, m_miniShift, 0);
            }
        }
        // Any failed read here counts as damage, including a missing mini stream or mini FAT.
        if (!bytes)
            return damaged();
        return bytes;
    }
    *reason = QStringLiteral("文件中没有 %1 数据流").arg(name);
    return std::nullopt;
}

} // namespace

// The reader is a temporary that refers to file only for this call.
std::optional<QByteArray> ReadCompoundStream(const QByteArray& file, const QString& streamName,
                                             QString* reason)
{
    return CompoundReader(file).stream(streamName, reason);
}
