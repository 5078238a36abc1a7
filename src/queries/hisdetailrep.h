#pragma once

#include "platform/printservice.h"
#include "queries/browsevouchers.h"

#include <QList>
#include <QStringList>

// The voucher report of the two offline browsers, kept for the whole run. The screen that prints
// sets its mode, clears it and appends the values of each selected record (in ascending record
// order) before every preview or print; the report then lays one voucher band per record out,
// three to an A4 page, and prints or previews them through the print service.
class TFormHisDetailRep
{
public:
    // Starts a new run of vouchers in mode; the values of the previous one are dropped.
    void Begin(TVoucherMode mode, bool showStatus);
    // One record's values in the mode's order (TransferVoucherValues or DetailVoucherValues);
    // record is its number in the data set, for naming it when it cannot be printed.
    void Append(int record, const QStringList& values);

    TVoucherMode Mode() const { return m_mode; }
    const QList<QStringList>& Values() const { return m_values; }
    QString Title = VoucherReportTitle;

    // The document of the collected records; false with *error when a record's values cannot
    // make a band (a 制单时间 that is no date-time): then nothing is printed.
    bool Document(PrintDocument& document, QString* error) const;
    // Shows the problem in a warning box when the document cannot be made. The values are let go
    // once the preview is closed.
    void Preview();
    bool Print() const;

private:
    bool documentOrWarn(PrintDocument& document) const;

    TVoucherMode m_mode = TVoucherMode::Transfer;
    bool m_showStatus = false;
    QList<QStringList> m_values;
    QList<int> m_records;
};

// The one report of the run.
TFormHisDetailRep& FormHisDetailRep();
