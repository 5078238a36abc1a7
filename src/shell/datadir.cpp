/*
 * Resolves the client's data directory and fills it from an installed program's shared files. A
 * --data-dir option wins and skips the filling; otherwise the default is the user's data folder
 * when installed files exist, or the program's own folder when they do not. Filling copies only
 * files whose names are absent from the target, each written through SaveFileAtomically, and stops
 * at the first failure with a message naming the data directory.
 */
#include "shell/datadir.h"

#include "platform/savefile.h"
#include "platform/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The command-line option, or empty when the arguments carry none.
QString dataDirOption(const QStringList& arguments, QStringList* rest)
{
    QString dir;
    QStringList remaining;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Both "--data-dir DIR" and "--data-dir=DIR" are accepted, and a later one overrides an
        // earlier one; a trailing "--data-dir" without a value stays among the remaining
        // arguments.
        if (a == u"--data-dir" && i + 1 < arguments.size())
            dir = arguments[++i];
        else if (a.startsWith(u"--data-dir="))
            dir = a.mid(qsizetype(sizeof("--data-dir=") - 1));
        else
            remaining.append(a);
    }
    if (rest)
        *rest = remaining;
    return dir;
}

QString cleanAbsolute(const QString& dir)
{
    return QDir::cleanPath(QDir(dir).absolutePath());
}

// Copies each file of from that to lacks; names that exist in to are left as they are.
QString copyMissingFiles(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return QStringLiteral("无法建立目录 %1").arg(QDir::toNativeSeparators(to));
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files, QDir::Name)) {
        const QString target = QDir(to).filePath(name);
        // Only top-level plain files are listed, and any existing name in the target is skipped,
        // so a file the clerk changed is never overwritten.
        if (QFileInfo::exists(target))
            continue;
        QFile file(source.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("无法读取 %1").arg(QDir::toNativeSeparators(file.fileName()));
        QString error;
        if (!SaveFileAtomically(target, file.readAll(), &error))
            return error;
    }
    return {};
}

} // namespace

QString DataDirFromArguments(const QStringList& arguments, QStringList* rest)
{
    const QString dir = dataDirOption(arguments, rest);
    return cleanAbsolute(dir.isEmpty() ? DefaultDataDir() : dir);
}

QString InstalledFilesDir()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString files = programDir.filePath(QLatin1StringView(kSharedFilesFromProgramDir));
    return QFileInfo(files).isDir() ? cleanAbsolute(files) : QString();
}

QString DefaultDataDir()
{
    // Without installed files the program is taken to run from its build folder and keeps its data
    // beside itself.
    if (InstalledFilesDir().isEmpty())
        return QCoreApplication::applicationDirPath();
    // Named by the program rather than by the application name, which the client sets to its
    // Chinese title, so the client and chenglan-cli agree on the folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/chenglan-client");
}

QString SeedDataDir(const QString& filesDir, const QString& dataDir)
{
    struct Seed
    {
        const char* from;
        const char* to;
        bool newFolderOnly;
    };
    // books also lands in param, and both books and dfdk are copied only into a new folder.
    static constexpr Seed seeds[] = {
        {"param", "param", false}, {"books", "param", true}, {"dfdk", "dfdk", true}};
    const QDir files(filesDir);
    const QDir data(dataDir);
    // Newness is judged once, before param is filled, so the first entry creating param does not
    // stop books and dfdk from being copied.
    const bool newFolder = !data.exists(QStringLiteral("param"));
    for (const Seed& seed : seeds) {
        if (seed.newFolderOnly && !newFolder)
            continue;
        const QString error = copyMissingFiles(files.filePath(QLatin1StringView(seed.from)),
                                               data.filePath(QLatin1StringView(seed.to)));
        if (!error.isEmpty())
            return QStringLiteral("无法准备数据目录 %1：%2").arg(QDir::toNativeSeparators(dataDir), error);
    }
    return {};
}

QString ClientDataDir(const QStringList& arguments, QString* seedError)
{
    seedError->clear();
    // A folder given explicitly is used as it stands and is never filled.
    const QString option = dataDirOption(arguments, nullptr);
    if (!option.isEmpty())
        return cleanAbsolute(option);
    const QString dataDir = cleanAbsolute(DefaultDataDir());
    const QString filesDir = InstalledFilesDir();
    if (!filesDir.isEmpty())
        *seedError = SeedDataDir(filesDir, dataDir);
    return dataDir;
}
