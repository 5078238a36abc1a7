#include "platform/compoundfile.h"

#include "platform/lebytes.h"

#include <QString>

#include <cstdint>

namespace {

constexpr int kSectorSize = 512;
constexpr int kMiniStreamCutoff = 4096;
constexpr int kHeaderDifatSlots = 109;
constexpr int kIdsPerSector = kSectorSize / 4;
constexpr int kDirEntrySize = 128;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;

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

Layout layoutFor(qsizetype streamSize)
{
    Layout layout;
    layout.streamSectors = sectorsFor(streamSize);
    for (;;) {
        const int fat = (layout.total() + kIdsPerSector - 1) / kIdsPerSector;
        const int overflow = std::max(0, fat - kHeaderDifatSlots);
        const int difat = (overflow + kIdsPerSector - 2) / (kIdsPerSector - 1);
        if (fat == layout.fatSectors && difat == layout.difatSectors)
            return layout;
        layout.fatSectors = fat;
        layout.difatSectors = difat;
    }
}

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
    out.u32(kEndOfChain); // no mini FAT
    out.u32(0);
    out.u32(layout.difatSectors ? quint32(layout.firstDifat()) : kEndOfChain);
    out.u32(quint32(layout.difatSectors));
    for (int slot = 0; slot < kHeaderDifatSlots; ++slot)
        out.u32(slot < layout.fatSectors ? quint32(layout.firstFat() + slot) : kFreeSector);
    return out.bytes();
}

void chain(LeBytes& fat, int first, int count)
{
    for (int sector = first; sector < first + count; ++sector)
        fat.u32(sector + 1 < first + count ? quint32(sector + 1) : kEndOfChain);
}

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

QByteArray BuildCompoundFile(const QString& streamName, QByteArray stream)
{
    if (stream.size() < kMiniStreamCutoff)
        stream.append(kMiniStreamCutoff - stream.size(), '\0');
    const Layout layout = layoutFor(stream.size());
    QByteArray file;
    file.reserve(qsizetype(layout.total() + 1) * kSectorSize);
    file += header(layout);
    file += stream;
    file.append(qsizetype(layout.streamSectors) * kSectorSize - stream.size(), '\0');
    file += directory(streamName, stream.size());
    file += fatSectors(layout);
    file += difatSectors(layout);
    return file;
}
