// Time from process start to the main window mapped on the X display: the client over a
// 20,000-payee book, the client over the demo books, and a minimal Qt Widgets program (Qt's hello
// world: one window with one line of text), taking turns in one run. Prints the median of each and
// the client's ratio to the minimal program, the goal. The same window left bare is timed beside
// them: it draws no text, so it never loads the font configuration, a font or the accessibility
// bridge, which any window with a word in it pays before it shows.
//
//   xvfb-run -a build/bench/startup/bench_startup [rounds]
#include "records/payinfo.h"
#include "records/xmlstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLargeBook = 20'000;

bool copyDir(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        QFile::remove(to + u'/' + name);
        if (!QFile::copy(from + u'/' + name, to + u'/' + name))
            return false;
    }
    return true;
}

PayeeList largeBook()
{
    PayeeList book;
    book.reserve(kLargeBook);
    for (int i = 0; i < kLargeBook; ++i) {
        TPayeeInfo payee;
        payee.RcvAccNo = QStringLiteral("62221111%1").arg(i, 8, 10, QLatin1Char('0'));
        payee.RcvAccName = QStringLiteral("澄岚测试收款单位%1有限公司").arg(i);
        payee.BranchName = QStringLiteral("上海分行");
        payee.BranchCode = QStringLiteral("0310");
        payee.CounterName = QStringLiteral("澄岚银行上海浦东支行");
        payee.CounterNo = QStringLiteral("03102");
        payee.UbankNo = QStringLiteral("313290000017");
        payee.IsQRB = QStringLiteral("1");
        payee.RightType = QStringLiteral("2");
        payee.CurType = QStringLiteral("01");
        book.push_back(payee);
    }
    return book;
}

// A data directory as scripts/run makes it: the demo installation data and books.
bool prepare(const QString& dir, bool large)
{
    const QString source = QStringLiteral(CHENGLAN_SOURCE_DIR);
    const QString param = dir + QStringLiteral("/param");
    if (!copyDir(source + QStringLiteral("/demo/param"), param) ||
        !copyDir(source + QStringLiteral("/demo/books"), param))
        return false;
    return !large || SaveList(largeBook(), PayeeConfig, param);
}

// Seconds from spawning the program to the first top-level window it maps; nothing on failure.
std::optional<double> timeToWindow(Display* display, const std::vector<std::string>& command)
{
    while (XPending(display)) {
        XEvent stale;
        XNextEvent(display, &stale);
    }
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    std::optional<double> seconds;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (!seconds && Clock::now() - start < std::chrono::seconds(30)) {
        if (!XPending(display)) {
            poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect)
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run under xvfb-run -a\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    QTemporaryDir large;
    QTemporaryDir demo;
    if (!large.isValid() || !demo.isValid() || !prepare(large.path(), true) || !prepare(demo.path(), false)) {
        std::fprintf(stderr, "cannot prepare the data directories\n");
        return 2;
    }
    struct Program
    {
        const char* name;
        std::vector<std::string> command;
        std::vector<double> seconds;
    };
    std::vector<Program> programs{
        {"minimal Qt Widgets program", {PEER_PATH}, {}},
        {"the same window without text", {PEER_PATH, "--empty"}, {}},
        {"client, 20,000-payee book", {CLIENT_PATH, "--data-dir", large.path().toStdString()}, {}},
        {"client, demo books", {CLIENT_PATH, "--data-dir", demo.path().toStdString()}, {}},
    };
    for (Program& program : programs)
        timeToWindow(display, program.command); // warm the page cache and the font cache
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            Program& program = programs[(i + std::size_t(round)) % programs.size()];
            const std::optional<double> seconds = timeToWindow(display, program.command);
            if (!seconds) {
                std::fprintf(stderr, "%s: no window within 30 s\n", program.name);
                return 1;
            }
            program.seconds.push_back(*seconds);
        }
    }
    std::printf("start to main window, median of %d runs each:\n", rounds);
    for (const Program& program : programs)
        std::printf("  %-28s %7.3f s\n", program.name, median(program.seconds));
    const double client = median(programs[2].seconds);
    const double ratio = client / median(programs[0].seconds);
    const double bare = median(programs[1].seconds);
    std::printf("client with 20,000 payees / minimal program: %.2f (at most 1.5)\n", ratio);
    std::printf("client with 20,000 payees / window without text: %.2f (the minimal program: %.2f)\n",
                client / bare, median(programs[0].seconds) / bare);
    XCloseDisplay(display);
    return ratio <= 1.5 ? 0 : 1;
}
