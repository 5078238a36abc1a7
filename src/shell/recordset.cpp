#include "shell/recordset.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

const QCollator& chineseCollator()
{
    static const QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    return collator;
}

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

// Collation keys of one text field, computed once per record and reused by every sort on it.
struct TRecordSet::CollationKeys
{
    std::vector<QCollatorSortKey> keys;
};

TRecordSet::TRecordSet(QObject* parent) : QObject(parent) {}

TRecordSet::~TRecordSet() = default;

void TRecordSet::AddTextField(const QString& name, int size)
{
    beginChange();
    m_fields.push_back({name, TFieldKind::Text, size});
    m_columns.emplace_back();
    m_columns.back().texts.resize(size_t(m_recordCount));
    m_collation.emplace_back();
    endChange();
}

void TRecordSet::AddCurrencyField(const QString& name)
{
    beginChange();
    m_fields.push_back({name, TFieldKind::Currency, 0});
    m_columns.emplace_back();
    m_columns.back().money.resize(size_t(m_recordCount));
    m_collation.emplace_back();
    endChange();
}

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
    if (m_sortKeys.empty()) {
        m_order.push_back(record);
        m_rowOfRecord.push_back(int(m_order.size()) - 1);
    } else {
        m_orderValid = false;
    }
    endChange();
    return record;
}

bool TRecordSet::SetText(int record, int field, const QString& text)
{
    Q_ASSERT(record >= 0 && record < m_recordCount && field >= 0 && field < FieldCount());
    if (m_fields[size_t(field)].Kind == TFieldKind::Currency) {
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
    m_columns[size_t(field)].texts[size_t(record)] = text;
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
    DisableControls();
    const int record = Append();
    for (int field = 0; field < FieldCount() && field < values.size(); ++field)
        SetText(record, field, values[field]);
    EnableControls();
    return record;
}

void TRecordSet::EmptyDataSet()
{
    beginChange();
    for (Column& column : m_columns) {
        column.texts.clear();
        column.money.clear();
    }
    for (CollationKeys& keys : m_collation)
        keys.keys.clear();
    m_recordCount = 0;
    m_current = -1;
    m_order.clear();
    m_rowOfRecord.clear();
    m_orderValid = true;
    endChange();
}

QString TRecordSet::RecordText(int record, int field) const
{
    if (record < 0 || record >= m_recordCount || field < 0 || field >= FieldCount())
        return {};
    const Column& column = m_columns[size_t(field)];
    if (m_fields[size_t(field)].Kind == TFieldKind::Text)
        return column.texts[size_t(record)];
    const std::optional<Currency>& value = column.money[size_t(record)];
    return value ? value->toFixed2() : QString();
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
        if (def.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

void TRecordSet::AddIndexDef(const QString& name, const QString& fields, const QString& descFields)
{
    m_indexDefs.append({name, fields, descFields});
}

bool TRecordSet::SetIndexFieldNames(const QString& fieldNames)
{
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
        keys.push_back({field, descending.contains(name)});
    }
    return keys;
}

void TRecordSet::changeOrder(std::vector<SortKey> keys)
{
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

const std::vector<QCollatorSortKey>& TRecordSet::collationKeys(int field) const
{
    std::vector<QCollatorSortKey>& keys = m_collation[size_t(field)].keys;
    const std::vector<QString>& texts = m_columns[size_t(field)].texts;
    keys.reserve(texts.size());
    for (size_t record = keys.size(); record < texts.size(); ++record)
        keys.push_back(chineseCollator().sortKey(texts[record]));
    return keys;
}

int TRecordSet::compareRecords(const SortKey& key, int a, int b) const
{
    if (m_fields[size_t(key.field)].Kind == TFieldKind::Currency) {
        const std::vector<std::optional<Currency>>& money = m_columns[size_t(key.field)].money;
        const std::optional<Currency>& left = money[size_t(a)];
        const std::optional<Currency>& right = money[size_t(b)];
        if (left == right)
            return 0;
        return left < right ? -1 : 1; // null first
    }
    const std::vector<QCollatorSortKey>& keys = m_collation[size_t(key.field)].keys;
    return keys[size_t(a)].compare(keys[size_t(b)]);
}

void TRecordSet::sortOrder() const
{
    m_order.resize(size_t(m_recordCount));
    std::iota(m_order.begin(), m_order.end(), 0);
    for (const SortKey& key : m_sortKeys) {
        if (m_fields[size_t(key.field)].Kind == TFieldKind::Text)
            collationKeys(key.field);
    }
    if (!m_sortKeys.empty()) {
        // Stable, so records with equal keys keep the order they came in, in either direction.
        std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) {
            for (const SortKey& key : m_sortKeys) {
                const int order = compareRecords(key, a, b);
                if (order != 0)
                    return key.descending ? order > 0 : order < 0;
            }
            return false;
        });
    }
    m_rowOfRecord.resize(m_order.size());
    for (size_t row = 0; row < m_order.size(); ++row)
        m_rowOfRecord[size_t(m_order[row])] = int(row);
    m_orderValid = true;
}

void TRecordSet::valueChanged(int record, int field)
{
    std::vector<QCollatorSortKey>& keys = m_collation[size_t(field)].keys;
    if (size_t(record) < keys.size())
        keys.clear();
    for (const SortKey& key : m_sortKeys) {
        if (key.field == field)
            m_orderValid = false;
    }
}

void TRecordSet::DisableControls()
{
    ++m_disableCount;
}

void TRecordSet::EnableControls()
{
    Q_ASSERT(m_disableCount > 0);
    if (--m_disableCount == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        Q_EMIT reset();
    }
}

void TRecordSet::beginChange()
{
    if (m_disableCount == 0) {
        Q_EMIT aboutToReset();
    } else if (!m_changedWhileDisabled) {
        m_changedWhileDisabled = true;
        Q_EMIT aboutToReset();
    }
}

void TRecordSet::endChange()
{
    if (m_disableCount == 0)
        Q_EMIT reset();
}
