/*
 * Reads members of a zip archive held in memory, as .xlsx workbooks are stored. open finds the
 * end-of-central-directory record near the tail, walks the central directory it points to, and
 * keeps each member's method, flags, checksum, sizes and local header offset in a hash by name.
 * read then finds the member's local header, checks every size against the archive and the
 * caller's limit, copies a stored member or inflates a deflated one into a buffer of exactly the
 * stated size, and accepts it only if the CRC-32 matches. The archive refers to the caller's
 * bytes, which must outlive it.
 */
#include "platform/spreadsheet_zip.h"

#include <QtEndian>

#include <zlib.h>

#include <sys/mman.h>

#include <cstdint>

#include <cstring>

namespace {

// A worksheet unpacks to tens of MB. Filled in 4 KB pages, each first touch is a fault, which on
// a virtual machine costs more than unpacking the page; large pages take one fault per 2 MB.
void preferLargePages(QByteArray& bytes)
{
    // 2 << 20 is 2 MB. Only whole large pages inside the buffer are advised: first rounds the
    // start up, last rounds the end down. A 5 MB buffer starting at 3 MB + 4 KB gives first 4 MB
    // and last 8 MB, two large pages; a buffer holding no whole 2 MB page gives last ≤ first, and
    // nothing is advised.
    constexpr std::uintptr_t kLargePage = 2 << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (begin + std::uintptr_t(bytes.size())) & ~(kLargePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first,
                MADV_HUGEPAGE); // only advice: failure is harmless
}

// Zip signatures as read little-endian, and the fixed sizes of the end record, a directory entry
// and a local header, before their variable-length fields.
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr qsizetype kEndRecordSize = 22;
constexpr qsizetype kDirectoryEntrySize = 46;
constexpr qsizetype kLocalHeaderSize = 30;
// Lets read refuse a stated size that its compressed data could not inflate to, before allocating
// for it.
constexpr qint64 kMaxDeflateRatio = 1032; // deflate cannot expand more than this

quint16 u16At(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 u32At(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

QString damaged()
{
    return QStringLiteral("不是有效的 .xlsx 工作簿（压缩包已损坏）");
}

// The end record is the last one; a comment of up to 65,535 bytes may follow it.
qsizetype findEndRecord(const QByteArray& bytes)
{
    // The search starts where an end record without a comment would begin and goes back at most
    // 65,535 bytes further, taking the match nearest the end; for a 1,000-byte file it tests
    // offsets 978 down to 0.
    const qsizetype lowest = std::max<qsizetype>(0, bytes.size() - kEndRecordSize - 0xFFFF);
    for (qsizetype at = bytes.size() - kEndRecordSize; at >= lowest; --at) {
        if (u32At(bytes, at) == kEndOfDirectory)
            return at;
    }
    return -1;
}

} // namespace

std::optional<ZipArchive> ZipArchive::open(const QByteArray& bytes, QString* reason)
{
    // A buffer shorter than an end record cannot hold one, and findEndRecord reads four bytes at
    // its size minus 22.
    const qsizetype end = bytes.size() >= kEndRecordSize ? findEndRecord(bytes) : -1;
    if (end < 0) {
        *reason = QStringLiteral("不是有效的 .xlsx 工作簿");
        return std::nullopt;
    }
    // Entry count, directory size and directory offset sit at bytes 10, 12 and 16 of the end
    // record. A count whose 46-byte entries could not fit in the stated size is refused before any
    // entry is read.
    const qint64 count = u16At(bytes, end + 10);
    const qint64 directorySize = u32At(bytes, end + 12);
    qint64 offset = u32At(bytes, end + 16);
    if (offset + directorySize > end || count * kDirectoryEntrySize > directorySize) {
        *reason = damaged();
        return std::nullopt;
    }
    ZipArchive archive(bytes);
    for (qint64 i = 0; i < count; ++i) {
        if (offset + kDirectoryEntrySize > end || u32At(bytes, offset) != kDirectoryEntry) {
            *reason = damaged();
            return std::nullopt;
        }
        const qint64 nameLength = u16At(bytes, offset + 28);
        // Each entry is 46 fixed bytes, then its name, extra field and comment, with lengths at
        // bytes 28, 30 and 32; next must not pass the end record, which keeps the name inside the
        // buffer.
        const qint64 next =
            offset + kDirectoryEntrySize + nameLength + u16At(bytes, offset + 30) + u16At(bytes, offset + 32);
        if (next > end) {
            *reason = damaged();
            return std::nullopt;
        }
        Entry entry;
        entry.flags = u16At(bytes, offset + 8);
        entry.method = u16At(bytes, offset + 10);
        entry.crc = u32At(bytes, offset + 16);
        entry.compressedSize = u32At(bytes, offset + 20);
        entry.size = u32At(bytes, offset + 24);
        entry.localHeader = u32At(bytes, offset + 42);
        const QString name =
            QString::fromUtf8(bytes.constData() + offset + kDirectoryEntrySize, qsizetype(nameLength));
        // A name that appears twice keeps its later entry.
        archive.m_entries.insert(name, entry);
        offset = next;
    }
    return archive;
}

std::optional<QByteArray> ZipArchive::read(const QString& name, qint64 maxSize, QString* reason) const
{
    const auto found = m_entries.constFind(name);
    if (found == m_entries.constEnd()) {
        *reason = QStringLiteral("不是有效的 .xlsx 工作簿（缺少 %1）").arg(name);
        return std::nullopt;
    }
    const Entry& entry = *found;
    const qint64 header = entry.localHeader;
    if (header + kLocalHeaderSize > m_bytes.size() || u32At(m_bytes, header) != kLocalHeader) {
        *reason = damaged();
        return std::nullopt;
    }
    // Data starts after the local header's own name and extra field, at bytes 26 and 28, whose
    // lengths may differ from the directory's.
    const qint64 data = header + kLocalHeaderSize + u16At(m_bytes, header + 26) + u16At(m_bytes, header + 28);
    if (entry.flags & 0x0001) {
        *reason = QStringLiteral("文件受密码保护");
        return std::nullopt;
    }
    // Only stored (0) and deflated (8) members are read; a stored member's two sizes must agree,
    // and a deflated one may not claim more than kMaxDeflateRatio times its compressed size plus
    // 64.
    if (data + entry.compressedSize > m_bytes.size() || (entry.method != 0 && entry.method != 8) ||
        (entry.method == 0 && entry.size != entry.compressedSize) ||
        entry.size > entry.compressedSize * kMaxDeflateRatio + 64) {
        *reason = damaged();
        return std::nullopt;
    }
    if (entry.size > maxSize) {
        *reason = QStringLiteral("%1 解压后有 %2 MB，超过读取上限 %3 MB")
                      .arg(name)
                      .arg(entry.size >> 20)
                      .arg(maxSize >> 20);
        return std::nullopt;
    }
    if (entry.size == 0)
        return QByteArray();
    QByteArray out(qsizetype(entry.size), Qt::Uninitialized);
    preferLargePages(out);
    if (entry.method == 0) {
        std::memcpy(out.data(), m_bytes.constData() + data, std::size_t(entry.size));
    } else {
        // Raw deflate with no zlib header, hence the negative window bits. One inflate call fills
        // the buffer; the member is whole only if the stream ends exactly at the stated size.
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
            *reason = damaged();
            return std::nullopt;
        }
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_bytes.constData() + data));
        stream.avail_in = uInt(entry.compressedSize);
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(entry.size);
        const int result = inflate(&stream, Z_FINISH);
        const bool whole = result == Z_STREAM_END && stream.total_out == uLong(entry.size);
        inflateEnd(&stream);
        if (!whole) {
            *reason = damaged();
            return std::nullopt;
        }
    }
    // The directory's CRC-32 catches damage that still inflates cleanly.
    if (crc32(0, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())) != entry.crc) {
        *reason = damaged();
        return std::nullopt;
    }
    return out;
}
