/*
 * Tests how the menu and client settings are read from INI text. BuildMenu turns each section of
 * Menu.ini into a group and each key into a leaf whose value is the screen code, and it collects
 * messages for faults. ReadClientSys reads the B2B section of ClientSys.ini. The screen table the
 * menu is checked against maps codes 0 to 17 to how each screen shows and whether it needs a
 * logon.
 */
#include "app/screentable.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "shell/mainconfig.h"

#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

namespace {

TMenuBuild menuOf(const char16_t* text)
{
    // The text is GBK-encoded first, as the files on disk are.
    return BuildMenu(IniFile::fromBytes(Gbk::encode(text)));
}

QStringList captions(const TMenuGroup& group)
{
    QStringList result;
    for (const TMenu& item : group.Items)
        result.append(item.MenuCaption);
    return result;
}

} // namespace

TEST(BuildMenu, KeepsSectionsAndKeysInFileOrder)
{
    // Groups and leaves keep file order rather than being sorted: 乙组 comes before 甲组.
    const TMenuBuild menu = menuOf(u"[乙组]\r\n批量制单=0\r\n付款人名册=9\r\n[甲组]\r\n附加信息=17\r\n");
    ASSERT_EQ(menu.Groups.size(), 2);
    EXPECT_EQ(menu.Groups[0].Caption, u"乙组");
    EXPECT_EQ(captions(menu.Groups[0]), (QStringList{u"批量制单"_qs, u"付款人名册"_qs}));
    EXPECT_EQ(menu.Groups[0].Items[1].ScreenCode, 9);
    EXPECT_EQ(menu.Groups[1].Caption, u"甲组");
    EXPECT_EQ(menu.Groups[1].Items[0].ScreenCode, 17);
    EXPECT_TRUE(menu.Messages.isEmpty());
}

TEST(BuildMenu, ValuesThatAreNotIntegersReadAsZero)
{
    // Only a whole integer counts: surrounding spaces are trimmed (7) and a sign is kept (-3),
    // while empty, partly numeric or overflowing values give 0 without a message.
    const TMenuBuild menu = menuOf(u"[组]\na=abc\nb=\nc=12abc\nd= 7 \ne=-3\nf=99999999999\n");
    ASSERT_EQ(menu.Groups.size(), 1);
    QList<int> codes;
    for (const TMenu& item : menu.Groups[0].Items)
        codes.append(item.ScreenCode);
    EXPECT_EQ(codes, (QList<int>{0, 0, 0, 7, -3, 0}));
    EXPECT_TRUE(menu.Messages.isEmpty());
}

TEST(BuildMenu, BrokenSectionStopsItsLeavesOnly)
{
    // A line without '=' ends its section's leaves, so 后面 is lost; an empty key breaks 乙 the same
    // way. Each broken section adds one message, and 丙 is still read.
    const TMenuBuild menu = menuOf(u"[甲]\n好=1\n坏行没有等号\n后面=2\n[乙]\n=5\n[丙]\n丙一=3\n");
    ASSERT_EQ(menu.Groups.size(), 3);
    EXPECT_EQ(captions(menu.Groups[0]), QStringList{u"好"_qs});
    EXPECT_TRUE(menu.Groups[1].Items.isEmpty());
    EXPECT_EQ(captions(menu.Groups[2]), QStringList{u"丙一"_qs});
    EXPECT_EQ(menu.Messages, (QStringList{BrokenMenuMessage(), BrokenMenuMessage()}));
    EXPECT_EQ(BrokenMenuMessage(), u"系统菜单文件有误，请重新安装客户端程序！");
}

TEST(BuildMenu, MissingOrEmptyFileGivesAnEmptyMenuAndSaysSo)
{
    // A missing file yields a message naming Menu.ini; a file with no sections yields one message
    // too.
    const TMenuBuild missing = BuildMenu(QStringLiteral("/nonexistent/param/Menu.ini"));
    EXPECT_TRUE(missing.Groups.isEmpty());
    ASSERT_EQ(missing.Messages.size(), 1);
    EXPECT_TRUE(missing.Messages[0].contains(u"Menu.ini"));

    const TMenuBuild empty = menuOf(u"; nothing but a comment\n");
    EXPECT_TRUE(empty.Groups.isEmpty());
    EXPECT_EQ(empty.Messages.size(), 1);
}

TEST(BuildMenu, DemoMenuOffersEveryScreenOnce)
{
    // The shipped demo menu must list each of the 18 codes exactly once, which is checked by
    // sorting the codes and comparing them with 0 to 17.
    const TMenuBuild menu = BuildMenu(QStringLiteral(CHENGLAN_SOURCE_DIR "/demo/param/Menu.ini"));
    EXPECT_TRUE(menu.Messages.isEmpty()) << menu.Messages.join(u'\n').toStdString();
    QList<int> codes;
    for (const TMenuGroup& group : menu.Groups) {
        for (const TMenu& item : group.Items) {
            codes.append(item.ScreenCode);
            // The demo names each leaf as its screen is captioned.
            ASSERT_NE(FindScreenEntry(item.ScreenCode), nullptr);
            EXPECT_EQ(item.MenuCaption, QStringView(FindScreenEntry(item.ScreenCode)->Caption));
        }
    }
    std::sort(codes.begin(), codes.end());
    QList<int> all(18);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(codes, all);
}

TEST(ScreenTable, HoldsCodesZeroToSeventeen)
{
    ASSERT_EQ(ScreenTable().size(), 18u);
    for (int code = 0; code < 18; ++code) {
        const TScreenEntry* entry = FindScreenEntry(code);
        ASSERT_NE(entry, nullptr) << code;
        // Only codes 5 and 8 show modally, and only 5 to 7 need a logon.
        EXPECT_EQ(entry->Show == ShowHow::Modal, code == 5 || code == 8) << code;
        EXPECT_EQ(entry->NeedsLogon == Logon::Needed, code >= 5 && code <= 7) << code;
    }
    EXPECT_EQ(FindScreenEntry(-1), nullptr);
    EXPECT_EQ(FindScreenEntry(18), nullptr);
}

TEST(ClientSys, ReadsTheB2BSection)
{
    const TClientSys sys = ReadClientSys(IniFile::fromBytes(Gbk::encode(
        u"[B2B]\r\nURL=https://ebank.example:443\r\nVerTime=20261201\r\nWebSite=https://www.example/\r\n")));
    EXPECT_EQ(sys.URL, u"https://ebank.example:443");
    EXPECT_EQ(sys.VerTime, u"20261201");
    EXPECT_EQ(sys.WebSite, u"https://www.example/");

    // A missing file leaves every field empty instead of failing.
    const TClientSys missing = ReadClientSys(QStringLiteral("/nonexistent/ClientSys.ini"));
    EXPECT_TRUE(missing.URL.isEmpty());
    EXPECT_TRUE(missing.VerTime.isEmpty());
}
