/*
 * Looks a screen code up in a menu table and builds its screen, falling back to a placeholder
 * chosen by the entry's show mode.
 */
#include "shell/screenentry.h"

#include "shell/formplaceholder.h"

#include <QString>

const TScreenEntry* FindScreenEntry(std::span<const TScreenEntry> table, int screenCode)
{
    for (const TScreenEntry& entry : table) {
        // When codes repeat, the first entry with the code wins.
        if (entry.ScreenCode == screenCode)
            return &entry;
    }
    return nullptr;
}

QWidget* CreateScreen(const TScreenEntry& entry)
{
    if (entry.Create)
        return entry.Create();
    const QString caption = QString::fromUtf16(entry.Caption);
    if (entry.Show == ShowHow::Modal)
        return new TDialogPlaceholder(caption);
    return new TFormPlaceholder(caption);
}
