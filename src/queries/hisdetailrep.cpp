/*
 * Collects one value list per selected record and turns them into a print document of voucher
 * bands, which goes to the print service for a preview or a print. Begin must come before the
 * Appends of a run, because it sets the mode that Document reads and drops the earlier values.
 * Preview empties the collection once its call returns, while Print keeps it.
 */
#include "queries/hisdetailrep.h"

#include "platform/dialogs.h"
#include "queries/voucherlayout.h"

void TFormHisDetailRep::Begin(TVoucherMode mode, bool showStatus)
{
    m_mode = mode;
    m_showStatus = showStatus;
    m_values.clear();
    m_records.clear();
}

void TFormHisDetailRep::Append(int record, const QStringList& values)
{
    m_records.append(record);
    m_values.append(values);
}

bool TFormHisDetailRep::Document(PrintDocument& document, QString* error) const
{
    QList<TVoucherBand> bands;
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        // Detail values always make a band, so only transfer-mode values can stop the document.
        if (m_mode == TVoucherMode::Detail) {
            bands.append(DetailVoucherBand(m_values[i]));
            continue;
        }
        TVoucherBand band;
        QString problem;
        if (!TransferVoucherBand(m_values[i], m_showStatus, band, &problem)) {
            if (error)
                *error = QStringLiteral("第%1条记录：").arg(m_records[i] + 1) + problem;
            // One record that cannot make a band abandons the whole document, so no part of the
            // run is printed.
            return false;
        }
        bands.append(band);
    }
    document = VoucherDocument(bands);
    document.title = Title;
    return true;
}

bool TFormHisDetailRep::documentOrWarn(PrintDocument& document) const
{
    QString error;
    if (Document(document, &error))
        return true;
    Warn(error, Caption::system());
    return false;
}

void TFormHisDetailRep::Preview()
{
    PrintDocument document;
    if (documentOrWarn(document))
        PrintService().preview({[document] { return document; }, {}});
    m_values.clear();
    m_records.clear();
}

bool TFormHisDetailRep::Print() const
{
    PrintDocument document;
    return documentOrWarn(document) && PrintService().print({[document] { return document; }, {}});
}

TFormHisDetailRep& FormHisDetailRep()
{
    static TFormHisDetailRep report;
    return report;
}
