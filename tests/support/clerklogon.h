#pragma once

#include "server/logon.h"
#include "server/request.h"
#include "shell/session.h"

// The logon behind the main window's button once the clerk has filled in the dialog: sent, and
// on success the session completed as the dialog completes it.
inline void LogOnAsClerk(const LogonInput& input)
{
    TLOGON logon;
    FillLogon(logon, input);
    TGetData::SendLogon(logon);
    if (Session().Online)
        CompleteLogon();
}
