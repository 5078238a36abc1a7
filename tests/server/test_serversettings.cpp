/*
 * Tests the server address rules and the settings read when the main window starts.
 * `ServerAddressProblem` accepts https, or plain http only to a loopback host, and
 * `TWebDownloader` sends nothing to a refused address. `StartedClient` writes a `ClientSys.ini`
 * with the given `[B2B]` lines and a minimal `Menu.ini`, then builds `TFormMain` and connects the
 * server link. The tests read the dialogs it raised and the service phone held by `Server()`.
 */
#include "app/serverlink.h"
#include "server/serverconfig.h"
#include "server/transport.h"
#include "shell/formmain.h"

#include "support/testworld.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A main window over a param folder whose ClientSys.ini holds the given [B2B] lines.
struct StartedClient
{
    explicit StartedClient(const QByteArray& b2b)
    {
        world.dir.write(u"param/ClientSys.ini"_s, "[B2B]\r\n" + b2b);
        world.dir.write(u"param/Menu.ini"_s, "[A]\r\nB=1\r\n");
        form = std::make_unique<TFormMain>(world.dir.path());
        ConnectServerLink(*form);
    }

    // `world` is declared before `form`, so the window is destroyed before the folder and dialogs
    // it uses. `dialogs` binds to a member of `world`.
    TestWorld world;
    ScriptedDialogs& dialogs = world.dialogs;
    std::unique_ptr<TFormMain> form;
};

} // namespace

// Any http:// address in the settings used to carry the logon and transaction passwords in clear.
TEST(ServerAddress, OnlyHttpsOrTheLoopbackStandIn)
{
    const struct
    {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://ebank.chenglan.example", true},
        {"HTTPS://ebank.chenglan.example:8443/", true},
        {"http://127.0.0.1:8088", true},
        {"http://localhost:8088", true},
        {"http://[::1]:8088", true},
        {"http://127.9.9.9", true},
        {"http://ebank.chenglan.example", false},
        {"http://10.0.0.8:8088", false},
        {"http://127.0.0.1.evil.example", false},
        {"ftp://127.0.0.1", false},
        {"127.0.0.1:8088", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerAddressProblem(QString::fromLatin1(c.url)).isEmpty(), c.allowed) << c.url;

    // Nothing goes out to such an address, whoever asks.
    TestWorld world;
    TWebDownloader downloader;
    // The body carries a password field; the empty reply shows the request was dropped.
    downloader.Post(u"http://ebank.chenglan.example/NQRB/NECV5B2BMainPlat"_s, "TXCODE=690101&LOG_PWD=secret",
                    u"Content-Type: application/x-www-form-urlencoded"_s);
    EXPECT_TRUE(downloader.GetText().isEmpty());
}

TEST(ServerAddress, APlainHttpSettingIsRefusedAtStartNamingTheSetting)
{
    StartedClient client("URL=http://ebank.chenglan.example\r\nVerTime=1\r\n");
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].caption, u"系统提示");
    EXPECT_EQ(client.dialogs.shown()[0].icon, DialogIcon::Warning);
    EXPECT_TRUE(
        client.dialogs.shown()[0].text.startsWith(u"客户端参数文件 ClientSys.ini 中的服务器地址（[B2B] "
                                                  u"URL）“http://ebank.chenglan.example”不是https://地址"))
        << qUtf8Printable(client.dialogs.shown()[0].text);

    // A loopback address over plain http starts with no dialog at all.
    StartedClient standIn("URL=http://127.0.0.1:8088\r\n");
    EXPECT_TRUE(standIn.dialogs.shown().isEmpty());
}

TEST(ServicePhone, ComesFromTheSettingsWithTodaysNumberAsDefault)
{
    {
        StartedClient client("URL=https://ebank.chenglan.example\r\nServicePhone=95599-8\r\n");
        EXPECT_EQ(Server().ServicePhone, u"95599-8");
    }
    StartedClient client("URL=https://ebank.chenglan.example\r\n");
    EXPECT_EQ(Server().ServicePhone, u"400-888-9555");
}
