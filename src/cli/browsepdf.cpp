#include "cli/commands.h"
#include "platform/printpainter.h"
#include "queries/browsefiles.h"
#include "queries/browsevouchers.h"
#include "queries/voucherlayout.h"
#include "shell/recordset.h"

namespace {

// "3,7,12" as record numbers (0-based); nullopt with *error for a number that is no row.
std::optional<QList<int>> recordsOf(const QString& rows, int recordCount, QString* error)
{
    QList<int> records;
    for (const QString& piece : rows.split(u',')) {
        bool ok = false;
        const int row = piece.trimmed().toInt(&ok);
        if (!ok || row < 1 || row > recordCount) {
            *error = QStringLiteral("没有第%1条记录（共%2条）").arg(piece.trimmed()).arg(recordCount);
            return std::nullopt;
        }
        records.append(row - 1);
    }
    return records;
}

} // namespace

// The vouchers of the rows, as a clerk would print them after clicking the first of them.
int WriteBrowseVouchers(TBrowseKind kind, const TRecordSet& set, const QString& pdf, const QString& rows)
{
    QString error;
    const std::optional<QList<int>> chosen = recordsOf(rows, set.RecordCount(), &error);
    if (!chosen) {
        PrintErr(error);
        return 2;
    }
    const QList<int> records = SortedVoucherRecords(*chosen);
    const TVoucherMode mode = kind == TBrowseKind::Deal ? TVoucherMode::Transfer : TVoucherMode::Detail;
    const bool panelShowsVoucherNo =
        !set.RecordText(chosen->first(), set.FieldIndex(QStringLiteral("凭证号"))).isEmpty();
    const TVoucherBuild build = BuildVoucherBands(mode, set, records, panelShowsVoucherNo);
    if (!build.Ok()) {
        PrintErr(build.Error);
        return 2;
    }
    if (!SavePdfFile(VoucherDocument(build.Bands), pdf, &error)) {
        PrintErr(error);
        return 1;
    }
    return 0;
}
