#pragma once

#include "shell/screenentry.h"

#include <span>

// The function menu's screen codes 0-17: the one table that says which screen each code opens.
std::span<const TScreenEntry> ScreenTable();

// The entry of screenCode in the table; nullptr for any other code.
const TScreenEntry* FindScreenEntry(int screenCode);
