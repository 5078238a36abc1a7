#include "shell/appfonts.h"

#include "platform/printpainter.h"

#include <QApplication>
#include <QFont>

void InstallChineseFonts()
{
    InstallFontSubstitutes();
    // Named, not looked up in the list of installed families: building that list walks every
    // installed font before the window can show. Where the font is missing, fontconfig's choice
    // for the name stands in, as for any family a screen names.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    QApplication::setFont(font);
}
