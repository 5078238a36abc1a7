/*
 * Turns decimal amount strings into Chinese capital amounts and provides small string helpers for
 * amounts, lists and paths. AmountToCapitals checks and normalises the text and cuts its integer
 * part into four-digit groups from the right. GroupToCapitals writes each group with its 亿, 万 or 元
 * unit. The first two fraction digits are then added as 角 and 分.
 */
#include "records/amounts.h"

#include "platform/gbk.h"
#include "records/currency.h"

#include <algorithm>

namespace {

constexpr char16_t kDigitNames[] = u"零壹贰叁肆伍陆柒捌玖";
constexpr char16_t kPositionNames[] = u" 拾佰仟"; // position 0 is the group unit
constexpr int kMaxIntegerDigits = 12;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

QChar digitName(QChar digit)
{
    return QChar(kDigitNames[digit.unicode() - u'0']);
}

QString groupUnit(int level)
{
    switch (level) {
    case 0:
        return QStringLiteral("元");
    case 1:
        return QStringLiteral("万");
    case 2:
        return QStringLiteral("亿");
    default:
        return {};
    }
}

QString positionName(qsizetype position, int level)
{
    return position == 0 ? groupUnit(level) : QString(QChar(kPositionNames[position]));
}

QString fractionCapitals(QChar jiao, QChar fen)
{
    if (fen == u'0')
        return jiao == u'0' ? QStringLiteral("整") : digitName(jiao) + QStringLiteral("角");
    if (jiao == u'0')
        return digitName(fen) + QStringLiteral("分");
    return digitName(jiao) + QStringLiteral("角") + digitName(fen) + QStringLiteral("分");
}

QString fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return {};
}

} // namespace

// Writes one group of up to four digits, with level choosing the unit after its ones place.
// Example "1005" at level 1: 壹仟, the zeros are skipped, one 零 bridges the gap, and 伍万 closes it:
// 壹仟零伍万. An all-zero group of several digits writes nothing, not even its unit.
std::optional<QString> GroupToCapitals(QStringView digits, int level)
{
    if (digits.isEmpty() || digits.size() > 4 || !allDigits(digits))
        return std::nullopt;
    if (digits.size() == 1)
        return digitName(digits[0]) + groupUnit(level);

    qsizetype start = 0;
    while (start < digits.size() && digits[start] == u'0')
        ++start;
    if (start == digits.size())
        return QString();

    const QStringView rest = digits.mid(start);
    const qsizetype length = rest.size();
    // Leading zeros become a single 零, as in "0500" at level 0: 零伍佰元.
    QString result = start > 0 ? QStringLiteral("零") : QString();
    result += digitName(rest[0]) + positionName(length - 1, level);
    for (qsizetype i = 1; i < length; ++i) {
        const qsizetype position = length - 1 - i;
        if (rest[i] == u'0') {
            if (position == 0)
                result += groupUnit(level);
            continue;
        }
        if (rest[i - 1] == u'0')
            result += QStringLiteral("零");
        result += digitName(rest[i]) + positionName(position, level);
    }
    return result;
}

std::optional<QString> AmountToCapitals(QStringView amount, QString* error)
{
    // Only a leading minus is accepted; a plus sign or spaces fail the digit check.
    const bool negative = amount.startsWith(u'-');
    const QStringView unsignedAmount = negative ? amount.mid(1) : amount;
    const qsizetype dot = unsignedAmount.indexOf(u'.');
    QStringView integer = dot < 0 ? unsignedAmount : unsignedAmount.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : unsignedAmount.mid(dot + 1);
    if (!allDigits(integer) || !allDigits(fraction)) {
        fail(error, QStringLiteral("金额“%1”不是数字，无法写成大写").arg(amount));
        return std::nullopt;
    }
    // Leading zeros say nothing, and an all-zero group of several digits would write no 元 at all.
    while (integer.size() > 1 && integer[0] == u'0')
        integer = integer.mid(1);
    // An empty integer part, as in "", "-" or ".5", counts as 0, so an empty amount gives 零元整.
    if (integer.isEmpty())
        integer = u"0";
    if (integer.size() > kMaxIntegerDigits) {
        fail(error, QStringLiteral("金额“%1”超过12位整数，无法写成大写").arg(amount));
        return std::nullopt;
    }

    // Groups of four from the right: 亿, 万, 元; a leading group may be shorter.
    QString result;
    // Trace "-100000.5": "10" at level 1 gives 壹拾万 and "0000" gives nothing, so 元 is appended. The
    // fraction 5 pads to 50, giving 伍角. Result: 负壹拾万元伍角.
    for (int level = int((integer.size() - 1) / 4); level >= 0; --level) {
        const qsizetype groupStart = std::max<qsizetype>(0, integer.size() - 4 * (level + 1));
        const qsizetype groupEnd = integer.size() - 4 * level;
        result += *GroupToCapitals(integer.mid(groupStart, groupEnd - groupStart), level);
    }
    if (!result.endsWith(u'元'))
        result += u'元';

    // Digits past the second are dropped, not rounded: .239 gives 贰角叁分.
    const QString twoDigits = QString(fraction.toString() + QStringLiteral("00")).left(2);
    return (negative ? QStringLiteral("负") : QString()) + result +
           fractionCapitals(twoDigits[0], twoDigits[1]);
}

// Pads or truncates the fraction to two digits without rounding or checking for digits. "12.345"
// gives 12.34, ".5" gives 0.50 and "-" gives -0.00; an empty amount stays empty.
QString FixTwoDecimals(QStringView amount)
{
    if (amount.isEmpty())
        return {};
    const qsizetype dot = amount.indexOf(u'.');
    QString integer = (dot < 0 ? amount : amount.left(dot)).toString();
    const QStringView fraction = dot < 0 ? QStringView() : amount.mid(dot + 1);
    if (integer.isEmpty() || integer == u"-")
        integer += u'0';
    return integer + u'.' + QString(fraction.toString() + QStringLiteral("00")).left(2);
}

bool HasMoreThanTwoDecimals(QStringView amount)
{
    amount = amount.trimmed();
    const qsizetype dot = amount.indexOf(u'.');
    if (dot < 0)
        return false;
    QStringView fraction = amount.mid(dot + 1);
    // Trailing zeros do not count: 1.2300 gives false and 1.005 gives true.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    return fraction.size() > 2;
}

bool GoesBelowCent(Currency value)
{
    return value.units() % (Currency::Scale / 100) != 0;
}

QString FormatAmount(Currency value, bool blankIfZero)
{
    if (value.isZero())
        return blankIfZero ? QString() : QStringLiteral("0.00");
    return value.toFixed2(true);
}

QStringList SplitToList(QStringView text, QChar separator)
{
    QStringList items;
    // Empty parts are kept, so empty text yields one empty item.
    for (QStringView item : text.split(separator))
        items.append(item.toString());
    return items;
}

QStringList SplitToArray(QStringView text, QStringView separator)
{
    QStringList items;
    if (separator.isEmpty())
        return items;
    // Only text followed by a separator is taken: "a;b;c" gives a and b, and the trailing c is
    // dropped.
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator)) {
        items.append(text.left(at).toString());
        text = text.mid(at + separator.size());
    }
    return items;
}

QString PartFromEnd(QStringView text, QChar separator, int n)
{
    const QStringList items = SplitToList(text, separator);
    const qsizetype index = items.size() - 1 - n;
    // n counts from the end, with 0 as the last item; out of range gives an empty string.
    return n >= 0 && index >= 0 ? items[index] : QString();
}

QString LastPathPart(QStringView path)
{
    QString slashed = path.toString();
    slashed.replace(u'\\', u'/');
    // Backslashes and slashes both separate: C:\dir\f.txt gives f.txt, and a trailing slash gives
    // an empty string.
    return PartFromEnd(slashed, u'/', 0);
}

QString CopyBytes(QStringView text, qsizetype first, qsizetype last)
{
    return Gbk::midBytes(text, first, last);
}

qsizetype IndexOfText(const QString& text, const QStringList& list)
{
    return list.indexOf(text);
}

QString TrimBlanks(QStringView text)
{
    return BlankTrimmed(text).toString();
}

QStringView BlankTrimmed(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    // Any code unit up to U+0020, control characters included, counts as blank; a full-width space
    // does not. The result is a view into the caller's text.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}
