#include "shell/appfonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

void InstallChineseFonts()
{
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const struct
    {
        const char16_t* windowsName;
        const QString& notoName;
    } kSubstitutes[] = {
        {u"宋体", serif},        {u"SimSun", serif},  {u"新宋体", serif},         {u"NSimSun", serif},
        {u"楷体_GB2312", serif}, {u"楷体", serif},    {u"仿宋_GB2312", serif},    {u"黑体", sans},
        {u"SimHei", sans},       {u"微软雅黑", sans}, {u"Microsoft YaHei", sans},
    };
    for (const auto& substitute : kSubstitutes)
        QFont::insertSubstitution(QString::fromUtf16(substitute.windowsName), substitute.notoName);

    if (QFontDatabase::families().contains(sans)) {
        QFont font(sans);
        font.setPointSize(10);
        QApplication::setFont(font);
    }
}
