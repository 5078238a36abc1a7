/*
 * Builds an in-memory zip archive holding a single deflated file. ZipOneFile compresses the bytes
 * with raw deflate and takes their CRC-32. It then writes three records in order: the local header
 * with the name and packed data, a central directory entry, and the end record. The header fields
 * shared by the local header and the directory entry are built once by commonFields and appended
 * to both, so the two always agree.
 */
#include "bankd/resultzip.h"

#include <zlib.h>

namespace {

// Writes the low 16 bits least significant byte first, as zip requires: 0x1234 appends 0x34, then
// 0x12.
void put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

// The low half goes first, so 0x12345678 appends 78 56 34 12.
void put32(QByteArray& out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

QByteArray deflateRaw(const QByteArray& bytes)
{
    z_stream stream{};
    // A negative window size makes zlib write bare deflate data with no zlib header or trailer,
    // which is the form a zip entry holds.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the most the output can take, so the single Z_FINISH call below can
    // finish in one pass into this buffer.
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // Trims the buffer to the bytes deflate actually produced.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

constexpr quint32 kUtf8Names = 0x0800;
constexpr quint32 kDeflated = 8;
constexpr quint32 kJanuary1980 = 0x0021;

// The fields the local header and the central directory share, from "version needed" on.
QByteArray commonFields(quint32 crc, qsizetype packed, qsizetype size, qsizetype nameLength)
{
    QByteArray out;
    put16(out, 20);
    put16(out, kUtf8Names);
    put16(out, kDeflated);
    put16(out, 0); // time
    put16(out, kJanuary1980);
    put32(out, crc);
    put32(out, quint32(packed));
    put32(out, quint32(size));
    put16(out, quint32(nameLength));
    put16(out, 0); // extra field
    return out;
}

} // namespace

QByteArray ZipOneFile(const QString& name, const QByteArray& bytes)
{
    const QByteArray fileName = name.toUtf8();
    const QByteArray packed = deflateRaw(bytes);
    // The CRC is taken over the uncompressed bytes, and the size after it is the uncompressed
    // size.
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    const QByteArray common = commonFields(crc, packed.size(), bytes.size(), fileName.size());

    QByteArray zip;
    put32(zip, 0x04034b50);
    zip += common + fileName + packed;
    // The central directory starts right after the packed data; the end record stores this offset.
    const qsizetype directoryAt = zip.size();
    put32(zip, 0x02014b50);
    put16(zip, 20); // made by
    zip += common;
    put16(zip, 0); // comment
    put16(zip, 0); // disk
    put16(zip, 0); // internal attributes
    put32(zip, 0); // external attributes
    // Zero because the only local header opens the archive.
    put32(zip, 0); // local header offset
    zip += fileName;
    const qsizetype directorySize = zip.size() - directoryAt;
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    // Both this disk's entry count and the total entry count are one.
    put16(zip, 1);
    put16(zip, 1);
    put32(zip, quint32(directorySize));
    put32(zip, quint32(directoryAt));
    put16(zip, 0);
    return zip;
}
