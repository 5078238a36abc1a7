#pragma once

#include "platform/pdftextlayer.h"
#include "platform/printservice.h"

#include <QString>

class QIODevice;
class QPainter;

// Drawing print documents with Qt: on a printer, in a preview, or as PDF.

// Maps the Windows font names reports and screens ask for (宋体, 黑体, 楷体_GB2312…) to the
// Noto CJK fonts, which would otherwise fall back to Japanese glyph forms. Idempotent.
void InstallFontSubstitutes();

// Paints one page on a device whose origin is the paper's top-left corner, dotsPerMm device
// pixels to the millimetre; each text drawn is added to drawn, with its font, when given.
void PaintPrintPage(QPainter& painter, const PrintPage& page, double dotsPerMm,
                    QList<PdfDrawnText>* drawn = nullptr);

// Writes the document as PDF to device, its text layer holding the characters drawn; false with
// *error when it could not.
bool WritePdf(const PrintDocument& document, QIODevice& device, QString* error = nullptr);
// The same into a file, through the atomic save.
bool SavePdfFile(const PrintDocument& document, const QString& path, QString* error = nullptr);
