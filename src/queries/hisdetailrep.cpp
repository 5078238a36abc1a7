#include "queries/hisdetailrep.h"

#include "platform/dialogs.h"
#include "queries/voucherlayout.h"

void TFormHisDetailRep::Begin(TVoucherMode mode, bool showStatus)
{
    m_mode = mode;
    m_showStatus = showStatus;
    m_values.clear();
}

void TFormHisDetailRep::Append(const QStringList& values)
{
    m_values.append(values);
}

bool TFormHisDetailRep::Document(PrintDocument& document, QString* error) const
{
    QList<TVoucherBand> bands;
    for (const QStringList& values : m_values) {
        if (m_mode == TVoucherMode::Detail) {
            bands.append(DetailVoucherBand(values));
            continue;
        }
        TVoucherBand band;
        if (!TransferVoucherBand(values, m_showStatus, band, error))
            return false;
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
}

bool TFormHisDetailRep::Print() const
{
    PrintDocument document;
    return documentOrWarn(document) && PrintService().print({[document] { return document; }, {}});
}

bool TFormHisDetailRep::SaveAsPdf(const QString& path, QString* error) const
{
    PrintDocument document;
    return Document(document, error) && PrintService().saveAsPdf(document, path, error);
}

TFormHisDetailRep& FormHisDetailRep()
{
    static TFormHisDetailRep report;
    return report;
}
