/*
 * Prints the version line or the UTF-8 help text for a first argument of --version, --help or -h
 * and returns exit code 0; otherwise it gives nullopt, and later arguments are never examined.
 */
#include "platform/programinfo.h"

#include "platform/version.h"

#include <cstdio>
#include <cstring>

std::optional<int> AnswerVersionOrHelp(int argc, char** argv, const char* program, const QString& help)
{
    if (argc < 2)
        return std::nullopt;
    const char* first = argv[1];
    if (std::strcmp(first, "--version") == 0) {
        std::printf("%s %s\n", program, kProgramVersion);
        return 0;
    }
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
        std::fputs(help.toUtf8().constData(), stdout);
        return 0;
    }
    return std::nullopt;
}
