#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Named files read out of a gzip-compressed tar archive (the bank's reference-data package), in
// memory: nothing is unpacked to disk, so no member name or link can reach outside. The archive
// comes from outside, so every size it states is checked against the limits before anything is
// read or skipped for it, and reading stops once the unpacked bytes pass the limit.
struct TTarLimits
{
    qint64 maxArchiveBytes = 0;  // the compressed file
    qint64 maxMemberBytes = 0;   // one wanted file
    qint64 maxUnpackedBytes = 0; // every member read or stepped over, together
    int maxMembers = 0;
};

enum class TarFault
{
    None,
    Unreadable, // the archive file could not be opened
    Damaged,    // not a gzip-compressed tar archive, or cut short or corrupted
    TooLarge,   // the archive, a member or the whole over its limit
    NotAFile,   // a wanted name is a link, a directory or a sparse file
    Duplicate   // a wanted name stands twice
};

struct TTarRead
{
    // Per wanted name, in the order asked for; nullopt when the archive has no such file.
    std::vector<std::optional<QByteArray>> files;
    TarFault fault = TarFault::None;
    // The wanted name the fault concerns; empty when it concerns the archive as a whole.
    QString faultName;
};

// The files whose base name equals one of wantedNames, compared without regard to letter case,
// wherever they stand in the archive. With a fault, files holds nothing.
TTarRead ReadTarGzMembers(QByteArrayView archive, const QStringList& wantedNames, const TTarLimits& limits);
TTarRead ReadTarGzFile(const QString& path, const QStringList& wantedNames, const TTarLimits& limits);
