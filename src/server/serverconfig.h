#pragma once

#include <QString>

// The bank's customer-service telephone when ClientSys.ini names none.
inline QString DefaultServicePhone()
{
    return QStringLiteral("400-888-9555");
}

// Where the bank server is and which client version this is: [B2B] URL and VerTime of
// ClientSys.ini, filled by the main window at start and read by everything that sends.
struct ServerConfig
{
    QString URL;     // the base address; a request address is URL + a path starting with "/"
    QString VerTime; // the client's version stamp
    QString ServicePhone = DefaultServicePhone(); // [B2B] ServicePhone: named when a reply is not understood
};
ServerConfig& Server();

// Requests carry the logon and transaction passwords, so they go only over https://, except to a
// loopback address (the stand-in bank on this machine). Empty when url may be used, else why not.
QString ServerAddressProblem(const QString& url);
// The start-up notice for a refused [B2B] URL; empty when it may be used.
QString ServerUrlNotice(const QString& url);

inline QString MainPlatV5Path()
{
    return QStringLiteral("/NQRB/NECV5B2BMainPlat");
}
inline QString MainPlatV6Path()
{
    return QStringLiteral("/NQRB/NECV6B2BMainPlat");
}
