#include "server/refdata.h"
#include "fuzzsupport.h"

// The three reference text files; the first byte picks which one the rest is.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const RefDataKind kinds[] = {RefDataKind::Area, RefDataKind::Bank, RefDataKind::Outlet};
    (void)ConvertRefData(kinds[data[0] % 3], FuzzBytes(data + 1, size - 1));
    return 0;
}
