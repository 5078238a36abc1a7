/*
 * Removes --encoding and its name from the arguments, yielding Guess when the option is absent.
 */
#include "cli/commands.h"

std::optional<TextEncoding> TakeEncodingOption(QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--encoding"));
    if (at < 0)
        return TextEncoding::Guess;
    const QString name = arguments.value(at + 1);
    const std::optional<TextEncoding> encoding = TextEncodingNamed(name);
    if (!encoding) {
        PrintErr(QStringLiteral("--encoding 只能是 gbk 或 utf-8：") + name);
        return std::nullopt;
    }
    // The pair is removed only once the name is accepted; on refusal the callers exit 2 without
    // using the list.
    arguments.remove(at, 2);
    return encoding;
}
