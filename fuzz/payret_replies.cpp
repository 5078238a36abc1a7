#include "fuzzsupport.h"
#include "paydeduct/payretquery.h"
#include "server/request.h"

// A reply to the result download screen: the account and project lists, a page of batches, and
// whatever came back in place of a result file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzBytes(data, size));
    const ReplyDocument document(text);
    try {
        (void)ReadPayRetLists(document.Root());
    } catch (const EResponseError&) {
    }
    try {
        (void)ReadPayRetPage(document.Root());
    } catch (const EResponseError&) {
    }
    (void)PayRetDownloadFailure(text, false);
    return 0;
}
