#pragma once

#include <span>

class QWidget;

enum class ShowHow
{
    InWorkArea, // made on first use, kept, shown in the main window's work area
    Modal,      // a QDialog made for each use, shown modally, freed after
};

enum class Logon
{
    NotNeeded,
    Needed, // the menu runs the logon first when the client is offline
};

// Makes a screen. nullptr in a table: the screen is not built yet and opens as a placeholder
// that shows its caption.
using ScreenFactory = QWidget* (*)();

// One screen code of the function menu.
struct TScreenEntry
{
    int ScreenCode;
    const char* ClassName;
    const char16_t* Caption;
    ShowHow Show;
    Logon NeedsLogon;
    ScreenFactory Create;
};

// The entry of screenCode in table; nullptr when it has none.
const TScreenEntry* FindScreenEntry(std::span<const TScreenEntry> table, int screenCode);

// The entry's screen (a QDialog for modal entries), or its placeholder. The caller owns it.
QWidget* CreateScreen(const TScreenEntry& entry);

// The factory of a screen class made with its default constructor.
template <class Screen> QWidget* MakeScreen()
{
    return new Screen;
}
