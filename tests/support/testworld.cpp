/*
 * Resets the session and server globals on construction and again on destruction, where it also
 * clears the data service, bank and transport limits; startDataService and startBank install fresh
 * ones for the test.
 */
#include "support/testworld.h"

#include "server/serverconfig.h"
#include "server/transport.h"
#include "shell/session.h"

TestWorld::TestWorld()
{
    Session() = TUSER();
    Server() = {};
}

TestWorld::~TestWorld()
{
    // DataMain() is cleared before the service is destroyed so it never points at a deleted
    // object.
    SetDataMain(nullptr);
    data.reset();
    bank.reset();
    SetTransportLimitsForTests({});
    Session() = TUSER();
    Server() = {};
}

TDataMain& TestWorld::startDataService()
{
    SetDataMain(nullptr);
    data = std::make_unique<TDataMain>(dir.path());
    SetDataMain(data.get());
    return *data;
}

BankdProcess& TestWorld::startBank(const QString& dataFile)
{
    bank = std::make_unique<BankdProcess>(dataFile);
    Server() = {bank->url(), QStringLiteral("20261201")};
    return *bank;
}

void TestWorld::shortenTransportLimits()
{
    SetTransportLimitsForTests({kPostLimitMs, kDownloadLimitMs, kNavigateLimitMs});
}
