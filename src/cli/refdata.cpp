/*
 * Command-line front for reference data updates and outlet listing. RunRefData takes out the data
 * directory option, strips --dry-run and accepts one of three shapes: a single kind with its
 * source file, package with an archive, or restore alone. A package, a restore or a dry run of one
 * file becomes a prepared update whose preview is printed before it is applied, while a single
 * file without --dry-run goes straight through RunRefDataUpdate. RunOutlets lists the outlets of a
 * bank code within an area code from the same param directory. Usage errors and refusals exit with
 * 2.
 */
#include "cli/refdata.h"

#include "cli/commands.h"
#include "records/branchchoices.h"
#include "server/refdata.h"
#include "server/refdatapackage.h"
#include "shell/datadir.h"

#include <QDir>

#include <optional>

namespace {

std::optional<RefDataKind> kindNamed(const QString& name)
{
    if (name == u"area")
        return RefDataKind::Area;
    if (name == u"bank")
        return RefDataKind::Bank;
    if (name == u"outlet")
        return RefDataKind::Outlet;
    return std::nullopt;
}

// The value after option in arguments, or nullopt when the option is missing.
std::optional<QString> optionValue(const QStringList& arguments, QStringView option)
{
    const qsizetype at = arguments.indexOf(option.toString());
    // An option given as the last argument has no value and counts as missing, e.g. a list ending
    // in "--bank" gives nullopt.
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments[at + 1];
}

QString paramDirOf(const QString& dataDir)
{
    return dataDir + QStringLiteral("/param");
}

// Prints what the update changes, then applies it unless this is a dry run.
int previewAndApply(const TRefDataPrepared& prepared, const QString& paramDir, bool dryRun)
{
    // A prepared result without an update carries refusal text instead, and no preview is printed.
    if (!prepared.update) {
        PrintErr(prepared.refusal);
        return 2;
    }
    for (const QString& line : RefDataPreviewLines(*prepared.update))
        PrintOut(line);
    if (dryRun)
        return 0;
    bool done = false;
    // done is set by ApplyRefDataUpdate, and both the stream and the exit code follow it.
    const QString message = ApplyRefDataUpdate(*prepared.update, paramDir, &done);
    (done ? PrintOut : PrintErr)(message);
    return done ? 0 : 2;
}

int convertOne(RefDataKind kind, const QString& source, const QString& paramDir)
{
    bool done = false;
    const QString message = RunRefDataUpdate(kind, source, paramDir, &done);
    if (!done) {
        PrintErr(message);
        return 2;
    }
    PrintOut(message);
    return 0;
}

} // namespace

int RunRefData(const QStringList& arguments)
{
    QStringList rest;
    const QString dataDir = DataDirFromArguments(arguments, &rest);
    // removeAll drops every copy, so --dry-run counts wherever it stands and takes no place in the
    // word counts checked below.
    const bool dryRun = rest.removeAll(QStringLiteral("--dry-run")) > 0;
    const QString what = rest.value(0);
    // The word counts keep the shapes apart: "area FILE" has two words and "restore" has one, so
    // "restore extra" matches nothing and gets the usage text.
    const std::optional<RefDataKind> kind = rest.size() == 2 ? kindNamed(what) : std::nullopt;
    const bool package = what == u"package" && rest.size() == 2;
    const bool restore = what == u"restore" && rest.size() == 1;
    if (!kind && !package && !restore) {
        PrintErr(
            QStringLiteral("用法: chenglan-cli refdata area|bank|outlet 源文件 | package 压缩包.tar.gz | "
                           "restore [--dry-run] [--data-dir 目录]"));
        return 2;
    }
    // The data service makes param at start; the command line runs without it.
    const QString paramDir = paramDirOf(dataDir);
    QDir().mkpath(paramDir);
    if (package)
        return previewAndApply(PrepareRefDataPackage(rest[1], paramDir), paramDir, dryRun);
    if (restore)
        return previewAndApply(PrepareRefDataRestore(paramDir), paramDir, dryRun);
    const RefDataKind file = kind.value();
    // A dry run of one file takes the preview path with dryRun true, so it prints and writes
    // nothing; only a real run uses convertOne.
    if (dryRun)
        return previewAndApply(PrepareRefDataFile(file, rest[1], paramDir), paramDir, true);
    return convertOne(file, rest[1], paramDir);
}

int RunOutlets(const QStringList& arguments)
{
    QStringList rest;
    const QString dataDir = DataDirFromArguments(arguments, &rest);
    const std::optional<QString> bank = optionValue(rest, u"--bank");
    const std::optional<QString> area = optionValue(rest, u"--area");
    // Exactly the two options and their values must remain once the data directory is taken out,
    // e.g. --bank 102 --area 1100 is four words; any extra word is refused.
    if (!bank || !area || rest.size() != 4) {
        PrintErr(
            QStringLiteral("用法: chenglan-cli outlets --bank 行别代码 --area 地区代码 [--data-dir 目录]"));
        return 2;
    }
    for (const TOutletChoice& outlet : LoadOutlets(*bank, *area, paramDirOf(dataDir)))
        PrintOut(outlet.UBankNo + u'\t' + outlet.Name);
    return 0;
}
