#pragma once

#include <QString>

#include <optional>

// The answer to "--version" or "--help" given as a program's first argument: prints the version
// ("chenglan-cli 8.2") or help to standard output and gives the exit code. Nothing otherwise.
// Works on argv before any Qt application exists, so the client answers without a display.
std::optional<int> AnswerVersionOrHelp(int argc, char** argv, const char* program, const QString& help);
