/*
 * Prepares a replacement of the whole reference set, or of one file in it, and applies a prepared
 * one. The new set can come from the bank's tar.gz package, from the set the last update replaced,
 * or from one text file. Each Prepare function builds the new set, compares it with the current
 * set in paramDir through DiffRefDataSets, and returns either the update with its changes or a
 * refusal message. Nothing is written until ApplyRefDataUpdate is called with that update. Package
 * members are looked up by the three source names and converted with every field counted.
 */
#include "server/refdatapackage.h"

#include "platform/tararchive.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

QString retryHint()
{
    return QStringLiteral("请重新下载更新文件！");
}

TRefDataPrepared refused(const QString& message)
{
    return {std::nullopt, message};
}

// The bank's package holds three files of some 20 MB together, a few MB compressed; the limits
// leave room for growth and stop a crafted archive long before memory runs short.
const TTarLimits kPackageLimits{64 * kMegabyte, 128 * kMegabyte, 256 * kMegabyte, 64};

QStringList sourceNames()
{
    // The names are listed in kRefDataKinds order, the same order convertPackage uses to index
    // read.files.
    QStringList names;
    for (RefDataKind kind : kRefDataKinds)
        names.append(RefDataSourceName(kind));
    return names;
}

// The message for a package the archive reader refused; package is the file's own name.
QString tarFaultMessage(const TTarRead& read, const QString& package)
{
    // A fault without a member name is about the archive as a whole, so the message names the
    // package; with a member name, it names the member. TarFault::None yields an empty message.
    const QString& member = read.faultName;
    switch (read.fault) {
    case TarFault::None:
        break;
    case TarFault::Unreadable:
        return QStringLiteral("无法读取文件 %1。").arg(package);
    case TarFault::Damaged:
        return member.isEmpty() ? QStringLiteral("%1 不是联行号压缩文件或已损坏，").arg(package) + retryHint()
                                : QStringLiteral("压缩包中的 %1 已损坏，").arg(member) + retryHint();
    case TarFault::TooLarge:
        return member.isEmpty()
                   ? QStringLiteral("%1 过大，不是澄行的联行号压缩文件，").arg(package) + retryHint()
                   : QStringLiteral("压缩包中的 %1 过大，").arg(member) + retryHint();
    case TarFault::NotAFile:
        return QStringLiteral("压缩包中的 %1 不是普通文件，").arg(member) + retryHint();
    case TarFault::Duplicate:
        return QStringLiteral("压缩包中有多个 %1，").arg(member) + retryHint();
    }
    return {};
}

QString lineFaultMessage(RefDataKind kind, const TRefDataFault& fault)
{
    return QStringLiteral("%1 第 %2 行%3，文件格式有误，")
               .arg(RefDataSourceName(kind))
               .arg(fault.line)
               .arg(RefDataLineText(fault)) +
           retryHint();
}

// The update from before to after, unless it would leave a list empty.
TRefDataUpdate updateTo(const TRefDataSet& before, TRefDataSet after)
{
    TRefDataUpdate update;
    update.changes = DiffRefDataSets(before, after);
    update.files = std::move(after);
    return update;
}

TRefDataPrepared compared(const TRefDataSet& before, TRefDataSet after)
{
    // Any diff with no records after refuses the whole update, even one whose file is unchanged.
    // The message names the first such file in set order.
    TRefDataUpdate update = updateTo(before, std::move(after));
    for (const TRefDataDiff& diff : update.changes) {
        if (diff.after == 0)
            return refused(
                QStringLiteral("%1 中没有记录，更新后列表将为空，").arg(RefDataSourceName(diff.kind)) +
                retryHint());
    }
    return {std::move(update), {}};
}

// The text files of a package read by the archive reader, converted with every line checked.
TRefDataPackage convertPackage(const TTarRead& read, const QString& packageName)
{
    // Every member's presence is checked before any is converted, so a missing file is reported
    // ahead of a malformed line in another.
    if (read.fault != TarFault::None)
        return {std::nullopt, tarFaultMessage(read, packageName)};
    for (RefDataKind kind : kRefDataKinds) {
        if (!read.files[std::size_t(kind)])
            return {std::nullopt,
                    QStringLiteral("压缩包中没有 %1，").arg(RefDataSourceName(kind)) + retryHint()};
    }
    TRefDataSet converted;
    for (RefDataKind kind : kRefDataKinds) {
        TRefDataFault fault;
        // EveryField refuses a line with the wrong number of fields. The first faulty file in set
        // order stops the package, and the message gives its source name and line.
        std::optional<QByteArray> target =
            ConvertRefData(kind, *read.files[std::size_t(kind)], RefDataLineCheck::EveryField, &fault);
        if (!target)
            return {std::nullopt, lineFaultMessage(kind, fault)};
        converted[std::size_t(kind)] = std::move(*target);
    }
    return {std::move(converted), {}};
}

} // namespace

TRefDataPackage ReadRefDataPackage(QByteArrayView archive, const QString& packageName)
{
    return convertPackage(ReadTarGzMembers(archive, sourceNames(), kPackageLimits), packageName);
}

TRefDataPrepared PrepareRefDataPackage(const QString& packagePath, const QString& paramDir)
{
    // Messages name the package by its file name alone, not its full path.
    TRefDataPackage package = convertPackage(ReadTarGzFile(packagePath, sourceNames(), kPackageLimits),
                                             QFileInfo(packagePath).fileName());
    if (!package.files)
        return refused(package.refusal);
    return compared(CurrentRefDataSet(paramDir), std::move(*package.files));
}

TRefDataPrepared PrepareRefDataRestore(const QString& paramDir)
{
    // Here the previous set is the new one, and the current set is what it replaces and is
    // compared against.
    std::optional<TRefDataSet> previous = PreviousRefDataSet(paramDir);
    if (!previous)
        return refused(QStringLiteral("没有上次的联行号文件，无法恢复。"));
    return compared(CurrentRefDataSet(paramDir), std::move(*previous));
}

TRefDataPrepared PrepareRefDataFile(RefDataKind kind, const QString& sourcePath, const QString& paramDir)
{
    // A wrong name and an unreadable file both get the general format message. The file is
    // converted with the overload that takes no line check, and it goes through updateTo rather
    // than compared, so a file with no records is not refused here. The other two files are taken
    // unchanged from the current set.
    if (!RefDataSourceNameFits(kind, sourcePath))
        return refused(RefDataFormatMessage());
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return refused(RefDataFormatMessage());
    TRefDataFault fault;
    std::optional<QByteArray> target = ConvertRefData(kind, source.readAll(), &fault);
    if (!target)
        return refused(RefDataFaultMessage(fault));
    const TRefDataSet before = CurrentRefDataSet(paramDir);
    TRefDataSet after = before;
    after[std::size_t(kind)] = std::move(*target);
    return {updateTo(before, std::move(after)), {}};
}

QStringList RefDataPreviewLines(const TRefDataUpdate& update)
{
    return QStringList{QStringLiteral("与现有的联行号文件相比，更新后：")} +
           RefDataChangeLines(update.changes);
}

QString ApplyRefDataUpdate(const TRefDataUpdate& update, const QString& paramDir, bool* done)
{
    QString error;
    *done = ReplaceRefDataSet(paramDir, update.files, &error);
    return *done ? RefDataDoneMessage() : error;
}
