#include "cli/commands.h"

#include <cstdio>

void PrintOut(const QString& line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
}

void PrintErr(const QString& line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stderr);
}
