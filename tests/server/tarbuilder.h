#pragma once

#include <QByteArray>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <utility>
#include <vector>

// Writes tar archives by hand, so that a test can state any header a crafted archive could carry
// (a link, a size its data does not have) without an archiver that would refuse to write it.
struct TarMember
{
    TarMember(QByteArray memberName, QByteArray memberData, char memberType = '0', QByteArray linkTarget = {},
              qint64 sizeInHeader = -1)
        : name(std::move(memberName)), data(std::move(memberData)), type(memberType),
          link(std::move(linkTarget)), declaredSize(sizeInHeader)
    {}

    QByteArray name;
    QByteArray data;
    char type;           // '0' file, '2' symbolic link, '5' directory
    QByteArray link;     // the target of a link
    qint64 declaredSize; // the size the header states, when not the data's (-1)
};

inline QByteArray TarBytes(const std::vector<TarMember>& members)
{
    QByteArray tar;
    for (const TarMember& member : members) {
        QByteArray header(512, '\0');
        const auto put = [&](int offset, const QByteArray& value) {
            header.replace(offset, value.size(), value);
        };
        const qint64 size = member.declaredSize >= 0 ? member.declaredSize : member.data.size();
        put(0, member.name.left(99));
        put(100, "0000644");
        put(108, "0000000");
        put(116, "0000000");
        put(124, QByteArray::number(size, 8).rightJustified(11, '0'));
        put(136, "00000000000");
        put(148, "        ");
        header[156] = member.type;
        put(157, member.link.left(99));
        put(257, QByteArray("ustar\0"
                            "00",
                            8));
        int sum = 0;
        for (char c : header)
            sum += uchar(c);
        put(148, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
        tar += header + member.data;
        tar += QByteArray((512 - member.data.size() % 512) % 512, '\0');
    }
    return tar + QByteArray(1024, '\0');
}

// Compressed by libarchive's own gzip writer, the counterpart of the reader under test.
inline QByteArray Gzip(const QByteArray& bytes)
{
    QByteArray out(bytes.size() + 1024, '\0');
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_add_filter_gzip(writer);
    archive_write_set_format_raw(writer);
    archive_write_open_memory(writer, out.data(), std::size_t(out.size()), &used);
    archive_entry* entry = archive_entry_new();
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_write_header(writer, entry);
    archive_write_data(writer, bytes.data(), std::size_t(bytes.size()));
    archive_entry_free(entry);
    archive_write_close(writer);
    archive_write_free(writer);
    out.resize(qsizetype(used));
    return out;
}

inline QByteArray TarGz(const std::vector<TarMember>& members)
{
    return Gzip(TarBytes(members));
}
