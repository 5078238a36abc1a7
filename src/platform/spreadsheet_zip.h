#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The members of a zip archive (an .xlsx workbook) held in memory. Sizes and offsets from the
// archive are checked against the archive's own size before anything is allocated for them.
class ZipArchive
{
public:
    // nullopt with *reason set when bytes hold no readable zip directory.
    static std::optional<ZipArchive> open(const QByteArray& bytes, QString* reason);

    bool contains(const QString& name) const { return m_entries.contains(name); }
    // The member's uncompressed bytes; nullopt with *reason set when missing, damaged or larger
    // than maxSize.
    std::optional<QByteArray> read(const QString& name, qint64 maxSize, QString* reason) const;

private:
    struct Entry
    {
        quint16 method = 0;
        quint16 flags = 0;
        quint32 crc = 0;
        qint64 compressedSize = 0;
        qint64 size = 0;
        qint64 localHeader = 0;
    };

    explicit ZipArchive(const QByteArray& bytes) : m_bytes(bytes) {}

    const QByteArray& m_bytes;
    QHash<QString, Entry> m_entries;
};
