#pragma once

#include <QByteArray>
#include <QString>

// What came back for a request, as the transport judges it.
struct ReplyBody
{
    QByteArray bytes;
    QByteArray contentType;        // the Content-Type header as sent
    QByteArray contentDisposition; // the Content-Disposition header as sent
    QString urlFileName;           // the last segment of the request path
};

enum class ReplyKind
{
    Nothing,
    Xml,
    Html,
    Text, // plain text, for the reply check as it is
    File
};

// A file is an attachment, or, for a file-download transaction (fileExpected), anything that is
// neither XML nor HTML. Any other reply is text for the reply check: an error page in plain text
// must not open a save dialog. An empty reply (time-out, refused connection) is Nothing.
ReplyKind ClassifyReply(const ReplyBody& reply, bool fileExpected);

// The reply decoded by the charset it was sent with, else the one it declares, else GBK.
QString DecodeReply(const ReplyBody& reply);

// The name offered in the save dialog: the attachment's file name, else the URL's last
// segment, reduced to a plain file name that cannot leave the chosen folder.
QString SafeDownloadName(const ReplyBody& reply);
