// The peer of the start-up benchmark: a minimal Qt Widgets program that shows one maximised window.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("中国澄岚银行网银企业客户端V8.2"));
    window.showMaximized();
    return QApplication::exec();
}
