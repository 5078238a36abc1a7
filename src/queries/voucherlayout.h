#pragma once

#include "platform/printservice.h"
#include "queries/browsevouchers.h"

// The transfer voucher report laid out on A4 portrait: 10 mm margins, bands of 190.0 × 89.7 mm
// one below another (three to a page), items in millimetres from each band's corner. Every
// filled item is a named text (qrlblpzno, rtmoney…), so tests and callers find it again; the
// status line is left out when it is not visible.

constexpr double VoucherMarginMm = 10.0;
constexpr double VoucherBandWidthMm = 190.0;
constexpr double VoucherBandHeightMm = 89.7;

// Bands per A4 page (297 mm less the margins).
int VouchersPerPage();

// The document of the bands, in order; title VoucherReportTitle. No bands, no pages.
PrintDocument VoucherDocument(const QList<TVoucherBand>& bands);

// Writes the vouchers as a PDF through the print service; false with *error on failure.
bool SaveVouchersAsPdf(const QList<TVoucherBand>& bands, const QString& path, QString* error = nullptr);
