/*
 * Paints print documents item by item with QPainter, scaling each millimetre coordinate by a
 * dots-per-millimetre factor; text may shrink to fit its box. For PDF, the document is painted at
 * 1200 dpi into an in-memory buffer while each text is recorded with the font it was drawn in.
 * CorrectPdfTextLayer then rewrites the text layer from that record, and only the corrected bytes
 * reach the device. SavePdfFile runs the same path inside the atomic save.
 */
#include "platform/printpainter.h"

#include "platform/pdftextlayer.h"
#include "platform/savefile.h"

#include <QBuffer>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>

#include <algorithm>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kPdfResolution = 1200;

// Left breaks out to the shared return, which also covers any value outside the enum.
Qt::Alignment alignmentOf(PrintAlign align)
{
    switch (align) {
    case PrintAlign::Center:
        return Qt::AlignHCenter;
    case PrintAlign::Right:
        return Qt::AlignRight;
    case PrintAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// At 47.24 units per mm, a box at (10, 20) mm sized 50 × 5 mm becomes (472.4, 944.9) sized 2362 ×
// 236.
QRectF toDevice(const QRectF& mm, double dotsPerMm)
{
    return {mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm};
}

// Flat caps end a line exactly at its endpoints instead of half a pen width beyond, so rulings
// meet box edges cleanly.
QPen penOf(double widthMm, double dotsPerMm, quint32 color = PrintBlack)
{
    QPen pen{QColor::fromRgba(color)};
    pen.setWidthF(widthMm * dotsPerMm);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The size is passed separately so fittedFont can try sizes below the item's own.
QFont fontOf(const PrintFont& printFont, double pointSize)
{
    QFont font(printFont.family);
    font.setPointSizeF(pointSize);
    font.setBold(printFont.bold);
    return font;
}

// Whether text, laid out with flags in box's width, fits box: every line within the width, and
// the ink of the last line above the box's bottom. The ink, not the font's descent, is what a
// ruling below would strike.
bool fitsBox(const QFont& font, QPaintDevice* device, const QRectF& box, int flags, const QString& text)
{
    const QFontMetricsF metrics(font, device);
    // A near-unbounded height means only the width limits the layout.
    const QRectF laidOut = metrics.boundingRect(QRectF(0, 0, box.width(), 1e9), flags, text);
    const double inkBelowBaseline = std::max(0.0, metrics.tightBoundingRect(text).bottom());
    // laidOut ends at the last line's descent; removing the descent gives that line's baseline,
    // and the real ink below it is added back. With height 30, descent 3 and ink 2 below the
    // baseline, 29 is compared with the box height.
    const double lastInk = laidOut.height() - metrics.descent() + inkBelowBaseline;
    return laidOut.width() <= box.width() && lastInk <= box.height();
}

// From 9 pt down to a floor of 7 pt this tries 9, 8.75 … 7, nine sizes; 0.25 is exact in binary,
// so the floor itself is reached.
constexpr double kFitStepPoints = 0.25;

// The font and flags a text item is drawn with: its own font when it fits or is not to be fitted,
// else the largest size down to the floor at which it fits; at the floor it wraps anywhere and
// runs on below the box rather than be cut.
std::pair<QFont, int> fittedFont(const PrintText& item, QPaintDevice* device, const QRectF& box)
{
    const int flags = int(alignmentOf(item.align)) | Qt::AlignTop | (item.wordWrap ? Qt::TextWordWrap : 0);
    // Without a floor, or when rotated, the text keeps its own size and is not measured.
    if (item.minPointSize <= 0 || item.rotationDeg != 0)
        return {fontOf(item.font, item.font.pointSize), flags};
    for (double size = item.font.pointSize; size >= item.minPointSize; size -= kFitStepPoints) {
        QFont font = fontOf(item.font, size);
        if (fitsBox(font, device, box, flags, item.text))
            return {font, flags};
    }
    // Anywhere-wrapping replaces word wrapping so a long unbroken string still breaks inside the
    // width, and TextDontClip lets the extra lines run below the box.
    return {fontOf(item.font, item.minPointSize),
            int(alignmentOf(item.align)) | Qt::AlignTop | Qt::TextWrapAnywhere | Qt::TextDontClip};
}

// Visited once per item; each operator sets the pen and brush it needs, because the painter keeps
// whatever the previous item left.
struct ItemPainter
{
    QPainter& painter;
    double dotsPerMm;
    // Null when painting for a printer or preview.
    QList<PdfDrawnText>* drawn; // what was drawn with which font, when a PDF's text layer needs it

    void operator()(const PrintText& item) const
    {
        const QRectF box = toDevice(item.boxMm, dotsPerMm);
        const auto [font, flags] = fittedFont(item, painter.device(), box);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(box, flags, item.text);
        // The fitted font is recorded, not the item's own, in paint order; CorrectPdfTextLayer
        // pairs these texts with the glyphs in the same order.
        if (drawn)
            drawn->append({font, item.text});
    }
    void operator()(const PrintLine& item) const
    {
        painter.setPen(penOf(item.widthMm, dotsPerMm));
        painter.drawLine(item.fromMm * dotsPerMm, item.toMm * dotsPerMm);
    }
    void operator()(const PrintRect& item) const
    {
        painter.setPen(penOf(item.widthMm, dotsPerMm));
        // Without this, the brush left by a filled polygon would fill the rectangle.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(toDevice(item.boxMm, dotsPerMm));
    }
    void operator()(const PrintEllipse& item) const
    {
        painter.setPen(penOf(item.widthMm, dotsPerMm, item.color));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(toDevice(item.boxMm, dotsPerMm));
    }
    void operator()(const PrintPolygon& item) const
    {
        QPolygonF polygon;
        for (const QPointF& point : item.pointsMm)
            polygon.append(point * dotsPerMm);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(item.color));
        painter.drawPolygon(polygon);
    }
    void operator()(const PrintPicture& item) const
    {
        // Bytes that do not decode are skipped without drawing anything.
        const QImage image = QImage::fromData(item.image);
        if (!image.isNull())
            painter.drawImage(toDevice(item.boxMm, dotsPerMm), image);
    }
};

} // namespace

// Song, Kai and Fangsong names map to the serif family, Hei and YaHei names to the sans family.
void InstallFontSubstitutes()
{
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const struct
    {
        const char16_t* windowsName;
        const QString& notoName;
    } kSubstitutes[] = {
        {u"宋体", serif},        {u"SimSun", serif},  {u"新宋体", serif},         {u"NSimSun", serif},
        {u"楷体_GB2312", serif}, {u"楷体", serif},    {u"仿宋_GB2312", serif},    {u"黑体", sans},
        {u"SimHei", sans},       {u"微软雅黑", sans}, {u"Microsoft YaHei", sans},
    };
    for (const auto& substitute : kSubstitutes)
        QFont::insertSubstitution(QString::fromUtf16(substitute.windowsName), substitute.notoName);
}

void PaintPrintPage(QPainter& painter, const PrintPage& page, double dotsPerMm, QList<PdfDrawnText>* drawn)
{
    // Save and restore keep the antialiasing hint and the pen, brush and font the items set from
    // leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ItemPainter paintItem{painter, dotsPerMm, drawn};
    for (const PrintItem& item : page.items)
        std::visit(paintItem, item);
    painter.restore();
}

namespace {

bool paintPdf(const PrintDocument& document, QIODevice& device, QList<PdfDrawnText>& drawn, QString* error)
{
    InstallFontSubstitutes();
    QPdfWriter writer(&device);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("中国澄岚银行网银企业客户端"));
    writer.setResolution(kPdfResolution);
    // Zero margins put the device origin at the paper's top-left corner, as PaintPrintPage
    // expects.
    writer.setPageLayout(QPageLayout(QPageSize(document.pageSizeMm, QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("无法生成PDF文件");
        return false;
    }
    const double dotsPerMm = kPdfResolution / kMmPerInch;
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        // The writer starts with one page, so a new page is begun before every page but the first.
        if (i > 0)
            writer.newPage();
        PaintPrintPage(painter, document.pages[i], dotsPerMm, &drawn);
    }
    // Finishing the PDF can itself fail, so end()'s result is the result.
    return painter.end();
}

} // namespace

bool WritePdf(const PrintDocument& document, QIODevice& device, QString* error)
{
    QByteArray written;
    QList<PdfDrawnText> drawn;
    {
        // The buffer lives only in this block, so it is closed before written is handed on.
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        if (!paintPdf(document, buffer, drawn, error))
            return false;
    }
    // The text layer is mended before anything reaches the device: a reader of the file finds the
    // characters that were drawn.
    const std::optional<QByteArray> corrected = CorrectPdfTextLayer(written, drawn, error);
    if (!corrected)
        return false;
    // A short write counts as failure, reported with the device's own message.
    if (device.write(*corrected) != corrected->size()) {
        if (error)
            *error = device.errorString();
        return false;
    }
    return true;
}

bool SavePdfFile(const PrintDocument& document, const QString& path, QString* error)
{
    // Painting and correction write into the atomic save's device; their errors and the save's
    // share the one *error.
    return SaveFileAtomically(
        path, [&](QIODevice& file) { return WritePdf(document, file, error); }, error);
}
