#include "fuzzsupport.h"
#include "platform/spreadsheet_formats.h"

// A workbook a customer sent, through the spreadsheet layer's reader of its format.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString reason;
    std::optional<SheetCells> cells = ReadXlsCells(FuzzBytes(data, size), 1, &reason);
    if (cells)
        (void)SheetFromCells(std::move(*cells), &reason);
    return 0;
}
