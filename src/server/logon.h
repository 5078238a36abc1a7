#pragma once

#include "shell/session.h"

#include <QByteArray>
#include <QString>

#include <optional>

// One logon attempt. The password and the body holding it are wiped when the record goes.
struct TLOGON
{
    TUSER User; // only CUSTOMERID and USERID: the values typed
    QString Url;
    QString LOG_PWD;
    QByteArray PostData;
    QString TXCODE;
    QString Headers;

    TLOGON() = default;
    TLOGON(const TLOGON&) = delete;
    TLOGON& operator=(const TLOGON&) = delete;
    ~TLOGON();
};

// Overwrites a secret before letting it go (as far as the buffer is ours alone).
void WipeSecret(QString& secret);
void WipeSecret(QByteArray& secret);

// What the clerk typed in the logon dialog, trimmed by CheckLogonInput.
struct LogonInput
{
    QString customerId;
    QString operatorId;
    QString password;
};
enum class LogonField
{
    CustomerId,
    OperatorId,
    Password
};
struct LogonProblem
{
    QString message;
    LogonField focus;
    bool clearPassword = false;
};
// Trims the three texts (the dialog shows them trimmed) and checks them in the dialog's order.
std::optional<LogonProblem> CheckLogonInput(LogonInput& input);

// Fills logon from the checked input: address, body and header of transaction 690101.
void FillLogon(TLOGON& logon, const LogonInput& input);

// The announcement for this client, asked after a successful logon; nullopt when there is none
// to show. Throws EResponseError.
std::optional<QString> QueryAnnouncement();

// After the logon dialog closed with OK: online with the trade type asked afresh; offline again
// when it cannot be had.
void CompleteLogon();

// Logoff: the session's identity is forgotten (the update path and the trade type stay until
// the next logon) and the shared browser keeps nothing of it.
void LogoffSession();
