#pragma once

#include "platform/printservice.h"
#include "queries/receipt.h"

// The two receipts laid out on A4 as the bank's forms place them: millimetres from the band's
// corner, which sits at the 10 mm page margins. Every filled label is a named text item (its
// report name: qrlblCur, qrtxtPayAccName…), so tests and callers can find it.

PrintDocument TransferReceiptDocument(const TTransferReceipt& receipt);
PrintDocument DetailReceiptDocument(const TDetailReceipt& receipt);

// The receipt seal: a red ring with the bank's name along its top, a star and "电子回单专用章",
// drawn as vector items at left/top (mm from the band's corner), size mm across.
void AddReceiptSeal(PrintPage& page, QPointF topLeftMm, double sizeMm);

// Where the band starts on the page.
constexpr double ReceiptMarginMm = 10.0;
