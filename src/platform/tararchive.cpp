#include "platform/tararchive.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

using ArchivePtr = std::unique_ptr<archive, decltype(&archive_read_free)>;

TTarRead faulty(TarFault fault, const QString& name = {})
{
    TTarRead read;
    read.fault = fault;
    read.faultName = name;
    return read;
}

// The member's name after its last separator (archives made on Windows may use "\"); a
// folder's name ends with one.
QString baseName(archive_entry* entry)
{
    const char* path = archive_entry_pathname(entry);
    if (!path)
        return {};
    QString name = QString::fromLocal8Bit(path);
    while (name.endsWith(u'/') || name.endsWith(u'\\'))
        name.chop(1);
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return name.sliced(cut + 1);
}

qsizetype wantedIndex(const QStringList& wantedNames, const QString& name)
{
    for (qsizetype i = 0; i < wantedNames.size(); ++i) {
        if (name.compare(wantedNames[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Reads the current member's data, never more than size bytes: libarchive stops at the size
// its header states, which was checked before.
std::optional<QByteArray> readData(archive* reader, qint64 size)
{
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < data.size()) {
        const la_ssize_t got =
            archive_read_data(reader, data.data() + filled, std::size_t(data.size() - filled));
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += qsizetype(got);
    }
    if (filled != data.size())
        return std::nullopt;
    return data;
}

} // namespace

TTarRead ReadTarGzMembers(QByteArrayView archiveBytes, const QStringList& wantedNames,
                          const TTarLimits& limits)
{
    if (archiveBytes.size() > limits.maxArchiveBytes)
        return faulty(TarFault::TooLarge);
    ArchivePtr reader(archive_read_new(), &archive_read_free);
    // Only tar in gzip: every other format and filter libarchive knows stays switched off. A
    // warning here means gzip would run as an outside program, which is refused as well.
    if (!reader || archive_read_support_filter_gzip(reader.get()) != ARCHIVE_OK ||
        archive_read_support_format_tar(reader.get()) != ARCHIVE_OK ||
        archive_read_open_memory(reader.get(), archiveBytes.data(), std::size_t(archiveBytes.size())) !=
            ARCHIVE_OK)
        return faulty(TarFault::Damaged);

    TTarRead read;
    read.files.resize(std::size_t(wantedNames.size()));
    // Read to the end, so that an archive cut short or corrupted after the wanted files is
    // refused too: the bank's package is used whole or not at all.
    for (int members = 0;; ++members) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return faulty(TarFault::Damaged);
        if (members >= limits.maxMembers)
            return faulty(TarFault::TooLarge);
        const qsizetype wanted = wantedIndex(wantedNames, baseName(entry));
        const qint64 size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        if (wanted >= 0) {
            const QString& name = wantedNames[wanted];
            if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) ||
                archive_entry_symlink(entry) || archive_entry_sparse_count(entry) > 0)
                return faulty(TarFault::NotAFile, name);
            if (read.files[std::size_t(wanted)])
                return faulty(TarFault::Duplicate, name);
            if (size > limits.maxMemberBytes)
                return faulty(TarFault::TooLarge, name);
        }
        // Stepping over a member unpacks it too, so every member counts against the whole; the
        // bytes unpacked so far hold the headers and the members before.
        if (size < 0 || size > limits.maxUnpackedBytes - archive_filter_bytes(reader.get(), 0))
            return faulty(TarFault::TooLarge);
        if (wanted < 0)
            continue;
        std::optional<QByteArray> data = readData(reader.get(), size);
        if (!data)
            return faulty(TarFault::Damaged, wantedNames[wanted]);
        read.files[std::size_t(wanted)] = std::move(data);
    }
    return read;
}

TTarRead ReadTarGzFile(const QString& path, const QStringList& wantedNames, const TTarLimits& limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return faulty(TarFault::Unreadable);
    if (file.size() > limits.maxArchiveBytes)
        return faulty(TarFault::TooLarge);
    const QByteArray bytes = file.read(limits.maxArchiveBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return faulty(TarFault::Unreadable);
    return ReadTarGzMembers(bytes, wantedNames, limits);
}
