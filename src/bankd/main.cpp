/*
 * Runs the bank server from the command line. It parses the options, loads the data, registers the
 * transactions and binds to loopback. Next it writes a fresh control token to a file only the user
 * can read, and only then prints the address and the token path. The token file is removed when
 * serving ends, and the signal handlers remove it on SIGTERM or SIGINT.
 */
#include "bankd/bankdata.h"
#include "bankd/bankserver.h"
#include "bankd/controltoken.h"
#include "platform/programinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <httplib.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

void fail(const QString& message)
{
    std::fprintf(stderr, "chenglan-bankd: %s\n", qUtf8Printable(message));
}

// The demo data: installed beside the program, else the copy in the source tree it was built from.
QString defaultDataFile()
{
    // The installed data is looked for relative to the program's own folder. Otherwise the path
    // given by the CHENGLAN_BANKD_DEMO_DATA macro is used.
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString installed = programDir.filePath(QStringLiteral("../share/chenglan/bankd/bank.xml"));
    if (QFileInfo::exists(installed))
        return QDir::cleanPath(installed);
    return QStringLiteral(CHENGLAN_BANKD_DEMO_DATA);
}

QString helpText()
{
    return QStringLiteral(
        "用法: chenglan-bankd --port N [--data 文件] [--token-file 文件]\n"
        "模拟的中国澄岚银行服务器，只在本机 127.0.0.1 上监听，供试用和测试客户端。\n"
        "\n"
        "  --port N       监听的端口；0 任选一个空闲端口。启动后打印 \"listening on 地址\"，\n"
        "                 把这个地址写进客户端 param/ClientSys.ini 的 [B2B] URL。\n"
        "  --data 文件     银行的数据（客户、操作员、账户）；不给时用随程序安装的演示数据。\n"
        "  --token-file 文件  控制请求的令牌写到这里（只有本用户可读）；不给时写到\n"
        "                 $XDG_RUNTIME_DIR/chenglan-bankd-端口.token，启动后打印 \"control token in "
        "文件\"。\n"
        "  --version      显示版本\n"
        "  --help         显示本说明\n");
}

// The token file goes with the server: SIGTERM and SIGINT remove it and end at once, as they
// ended the server before (unlink and _exit are safe in a signal handler).
std::string g_tokenFile;
void removeTokenAndExit(int signal)
{
    ::unlink(g_tokenFile.c_str());
    ::_exit(128 + signal);
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> answered = AnswerVersionOrHelp(argc, argv, "chenglan-bankd", helpText()))
        return *answered;
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    int port = -1;
    QString dataFile;
    QString tokenFile;
    // Any unknown argument, or an option missing its value, sets port to -2 so the usage message
    // follows. A repeated option keeps its last value, though a later unknown argument still
    // overrides port.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--port" && i + 1 < arguments.size())
            port = arguments[++i].toInt();
        else if (arguments[i] == u"--data" && i + 1 < arguments.size())
            dataFile = arguments[++i];
        else if (arguments[i] == u"--token-file" && i + 1 < arguments.size())
            tokenFile = arguments[++i];
        else
            port = -2;
    }
    // -1 means --port was never given; -2 comes from a bad argument.
    if (port < 0 || port > 65535) {
        fail(QStringLiteral(
            "usage: chenglan-bankd --port N [--data FILE] [--token-file FILE]   (N = 0 picks a free port)"));
        return 2;
    }
    if (dataFile.isEmpty())
        dataFile = defaultDataFile();

    BankData data;
    QString error;
    if (!data.load(dataFile, &error)) {
        fail(error);
        return 1;
    }
    const QByteArray token = NewControlToken();
    BankServer bank(data, token);
    RegisterTransactions(bank);
    BankHttpServer server;
    bank.mount(server);
    const int bound = server.bindLoopback(port);
    // bindLoopback gives -1 on failure; 0 is refused too, since a port actually bound is positive.
    if (bound <= 0) {
        fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
        return 1;
    }
    // The default file is named after the port actually bound, not the 0 that may have been asked
    // for.
    if (tokenFile.isEmpty())
        tokenFile = DefaultControlTokenFile(bound);
    // Converted to a std::string before the handlers are installed, so the handler only reads a
    // ready C string.
    g_tokenFile = QFile::encodeName(tokenFile).toStdString();
    // The handlers go in before the file is written, so a signal arriving right after the write
    // still removes it.
    std::signal(SIGTERM, removeTokenAndExit);
    std::signal(SIGINT, removeTokenAndExit);
    if (!WriteControlToken(tokenFile, token, &error)) {
        fail(error);
        return 1;
    }
    // Printed only after the token file exists, so whoever reads this line can read the token at
    // once.
    std::printf("listening on http://127.0.0.1:%d\n", bound);
    std::printf("control token in %s\n", qUtf8Printable(tokenFile));
    std::fflush(stdout);
    const bool served = server.listen_after_bind();
    // Reached when listen_after_bind returns; a signal instead exits through removeTokenAndExit.
    QFile::remove(tokenFile);
    return served ? 0 : 1;
}
