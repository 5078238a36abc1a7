/*
 * Supplies a do-nothing default printing service and the process-wide pointer to the service in
 * use, plus lookups that scan a document's pages and items in order.
 */
#include "platform/printservice.h"

namespace {

class NoPrintService final : public PrintingService
{
public:
    bool print(const PrintJob&) override { return false; }
    void preview(const PrintJob&) override {}
    bool saveAsPdf(const PrintDocument&, const QString&, QString* error) override
    {
        if (error)
            *error = QStringLiteral("没有可用的打印服务");
        return false;
    }
};

// A static object, so PrintService() has something to return before any service is set.
NoPrintService noPrinting;
PrintingService* current = &noPrinting;

} // namespace

QList<PrintText> PrintDocument::texts() const
{
    QList<PrintText> found;
    for (const PrintPage& page : pages) {
        for (const PrintItem& item : page.items) {
            if (const auto* text = std::get_if<PrintText>(&item))
                found.append(*text);
        }
    }
    return found;
}

// The first match in page-then-item order wins; the pointer stays valid only while the document is
// unchanged.
const PrintText* PrintDocument::findText(const QString& name) const
{
    for (const PrintPage& page : pages) {
        for (const PrintItem& item : page.items) {
            const auto* text = std::get_if<PrintText>(&item);
            if (text && text->name == name)
                return text;
        }
    }
    return nullptr;
}

PrintingService& PrintService()
{
    return *current;
}

void SetPrintService(PrintingService* service)
{
    // nullptr puts the default back.
    current = service ? service : &noPrinting;
}
