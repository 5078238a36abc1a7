/*
 * Holds the payee sheet's eighteen column titles and imports payees from the first sheet of the
 * file that config points to in the param directory. It separates a sheet that could not be read
 * from one that was read but refused by FirstTextFieldProblem.
 */
#include "platform/spreadsheet.h"
#include "shell/datamain.h"

const QStringList& TDataMain::PayeeColumnNames()
{
    static const QStringList names = {
        QStringLiteral("收款账号"), QStringLiteral("收款账户名称"), QStringLiteral("一级分行"),
        QStringLiteral("分行代码"), QStringLiteral("开户行全称"),   QStringLiteral("网点号"),
        QStringLiteral("联行号"),   QStringLiteral("交换号"),       QStringLiteral("状态"),
        QStringLiteral("所属银行"), QStringLiteral("分组名称"),     QStringLiteral("账户类别"),
        QStringLiteral("账户序号"), QStringLiteral("币种"),         QStringLiteral("账户别名"),
        QStringLiteral("行别代码"), QStringLiteral("地区代码"),     QStringLiteral("省份"),
    };
    return names;
}

bool TDataMain::ImportPayeesFromExcel(PayeeList& list, const TInfoConfig& config, QString* error,
                                      QString* refusal) const
{
    // Cleared first, so any failure or refusal leaves the list empty.
    list.clear();
    const std::optional<SheetData> sheet = ReadSheet(config.path(ParamDir()), 1, error);
    // An unreadable sheet returns false, with the reason left by ReadSheet in error.
    if (!sheet)
        return false;
    const QString problem = FirstTextFieldProblem(*sheet, PayeeColumnNames());
    // A refused sheet still returns true, with an empty list and the reason in refusal. Callers
    // tell the two apart by refusal, which may be null.
    if (refusal)
        *refusal = problem;
    if (problem.isEmpty())
        list = PayeesFromRows(sheet->rows);
    return true;
}
