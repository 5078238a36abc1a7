/*
 * Screen for the transfer purposes in DataMain().UsageLines, one string per row, shown numbered
 * from 1. New and modify both normalise the typed text, drop empty text, refuse text that
 * Purpose::Problem rejects, and leave the change to the Purpose functions. The screen refreshes
 * and saves only after a real change, and a duplicate selects or warns instead.
 */
#include "books/fmusagebook.h"

#include "books/purposebook.h"
#include "platform/dialogs.h"

#include <QAction>

namespace {

// Shows Purpose::Problem's message and returns true when the purpose is refused; an empty problem
// text means the purpose is accepted.
bool refused(const QString& purpose)
{
    const QString problem = Purpose::Problem(purpose);
    if (!problem.isEmpty())
        Inform(problem, Caption::system());
    return !problem.isEmpty();
}

} // namespace

TfmUsageBook::TfmUsageBook(QWidget* parent)
    : TBookScreen(QStringLiteral("转账用途"), QStringLiteral(" 转账用途"), QStringLiteral("GridUsage"),
                  parent)
{
    setObjectName(QStringLiteral("TfmUsageBook"));
    SetColumns({QStringLiteral("序号"), QStringLiteral("用途")}, {40, 360});
    const QString category = QStringLiteral("Usage");
    AddBookAction(QStringLiteral("actNewUsage"), QStringLiteral("新增"), category, false,
                  [this] { NewUsage(); });
    SetDoubleClickAction(AddBookAction(QStringLiteral("actModifyUsage"), QStringLiteral("修改"), category,
                                       true, [this] { ModifyUsage(); }));
    AddBookAction(QStringLiteral("actDelUsage"), QStringLiteral("删除"), category, true,
                  [this] { DeleteUsages(); });
    Refresh();
}

int TfmUsageBook::RecordCount() const
{
    return int(DataMain().UsageLines.size());
}

QString TfmUsageBook::CellText(int column, int index) const
{
    const QStringList& lines = DataMain().UsageLines;
    // Rows outside the list give empty text.
    if (index < 0 || index >= lines.size())
        return {};
    // Column 0 is the sequence number counted from 1: index 2 shows "3".
    return column == 0 ? QString::number(index + 1) : lines.at(index);
}

void TfmUsageBook::NewUsage()
{
    const std::optional<QString> typed = Dialogs().inputText(
        QStringLiteral("请输入新的转帐用途"), QStringLiteral("用途信息最多可保存15个汉字"), {});
    // No text (nullopt) is treated as an empty string, so it ends here just like blank input.
    const QString purpose = Purpose::Normalized(typed.value_or(QString()));
    if (purpose.isEmpty() || refused(purpose))
        return;
    const Purpose::AddOutcome outcome = Purpose::Add(DataMain(), purpose);
    // A purpose already in the list is not added again; its row is selected instead and nothing is
    // saved.
    if (outcome.existingRow >= 0) {
        SelectIndex(int(outcome.existingRow));
        return;
    }
    Refresh();
    Save();
}

void TfmUsageBook::ModifyUsage()
{
    const int index = CurrentIndex();
    // Nothing is selected.
    if (index < 0)
        return;
    const std::optional<QString> typed =
        Dialogs().inputText(QStringLiteral("修改转帐用途"), {}, DataMain().UsageLines.at(index));
    const QString purpose = Purpose::Normalized(typed.value_or(QString()));
    if (purpose.isEmpty() || refused(purpose))
        return;
    // Only Replaced refreshes and saves; Unchanged and Duplicate leave the list as it was.
    switch (Purpose::Modify(DataMain(), index, purpose)) {
    case Purpose::EditOutcome::Unchanged:
        return;
    case Purpose::EditOutcome::Duplicate:
        Warn(QStringLiteral("该项记录已存在，请检查后重新输入！"), Caption::system());
        return;
    case Purpose::EditOutcome::Replaced:
        Refresh();
        Save();
        return;
    }
}

void TfmUsageBook::DeleteUsages()
{
    // DeleteSelected hands the selected range first..last to the callback; the list is saved only
    // when it returns true.
    if (DeleteSelected(QStringLiteral("是否要删除所选择的转帐用途记录?"),
                       [](int first, int last) { Purpose::RemoveRows(DataMain(), first, last); }))
        Save();
}

// The save's result and error text go to ReportSave.
void TfmUsageBook::Save()
{
    QString error;
    ReportSave(DataMain().SaveUsage(&error), error);
}
