#include "shell/appfonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

// Chinese text must draw with the Chinese forms of the CJK fonts: the application font and the
// Windows names the screens and reports ask for resolve to them.
TEST(AppFonts, ChineseTextUsesTheSimplifiedChineseFonts)
{
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(u"Noto Sans CJK SC"_qs) || !installed.contains(u"Noto Serif CJK SC"_qs))
        GTEST_SKIP() << "the Noto CJK fonts are not installed (scripts/deps installs them)";
    const QFont before = QApplication::font();
    InstallChineseFonts();
    const QFontInfo application(QApplication::font());
    EXPECT_EQ(application.family(), u"Noto Sans CJK SC"_qs);
    EXPECT_EQ(application.pointSize(), 10);
    const struct
    {
        const char16_t* asked;
        const char16_t* drawn;
    } cases[] = {{u"宋体", u"Noto Serif CJK SC"},
                 {u"楷体_GB2312", u"Noto Serif CJK SC"},
                 {u"黑体", u"Noto Sans CJK SC"},
                 {u"微软雅黑", u"Noto Sans CJK SC"}};
    for (const auto& c : cases) {
        const QString asked = QString::fromUtf16(c.asked);
        EXPECT_EQ(QFontInfo(QFont(asked)).family(), QString::fromUtf16(c.drawn)) << asked.toStdString();
    }
    QApplication::setFont(before);
}
