#include "fiscal/certpayfiles.h"
#include "fuzzsupport.h"
#include "platform/spreadsheet.h"

// A fiscal payment file as the clerk imports it: read as text lines, and (when it is one) as a
// spreadsheet, both into a list that stops at 200.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const CertPayImportQuestions questions{[](int, const QString&) { return true; }, [](int) {}};
    CertPayList text;
    ImportCertPayLines(text, CertPayImportLines(bytes), questions);
    (void)CertPayTextBytes(text.Payments);
    if (const std::optional<SheetData> sheet = ReadSheet(FuzzFile(bytes, QStringLiteral("fiscal.xls")))) {
        CertPayList rows;
        ImportCertPayRows(rows, CertPaySheetImportRows(*sheet), questions);
        (void)ExactTotalText(rows.Payments);
    }
    return 0;
}
