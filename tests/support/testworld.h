#pragma once

#include "shell/datamain.h"
#include "support/bankdprocess.h"
#include "support/scripteddialogs.h"
#include "support/tempdir.h"

#include <memory>

// One test's world, put back when it ends: a fresh data directory, the scripted dialogs, a fresh
// session and server settings, and on request a data service over the directory and the stand-in
// bank with the client pointed at it. Every test that touches the program's globals (DataMain(),
// Session(), Server(), Dialogs(), the transport limits) holds one, so none leaks into the next.
class TestWorld
{
public:
    // Transport limits short enough that the slow cases take a second, not a minute and a half.
    static constexpr int kPostLimitMs = 800;
    static constexpr int kDownloadLimitMs = 400;
    static constexpr int kNavigateLimitMs = 400;

    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // A new data service over the directory, installed as DataMain(): the books as on disk.
    TDataMain& startDataService();
    // The stand-in bank on dataFile (the demo data when empty), with Server() pointed at it.
    BankdProcess& startBank(const QString& dataFile = {});
    // Shortens the transport limits for tests of slow and silent servers.
    static void shortenTransportLimits();

    TempDataDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<TDataMain> data;
    std::unique_ptr<BankdProcess> bank;
};
