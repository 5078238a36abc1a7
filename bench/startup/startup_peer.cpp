// The peer of the start-up benchmark: a minimal Qt Widgets program, Qt's hello world in Chinese. It
// shows one maximised window with one line of text, so it pays what any program pays to draw text
// (the font configuration, a CJK font, the accessibility bridge its label announces itself to) and
// nothing else. With --empty the window stays bare: that shows what those text costs are.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("中国澄岚银行网银企业客户端V8.2"));
    std::unique_ptr<QLabel> label;
    if (!QApplication::arguments().contains(QStringLiteral("--empty")))
        label = std::make_unique<QLabel>(QStringLiteral("中国澄岚银行"), &window);
    window.showMaximized();
    return QApplication::exec();
}
