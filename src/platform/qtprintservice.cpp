/*
 * Prints a document built by a PrintJob through Qt. printFrom sets up a full-page portrait printer
 * of the document's paper size, asks choosePrinter, sends the pages through printTo and only then
 * runs the job's afterPrint step. printTo hands a PDF-file printer to SavePdfFile and paints any
 * other printer page by page, showing an error box on failure. The preview dialog repaints
 * job.document() whenever the widget asks and prints through the same printFrom path.
 */
#include "platform/qtprintservice.h"

#include "platform/dialogs.h"
#include "platform/printpainter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr double kMmPerInch = 25.4;

void setUpPrinter(QPrinter& printer, const PrintDocument& document)
{
    printer.setFullPage(true); // items are placed from the paper's corner
    printer.setDocName(document.title);
    printer.setPageLayout(QPageLayout(QPageSize(document.pageSizeMm, QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF()));
}

void paintDocument(QPrinter& printer, QPainter& painter, const PrintDocument& document)
{
    // Device dots per millimetre from the printer's resolution: at 1200 dpi that is 1200 / 25.4 ≈
    // 47.24.
    const double dotsPerMm = printer.resolution() / kMmPerInch;
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        // A new page is started only between pages, as begin() already opened the first one; three
        // pages take two newPage calls, and an empty document paints nothing.
        if (i > 0)
            printer.newPage();
        PaintPrintPage(painter, document.pages[i], dotsPerMm);
    }
}

QAction* addTool(QToolBar* bar, const QString& text, const QKeySequence& shortcut)
{
    QAction* action = bar->addAction(text);
    action->setShortcut(shortcut);
    action->setToolTip(text + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) + u')');
    return action;
}

} // namespace

QtPrintService::QtPrintService()
{
    InstallFontSubstitutes();
}

bool QtPrintService::choosePrinter(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印"));
    // The dialog writes the chosen printer and its settings into printer; only an accepted dialog
    // lets printing go on.
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintService::printTo(QPrinter& printer, const PrintDocument& document)
{
    QString error;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // A PDF file as the printer is written like every other file: whole or not at all.
        if (SavePdfFile(document, printer.outputFileName(), &error))
            return true;
    } else {
        QPainter painter;
        if (painter.begin(&printer)) {
            paintDocument(printer, painter, document);
            if (painter.end())
                return true;
        }
        // Reached when begin or end fails; error then holds this fixed text, while a PDF failure
        // keeps whatever text SavePdfFile filled in.
        error = QStringLiteral("打印机没有响应，请检查打印机后重试。");
    }
    ShowError(QStringLiteral("打印失败：") + error);
    return false;
}

bool QtPrintService::printFrom(const PrintJob& job, QWidget* parent)
{
    const PrintDocument document = job.document();
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, document);
    // afterPrint runs only when the printer dialog was accepted and the output succeeded; a cancel
    // or a failure returns false without it.
    if (!choosePrinter(printer, parent) || !printTo(printer, document))
        return false;
    if (job.afterPrint)
        job.afterPrint();
    return true;
}

bool QtPrintService::print(const PrintJob& job)
{
    return printFrom(job, QApplication::activeWindow());
}

void QtPrintService::preview(const PrintJob& job)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("printPreview"));
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // This printer only renders the preview; a print from the preview goes through printFrom with
    // its own printer and printer dialog.
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, job.document());

    // The widget and toolbar are children of the dialog and are destroyed with it; dialog.exec
    // below blocks, so the references to job and dialog captured by the handlers stay valid.
    auto* widget = new QPrintPreviewWidget(&printer, &dialog);
    widget->setObjectName(QStringLiteral("previewPages"));
    widget->setAccessibleName(QStringLiteral("预览页面"));
    // Building the preview paints the document and nothing else: no after-print step here.
    QObject::connect(widget, &QPrintPreviewWidget::paintRequested, &dialog, [&job](QPrinter* target) {
        QPainter painter(target);
        paintDocument(*target, painter, job.document());
    });

    auto* tools = new QToolBar(&dialog);
    QAction* printAction = addTool(tools, QStringLiteral("打印"), QKeySequence::Print);
    printAction->setObjectName(QStringLiteral("actPreviewPrint"));
    QAction* zoomIn = addTool(tools, QStringLiteral("放大"), QKeySequence::ZoomIn);
    QAction* zoomOut = addTool(tools, QStringLiteral("缩小"), QKeySequence::ZoomOut);
    QAction* fitWidth = addTool(tools, QStringLiteral("适合宽度"), QKeySequence(Qt::CTRL | Qt::Key_0));
    QAction* close = addTool(tools, QStringLiteral("关闭"), QKeySequence(Qt::Key_Escape));
    close->setObjectName(QStringLiteral("actPreviewClose"));
    QObject::connect(zoomIn, &QAction::triggered, widget, [widget] { widget->zoomIn(); });
    QObject::connect(zoomOut, &QAction::triggered, widget, [widget] { widget->zoomOut(); });
    QObject::connect(fitWidth, &QAction::triggered, widget, &QPrintPreviewWidget::fitToWidth);
    QObject::connect(close, &QAction::triggered, &dialog, &QDialog::accept);
    // The preview stays open after a print and shows the report as it is then (the next count).
    QObject::connect(printAction, &QAction::triggered, &dialog, [this, &job, &dialog, widget] {
        // The printer dialog is parented to the preview so it stacks above it; the pages are
        // rebuilt only after a successful print.
        if (printFrom(job, &dialog))
            widget->updatePreview();
    });

    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(widget);
    dialog.resize(900, 1000);
    dialog.exec();
}

bool QtPrintService::saveAsPdf(const PrintDocument& document, const QString& path, QString* error)
{
    return SavePdfFile(document, path, error);
}
