#include "shell/appfonts.h"

#include "platform/printpainter.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

void InstallChineseFonts()
{
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    InstallFontSubstitutes();

    if (QFontDatabase::families().contains(sans)) {
        QFont font(sans);
        font.setPointSize(10);
        QApplication::setFont(font);
    }
}
