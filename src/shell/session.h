#pragma once

#include <QString>

// The logon state: written by logon, logoff and the trade-type query, read by every screen that
// builds a request.
struct TUSER
{
    QString CUSTOMERID;
    QString USERID;
    QString SKEY;
    QString TXCODE;
    bool Online = false;
    QString CNAME;      // path below the server address where the client update is fetched
    int TradeType = -1; // -1 while not queried

    // Logoff: the logon fields go, CNAME and TradeType stay (the next logon resets TradeType).
    void ClearLogon()
    {
        CUSTOMERID.clear();
        USERID.clear();
        SKEY.clear();
        TXCODE.clear();
        Online = false;
    }
};

// The one session of the program.
TUSER& Session();
