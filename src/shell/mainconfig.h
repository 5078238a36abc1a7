#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IniFile;

// What param/ClientSys.ini tells the client. The file is read once at start and never written;
// a missing file or key leaves the text empty.
struct TClientSys
{
    QString URL;          // [B2B] URL: the server base address, service paths are appended to it
    QString VerTime;      // [B2B] VerTime: the client's version stamp, compared at logon
    QString WebSite;      // [B2B] WebSite: the bank's corporate online-banking site for the user's browser
    QString ServicePhone; // [B2B] ServicePhone: the bank's customer-service telephone
};

TClientSys ReadClientSys(const IniFile& ini);
TClientSys ReadClientSys(const QString& path);

// One leaf of the function menu.
struct TMenu
{
    QString MenuCaption;
    int ScreenCode = 0;
};

struct TMenuGroup
{
    QString Caption;
    QList<TMenu> Items;
};

// The menu as param/Menu.ini describes it: sections are groups and keys are leaves, both in file
// order; a value that is not a decimal integer reads as 0. Messages holds what the user is to be
// told, in order: the file is missing or empty, or a section holds a line that is not "name=code"
// (its leaves stop there; the other sections are still built).
struct TMenuBuild
{
    QList<TMenuGroup> Groups;
    QStringList Messages;
};

TMenuBuild BuildMenu(const IniFile& ini);
TMenuBuild BuildMenu(const QString& path);

// The message shown for a section whose keys cannot be made menu entries.
QString BrokenMenuMessage();
