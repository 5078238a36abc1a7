#pragma once

#include "shell/datamain.h"

// The rules of the transfer purposes kept in TDataMain::UsageLines (sorted, one entry per text
// whatever its letter case). The callers save the list when a change is reported.

namespace Purpose {

// A purpose holds at most 30 GBK bytes (15 Chinese characters).
constexpr qsizetype MaxBytes = 30;

// The typed text trimmed and cut to MaxBytes, never inside a character; empty means nothing to do.
QString Normalized(const QString& typed);

// Why a purpose cannot be kept, as the box says it; empty when it can. Purposes go into the
// record lines and into Usage.txt, both GBK, so a "|", a control character or a character GBK
// cannot hold is refused when typed rather than found when the list is saved.
QString Problem(const QString& purpose);

struct AddOutcome
{
    qsizetype existingRow = -1; // the row of the same text (exact match), when already there
    bool changed = false;       // the list was given to the store (it drops a text differing in case only)
};
// purpose must be Normalized.
AddOutcome Add(TDataMain& data, const QString& purpose);

enum class EditOutcome
{
    Unchanged,
    Duplicate,
    Replaced
};
// Replaces the entry at row; a text equal to another entry, also in another letter case, is refused
// so that the list keeps one entry per text.
EditOutcome Modify(TDataMain& data, qsizetype row, const QString& purpose);

// Removes rows first..last (inclusive).
void RemoveRows(TDataMain& data, qsizetype first, qsizetype last);

} // namespace Purpose
