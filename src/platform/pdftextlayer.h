#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

// Qt's PDF writer names each glyph in a PDF's text layer after the lowest code point that the
// font maps to it. Fonts that draw an ideograph and a CJK radical with one glyph (行 and ⾏
// U+2F8F, 角 and ⻆ U+2EC6, 户 and ⼾) so write the radical, and glyphs the shaper chose in place of
// the mapped ones (the digits of the Noto CJK fonts) get no character at all: the PDF shows
// 银行 ¥1234.50 but is searched and copied as 银⾏ ¥.. This mends the text layer after writing.

struct PdfDrawnText
{
    QFont font;
    QString text;
};

// Rewrites the ToUnicode map of each font in pdf so that every glyph reads back as the character
// drawn with it: the glyphs the pages show, blanks aside, are paired in order with the characters
// of drawn (the texts in the order they were painted, blanks aside). When they do not pair up the
// maps stay as written. nullopt with *error when the PDF cannot be read or written.
std::optional<QByteArray> CorrectPdfTextLayer(const QByteArray& pdf, const QList<PdfDrawnText>& drawn,
                                              QString* error = nullptr);
