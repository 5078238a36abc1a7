#pragma once

#include "server/logon.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "server/transport.h"
#include "shell/session.h"
#include "support/testworld.h"

#include <gtest/gtest.h>

// A stand-in bank and a client pointed at it, with a fresh session and scripted dialogs; the
// limits are shortened so that the slow cases take a second, not a minute and a half.
class LinkTest : public ::testing::Test
{
protected:
    static constexpr int kPostLimitMs = TestWorld::kPostLimitMs;

    explicit LinkTest(const QString& dataFile = {}) : bank(world.startBank(dataFile))
    {
        TestWorld::shortenTransportLimits();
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

    TestWorld world;
    BankdProcess& bank;
    ScriptedDialogs& dialogs = world.dialogs;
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
