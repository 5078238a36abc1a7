#include "cli/commands.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Receipts and vouchers are drawn with Qt's painter, whose libraries take longer to load than most
// commands take to run: those commands live in a program of their own, which this one becomes.
int runInDrawingProgram(const char* command, const QStringList& arguments)
{
    const QByteArray program =
        QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/chenglan-cli-draw"));
    std::vector<QByteArray> encoded{program, QByteArray(command)};
    for (const QString& argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    execv(program.constData(), argv.data());
    PrintErr(QStringLiteral("无法启动 %1：%2")
                 .arg(QFile::decodeName(program), QString::fromLocal8Bit(std::strerror(errno))));
    return 2;
}

} // namespace

int LaunchReceipt(const QStringList& arguments)
{
    return runInDrawingProgram("receipt", arguments);
}

// Only the vouchers need drawing: listing and exporting run here.
int LaunchBrowse(const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("--pdf")))
        return runInDrawingProgram("browse", arguments);
    return RunBrowse(arguments, nullptr);
}
