/*
 * Gives pay-and-deduct screen tests a running bank process and a main window whose logon action
 * signs on as the chosen customer. startBank must be called first: it writes the client settings,
 * starts the bank, resets the session and server settings, then builds the main window. TearDown
 * undoes this in reverse, dropping the window before clearing the session and server.
 */
#pragma once

#include "payfiletest.h"

#include "server/serverconfig.h"
#include "shell/formmain.h"
#include "shell/session.h"
#include "support/bankdprocess.h"
#include "support/clerklogon.h"

#include <memory>

// A pay-and-deduct screen test against the stand-in bank's demo data: the main window's logon
// button logs on as the customer.
class PayOnlineTest : public PayFileTest
{
protected:
    struct Customer
    {
        QString id, user, password;
    };
    static Customer trading() { return {u"3201000001"_s, u"000001"_s, u"demo1234"_s}; }
    static Customer making() { return {u"3201000002"_s, u"000001"_s, u"make5678"_s}; }

    void startBank()
    {
        dir.write(u"param/ClientSys.ini"_s, "[B2B]\r\nURL=http://127.0.0.1:1\r\nVerTime=20261201\r\n");
        bank = std::make_unique<BankdProcess>(QStringLiteral(CHENGLAN_SOURCE_DIR "/demo/bankd/bank.xml"));
        ASSERT_TRUE(bank->isListening());
        Session() = TUSER();
        Server() = {bank->url(), u"20261201"_s};
        main = std::make_unique<TFormMain>(dir.path());
        // The hook reads customer only when it runs, so a test may switch customer after startBank
        // and still log on as the new one.
        main->Logon = [this] { logOn(); };
    }

    void logOn() { LogOnAsClerk({customer.id, customer.user, customer.password}); }

    // Derived fixtures drop their screens first.
    void TearDown() override
    {
        main.reset();
        Session() = TUSER();
        Server() = {};
        PayFileTest::TearDown();
    }

    Customer customer = trading();
    std::unique_ptr<BankdProcess> bank;
    std::unique_ptr<TFormMain> main;
};
