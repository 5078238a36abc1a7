/*
 * Lays out transfer vouchers as bands stacked down A4 pages. VoucherDocument gives each band a
 * slot and opens a new page whenever the slot returns to zero. It fills each band with the fixed
 * captions, the band's values and the form's rulings, all in band millimetres offset by the slot's
 * origin. Only after every band is placed does each page go through KeepTextsClearOfRulings, so
 * boxes are cut back against every ruling on their page, including those of neighbouring bands.
 */
#include "queries/voucherlayout.h"

#include "queries/reportband.h"

namespace {

constexpr double kRichTextHeightMm = 4.5; // the rich texts hold one line
constexpr double kCaptionWidthMm = 13.0;  // the operator items size themselves to their text
constexpr double kOperatorWidthMm = 30.0;
constexpr double kPageHeightMm = 297.0;

// The grid stays within 79.4 mm of the band's top, with full-width rows under the parties, the
// amounts and at the bottom. 116.2 splits the amount row between words and figures; 93.7 splits
// the lower block between the remarks and the notice.
void rulings(TReportBand& band)
{
    for (const double top : {21.4, 45.8, 55.3, 79.4})
        band.horizontal(top, 9.8, 183.1);
    band.vertical(9.8, 21.4, 79.4);
    band.vertical(182.8, 21.4, 79.4);
    band.horizontal(28.8, 19.3, 92.1);
    band.horizontal(36.2, 19.3, 92.1);
    band.horizontal(28.8, 101.3, 182.8);
    band.horizontal(36.5, 101.3, 182.8);
    band.horizontal(63.0, 9.8, 93.7);
    band.vertical(19.3, 21.4, 62.9);
    for (const double left : {33.1, 92.1, 101.3, 116.2})
        band.vertical(left, 21.4, 45.8);
    band.vertical(116.2, 45.8, 55.3);
    band.vertical(93.7, 55.6, 79.4);
}

void captions(TReportBand& band)
{
    // The heading sits at the band top, 7 mm high, in the heading font.
    band.text({}, 66.1, 3.2, 67.5, QStringLiteral("中国澄岚银行电子转账凭证"), 7.0, ReportHeadingFont());
    band.caption(25.4, 14.6, 15.3, u"日  期：");
    band.caption(113.8, 14.8, 17.2, u"凭证号：");
    band.sideCaption(12.7, {24.6, 31.2, 38.1}, 4.5, u"付款人");
    band.caption(21.2, 23.3, 11, u"全  称");
    band.caption(21.2, 31.0, 11, u"账  号");
    band.caption(21.2, 38.4, 11, u"开户行");
    band.sideCaption(95.0, {23.8, 31.0, 38.4}, 4.0, u"收款人");
    band.caption(103.5, 23.8, 11, u"全  称");
    band.caption(103.5, 31.0, 11, u"账  号");
    band.caption(103.5, 39.2, 11, u"开户行");
    band.caption(10.8, 47.6, 7.9, u"大写");
    band.caption(10.8, 51.1, 7.9, u"金额");
    band.caption(10.8, 57.4, 7.4, u"用途");
    band.caption(10.6, 64.8, 10.1, u"备注：");
    band.text(QStringLiteral("QRLabel25"), 98.7, 65.4, 80.7,
              QStringLiteral("此凭证仅供参考，不做正式入账依据。"));
}

void values(TReportBand& band, const TVoucherBand& v)
{
    band.text(QStringLiteral("qrlbltradeDate"), 43.1, 14.6, 30.7, v.qrlbltradeDate);
    band.text(QStringLiteral("qrlblpzno"), 131.8, 14.8, 36.0, v.qrlblpzno);
    band.text(QStringLiteral("rtfzhName"), 34.4, 23.0, 57.1, v.rtfzhName, kRichTextHeightMm);
    band.text(QStringLiteral("qrlblbfNo"), 34.4, 31.0, 57.1, v.qrlblbfNo);
    band.text(QStringLiteral("rtcounterName"), 34.4, 37.8, 57.1, v.rtcounterName, kRichTextHeightMm);
    band.text(QStringLiteral("rtdfzhName"), 117.5, 22.5, 64.3, v.rtdfzhName, kRichTextHeightMm);
    band.text(QStringLiteral("qrlbldfNo"), 117.5, 31.2, 64.3, v.qrlbldfNo);
    band.text(QStringLiteral("rtdfcounterName"), 117.5, 38.4, 64.3, v.rtdfcounterName, kRichTextHeightMm);
    band.text(QStringLiteral("rtmoney"), 21.4, 47.9, 92.9, v.rtmoney, kRichTextHeightMm);
    band.text(QStringLiteral("qrlbl1"), 118.0, 48.2, 63.8, v.qrlbl1);
    band.text(QStringLiteral("qrlblUse"), 21.7, 57.1, 70.6, v.qrlblUse);
    band.text(QStringLiteral("QRLbmem1"), 23.3, 64.0, 66.7, v.QRLbmem1);
    band.text(QStringLiteral("QRLbmem2"), 23.3, 69.1, 66.7, v.QRLbmem2);
    // A hidden status adds no item at all, so the document then has no QRLblsta text.
    if (v.StatusVisible())
        band.text(QStringLiteral("QRLblsta"), 23.0, 73.8, 66.9, v.QRLblsta);
    // The operator line sits at 80.4, below the 79.4 bottom ruling. Its captions come from the
    // band data, not from fixed text.
    band.text(QStringLiteral("QRLabel22"), 16.9, 80.4, kCaptionWidthMm, v.QRLabel22);
    band.text(QStringLiteral("QRLblzg"), 30.7, 80.4, kOperatorWidthMm, v.QRLblzg);
    band.text(QStringLiteral("QRLabel23"), 65.6, 80.4, kCaptionWidthMm, v.QRLabel23);
    band.text(QStringLiteral("QRLblfhy"), 78.8, 80.4, kOperatorWidthMm, v.QRLblfhy);
    band.text(QStringLiteral("QRLabel24"), 120.4, 80.4, kCaptionWidthMm, v.QRLabel24);
    band.text(QStringLiteral("QRLblzdy"), 133.9, 80.4, kOperatorWidthMm, v.QRLblzdy);
}

} // namespace

// Only whole bands count: (297 − 2×10) / 89.7 = 3.09, truncated to 3.
int VouchersPerPage()
{
    return int((kPageHeightMm - 2 * VoucherMarginMm) / VoucherBandHeightMm);
}

PrintDocument VoucherDocument(const QList<TVoucherBand>& bands)
{
    PrintDocument document;
    document.title = VoucherReportTitle;
    const int perPage = VouchersPerPage();
    // Example with three per page: band 4 goes on the second page in slot 1, its corner at (10,
    // 99.7).
    for (qsizetype i = 0; i < bands.size(); ++i) {
        // An empty list never enters the loop and adds no page.
        if (i % perPage == 0)
            document.pages.append(PrintPage());
        TReportBand band(
            document.pages.last(),
            QPointF(VoucherMarginMm, VoucherMarginMm + double(i % perPage) * VoucherBandHeightMm));
        captions(band);
        values(band, bands[i]);
        rulings(band);
    }
    for (PrintPage& page : document.pages)
        KeepTextsClearOfRulings(page);
    return document;
}

bool SaveVouchersAsPdf(const QList<TVoucherBand>& bands, const QString& path, QString* error)
{
    return PrintService().saveAsPdf(VoucherDocument(bands), path, error);
}
