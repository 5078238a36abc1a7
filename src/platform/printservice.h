#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <variant>

// Reports are built as print documents: pages of items placed in millimetres from the top-left
// corner of the paper. Printing, previewing and writing PDF go through the one PrintService(), so
// that tests capture what would be printed and answer the printer dialog.

struct PrintFont
{
    QString family = QStringLiteral("宋体"); // Windows names are mapped to installed fonts
    double pointSize = 9;
    bool bold = false;
};

enum class PrintAlign
{
    Left,
    Center,
    Right
};

constexpr quint32 PrintBlack = 0xff000000; // colours as 0xAARRGGBB

struct PrintText
{
    QRectF boxMm; // the text starts at the box's top-left corner and wraps inside its width
    QString text;
    PrintFont font;
    PrintAlign align = PrintAlign::Left;
    bool wordWrap = true;
    QString name; // the report item it fills, for tests and for finding it again
    quint32 color = PrintBlack;
    // Turned clockwise about the box's centre (a seal's lettering); the text is centred in the box.
    double rotationDeg = 0;
    // Above 0: the font shrinks until the text fits the box, measured with the font the printer
    // uses, down to this size; at it the text wraps anywhere and may run below the box rather
    // than be cut.
    double minPointSize = 0;
};

struct PrintLine
{
    QPointF fromMm;
    QPointF toMm;
    double widthMm = 0.3;
};

struct PrintRect
{
    QRectF boxMm;
    double widthMm = 0.3;
};

struct PrintEllipse
{
    QRectF boxMm;
    double widthMm = 0.3;
    quint32 color = PrintBlack;
};

struct PrintPolygon
{
    QList<QPointF> pointsMm;
    quint32 color = PrintBlack; // filled
};

struct PrintPicture
{
    QRectF boxMm;
    QByteArray image; // PNG bytes
    QString name;
};

using PrintItem = std::variant<PrintText, PrintLine, PrintRect, PrintEllipse, PrintPolygon, PrintPicture>;

struct PrintPage
{
    QList<PrintItem> items;
};

struct PrintDocument
{
    QString title;                   // the print job's name
    QSizeF pageSizeMm{210.0, 297.0}; // A4 portrait
    QList<PrintPage> pages;

    // The texts of every page in order, for tests and for a quick look.
    QList<PrintText> texts() const;
    const PrintText* findText(const QString& name) const;
};

// A report to print or preview. The document is asked for at each rendering, so a report that
// changes after a print (a reprint count) shows its new state the next time. afterPrint runs once
// after every print that went to a printer or to a PDF file chosen as the printer, never for
// building a preview; it may run inside the preview window's event handling and must not throw.
struct PrintJob
{
    std::function<PrintDocument()> document;
    std::function<void()> afterPrint;
};

class PrintingService
{
public:
    virtual ~PrintingService() = default;
    // Asks for a printer and prints. True when it printed (afterPrint has run).
    virtual bool print(const PrintJob& job) = 0;
    // Shows the preview window until it is closed; the clerk may print from it, once or more.
    virtual void preview(const PrintJob& job) = 0;
    // Writes the document as a PDF file (no printer, no afterPrint); false with *error on failure.
    virtual bool saveAsPdf(const PrintDocument& document, const QString& path, QString* error = nullptr) = 0;
};

// The service in use: the GUI installs its Qt service at start and tests a capturing one; the
// default prints nothing and writes no file.
PrintingService& PrintService();
void SetPrintService(PrintingService* service); // not owned; nullptr restores the default
