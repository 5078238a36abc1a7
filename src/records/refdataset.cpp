/*
 * Replaces the three reference files in param as one set through a journal. ReplaceRefDataSet
 * stages the new files under RefDataUpdate/new and copies of the current ones under
 * RefDataUpdate/old, then writes the COMPLETE marker. rollForward then renames the staged files
 * into param, moves old to RefDataPrevious and deletes the journal. Every public entry first calls
 * FinishInterruptedRefDataUpdate, which rolls forward a journal that has the marker and deletes
 * one that lacks it. Every set is an array indexed in RefDataSetNames order.
 */
#include "records/refdataset.h"

#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace {

QString journalDir(const QString& paramDir)
{
    return paramDir + QStringLiteral("/RefDataUpdate");
}

QString previousDir(const QString& paramDir)
{
    return paramDir + QStringLiteral("/RefDataPrevious");
}

QString newFile(const QString& paramDir, const QString& name)
{
    return journalDir(paramDir) + QStringLiteral("/new/") + name;
}

QString oldDir(const QString& paramDir)
{
    return journalDir(paramDir) + QStringLiteral("/old");
}

QString marker(const QString& paramDir)
{
    return journalDir(paramDir) + QStringLiteral("/COMPLETE");
}

std::filesystem::path fsPath(const QString& path)
{
    // QFile::encodeName gives the local 8-bit form of the name, so std::filesystem opens the same
    // path Qt would.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Replaces the target in one step, as QFile::rename does not.
bool renameOver(const QString& from, const QString& to)
{
    std::error_code error;
    // The error_code overload reports a failure through error instead of throwing.
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    return !error;
}

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // A read error partway through counts as no file at all, not as shorter contents.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Every step can be run again after a crash inside it: a file already moved is no longer in the
// journal, and the journal goes last.
bool rollForward(const QString& paramDir)
{
    // Every staged file is tried even after one fails, and moved ends false if any rename failed.
    // On a rerun, files renamed earlier are already gone from new and are skipped.
    bool moved = true;
    for (const QString& name : RefDataSetNames()) {
        const QString staged = newFile(paramDir, name);
        if (QFileInfo::exists(staged))
            moved &= renameOver(staged, paramDir + u'/' + name);
    }
    // On failure the journal and marker stay in place, so the next access tries the roll forward
    // again.
    if (!moved)
        return false;
    if (QFileInfo::exists(oldDir(paramDir))) {
        // The older previous set is removed first so the old directory can be renamed into its
        // place.
        QDir(previousDir(paramDir)).removeRecursively();
        if (!renameOver(oldDir(paramDir), previousDir(paramDir)))
            return false;
    }
    // The marker goes before the recursive delete. A crash during that delete then leaves a
    // journal without a marker, which the next access simply drops instead of rolling forward a
    // half-deleted journal.
    QFile::remove(marker(paramDir));
    return QDir(journalDir(paramDir)).removeRecursively();
}

QString writeError(const QString& paramDir)
{
    return QStringLiteral("无法写入联行号文件：%1").arg(QDir::toNativeSeparators(paramDir));
}

} // namespace

const std::array<QString, 3>& RefDataSetNames()
{
    static const std::array<QString, 3> names = {
        QStringLiteral("AreaPeov.xml"), QStringLiteral("OtherBank.xml"), QStringLiteral("UBank.xml")};
    return names;
}

TRefDataSet CurrentRefDataSet(const QString& paramDir)
{
    FinishInterruptedRefDataUpdate(paramDir);
    TRefDataSet set;
    for (std::size_t i = 0; i < set.size(); ++i)
        set[i] = readFile(paramDir + u'/' + RefDataSetNames()[i]).value_or(QByteArray());
    return set;
}

std::optional<TRefDataSet> PreviousRefDataSet(const QString& paramDir)
{
    FinishInterruptedRefDataUpdate(paramDir);
    TRefDataSet set;
    for (std::size_t i = 0; i < set.size(); ++i) {
        std::optional<QByteArray> bytes = readFile(previousDir(paramDir) + u'/' + RefDataSetNames()[i]);
        // A single missing file means there is no previous set, since the three belong together.
        if (!bytes)
            return std::nullopt;
        set[i] = std::move(*bytes);
    }
    return set;
}

bool HasPreviousRefDataSet(const QString& paramDir)
{
    FinishInterruptedRefDataUpdate(paramDir);
    return std::all_of(RefDataSetNames().begin(), RefDataSetNames().end(), [&](const QString& name) {
        return QFileInfo(previousDir(paramDir) + u'/' + name).isFile();
    });
}

bool ReplaceRefDataSet(const QString& paramDir, const TRefDataSet& files, QString* error)
{
    FinishInterruptedRefDataUpdate(paramDir);
    const auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    const auto dropJournal = [&](const QString& message) {
        QDir(journalDir(paramDir)).removeRecursively();
        return fail(message);
    };
    QDir(journalDir(paramDir)).removeRecursively();
    // Staging always starts from an empty journal.
    if (!QDir().mkpath(journalDir(paramDir) + QStringLiteral("/new")) || !QDir().mkpath(oldDir(paramDir)))
        return dropJournal(writeError(paramDir));
    QString saveError;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString& name = RefDataSetNames()[i];
        if (!SaveFileAtomically(newFile(paramDir, name), files[i], &saveError))
            return dropJournal(saveError);
        const QString current = paramDir + u'/' + name;
        // A file that param does not have yet gets no old copy. The previous set then lacks it,
        // and PreviousRefDataSet reports none.
        if (!QFileInfo::exists(current))
            continue;
        const std::optional<QByteArray> kept = readFile(current);
        if (!kept || !SaveFileAtomically(oldDir(paramDir) + u'/' + name, *kept, &saveError))
            return dropJournal(kept ? saveError : writeError(paramDir));
    }
    // The marker is written only after every new file and old copy is saved. A crash before this
    // point leaves a journal without a marker, which is dropped, so the current set stays.
    if (!SaveFileAtomically(marker(paramDir), QByteArray(), &saveError))
        return dropJournal(saveError);
    // From here the new set is decided: what fails now is finished at the next access.
    if (!rollForward(paramDir))
        return fail(writeError(paramDir));
    return true;
}

void FinishInterruptedRefDataUpdate(const QString& paramDir)
{
    if (!QFileInfo::exists(journalDir(paramDir)))
        return;
    // With the marker present, the set was decided and is finished; without it, the staging was
    // incomplete and is discarded.
    if (QFileInfo::exists(marker(paramDir)))
        rollForward(paramDir);
    else
        QDir(journalDir(paramDir)).removeRecursively();
}
