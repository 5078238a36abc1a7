// The peers of the start-up benchmark: a minimal Qt Widgets program that shows one maximised
// window, empty, or with --label one line of text in it, as Qt's own hello-world examples do.
// The text is what any program pays to draw (the font configuration, a font, the accessibility
// bridge its label announces itself to), measured apart from what is the client's own.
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
    if (QApplication::arguments().contains(QStringLiteral("--label")))
        label = std::make_unique<QLabel>(QStringLiteral("中国澄岚银行"), &window);
    window.showMaximized();
    return QApplication::exec();
}
