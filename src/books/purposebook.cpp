/*
 * Checks and applies changes to the purpose list in TDataMain::UsageLines, leaving the placement
 * of new entries to TDataMain::AddUsage.
 */
#include "books/purposebook.h"

#include "platform/gbk.h"

namespace Purpose {

QString Normalized(const QString& typed)
{
    // Trimmed again after the cut: the cut can end on a blank.
    return Gbk::leftBytes(typed.trimmed(), MaxBytes).trimmed();
}

QString Problem(const QString& purpose)
{
    const QString reason = LineTextProblem(purpose);
    return reason.isEmpty() ? QString() : QStringLiteral("用途") + reason + QStringLiteral("，请修改!");
}

AddOutcome Add(TDataMain& data, const QString& purpose)
{
    // Only an exact match counts here. The returned row is -1 after an add, because the store
    // decides where the entry goes.
    const qsizetype row = data.UsageLines.indexOf(purpose);
    if (row >= 0)
        return {row, false};
    data.AddUsage(purpose);
    return {-1, true};
}

EditOutcome Modify(TDataMain& data, qsizetype row, const QString& purpose)
{
    if (data.UsageLines.at(row) == purpose)
        return EditOutcome::Unchanged;
    // The row itself is skipped, so a change of letter case in the entry being edited is allowed.
    for (qsizetype i = 0; i < data.UsageLines.size(); ++i) {
        if (i != row && data.UsageLines.at(i).compare(purpose, Qt::CaseInsensitive) == 0)
            return EditOutcome::Duplicate;
    }
    // Removed and added again instead of overwritten, so the store places the new text.
    data.UsageLines.removeAt(row);
    data.AddUsage(purpose);
    return EditOutcome::Replaced;
}

void RemoveRows(TDataMain& data, qsizetype first, qsizetype last)
{
    // Both ends are inclusive: rows 2 to 4 remove 3 entries.
    data.UsageLines.remove(first, last - first + 1);
}

} // namespace Purpose
