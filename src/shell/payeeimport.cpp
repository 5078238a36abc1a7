#include "platform/spreadsheet.h"
#include "shell/datamain.h"

bool TDataMain::ImportPayeesFromExcel(PayeeList& list, const TInfoConfig& config, QString* error) const
{
    list.clear();
    const std::optional<SheetData> sheet = ReadSheet(config.path(ParamDir()), 1, error);
    if (!sheet)
        return false;
    list = PayeesFromRows(sheet->rows);
    return true;
}
