#pragma once

#include "server/logon.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "shell/session.h"
#include "server/transport.h"

#include "support/bankdprocess.h"
#include "support/scripteddialogs.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

// A stand-in bank and a client pointed at it, with a fresh session and scripted dialogs; the
// limits are shortened so that the slow cases take a second, not a minute and a half.
class LinkTest : public ::testing::Test
{
protected:
    static constexpr int kPostLimitMs = 800;

    explicit LinkTest(const QString& dataFile = {}) : bank(dataFile)
    {
        Session() = TUSER();
        Server() = {bank.url(), QStringLiteral("20261201")};
        SetTransportLimitsForTests({kPostLimitMs, 400, 400});
    }
    ~LinkTest() override
    {
        SetTransportLimitsForTests({});
        Session() = TUSER();
        Server() = {};
    }

    // Logs on without the dialog, as the demo's preparing operator.
    void logOn(const QString& customerId = QStringLiteral("3201000001"),
               const QString& operatorId = QStringLiteral("000001"),
               const QString& password = QStringLiteral("demo1234"))
    {
        LogonInput input{customerId, operatorId, password};
        TLOGON logon;
        FillLogon(logon, input);
        TGetData::SendLogon(logon);
        dialogs.clear();
    }

    BankdProcess bank;
    ScriptedDialogs dialogs;
};

// The message of the EResponseError that action raises; "<none>" when it raises none.
template <typename Action> QString ResponseErrorOf(Action&& action)
{
    try {
        action();
    } catch (const EResponseError& error) {
        return error.Message();
    }
    return QStringLiteral("<none>");
}
