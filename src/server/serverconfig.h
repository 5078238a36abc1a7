#pragma once

#include <QString>

// Where the bank server is and which client version this is: [B2B] URL and VerTime of
// ClientSys.ini, filled by the main window at start and read by everything that sends.
struct ServerConfig
{
    QString URL;     // the base address; a request address is URL + a path starting with "/"
    QString VerTime; // the client's version stamp
};
ServerConfig& Server();

inline QString MainPlatV5Path()
{
    return QStringLiteral("/NQRB/NECV5B2BMainPlat");
}
inline QString MainPlatV6Path()
{
    return QStringLiteral("/NQRB/NECV6B2BMainPlat");
}
