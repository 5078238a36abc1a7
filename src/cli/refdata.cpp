#include "cli/refdata.h"

#include "cli/commands.h"
#include "records/branchchoices.h"
#include "server/refdata.h"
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
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments[at + 1];
}

QString paramDirOf(const QString& dataDir)
{
    return dataDir + QStringLiteral("/param");
}

} // namespace

int RunRefData(const QStringList& arguments)
{
    QStringList rest;
    const QString dataDir = DataDirFromArguments(arguments, &rest);
    const std::optional<RefDataKind> kind = rest.size() == 2 ? kindNamed(rest[0]) : std::nullopt;
    if (!kind) {
        PrintErr(QStringLiteral("用法: chenglan-cli refdata area|bank|outlet 源文件 [--data-dir 目录]"));
        return 2;
    }
    // The data service makes param at start; the command line runs without it.
    QDir().mkpath(paramDirOf(dataDir));
    bool done = false;
    const QString message = RunRefDataUpdate(*kind, rest[1], paramDirOf(dataDir), &done);
    if (!done) {
        PrintErr(message);
        return 2;
    }
    PrintOut(message);
    return 0;
}

int RunOutlets(const QStringList& arguments)
{
    QStringList rest;
    const QString dataDir = DataDirFromArguments(arguments, &rest);
    const std::optional<QString> bank = optionValue(rest, u"--bank");
    const std::optional<QString> area = optionValue(rest, u"--area");
    if (!bank || !area || rest.size() != 4) {
        PrintErr(
            QStringLiteral("用法: chenglan-cli outlets --bank 行别代码 --area 地区代码 [--data-dir 目录]"));
        return 2;
    }
    for (const TOutletChoice& outlet : LoadOutlets(*bank, *area, paramDirOf(dataDir)))
        PrintOut(outlet.UBankNo + u'\t' + outlet.Name);
    return 0;
}
