/*
 * Turns fuzz bytes into a server reply and runs it through the client's reply handling:
 * classification both ways, the download name, decoding and the check. Only when the check returns
 * false are the root fields and text read, and any EResponseError is swallowed.
 */
#include "fuzzsupport.h"
#include "server/replybody.h"
#include "server/request.h"

// A reply of the bank's server: the first line holds the Content-Type and Content-Disposition
// headers ("type|disposition"), the rest is the body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const qsizetype newline = bytes.indexOf('\n');
    const QByteArray head = newline < 0 ? QByteArray() : bytes.left(newline);
    ReplyBody reply;
    reply.bytes = newline < 0 ? bytes : bytes.mid(newline + 1);
    // Example: "text/xml|a.txt\nBODY" gives type "text/xml", disposition "a.txt" and body "BODY";
    // with no newline the whole input is the body and both headers are empty.
    const qsizetype bar = head.indexOf('|');
    reply.contentType = bar < 0 ? head : head.left(bar);
    reply.contentDisposition = bar < 0 ? QByteArray() : head.mid(bar + 1);
    reply.urlFileName = QStringLiteral("NECV6B2BMainPlat");
    (void)ClassifyReply(reply, false);
    (void)ClassifyReply(reply, true);
    (void)SafeDownloadName(reply);
    const ReplyDocument document(DecodeReply(reply));
    try {
        if (!CheckReply(document)) {
            for (const char* field : {"TradeType", "SKEY", "CNAME", "PAGES", "PAGE", "ITEMLIST", "ERRMSG"})
                (void)document.RootField(field);
            (void)ReplyNodeText(document.Root());
        }
    } catch (const EResponseError& error) {
        (void)error.Message();
    }
    return 0;
}
