#include "fuzzsupport.h"
#include "paydeduct/payconvert.h"
#include "paydeduct/recordline.h"
#include "platform/gbk.h"

#include <cstdlib>

// A customer's file converted through a template: the template's bytes, a NUL, one byte choosing
// text or sheet, the rows and the file's separator, then the file (a sheet as tab-separated lines).
// No record may come out with its fields shifted, and the preview must agree with the conversion.
namespace {

TPayTemplate fallbackTemplate()
{
    TPayTemplate t;
    t.Money = QStringLiteral("2");
    t.Columns = {{QStringLiteral("账号"), QStringLiteral("3")},
                 {QStringLiteral("金额"), QStringLiteral("1")},
                 {QStringLiteral("户名"), QStringLiteral("2")}};
    return t;
}

TPaySource sheetSource(QByteArrayView bytes, int extraRows)
{
    TPaySource source;
    source.kind = PayFileKind::Sheet;
    const QString text = Gbk::decode(bytes);
    for (QStringView line : QStringView(text).split(u'\n'))
        source.sheet.rows.append(line.toString().split(u'\t'));
    source.sheet.rowCount = int(source.sheet.rows.size()) + extraRows;
    return source;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const qsizetype nul = bytes.indexOf('\0');
    std::optional<TPayTemplate> parsed = nul > 0 ? ParsePayTemplateForUse(bytes.left(nul)) : std::nullopt;
    const TPayTemplate payTemplate = parsed ? *parsed : fallbackTemplate();
    const QByteArray body = bytes.mid(nul + 1);
    if (body.isEmpty())
        return 0;
    const uchar choice = uchar(body[0]);
    const QByteArray file = body.mid(1);
    const TPaySource source = choice & 1 ? sheetSource(file, (choice >> 1) & 3) : TextSource(file);

    static const char16_t* const fileSeparators[] = {u"|", u",", u"::", u" ", u"亅", u"\t", u"", u"||"};
    TConvertRange range = FullRange(source, payTemplate);
    range.first = 1 + ((choice >> 3) & 1);
    range.last -= (choice >> 4) & 1;
    range.fileSeparator = QString::fromUtf16(fileSeparators[(choice >> 5) & 7]);

    const TConvertResult result = ConvertSource(source, payTemplate, range, [](int, int) { return true; });
    const QString separator = payTemplate.separator();
    for (const QString& record : result.records) {
        if (!payTemplate.Columns.isEmpty() &&
            RecordFields(record, separator).size() != payTemplate.Columns.size())
            std::abort();
    }
    // The rows the preview keeps are the conversion's first records, and each reads back into the
    // fields it was made of (an empty one as the single blank a saved record holds).
    qsizetype kept = 0;
    for (const TRowOutcome& row : PreviewRows(source, payTemplate, range)) {
        if (row.verdict != RowVerdict::Kept)
            continue;
        if (result.ok() && row.record != result.records.value(kept++))
            std::abort();
        QStringList fields = row.fields;
        for (qsizetype k = 0; k + 1 < fields.size(); ++k) {
            if (fields[k].isEmpty())
                fields[k] = QStringLiteral(" ");
        }
        if (!fields.isEmpty() && RecordFields(row.record, separator) != fields)
            std::abort();
    }
    (void)ExportTextBytes(result.records, separator, true);
    (void)DroppedRowsMessage(result.droppedRows);
    return 0;
}
