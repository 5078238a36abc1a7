/*
 * Builds the transfer and detail receipts as one-page print documents. Each builder anchors a
 * TReportBand at the receipt margin and adds, in order, the heading, the fixed captions and named
 * value texts from the receipt record, the seal, and the form's rulings. It then calls
 * KeepTextsClearOfRulings, so every ruling is already on the page when text boxes are cut back
 * from them. AddReceiptSeal works on the page directly and adds the margin itself. receiptDocument
 * wraps the finished page under the receipt title.
 */
#include "queries/receiptlayout.h"

#include "queries/reportband.h"

#include <QtMath>

namespace {

// Used for the name and bank values, which may wrap; every other value keeps the band's 4.5 mm
// label height.
constexpr double kRichTextHeightMm = 8.5; // two lines
// Seal diameter; at this size the radius is 11.9 mm, and every other seal measure is derived from
// it.
constexpr double kSealSizeMm = 23.8;
// One colour shared by the ring, the arc characters, the star and the legend.
constexpr quint32 kSealRed = 0xffd2141e;

// Both builders end here, so each receipt document has exactly one page.
PrintDocument receiptDocument(const PrintPage& page)
{
    PrintDocument document;
    document.title = ReceiptTitle();
    document.pages.append(page);
    return document;
}

// The title box is 7 mm high and uses the heading font instead of the band's 4.5 mm 宋体 default.
void heading(TReportBand& band)
{
    band.text(QStringLiteral("QRLabel1"), 53.4, 3.2, 78.1, ReceiptTitle(), 7.0, ReportHeadingFont());
}

// Transfer grid in band millimetres. A header strip from 13.2 to 21.4 is divided at each
// caption/value boundary. The body runs from 21.4 to 110.3 and is split at 115.9 into halves.
// Full-width rows lie under the parties (45.8) and the amounts (53.7).
void transferRulings(TReportBand& band)
{
    for (const double left : {9.8, 28.6, 68.8, 87.0, 127.5, 145.8, 182.8})
        band.vertical(left, 13.2, 21.4);
    for (const double top : {13.2, 21.4, 45.8, 53.7, 110.3})
        band.horizontal(top, 9.8, 182.8);
    for (const double left : {9.8, 115.9, 182.8})
        band.vertical(left, 21.4, 110.3);
    // These two stop at 45.8: they separate the one-character side captions from the row captions
    // only over the party block.
    band.vertical(16.4, 21.4, 45.8);
    band.vertical(102.9, 21.4, 45.8);
    // 96.0 continues to 62.1, so it also splits the amount and purpose rows. 28.6 continues to
    // 93.4, dividing captions from values down to the operator rows.
    band.vertical(96.0, 21.4, 62.1);
    band.vertical(28.6, 21.4, 93.4);
    // Splits each party block into name, account and bank rows.
    for (const double top : {31.2, 36.5}) {
        band.horizontal(top, 16.4, 96.0);
        band.horizontal(top, 102.9, 182.8);
    }
    // The page items, printed where the page ends; one receipt per page puts them here.
    band.horizontal(62.0, 9.8, 182.8);
    // Only the left half is ruled into rows (status, operators, notice); the seal sits in the
    // unruled right half.
    for (const double top : {69.6, 77.3, 85.2, 93.5, 102.2})
        band.horizontal(top, 9.8, 115.9);
}

// Detail grid: the header strip has eight columns, the body ends at 86.5, and 116.2 divides the
// halves from the amount row down.
void detailRulings(TReportBand& band)
{
    for (const double left : {9.8, 29.9, 53.2, 67.5, 92.1, 106.9, 130.4, 151.6, 182.8})
        band.vertical(left, 13.2, 21.4);
    for (const double top : {13.2, 21.4, 45.8, 54.0, 86.5})
        band.horizontal(top, 9.8, 182.8);
    band.vertical(9.8, 21.4, 86.5);
    band.vertical(182.8, 21.4, 86.5);
    for (const double left : {16.7, 96.0, 102.9, 116.2})
        band.vertical(left, 21.4, 45.8);
    band.vertical(29.9, 21.4, 69.3);
    // A short divider between the amount in words and the amount in figures, just inside the 45.8
    // and 54.0 rows.
    band.vertical(96.0, 46.0, 53.9);
    band.vertical(116.2, 45.8, 86.3);
    for (const double top : {30.7, 36.5}) {
        band.horizontal(top, 16.7, 96.0);
        band.horizontal(top, 102.9, 182.8);
    }
    for (const double top : {61.4, 69.4, 78.1})
        band.horizontal(top, 9.8, 116.2);
}

} // namespace

// Coordinates are band-relative; the band adds the 10 mm margin. Texts added after
// KeepTextsClearOfRulings would not be trimmed, so it stays last before the page is wrapped.
PrintDocument TransferReceiptDocument(const TTransferReceipt& r)
{
    PrintPage page;
    TReportBand band(page, QPointF(ReceiptMarginMm, ReceiptMarginMm));
    heading(band);
    band.caption(11.1, 15.1, 15.3, u"币  种：");
    band.text(QStringLiteral("qrlblCur"), 29.1, 15.3, 39.2, r.Cur);
    band.caption(70.6, 15.1, 15.3, u"日  期：");
    band.text(QStringLiteral("qrlblDate"), 88.1, 15.1, 37.0, r.Date);
    band.caption(128.3, 14.8, 17.2, u"凭证号：");
    band.text(QStringLiteral("qrlblCreditNo"), 146.6, 14.8, 36.0, r.CreditNo);

    // 付, 款 and 人 are stacked one character per label at the three row tops.
    band.sideCaption(10.6, {24.6, 31.2, 38.1}, 4.5, u"付款人");
    band.caption(17.2, 24.6, 11, u"全  称");
    band.caption(17.2, 32.3, 11, u"账  号");
    band.caption(17.2, 40.0, 11, u"开户行");
    // Two-line boxes start above their caption row (22.2 against 24.6), so a wrapped second line
    // ends at 30.7, before the 31.2 ruling; the bank box ends at 45.5, before 45.8.
    band.text(QStringLiteral("qrtxtPayAccName"), 30.2, 22.2, 64.8, r.PayAccName, kRichTextHeightMm);
    band.text(QStringLiteral("qrlblPayAcc"), 30.2, 31.8, 64.3, r.PayAcc);
    band.text(QStringLiteral("qrtxtPayAccBank"), 29.9, 37.0, 64.8, r.PayAccBank, kRichTextHeightMm);

    band.sideCaption(97.1, {23.8, 31.0, 38.4}, 4.0, u"收款人");
    band.caption(104.2, 23.8, 11, u"全  称");
    band.caption(104.2, 31.8, 11, u"账  号");
    band.caption(104.2, 39.7, 11, u"开户行");
    band.text(QStringLiteral("qrtxtRecAccName"), 116.9, 22.2, 64.8, r.RecAccName, kRichTextHeightMm);
    band.text(QStringLiteral("qrlblRevAcc"), 116.9, 32.0, 64.6, r.RevAcc);
    band.text(QStringLiteral("qrtxtRecAccBank"), 116.9, 37.3, 64.8, r.RecAccBank, kRichTextHeightMm);

    band.caption(11.6, 47.6, 15.1, u"大写金额");
    band.text(QStringLiteral("qrlblDMoney"), 29.9, 47.6, 65.6, r.DMoney);
    band.caption(98.7, 47.6, 14.8, u"小写金额");
    band.text(QStringLiteral("qrlblMoney"), 116.9, 47.6, 64.8, r.Money);
    band.caption(13.5, 55.0, 11.9, u"用  途");
    band.text(QStringLiteral("qrlblUseOf"), 29.4, 55.6, 65.6, r.UseOf);
    band.caption(100.8, 56.1, 11.4, u"验证码");
    band.text(QStringLiteral("qrlblCerCode"), 117.2, 55.8, 64.6, r.CerCode);
    band.caption(13.3, 64.1, 13.0, u"状  态");
    band.text(QStringLiteral("qrlblStatus"), 29.4, 63.6, 85.5, r.Status);

    band.caption(13.0, 72.0, 13, u"制  单：");
    band.caption(13.0, 79.6, 13, u"复  核：");
    band.caption(13.0, 87.6, 13, u"主  管：");
    band.text(QStringLiteral("qrlblMakOper"), 29.6, 71.4, 85.5, r.MakOper);
    band.text(QStringLiteral("qrlblChkOper"), 29.6, 79.6, 85.5, r.ChkOper);
    band.text(QStringLiteral("qrlblAppOper"), 29.6, 87.3, 85.5, r.AppOper);
    // The seal position is band-relative like the texts. Its box spans 137.3–161.1 across and
    // 73.0–96.8 down, in the right half below the 62.0 row.
    AddReceiptSeal(page, QPointF(137.3, 73.0), kSealSizeMm);
    band.text(QStringLiteral("QRLabel3"), 10.6, 96.0, 104.0,
              QStringLiteral("重要提示：银行受理成功，本回单不作为收付方交易确认的最终依据。"));
    band.text(QStringLiteral("qrlblPriNum"), 11.4, 104.0, 103.2, r.PriNum);
    transferRulings(band);
    KeepTextsClearOfRulings(page);
    return receiptDocument(page);
}

// Same sequence as the transfer receipt over the detail form's coordinates. The seal box here
// spans 58.7–82.5 down, ending inside the 86.5 body.
PrintDocument DetailReceiptDocument(const TDetailReceipt& r)
{
    PrintPage page;
    TReportBand band(page, QPointF(ReceiptMarginMm, ReceiptMarginMm));
    heading(band);
    band.caption(13.0, 15.1, 13.5, u"币  种：");
    band.text(QStringLiteral("qrlblCur"), 31.2, 15.1, 21.7, r.Cur);
    band.caption(54.0, 15.1, 13.0, u"日  期：");
    band.text(QStringLiteral("qrlblDate"), 68.3, 15.1, 23.3, r.Date);
    band.caption(93.1, 15.1, 13.0, u"凭证号：");
    band.text(QStringLiteral("qrlblCreditNo"), 108.2, 15.1, 21.4, r.CreditNo);
    // The serial number reuses the name qrlblCerCode, which the transfer receipt gives its 验证码
    // value; both are filled from CerCode.
    band.caption(131.5, 15.1, 19.3, u"交易流水号：");
    band.text(QStringLiteral("qrlblCerCode"), 152.1, 15.1, 30.4, r.CerCode);

    band.sideCaption(11.1, {24.6, 31.2, 38.1}, 4.5, u"付款人");
    band.caption(18.0, 23.3, 11, u"全  称");
    band.caption(18.0, 31.5, 11, u"账  号");
    band.caption(18.0, 40.0, 11, u"开户行");
    band.text(QStringLiteral("qrtxtPayName"), 31.0, 22.0, 64.8, r.PayName, kRichTextHeightMm);
    band.text(QStringLiteral("qrlblPayAcc"), 31.0, 31.8, 64.6, r.PayAcc);
    band.text(QStringLiteral("qrtxtPayBank"), 31.0, 37.0, 64.8, r.PayBank, kRichTextHeightMm);

    band.sideCaption(97.6, {23.8, 31.0, 38.4}, 4.0, u"收款人");
    band.caption(104.2, 23.8, 11, u"全  称");
    band.caption(104.2, 31.2, 11, u"账  号");
    band.caption(104.2, 40.2, 11, u"开户行");
    band.text(QStringLiteral("qrtxtRevName"), 117.2, 22.0, 64.8, r.RevName, kRichTextHeightMm);
    band.text(QStringLiteral("qrlblRevAcc"), 117.2, 31.8, 64.6, r.RevAcc);
    band.text(QStringLiteral("qrtxtRevBank"), 117.2, 37.0, 64.8, r.RevBank, kRichTextHeightMm);

    band.caption(12.7, 47.6, 15.1, u"大写金额");
    band.text(QStringLiteral("qrlblDMoney"), 31.0, 47.6, 64.3, r.DMoney);
    band.caption(98.2, 47.6, 14.8, u"小写金额");
    band.text(QStringLiteral("qrlblMoney"), 116.9, 47.6, 64.8, r.Money);
    band.caption(13.5, 55.0, 11.9, u"用  途");
    band.text(QStringLiteral("qrlblUseOf"), 30.7, 55.0, 85.2, r.UseOf);
    band.caption(13.0, 63.2, 13.2, u"钞汇标志");
    // The 钞汇标志 row is filled from MakOper under the name qrlblMakOper.
    band.text(QStringLiteral("qrlblMakOper"), 30.7, 62.7, 85.2, r.MakOper);
    band.text(QStringLiteral("QRLabel23"), 10.8, 71.4, 103.7,
              QStringLiteral("重要提示：电子回单可重复打印，如您已通过银行柜台取得相应纸质回单"));
    band.text(QStringLiteral("QRLabel19"), 11.2, 74.7, 102.4, QStringLiteral("，请注意核对，勿重复记账。"));
    band.text(QStringLiteral("qrlblPriNum"), 12.7, 79.9, 102.1, r.PriNum);
    AddReceiptSeal(page, QPointF(137.6, 58.7), kSealSizeMm);
    detailRulings(band);
    KeepTextsClearOfRulings(page);
    return receiptDocument(page);
}

// Draws the seal as vector items straight onto the page: a ring, the characters of the name on an
// arc, a ten-vertex star and a legend beneath. topLeftMm is band-relative and is converted here
// with ReceiptMarginMm, so it assumes a band anchored at that margin.
void AddReceiptSeal(PrintPage& page, QPointF topLeftMm, double sizeMm)
{
    const double radius = sizeMm / 2;
    // Example: size 23.8 gives radius 11.9, so a top-left of (137.3, 73.0) puts the centre at
    // (159.2, 94.9) on the page.
    const QPointF centre = topLeftMm + QPointF(radius + ReceiptMarginMm, radius + ReceiptMarginMm);
    // The ring's box is inset 0.4 mm on every side, half the 0.8 value passed after it.
    page.items.append(PrintEllipse{
        QRectF(centre - QPointF(radius, radius), QSizeF(sizeMm, sizeMm)).adjusted(0.4, 0.4, -0.4, -0.4), 0.8,
        kSealRed});

    // The bank's name along the upper arc, each character turned to face outwards.
    const QString name = QStringLiteral("中国澄岚银行");
    // At the default size the characters sit 8.5 mm from the centre.
    const double textRadius = radius - 3.4;
    const double span = 200.0; // degrees the name covers
    for (int i = 0; i < name.size(); ++i) {
        // Each character is centred in an equal slice of the 200° arc. For six characters the
        // angles are ±16.7, ±50 and ±83.3. None is 0, so KeepTextsClearOfRulings, which skips
        // rotated texts, never trims these boxes.
        const double angle = -span / 2 + span * (i + 0.5) / name.size();
        const double radians = qDegreesToRadians(angle);
        // Using sin for x and −cos for y puts 0° at the top and positive angles to the right,
        // because y grows down the page.
        const QPointF at = centre + QPointF(textRadius * std::sin(radians), -textRadius * std::cos(radians));
        // A 4×4 mm box centred on the arc point, with the slice angle as its rotation.
        PrintText character{QRectF(at - QPointF(2, 2), QSizeF(4, 4)),
                            name.mid(i, 1),
                            PrintFont{QStringLiteral("黑体"), 10.5, true},
                            PrintAlign::Left,
                            false,
                            {},
                            kSealRed,
                            angle};
        page.items.append(character);
    }

    // A five-pointed star in the middle.
    PrintPolygon star{{}, kSealRed};
    const double outer = radius * 0.3;
    const double inner = outer * 0.4;
    // Ten vertices every 36°, alternating outer tips (0.3 r) and inner notches (0.4 of that). At r
    // 11.9 these are 3.57 and 1.43 mm, and vertex 0 points straight up.
    for (int point = 0; point < 10; ++point) {
        const double radians = qDegreesToRadians(36.0 * point);
        const double r = point % 2 == 0 ? outer : inner;
        star.pointsMm.append(centre + QPointF(r * std::sin(radians), -r * std::cos(radians)));
    }
    page.items.append(star);

    // The legend box is 1.4 r wide, centred on the ring, and starts 0.38 r below the centre, under
    // the star: 16.66 mm wide and 4.52 mm down at the default size.
    page.items.append(
        PrintText{QRectF(centre.x() - radius * 0.7, centre.y() + radius * 0.38, radius * 1.4, 3.5),
                  QStringLiteral("电子回单专用章"),
                  PrintFont{QStringLiteral("黑体"), 6, false},
                  PrintAlign::Center,
                  false,
                  {},
                  kSealRed});
}
