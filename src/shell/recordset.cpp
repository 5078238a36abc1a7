/*
 * Holds query results as fields, text or currency, stored column by column. Records are appended
 * and edited by record number, and shown in an order set by sort keys. A text cell either owns a
 * string or points at a span of a kept text that many cells share. The order is rebuilt only when
 * it is needed: appending under a sort, or changing a sorted field, marks it stale. RecordAt and
 * RowOf then sort it again with stable radix passes over cached 64-bit keys for each field,
 * currency units or collation ranks. Each change emits aboutToReset and reset. Between
 * DisableControls and EnableControls, only the first change announces and a single reset fires at
 * the end. An order change made outside such a pair emits aboutToReorder and reordered instead.
 */
#include "shell/recordset.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <numeric>
#include <utility>

namespace {

// Chinese collation: 汉字 by their pinyin reading, as a clerk's Chinese desktop sorts them.
UCollator* chineseCollator()
{
    // Opened once, on first use, and shared by every record set. It is null when ICU cannot open
    // the collation, and add then falls back to UTF-8 byte order.
    static UCollator* const collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open("zh", &status);
        return U_SUCCESS(status) ? opened : nullptr;
    }();
    return collator;
}

// The collation keys of texts, end to end in one buffer: compared with strcmp, cache-friendly.
class SortKeyArena
{
public:
    void add(QStringView text)
    {
        // One offset per call, so a key's id is its call number; sortKeys adds one text per
        // record, so the id is the record number.
        m_offsets.push_back(m_bytes.size());
        UCollator* collator = chineseCollator();
        if (!collator) { // no collation data: code-point order
            const QByteArray utf8 = text.toUtf8();
            m_bytes.insert(m_bytes.end(), utf8.begin(), utf8.end());
            m_bytes.push_back(0);
            return;
        }
        const size_t start = m_bytes.size();
        // The key is first made into 64 bytes of room. When it needs more, ucol_getSortKey returns
        // the full length, and the key is made again at that size. Example: a 100-byte key returns
        // 100, the buffer grows to start+100, and the second call fills it.
        m_bytes.resize(start + 64);
        const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
        int32_t length = ucol_getSortKey(collator, chars, int32_t(text.size()), m_bytes.data() + start, 64);
        if (length > 64) {
            m_bytes.resize(start + size_t(length));
            length = ucol_getSortKey(collator, chars, int32_t(text.size()), m_bytes.data() + start, length);
        }
        m_bytes.resize(start + size_t(length)); // the key ends with its 0 byte
    }
    const char* key(size_t i) const { return reinterpret_cast<const char*>(m_bytes.data() + m_offsets[i]); }
    // strcmp works because a collation key holds no 0 byte before its end.
    int compare(size_t a, size_t b) const { return std::strcmp(key(a), key(b)); }

private:
    std::vector<uint8_t> m_bytes;
    std::vector<size_t> m_offsets;
};

// Sorts ids[begin, end), whose keys agree on their first depth bytes, by the rest of their keys:
// a most-significant-byte radix sort, so unlike comparison sorts it stays linear in the keys' bytes;
// short runs are left to a comparison sort.
void sortByKeyBytes(std::vector<quint32>& ids, std::vector<quint32>& scratch, size_t begin, size_t end,
                    size_t depth, const SortKeyArena& arena)
{
    constexpr size_t kShortRun = 48;
    // Under 48 ids, a comparison sort on the key bytes from depth onward is used instead of
    // bucketing.
    if (end - begin < kShortRun) {
        std::sort(ids.begin() + qsizetype(begin), ids.begin() + qsizetype(end), [&](quint32 a, quint32 b) {
            return std::strcmp(arena.key(a) + depth, arena.key(b) + depth) < 0;
        });
        return;
    }
    auto byteOf = [&](quint32 id) { return size_t(static_cast<unsigned char>(arena.key(id)[depth])); };
    // Each byte b is counted in starts[b+1]; the prefix sums then make starts[b] the first
    // position of bucket b and starts[b+1] its end. Example: bytes {0,5,5} give bucket 0 as [0,1)
    // and bucket 5 as [1,3).
    std::array<size_t, 257> starts{};
    for (size_t i = begin; i < end; ++i)
        ++starts[byteOf(ids[i]) + 1];
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::array<size_t, 256> next{};
    std::copy(starts.begin(), starts.end() - 1, next.begin());
    // Distribution keeps the ids within a bucket in the order they had. scratch must be as long as
    // ids, since both are indexed from begin.
    for (size_t i = begin; i < end; ++i)
        scratch[begin + next[byteOf(ids[i])]++] = ids[i];
    // Each non-empty bucket is sorted again one byte deeper, because its keys now agree through
    // depth.
    std::copy(scratch.begin() + qsizetype(begin), scratch.begin() + qsizetype(end),
              ids.begin() + qsizetype(begin));
    // Bucket 0 holds the keys that ended here: equal keys, nothing left to order.
    for (size_t b = 1; b < 256; ++b)
        sortByKeyBytes(ids, scratch, begin + starts[b], begin + starts[b + 1], depth + 1, arena);
}

// Stable LSD radix sort of records by a 64-bit key per record, a digit at a time, skipping the
// digits all keys share: linear in the records, so 100,000 sort like ten times 10,000.
void radixSort(std::vector<int>& order, const std::vector<quint64>& keys, bool descending)
{
    const size_t n = order.size();
    // Fewer than two records are already in order.
    if (n < 2)
        return;
    // Each record travels with its key, so every pass reads one array front to back.
    struct Item
    {
        quint64 key;
        int record;
    };
    // Eleven bits a pass: amounts of up to ten digits take three passes, ranks one or two.
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    constexpr int kPasses = (64 + kBits - 1) / kBits;
    // Pass p reads bits 11p to 11p+10, so six passes cover all 64 bits.
    auto digitOf = [](quint64 key, int pass) { return size_t(key >> (kBits * pass)) & (kBuckets - 1); };
    std::vector<Item> items(n);
    // One read of the records fills the counts for every pass at once.
    std::vector<std::array<size_t, kBuckets>> counts(kPasses);
    for (size_t i = 0; i < n; ++i) {
        // Flipping every bit reverses the order, while ties still keep their input order, so
        // descending passes stay stable as well.
        const quint64 key = descending ? ~keys[size_t(order[i])] : keys[size_t(order[i])];
        items[i] = {key, order[i]};
        for (int pass = 0; pass < kPasses; ++pass)
            ++counts[size_t(pass)][digitOf(key, pass)];
    }
    std::vector<Item> scratch(n);
    for (int pass = 0; pass < kPasses; ++pass) {
        std::array<size_t, kBuckets>& count = counts[size_t(pass)];
        // When one bucket holds all n records, this pass would move nothing.
        if (std::find(count.begin(), count.end(), n) != count.end())
            continue; // every key has the same digit here
        size_t position = 0;
        // Turns the counts into bucket start positions. Example: counts {2,0,3} become {0,2,2}.
        for (size_t& bucket : count)
            position += std::exchange(bucket, position);
        for (const Item& item : items)
            scratch[count[digitOf(item.key, pass)]++] = item;
        items.swap(scratch);
    }
    for (size_t i = 0; i < n; ++i)
        order[i] = items[i].record;
}

// Names are separated by semicolons and trimmed, and empty names are dropped. Example: "a; b;;c "
// gives a, b, c.
QStringList splitFieldNames(const QString& names)
{
    QStringList parts;
    for (const QString& part : names.split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            parts.append(name);
    }
    return parts;
}

} // namespace

TRecordSet::TRecordSet(QObject* parent) : QObject(parent) {}

TRecordSet::~TRecordSet() = default;

void TRecordSet::AddTextField(const QString& name, int size)
{
    // Fields, columns and key caches stay aligned by index. The new column gets one empty cell for
    // each record already in the set.
    beginChange();
    m_fields.push_back({name, TFieldKind::Text, size});
    m_columns.emplace_back();
    m_columns.back().texts.resize(size_t(m_recordCount));
    m_sortKeyCache.emplace_back();
    endChange();
}

void TRecordSet::AddCurrencyField(const QString& name)
{
    beginChange();
    m_fields.push_back({name, TFieldKind::Currency, 0});
    m_columns.emplace_back();
    m_columns.back().money.resize(size_t(m_recordCount));
    m_sortKeyCache.emplace_back();
    endChange();
}

// A case-sensitive, linear search; the first field with the name wins.
int TRecordSet::FieldIndex(const QString& name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].Name == name)
            return int(i);
    }
    return -1;
}

QStringList TRecordSet::FieldNames() const
{
    QStringList names;
    for (const TFieldDef& field : m_fields)
        names.append(field.Name);
    return names;
}

int TRecordSet::Append()
{
    beginChange();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].Kind == TFieldKind::Text)
            m_columns[i].texts.emplace_back();
        else
            m_columns[i].money.emplace_back();
    }
    const int record = m_recordCount++;
    m_current = record; // as after Append and Post
    // With no sort keys, the order is the order of arrival, so the new record goes at the end and
    // the order stays valid. Under a sort, the whole order is rebuilt on its next use instead.
    if (m_sortKeys.empty()) {
        m_order.push_back(record);
        m_rowOfRecord.push_back(int(m_order.size()) - 1);
    } else {
        m_orderValid = false;
    }
    endChange();
    return record;
}

void TRecordSet::Reserve(int records)
{
    // Only capacity is reserved: no records are added and no signals are emitted.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].Kind == TFieldKind::Text)
            m_columns[i].texts.reserve(size_t(records));
        else
            m_columns[i].money.reserve(size_t(records));
    }
    m_order.reserve(size_t(records));
    m_rowOfRecord.reserve(size_t(records));
}

bool TRecordSet::SetText(int record, int field, const QString& text)
{
    Q_ASSERT(record >= 0 && record < m_recordCount && field >= 0 && field < FieldCount());
    if (m_fields[size_t(field)].Kind == TFieldKind::Currency) {
        // For a currency field, blank text clears the value to null, and text that does not parse
        // returns false without changing the cell.
        if (text.trimmed().isEmpty()) {
            SetCurrency(record, field, std::nullopt);
            return true;
        }
        const std::optional<Currency> value = Currency::parse(text);
        if (!value)
            return false;
        SetCurrency(record, field, value);
        return true;
    }
    beginChange();
    Column& column = m_columns[size_t(field)];
    TextCell& cell = column.texts[size_t(record)];
    // A cell takes an owned slot once and then keeps it: SetTextSpan sends owning cells back here,
    // so their slots are reused and never left behind.
    if (cell.source == kOwnText) {
        column.ownTexts[cell.offset] = text;
    } else {
        cell = {kOwnText, quint32(column.ownTexts.size()), 0};
        column.ownTexts.push_back(text);
    }
    valueChanged(record, field);
    endChange();
    return true;
}

int TRecordSet::KeepTexts(const QStringList& texts)
{
    // Returns the index of the first text added, for SetTextSpan. Example: with 3 texts already
    // kept, keeping 2 more returns 3, and the new texts are 3 and 4.
    const int first = int(m_keptTexts.size());
    if (m_keptTexts.isEmpty())
        m_keptTexts = texts; // shared, not copied
    else
        m_keptTexts += texts;
    return first;
}

bool TRecordSet::SetTextSpan(int record, int field, int text, qsizetype offset, qsizetype length)
{
    Q_ASSERT(record >= 0 && record < m_recordCount && field >= 0 && field < FieldCount());
    Q_ASSERT(m_fields[size_t(field)].Kind == TFieldKind::Text);
    if (text < 0 || text >= m_keptTexts.size())
        return false;
    const QString& source = m_keptTexts[text];
    // Written as offset > size - length so the sum cannot overflow. Example: for a 10-character
    // text, offset 8 with length 3 fails, because 8 > 7.
    if (offset < 0 || length < 0 || offset > source.size() - length)
        return false;
    constexpr qsizetype kMaxSpan = std::numeric_limits<quint32>::max();
    TextCell& cell = m_columns[size_t(field)].texts[size_t(record)];
    // A cell stores the text number plus one, so 0 means no text and kOwnText means an owned
    // string. Texts whose number plus one would reach kOwnText, and spans ending beyond 32 bits,
    // are copied into owned strings instead.
    if (cell.source == kOwnText || text >= qsizetype(kOwnText) - 1 || offset + length > kMaxSpan)
        return SetText(record, field, source.mid(offset, length)); // beyond what a cell's span holds
    beginChange();
    cell = {quint32(text) + 1, quint32(offset), quint32(length)};
    valueChanged(record, field);
    endChange();
    return true;
}

void TRecordSet::SetCurrency(int record, int field, std::optional<Currency> value)
{
    Q_ASSERT(record >= 0 && record < m_recordCount && field >= 0 && field < FieldCount());
    Q_ASSERT(m_fields[size_t(field)].Kind == TFieldKind::Currency);
    beginChange();
    m_columns[size_t(field)].money[size_t(record)] = value;
    valueChanged(record, field);
    endChange();
}

bool TRecordSet::SetText(int record, const QString& fieldName, const QString& text)
{
    const int field = FieldIndex(fieldName);
    return field >= 0 && SetText(record, field, text);
}

void TRecordSet::SetCurrency(int record, const QString& fieldName, std::optional<Currency> value)
{
    const int field = FieldIndex(fieldName);
    if (field >= 0)
        SetCurrency(record, field, value);
}

int TRecordSet::AppendTexts(const QStringList& values)
{
    // The append and every field value share one disable pair, so the model sees one reset instead
    // of one per field. Values beyond the field count are ignored. Missing values, and currency
    // texts that do not parse, leave their cells as Append made them.
    DisableControls();
    const int record = Append();
    for (int field = 0; field < FieldCount() && field < values.size(); ++field)
        SetText(record, field, values[field]);
    EnableControls();
    return record;
}

void TRecordSet::EmptyDataSet()
{
    // Sort keys and index names are kept, so later records are sorted the same way. The empty
    // order is valid as it stands.
    beginChange();
    for (Column& column : m_columns) {
        column.texts.clear();
        column.ownTexts.clear();
        column.money.clear();
    }
    m_keptTexts.clear();
    for (std::vector<quint64>& keys : m_sortKeyCache)
        keys.clear();
    m_recordCount = 0;
    m_current = -1;
    m_order.clear();
    m_rowOfRecord.clear();
    m_orderValid = true;
    endChange();
}

QString TRecordSet::RecordText(int record, int field) const
{
    // Takes a record number, not a row. Anything out of range gives an empty string.
    if (record < 0 || record >= m_recordCount || field < 0 || field >= FieldCount())
        return {};
    const Column& column = m_columns[size_t(field)];
    if (m_fields[size_t(field)].Kind == TFieldKind::Currency) {
        const std::optional<Currency>& value = column.money[size_t(record)];
        return value ? value->toFixed2() : QString();
    }
    const TextCell& cell = column.texts[size_t(record)];
    if (cell.source == kOwnText)
        return column.ownTexts[cell.offset];
    if (cell.source == 0)
        return {};
    const QString& source = m_keptTexts[qsizetype(cell.source) - 1];
    // When the span is the whole kept text, the shared string itself is returned instead of a
    // copy.
    if (cell.offset == 0 && cell.length == source.size())
        return source; // shared
    return QString(source.constData() + cell.offset, cell.length);
}

// A text field's value without making a string of it; valid until the set changes.
QStringView TRecordSet::textView(int record, int field) const
{
    // Has no range checks: the record and field must be valid, and the field must be a text field.
    const Column& column = m_columns[size_t(field)];
    const TextCell& cell = column.texts[size_t(record)];
    if (cell.source == kOwnText)
        return column.ownTexts[cell.offset];
    if (cell.source == 0)
        return {};
    return QStringView(m_keptTexts[qsizetype(cell.source) - 1]).mid(cell.offset, cell.length);
}

std::optional<Currency> TRecordSet::RecordCurrency(int record, int field) const
{
    if (record < 0 || record >= m_recordCount || field < 0 || field >= FieldCount() ||
        m_fields[size_t(field)].Kind != TFieldKind::Currency)
        return std::nullopt;
    return m_columns[size_t(field)].money[size_t(record)];
}

int TRecordSet::RecordAt(int row) const
{
    // Sorts first if the order is stale, so even const reads can rebuild the order.
    ensureOrder();
    return row >= 0 && row < m_recordCount ? m_order[size_t(row)] : -1;
}

int TRecordSet::RowOf(int record) const
{
    ensureOrder();
    return record >= 0 && record < m_recordCount ? m_rowOfRecord[size_t(record)] : -1;
}

QString TRecordSet::Text(int row, const QString& fieldName) const
{
    return Text(row, FieldIndex(fieldName));
}

void TRecordSet::SetCurrentRow(int row)
{
    // m_current holds a record number, so the current record stays the same when the order
    // changes. Rows out of range are ignored.
    if (row >= 0 && row < m_recordCount)
        m_current = RecordAt(row);
}

void TRecordSet::First()
{
    m_current = m_recordCount > 0 ? RecordAt(0) : -1;
}

QString TRecordSet::CurrentText(const QString& fieldName) const
{
    return RecordText(m_current, FieldIndex(fieldName));
}

const TIndexDef* TRecordSet::FindIndexDef(const QString& name) const
{
    for (const TIndexDef& def : m_indexDefs) {
        // Names match without regard to letter case, and the first definition with the name wins.
        if (def.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

void TRecordSet::AddIndexDef(const QString& name, const QString& fields, const QString& descFields)
{
    // Nothing is checked here; the fields are looked up only when the index is chosen.
    m_indexDefs.append({name, fields, descFields});
}

bool TRecordSet::SetIndexFieldNames(const QString& fieldNames)
{
    // An unknown field name returns false and leaves the order unchanged. An empty string gives no
    // keys, which means the order of arrival. Setting field names clears the index name, and
    // SetIndexName does the reverse.
    const std::optional<std::vector<SortKey>> keys = keysFor(fieldNames, {});
    if (!keys)
        return false;
    m_indexName.clear();
    m_indexFieldNames = fieldNames;
    changeOrder(*keys);
    return true;
}

bool TRecordSet::SetIndexName(const QString& name)
{
    std::vector<SortKey> keys;
    // An empty name removes any index and goes back to the order of arrival.
    if (!name.isEmpty()) {
        const TIndexDef* def = FindIndexDef(name);
        if (!def)
            return false;
        const std::optional<std::vector<SortKey>> defKeys = keysFor(def->Fields, def->DescFields);
        if (!defKeys)
            return false;
        keys = *defKeys;
    }
    m_indexFieldNames.clear();
    m_indexName = name;
    changeOrder(keys);
    return true;
}

std::optional<std::vector<TRecordSet::SortKey>> TRecordSet::keysFor(const QString& fields,
                                                                    const QString& descFields) const
{
    const QStringList descending = splitFieldNames(descFields);
    std::vector<SortKey> keys;
    for (const QString& name : splitFieldNames(fields)) {
        const int field = FieldIndex(name);
        if (field < 0)
            return std::nullopt;
        // A field sorts descending only when its name appears in the descending list exactly as
        // written. Names in that list that are not among the fields have no effect.
        keys.push_back({field, descending.contains(name)});
    }
    return keys;
}

void TRecordSet::changeOrder(std::vector<SortKey> keys)
{
    // Outside a disable pair, the sort runs at once between the reorder signals, so persistent
    // indexes can follow their records. Inside a pair, it counts as an ordinary change, folded
    // into the single reset at EnableControls.
    const bool announceAsReorder = m_disableCount == 0;
    if (announceAsReorder)
        Q_EMIT aboutToReorder();
    else
        beginChange();
    m_sortKeys = std::move(keys);
    m_orderValid = false;
    ensureOrder();
    if (announceAsReorder)
        Q_EMIT reordered();
    else
        endChange();
}

void TRecordSet::ensureOrder() const
{
    if (!m_orderValid)
        sortOrder();
}

const std::vector<quint64>& TRecordSet::sortKeys(int field) const
{
    std::vector<quint64>& keys = m_sortKeyCache[size_t(field)];
    // The cache is valid while its size matches the record count. An append makes the sizes
    // differ, and valueChanged empties it.
    if (keys.size() == size_t(m_recordCount))
        return keys;
    keys.resize(size_t(m_recordCount));
    const Column& column = m_columns[size_t(field)];
    if (m_fields[size_t(field)].Kind == TFieldKind::Currency) {
        // Null first, then by value: the sign bit flipped makes signed order unsigned.
        for (size_t record = 0; record < keys.size(); ++record) {
            const std::optional<Currency>& value = column.money[record];
            // Example: units -1 become 0x7FFFFFFFFFFFFFFF and units 1 become 0x8000000000000001,
            // so unsigned order keeps the signed order; null is 0.
            keys[record] = value ? quint64(value->units()) ^ (quint64(1) << 63) : 0;
        }
        return keys;
    }
    // Texts by rank in collation order; equal texts share a rank.
    SortKeyArena arena;
    for (int record = 0; record < m_recordCount; ++record)
        arena.add(textView(record, field));
    std::vector<quint32> sorted(keys.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::vector<quint32> scratch(keys.size());
    sortByKeyBytes(sorted, scratch, 0, sorted.size(), 0, arena);
    // Ranks are dense: texts A, B, A get ranks 0, 1, 0. Texts whose collation keys are equal share
    // a rank.
    quint32 rank = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && arena.compare(sorted[i - 1], sorted[i]) != 0)
            ++rank;
        keys[sorted[i]] = rank;
    }
    return keys;
}

void TRecordSet::sortOrder() const
{
    // Starts from the order of arrival, 0 to n-1. With no sort keys it stays that way.
    m_order.resize(size_t(m_recordCount));
    std::iota(m_order.begin(), m_order.end(), 0);
    // Least significant field first; each pass is stable, so equal records keep the order they
    // came in, in either direction.
    for (auto key = m_sortKeys.rbegin(); key != m_sortKeys.rend(); ++key)
        radixSort(m_order, sortKeys(key->field), key->descending);
    // m_rowOfRecord is the inverse of m_order, so RowOf(RecordAt(r)) gives back r.
    m_rowOfRecord.resize(m_order.size());
    for (size_t row = 0; row < m_order.size(); ++row)
        m_rowOfRecord[size_t(m_order[row])] = int(row);
    m_orderValid = true;
}

void TRecordSet::valueChanged(int record, int field)
{
    std::vector<quint64>& keys = m_sortKeyCache[size_t(field)];
    // A record past the end of the cache means the cache is already stale by its size. Otherwise
    // the cache is emptied and rebuilt on its next use.
    if (size_t(record) < keys.size())
        keys.clear();
    for (const SortKey& key : m_sortKeys) {
        // The order goes stale only when the changed field is one of the sort keys.
        if (key.field == field)
            m_orderValid = false;
    }
}

void TRecordSet::DisableControls()
{
    // Pairs can nest. Only the outermost EnableControls can emit reset.
    ++m_disableCount;
}

void TRecordSet::EnableControls()
{
    Q_ASSERT(m_disableCount > 0);
    // The single reset owed for every change made inside the pairs; if nothing changed, none is
    // emitted.
    if (--m_disableCount == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        Q_EMIT reset();
    }
}

void TRecordSet::beginChange()
{
    // Outside a disable pair, every change is its own announce pair. Inside one, only the first
    // change emits aboutToReset, and m_changedWhileDisabled records the reset owed at
    // EnableControls.
    if (m_disableCount == 0) {
        Q_EMIT aboutToReset();
    } else if (!m_changedWhileDisabled) {
        m_changedWhileDisabled = true;
        Q_EMIT aboutToReset();
    }
}

void TRecordSet::endChange()
{
    // Inside a disable pair the reset is held back until EnableControls.
    if (m_disableCount == 0)
        Q_EMIT reset();
}
