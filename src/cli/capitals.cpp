/*
 * Prints the uppercase Chinese wording of its one amount argument; a wrong argument count, or an
 * amount AmountToCapitals refuses, exits 2.
 */
#include "cli/commands.h"
#include "records/amounts.h"

int RunCapitals(const QStringList& arguments)
{
    if (arguments.size() != 1) {
        PrintErr(QStringLiteral("用法: chenglan-cli capitals AMOUNT"));
        return 2;
    }
    QString error;
    const std::optional<QString> capitals = AmountToCapitals(arguments[0], &error);
    if (!capitals) {
        PrintErr(error);
        return 2;
    }
    PrintOut(*capitals);
    return 0;
}
