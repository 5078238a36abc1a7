/*
 * Reads the [B2B] keys of ClientSys.ini into TClientSys and turns Menu.ini into a TMenuBuild. Each
 * has one overload that works on a loaded IniFile and one that loads the path first.
 */
#include "shell/mainconfig.h"

#include "platform/inifile.h"

TClientSys ReadClientSys(const IniFile& ini)
{
    return {ini.readString(u"B2B", u"URL"), ini.readString(u"B2B", u"VerTime"),
            ini.readString(u"B2B", u"WebSite"), ini.readString(u"B2B", u"ServicePhone")};
}

TClientSys ReadClientSys(const QString& path)
{
    return ReadClientSys(IniFile::load(path));
}

QString BrokenMenuMessage()
{
    return QStringLiteral("系统菜单文件有误，请重新安装客户端程序！");
}

TMenuBuild BuildMenu(const IniFile& ini)
{
    TMenuBuild menu;
    // A file that failed to load and a loaded file with no sections get different messages. Both
    // return with no groups.
    if (!ini.isLoaded()) {
        menu.Messages.append(QStringLiteral("找不到系统菜单文件 Menu.ini，菜单为空，请重新安装客户端程序！"));
        return menu;
    }
    if (ini.sections().isEmpty()) {
        menu.Messages.append(QStringLiteral("系统菜单文件 Menu.ini 中没有菜单项，请重新安装客户端程序！"));
        return menu;
    }
    for (const IniFile::Section& section : ini.sections()) {
        TMenuGroup group{section.name, {}};
        for (const IniFile::Entry& entry : section.entries) {
            // A line without "=" or without a name cannot be an entry: the file is damaged.
            if (!entry.hasValue || entry.key.isEmpty()) {
                menu.Messages.append(BrokenMenuMessage());
                // Break ends only this section. Its leaves read so far are still appended below,
                // and each damaged section adds its own copy of the message.
                break;
            }
            group.Items.append({entry.key, ParseIniInteger(entry.value, 0)});
        }
        // A section with no entries still becomes a group with no leaves.
        menu.Groups.append(group);
    }
    return menu;
}

TMenuBuild BuildMenu(const QString& path)
{
    return BuildMenu(IniFile::load(path));
}
