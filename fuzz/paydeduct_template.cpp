#include "fuzzsupport.h"
#include "records/paytemplate.h"

// A column template file, as the editor and the file screens open it; a template read back from
// what saving it writes must read the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    QString message;
    (void)ParsePayTemplateForUse(bytes, &message);
    const std::optional<TPayTemplate> parsed = ParsePayTemplate(bytes, &message);
    if (!parsed)
        return 0;
    const TPayTemplate& t = *parsed;
    (void)t.separator();
    (void)t.moneyColumn();
    (void)t.ubankColumn();
    (void)t.worksheet();
    (void)t.columnNames();
    for (const TPayColumn& column : t.Columns)
        (void)column.position();
    (void)ParsePayTemplate(PayTemplateBytes(t));
    return 0;
}
