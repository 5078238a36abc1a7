#pragma once

#include "records/currency.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The in-memory table behind every result grid: fields named by their captions, records appended
// and cleared, and an order given by index field names (ascending) or by a named index definition
// whose descending fields run backwards. The order is a permutation of record numbers; sorting
// never copies a record. Text compares as a Chinese clerk reads it (pinyin for 汉字).
//
// Rows are positions in the current order (0-based); records are the numbers they were appended
// with, stable across sorts, like the bookmarks of a selection.

enum class TFieldKind
{
    Text,
    Currency
};

struct TFieldDef
{
    QString Name;
    TFieldKind Kind = TFieldKind::Text;
    int Size = 50; // the width a text field is declared with; longer texts are kept whole
};

struct TIndexDef
{
    QString Name;
    QString Fields;     // field names separated by ";"
    QString DescFields; // those of Fields that sort descending
};

// Which page of a paged reply is shown, and the rule for the paging buttons.
struct TPageState
{
    int Page = 1;
    int Pages = 1;
    bool CanGoNext() const { return Page < Pages; }
    bool CanGoPrevious() const { return Page != 0 && Page != 1; }
    void Restart() { Page = Pages = 1; } // a new query
};

class TRecordSet : public QObject
{
    Q_OBJECT

public:
    explicit TRecordSet(QObject* parent = nullptr);
    ~TRecordSet() override;

    // Fields are defined while the set is empty.
    void AddTextField(const QString& name, int size = 50);
    void AddCurrencyField(const QString& name);
    int FieldCount() const { return int(m_fields.size()); }
    const TFieldDef& Field(int field) const { return m_fields[size_t(field)]; }
    int FieldIndex(const QString& name) const; // -1 when there is no such field
    QStringList FieldNames() const;

    // Appends a record with every field empty (currency fields null) and returns its number.
    int Append();
    // Room for this many records in all, before a fill of known size.
    void Reserve(int records);
    // For a currency field the text is parsed: empty text sets null; false (and nothing set) when
    // the text is no amount.
    bool SetText(int record, int field, const QString& text);
    void SetCurrency(int record, int field, std::optional<Currency> value);
    bool SetText(int record, const QString& fieldName, const QString& text);
    void SetCurrency(int record, const QString& fieldName, std::optional<Currency> value);
    // Appends one record from values in field order (missing ones empty); the record number.
    int AppendTexts(const QStringList& values);

    // Filling from texts the set keeps, for files of many records: a text field's value is then a
    // span of a kept text, made a QString only when read. KeepTexts returns the id of the first
    // of them (the others follow in order); they are kept until EmptyDataSet. SetTextSpan is false
    // (and sets nothing) when the span does not lie inside a kept text. SetText afterwards
    // overrides the value as usual.
    int KeepTexts(const QStringList& texts);
    bool SetTextSpan(int record, int field, int text, qsizetype offset, qsizetype length);
    void EmptyDataSet();
    int RecordCount() const { return m_recordCount; }

    // Values by record number. Text of a currency field: two decimals without grouping, empty
    // when null.
    QString RecordText(int record, int field) const;
    std::optional<Currency> RecordCurrency(int record, int field) const;

    // Values by row of the current order.
    int RecordAt(int row) const;
    int RowOf(int record) const; // -1 for no such record
    QString Text(int row, int field) const { return RecordText(RecordAt(row), field); }
    QString Text(int row, const QString& fieldName) const;
    std::optional<Currency> CurrencyValue(int row, int field) const
    {
        return RecordCurrency(RecordAt(row), field);
    }

    // The cursor: one record is current (the data set's current record); -1 when empty.
    int CurrentRecord() const { return m_current; }
    int CurrentRow() const { return RowOf(m_current); }
    void SetCurrentRow(int row);
    void First();
    // The current record's value, empty when there is none.
    QString CurrentText(const QString& fieldName) const;

    // Index definitions and the order.
    QList<TIndexDef>& IndexDefs() { return m_indexDefs; }
    const TIndexDef* FindIndexDef(const QString& name) const;
    void AddIndexDef(const QString& name, const QString& fields, const QString& descFields);
    QString IndexFieldNames() const { return m_indexFieldNames; }
    QString IndexName() const { return m_indexName; }
    // Sorts ascending by the fields (";"-separated) and clears IndexName; empty restores the
    // order of appending. False (nothing changed) when a field does not exist.
    bool SetIndexFieldNames(const QString& fieldNames);
    // Sorts by the named definition and clears IndexFieldNames; empty restores the order of
    // appending. False (nothing changed) when no definition has the name.
    bool SetIndexName(const QString& name);

    // Between these, changes are announced once, at the end (a fill of many records).
    void DisableControls();
    void EnableControls();

    TPageState Paging;

Q_SIGNALS:
    // The records or the fields changed: rows are to be read afresh.
    void aboutToReset();
    void reset();
    // Only the order changed: the same records in other rows.
    void aboutToReorder();
    void reordered();

private:
    // A text field's value: a span of a kept text, or (source kOwnText) the string of the
    // column's own list at offset; source 0 with no span is the empty value of a new record.
    struct TextCell
    {
        quint32 source = 0; // kept text id + 1
        quint32 offset = 0;
        quint32 length = 0;
    };
    static constexpr quint32 kOwnText = 0xffffffff;
    struct Column
    {
        std::vector<TextCell> texts;                // text fields
        std::vector<QString> ownTexts;              // values set one by one
        std::vector<std::optional<Currency>> money; // currency fields
    };
    struct SortKey
    {
        int field;
        bool descending;
    };

    QStringView textView(int record, int field) const;
    std::optional<std::vector<SortKey>> keysFor(const QString& fields, const QString& descFields) const;
    void changeOrder(std::vector<SortKey> keys);
    void ensureOrder() const;
    void sortOrder() const;
    const std::vector<quint64>& sortKeys(int field) const;
    void valueChanged(int record, int field);
    void beginChange();
    void endChange();

    std::vector<TFieldDef> m_fields;
    std::vector<Column> m_columns;
    QStringList m_keptTexts;
    int m_recordCount = 0;
    int m_current = -1;
    QList<TIndexDef> m_indexDefs;
    QString m_indexFieldNames;
    QString m_indexName;
    std::vector<SortKey> m_sortKeys;
    // Per field, a key per record whose unsigned order is the field's order; made on the first
    // sort by the field and kept until its values change.
    mutable std::vector<std::vector<quint64>> m_sortKeyCache;

    // The current order; rebuilt when records were appended under a sort.
    mutable std::vector<int> m_order;
    mutable std::vector<int> m_rowOfRecord;
    mutable bool m_orderValid = true;

    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
};
