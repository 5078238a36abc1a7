#include "platform/printpainter.h"

#include "platform/savefile.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kPdfResolution = 1200;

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

QRectF toDevice(const QRectF& mm, double dotsPerMm)
{
    return {mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm};
}

QPen penOf(double widthMm, double dotsPerMm, quint32 color = PrintBlack)
{
    QPen pen{QColor::fromRgba(color)};
    pen.setWidthF(widthMm * dotsPerMm);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

struct ItemPainter
{
    QPainter& painter;
    double dotsPerMm;

    void operator()(const PrintText& item) const
    {
        QFont font(item.font.family);
        font.setPointSizeF(item.font.pointSize);
        font.setBold(item.font.bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int flags =
            int(alignmentOf(item.align)) | Qt::AlignTop | (item.wordWrap ? Qt::TextWordWrap : 0);
        painter.drawText(toDevice(item.boxMm, dotsPerMm), flags, item.text);
    }
    void operator()(const PrintLine& item) const
    {
        painter.setPen(penOf(item.widthMm, dotsPerMm));
        painter.drawLine(item.fromMm * dotsPerMm, item.toMm * dotsPerMm);
    }
    void operator()(const PrintRect& item) const
    {
        painter.setPen(penOf(item.widthMm, dotsPerMm));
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
        const QImage image = QImage::fromData(item.image);
        if (!image.isNull())
            painter.drawImage(toDevice(item.boxMm, dotsPerMm), image);
    }
};

} // namespace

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

void PaintPrintPage(QPainter& painter, const PrintPage& page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ItemPainter paintItem{painter, dotsPerMm};
    for (const PrintItem& item : page.items)
        std::visit(paintItem, item);
    painter.restore();
}

bool WritePdf(const PrintDocument& document, QIODevice& device, QString* error)
{
    InstallFontSubstitutes();
    QPdfWriter writer(&device);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("中国澄岚银行网银企业客户端"));
    writer.setResolution(kPdfResolution);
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
        if (i > 0)
            writer.newPage();
        PaintPrintPage(painter, document.pages[i], dotsPerMm);
    }
    return painter.end();
}

bool SavePdfFile(const PrintDocument& document, const QString& path, QString* error)
{
    return SaveFileAtomically(
        path, [&](QIODevice& file) { return WritePdf(document, file, error); }, error);
}
