/*
 * Paints the main window's banner and the work area's background by hand, with gradients, a coin
 * mark from drawCoin and fonts from titleFont, so neither widget needs an image file. Both paint
 * events redraw the whole widget from its current size, so a resize rescales the mark and keeps
 * each gradient spanning the full width or height.
 */
#include "shell/artwork.h"

#include "platform/version.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBankRed(0xa8, 0x14, 0x1e);
const QColor kDeepRed(0x6e, 0x08, 0x10);
const QColor kGold(0xe8, 0xc2, 0x6a);

// The bank's mark: a gold ring around a square hole, like an old coin.
void drawCoin(QPainter& painter, QPointF centre, qreal radius, const QColor& colour)
{
    QPainterPath coin;
    coin.addEllipse(centre, radius, radius);
    // The hole's half-side is 36% of the radius, and the path's default odd-even fill leaves the
    // inner square unpainted; a radius of 20 gives a hole 14.4 pixels across.
    const qreal hole = radius * 0.36;
    coin.addRect(QRectF(centre.x() - hole, centre.y() - hole, 2 * hole, 2 * hole));
    painter.fillPath(coin, colour);
}

QFont titleFont(const QFont& base, int pixelSize, bool bold)
{
    QFont font(base);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

TBannerPanel::TBannerPanel(QWidget* parent) : QWidget(parent) {}

void TBannerPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, width(), 0);
    background.setColorAt(0, kDeepRed);
    background.setColorAt(0.45, kBankRed);
    background.setColorAt(1, kBankRed.lighter(135));
    painter.fillRect(rect(), background);
    painter.fillRect(QRect(0, height() - 2, width(), 2), kGold);

    // The coin's radius is 32% of the banner height, its left edge 12 px in, centred vertically; a
    // 60 px banner gives a radius of 19.2, so the coin ends near 50 px and the text starts at
    // int(24 + 38.4) = 62 px.
    const qreal radius = height() * 0.32;
    drawCoin(painter, QPointF(12 + radius, height() / 2.0), radius, kGold);

    const int textLeft = int(24 + 2 * radius);
    painter.setPen(Qt::white);
    painter.setFont(titleFont(font(), 21, true));
    painter.drawText(QRect(textLeft, 4, width(), 28), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("中国澄岚银行"));
    painter.setPen(kGold);
    painter.setFont(titleFont(font(), 12, false));
    painter.drawText(QRect(textLeft, 29, width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("网银企业客户端  V") + QLatin1String(kProgramVersion));
}

TWorkBackground::TWorkBackground(QWidget* parent) : QWidget(parent) {}

void TWorkBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0xfb, 0xf7, 0xf2));
    background.setColorAt(1, QColor(0xee, 0xe4, 0xd8));
    painter.fillRect(rect(), background);

    const QPointF centre(width() / 2.0, height() / 2.0 - 30);
    const qreal radius = std::min(width(), height()) * 0.16;
    // An alpha of 28 out of 255 makes the coin a faint watermark in the bank red; the caption
    // below uses 90, so it reads more strongly than the mark.
    drawCoin(painter, centre, radius, QColor(0xa8, 0x14, 0x1e, 28));
    painter.setPen(QColor(0xa8, 0x14, 0x1e, 90));
    painter.setFont(titleFont(font(), 26, true));
    painter.drawText(QRectF(0, centre.y() + radius + 16, width(), 40), Qt::AlignCenter,
                     QStringLiteral("中国澄岚银行网银企业客户端"));
}
