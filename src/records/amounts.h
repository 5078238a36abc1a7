#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Currency;

// Amount texts and string cutting shared by the screens. Amount texts are plain decimal numbers:
// an optional leading "-", digits, an optional "." and fraction digits, no grouping separators.

// The amount in Chinese capital numerals (大写金额), as written on receipts: 1002 -> 壹仟零贰元整,
// -12.30 -> 负壹拾贰元叁角. Only the first two fraction digits count (no rounding). nullopt, with
// *error saying why, for a text that is not a plain amount or has more than 12 integer digits.
std::optional<QString> AmountToCapitals(QStringView amount, QString* error = nullptr);

// One group of up to four digits at level 0 (元), 1 (万) or 2 (亿); empty for an all-zero
// group of more than one digit. nullopt for anything but one to four digits.
std::optional<QString> GroupToCapitals(QStringView digits, int level);

// Exactly two decimals, cut rather than rounded: 12 -> 12.00, .5 -> 0.50, 12.345 -> 12.34.
QString FixTwoDecimals(QStringView amount);

// True when the amount text goes below the cent ("0.001", "1.005"; "1.500" does not): files and
// the bank carry two decimals, so such an amount would be shown and sent differently.
bool HasMoreThanTwoDecimals(QStringView amount);
bool GoesBelowCent(Currency value);

// Grouped with two decimals (1,234,567.80); zero is empty when blankIfZero, else "0.00".
QString FormatAmount(Currency value, bool blankIfZero);

// Every piece between separators, the remainder after the last one included even when empty:
// "a|b|" gives a, b and "". Splits characters, never GBK bytes, so a trail byte equal to the
// separator (東 is 96 7C) cannot cut a name.
QStringList SplitToList(QStringView text, QChar separator);

// Only the pieces that a separator follows; what comes after the last separator is dropped.
QStringList SplitToArray(QStringView text, QStringView separator);

// The piece n places before the last one (0 = the last); empty when there are not that many.
QString PartFromEnd(QStringView text, QChar separator, int n);

// Drops the blanks and control characters around text, nothing wider: the trim of record fields
// and import cells, which leaves a full-width space alone.
QString TrimBlanks(QStringView text);
// The same cut as a view into text.
QStringView BlankTrimmed(QStringView text);

// The file name part of a path written with "/" or "\".
QString LastPathPart(QStringView path);

// GBK bytes first..last (1-based, inclusive) of text, whole characters only.
QString CopyBytes(QStringView text, qsizetype first, qsizetype last);

// Index of the first item equal to text (case-sensitive), or -1.
qsizetype IndexOfText(const QString& text, const QStringList& list);
