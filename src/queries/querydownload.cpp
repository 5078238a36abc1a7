/*
 * Posts a download body and checks the reply as a document only when no download window appeared
 * during the send.
 */
#include "queries/querydownload.h"

#include "server/serverconfig.h"
#include "server/transport.h"

void PostDownload(const QString& path, const FormBody& body)
{
    DownloadWindowSeen() = false;
    RSend2Srv request;
    request.Url = Server().URL + path;
    request.Headers = FormContentType();
    request.PostData = body.bytes();
    TGetData::Send2Srv(request);
    // The flag was cleared before the send, so it reflects this request only.
    if (!DownloadWindowSeen())
        CheckReply(ReplyDocument(request.Reply));
}
