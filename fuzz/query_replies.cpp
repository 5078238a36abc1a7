#include "fuzzsupport.h"
#include "queries/detailquery.h"
#include "queries/queryreplies.h"
#include "server/request.h"

// A reply of the online queries: the first byte picks the family, the rest is the reply text
// that every reader of the flow and detail queries is given in turn.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QueryFamily family = data[0] & 1 ? QueryFamily::V6 : QueryFamily::V5;
    const ReplyDocument document(QString::fromUtf8(FuzzBytes(data + 1, size - 1)));
    const pugi::xml_node root = document.Root();
    (void)ReadDealAccounts(root);
    (void)ReadDetailAccounts(root);
    TRecordSet deals;
    DefineDealFields(deals);
    (void)ReadDealPage(root, family, deals);
    TRecordSet details;
    DefineDetailFields(details);
    TDetailSelItem sel;
    (void)ReadDetailPage(root, family, sel, details);
    for (int row = 0; row < details.RecordCount(); ++row)
        (void)DetailPanelFor(details, row);
    (void)ReadDealReceipt(root, family);
    QString error;
    (void)ReadPrintCount(root, &error);
    return 0;
}
