#pragma once

// Makes Chinese text draw with the Noto CJK fonts: the application font, and the Windows font
// names that screens and reports ask for (宋体, 黑体, 楷体_GB2312), which would otherwise fall back
// to Japanese glyph forms.
void InstallChineseFonts();
