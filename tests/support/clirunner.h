#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of the built chenglan-cli: its exit code and what it printed (UTF-8). exitCode stays -1
// when the program did not end normally within the time.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun RunCli(const QStringList& arguments, const QByteArray& standardInput = {});
