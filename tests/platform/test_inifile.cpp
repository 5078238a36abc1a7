/*
 * Checks IniFile on GBK-encoded bytes: sections and their keys keep file order, and a comment line
 * adds nothing. A key without '=' stays an entry with hasValue false, and readString returns the
 * given default for a missing key. ParseIniInteger accepts only a decimal with optional sign and
 * surrounding spaces; anything else, including a value too large for it, gives the fallback.
 */
#include "platform/gbk.h"
#include "platform/inifile.h"

#include <gtest/gtest.h>

TEST(IniFile, KeepsSectionsAndKeysInFileOrder)
{
    const IniFile ini = IniFile::fromBytes(
        Gbk::encode(u"; comment\r\n[批量]\r\n批量制单=0\r\n付款人名册 = 9\r\n[查询]\r\n流水=7\r\n无值\r\n"));
    ASSERT_EQ(ini.sections().size(), 2);
    EXPECT_EQ(ini.sections()[0].name, u"批量");
    ASSERT_EQ(ini.sections()[0].entries.size(), 2);
    // Spaces around '=' are trimmed: "付款人名册 = 9" gives that key and the value 9.
    EXPECT_EQ(ini.sections()[0].entries[1].key, u"付款人名册");
    EXPECT_EQ(ini.sections()[0].entries[1].value, u"9");
    EXPECT_EQ(ini.sections()[1].entries[1].key, u"无值");
    EXPECT_FALSE(ini.sections()[1].entries[1].hasValue);
    EXPECT_EQ(ini.readString(u"查询", u"流水"), u"7");
    EXPECT_EQ(ini.readString(u"查询", u"缺少", QStringLiteral("x")), u"x");
}

TEST(IniFile, IntegersOutsideTheDecimalFormReadAsFallback)
{
    EXPECT_EQ(ParseIniInteger(u" 17 ", 0), 17);
    EXPECT_EQ(ParseIniInteger(u"-3", 0), -3);
    EXPECT_EQ(ParseIniInteger(u"abc", 0), 0);
    EXPECT_EQ(ParseIniInteger(u"", 0), 0);
    EXPECT_EQ(ParseIniInteger(u"9999999999", 0), 0);
}

TEST(IniFile, MissingFileIsEmpty)
{
    // A file that cannot be opened gives an empty IniFile that still answers lookups, with empty
    // text.
    const IniFile ini = IniFile::load(QStringLiteral("/nonexistent/ClientSys.ini"));
    EXPECT_FALSE(ini.isLoaded());
    EXPECT_EQ(ini.readString(u"B2B", u"URL"), QString());
}
