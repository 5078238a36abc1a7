#include "fuzzsupport.h"

#include "queries/browsefiles.h"
#include "queries/browsevouchers.h"
#include "queries/voucherlayout.h"
#include "shell/recordset.h"
#include <algorithm>

// A saved file for the offline browsers: the first byte picks the kind, the rest is the file.
// What loads is totalled, listed and printed as vouchers, as the screens would.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const TBrowseKind kind = data[0] & 1 ? TBrowseKind::Detail : TBrowseKind::Deal;
    TRecordSet set;
    const TBrowseLoad load = ParseBrowseBytes(kind, FuzzBytes(data + 1, size - 1), set);
    // A refused file keeps only the records before the line it names, and says why.
    if (!load.Ok && (load.Message.isEmpty() || (load.Line > 0 && set.RecordCount() >= load.Line) ||
                     load.Lines.size() != std::max(load.Line - 1, 0)))
        __builtin_trap();
    // A flow value is one field of its line, trimmed: never a separator, never a blank at an end
    // (the amount, rewritten with two decimals, aside).
    const int amountField = set.FieldIndex(QStringLiteral("金额"));
    for (int record = 0; kind == TBrowseKind::Deal && record < set.RecordCount(); ++record) {
        for (int field = 0; field < set.FieldCount(); ++field) {
            const QString value = set.RecordText(record, field);
            const bool blankEnd =
                !value.isEmpty() && (value.front().unicode() <= 0x20 || value.back().unicode() <= 0x20);
            if (value.contains(u'|') || (blankEnd && field != amountField))
                __builtin_trap();
        }
    }
    // Listed as it is read, the file gives the same records, or the same refusal, and nothing else.
    QString listed;
    const TBrowseLoad listLoad = ListBrowseBytes(kind, FuzzBytes(data + 1, size - 1), TextEncoding::Guess,
                                                 [&](QStringView block) { listed += block; });
    if (listLoad.Ok != load.Ok || listLoad.Line != load.Line || (!load.Ok && !listed.isEmpty()) ||
        listed.count(u'\n') != (load.Ok ? set.RecordCount() + 1 : 0))
        __builtin_trap();
    qsizetype at = 0;
    for (int record = 0; load.Ok && record < set.RecordCount(); ++record) {
        QString line;
        for (int field = 0; field < set.FieldCount(); ++field)
            line += (field ? QStringLiteral("|") : QString()) + set.RecordText(record, field);
        line += u'\n';
        if (!QStringView(listed).sliced(at).startsWith(line))
            __builtin_trap();
        at += line.size();
    }
    QList<int> records;
    for (int record = set.RecordCount() - 1; record >= 0 && records.size() < 4; --record)
        records.append(record);
    const TVoucherBuild build =
        BuildVoucherBands(kind == TBrowseKind::Deal ? TVoucherMode::Transfer : TVoucherMode::Detail, set,
                          SortedVoucherRecords(records), true);
    (void)VoucherDocument(build.Bands);
    return 0;
}
