/*
 * Checks that a record set whose text fields are filled from spans of kept texts reads exactly
 * like one filled with plain values. The fixture drives both sets through the same seeded random
 * run of appends, overrides, sorts and clears. A vector of expected strings per record and the
 * list of kept texts with their ids track what every cell must hold. expectSame compares both sets
 * against that model, against each other's sort order, and against the sum of the amounts. A
 * second test walks the edges of one span: a whole text, an empty span, spans outside their text,
 * and a clear.
 */
#include "shell/recordset.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Two sets given the same random records, overrides, sorts and clears: one filled value by value,
// one from kept texts through spans. A plain model of the values says what every cell must read.
class SpanFillTest : public ::testing::TestWithParam<unsigned>
{
protected:
    static constexpr int kTextFields = 3;
    // The currency field is added after the three text fields in SetUp, so its index is 3 and each
    // model row holds four strings.
    static constexpr int kAmountField = kTextFields;

    void SetUp() override
    {
        // Both sets get the same fields and index in the same order, so the same sort must put the
        // same record on each row, which expectSame checks through RecordAt.
        for (TRecordSet* set : {&byValue, &bySpan}) {
            set->AddTextField(u"账号"_s);
            set->AddTextField(u"户名"_s);
            set->AddTextField(u"用途"_s);
            set->AddCurrencyField(u"金额"_s);
            set->AddIndexDef(u"down"_s, u"户名;金额"_s, u"户名"_s);
        }
        // Seeding from the test parameter makes each seed replay the same steps, so a failure
        // repeats.
        random.seed(GetParam());
    }

    // Uniform over 0 to below - 1; below must be positive. For example, pick(5) == 0 is a
    // one-in-five chance.
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }

    // Texts as a saved file has them: Chinese, separators, blanks, a character beyond 16 bits.
    QString randomText()
    {
        // 𠀀 takes two UTF-16 units, so a random offset in setSpan can fall between them. The empty
        // piece lets a step add nothing.
        static const QStringList pieces = {u"东"_s, u"方"_s, u"澄"_s, u"A"_s,    u"b"_s, u"1"_s,
                                           u"|"_s,  u" "_s,  u"𠀀"_s, u"银行"_s, u""_s};
        QString text;
        // Zero to seven pieces, so an empty text is possible.
        for (int n = pick(8); n > 0; --n)
            text += pieces[pick(int(pieces.size()))];
        return text;
    }

    // Keeps one to four new texts in bySpan only, recording each under its id. Ids run on from the
    // one KeepTexts returns: a first of 3 with three texts gives 3, 4 and 5.
    void keepPool()
    {
        QStringList pool;
        for (int n = 1 + pick(4); n > 0; --n)
            pool.append(randomText());
        const int first = bySpan.KeepTexts(pool);
        for (int i = 0; i < pool.size(); ++i)
            kept.push_back({first + i, pool[i]});
        pool[0] = u"changed after keeping"_s; // the set holds its own reference
    }

    // A span of a kept text, as the value it must read as.
    std::pair<int, QString> setSpan(int record, int field)
    {
        // kept is never empty here, because keepPool runs before the loop and again after every
        // clear.
        const auto& [id, text] = kept[size_t(pick(int(kept.size())))];
        // Offset runs from 0 to size and length from 0 to size - offset, so the span stays inside
        // the text. For a 4-unit text, offset 4 forces length 0, an empty span.
        const int offset = pick(int(text.size()) + 1);
        const int length = pick(int(text.size()) - offset + 1);
        EXPECT_TRUE(bySpan.SetTextSpan(record, field, id, offset, length));
        // The expected value is cut from the fixture's own copy with the same offset and length,
        // so the model never relies on the set.
        return {id, text.mid(offset, length)};
    }

    void appendRecord()
    {
        // Both sets must hand out the same record number, since model rows are indexed by it.
        const int record = byValue.Append();
        ASSERT_EQ(bySpan.Append(), record);
        std::vector<QString> values(kTextFields + 1);
        for (int field = 0; field < kTextFields; ++field) {
            // About one field in five stays unset, so unset cells are compared against an empty
            // string too.
            if (pick(5) == 0)
                continue; // left empty
            values[size_t(field)] = setSpan(record, field).second;
            byValue.SetText(record, field, values[size_t(field)]);
        }
        if (pick(4) != 0)
            setAmount(record, values);
        model.push_back(values);
    }

    void setAmount(int record, std::vector<QString>& values)
    {
        // Gives -100000.0 to 100000.9 with one decimal. Picks 100123 and 5 give "123.5".
        const QString amount = QString::number(pick(200001) - 100000) + u'.' + QString::number(pick(10));
        ASSERT_TRUE(byValue.SetText(record, kAmountField, amount));
        ASSERT_TRUE(bySpan.SetText(record, kAmountField, amount));
        // The model takes the text byValue reads back, not the string given, so whatever form the
        // set shows an amount in is what both sets must match.
        values[kAmountField] = byValue.RecordText(record, kAmountField);
    }

    void changeValue()
    {
        // Called only when model is non-empty, as the loop checks, since pick(0) has no valid
        // range.
        const int record = pick(int(model.size()));
        const int field = pick(kTextFields);
        QString value;
        // Half the time a plain value overrides the cell, whether it held a span or not. Otherwise
        // a new span replaces it.
        if (pick(2) == 0) {
            value = randomText();
            bySpan.SetText(record, field, value);
        } else {
            value = setSpan(record, field).second; // also over a value set one by one
        }
        byValue.SetText(record, field, value);
        model[size_t(record)][size_t(field)] = value;
    }

    void sort()
    {
        static const QStringList orders = {u"账号"_s, u"户名"_s, u"用途;账号"_s, u"金额"_s, u""_s};
        if (pick(3) == 0) {
            ASSERT_TRUE(byValue.SetIndexName(u"down"_s));
            ASSERT_TRUE(bySpan.SetIndexName(u"down"_s));
        } else {
            const QString& fields = orders[pick(int(orders.size()))];
            ASSERT_TRUE(byValue.SetIndexFieldNames(fields));
            ASSERT_TRUE(bySpan.SetIndexFieldNames(fields));
        }
    }

    void empty()
    {
        // kept is dropped with the model because a clear lets the set let go of its kept texts. A
        // fresh pool is kept at once so setSpan always has a text.
        byValue.EmptyDataSet();
        bySpan.EmptyDataSet();
        model.clear();
        kept.clear();
        keepPool();
    }

    void expectSame()
    {
        // RecordText is read by record number, the index into model; the sorted order is checked
        // separately through RecordAt.
        ASSERT_EQ(bySpan.RecordCount(), int(model.size()));
        ASSERT_EQ(byValue.RecordCount(), int(model.size()));
        qint64 total = 0;
        for (int record = 0; record < int(model.size()); ++record) {
            for (int field = 0; field <= kAmountField; ++field) {
                ASSERT_EQ(bySpan.RecordText(record, field), model[size_t(record)][size_t(field)])
                    << "record " << record << " field " << field;
                ASSERT_EQ(byValue.RecordText(record, field), model[size_t(record)][size_t(field)]);
            }
            // Units summed from bySpan are checked against the sum parsed from the model's texts,
            // so a stored currency that differs from its shown text is caught.
            if (const std::optional<Currency> amount = bySpan.RecordCurrency(record, kAmountField))
                total += amount->units();
        }
        for (int row = 0; row < int(model.size()); ++row) {
            ASSERT_EQ(bySpan.RecordAt(row), byValue.RecordAt(row)) << "row " << row;
            // RowOf must invert RecordAt for every row.
            ASSERT_EQ(bySpan.RowOf(bySpan.RecordAt(row)), row);
        }
        qint64 expected = 0;
        for (const std::vector<QString>& values : model) {
            if (!values[kAmountField].isEmpty())
                expected += Currency::parse(values[kAmountField])->units();
        }
        EXPECT_EQ(total, expected);
        EXPECT_EQ(bySpan.CurrentRecord(), byValue.CurrentRecord());
    }

    std::mt19937 random;
    TRecordSet byValue;
    TRecordSet bySpan;
    std::vector<std::vector<QString>> model;
    std::vector<std::pair<int, QString>> kept;
};

TEST_P(SpanFillTest, ReadsAsTheSetFilledValueByValue)
{
    keepPool();
    // Weights: 55% append, 7% keep more texts (only under 400 records), 18% change a value, 15%
    // sort, 2% clear, 3% compare. A branch whose condition fails falls through to a later one.
    for (int step = 0; step < 600; ++step) {
        const int what = pick(100);
        if (what < 55)
            appendRecord();
        else if (what < 62 && model.size() < 400)
            keepPool();
        else if (what < 80 && !model.empty())
            changeValue();
        else if (what < 95)
            sort();
        else if (what < 97)
            empty();
        else
            expectSame();
        // A fatal ASSERT inside a helper returns only from that helper, so the loop checks for it
        // and stops.
        if (HasFatalFailure())
            return;
    }
    expectSame();
}

INSTANTIATE_TEST_SUITE_P(Seeds, SpanFillTest, ::testing::Values(1u, 2u, 3u, 17u, 2026u, 90210u));

TEST(SpanFill, AWholeKeptTextAnEmptySpanAndSpansOutsideTheirText)
{
    TRecordSet set;
    set.AddTextField(u"户名"_s);
    set.AddTextField(u"用途"_s);
    // One kept text of seven UTF-16 units with its separator at offset 4. Its id is line.
    const int line = set.KeepTexts({u"澄岚物资|货款"_s});
    const int record = set.Append();
    // Offset 0 with length 7 takes the whole text. Offset 5 with length 0 is an empty span and
    // reads as empty.
    set.SetTextSpan(record, 0, line, 0, 7);
    set.SetTextSpan(record, 1, line, 5, 0);
    EXPECT_EQ(set.RecordText(record, 0), u"澄岚物资|货款"_s);
    EXPECT_TRUE(set.RecordText(record, 1).isEmpty());
    set.SetText(record, 0, u"改"_s);
    // Offset 5 with length 2 gives the last two characters, 货款.
    set.SetTextSpan(record, 1, line, 5, 2);
    EXPECT_EQ(set.RecordText(record, 0), u"改"_s);
    EXPECT_EQ(set.RecordText(record, 1), u"货款"_s);

    const struct
    {
        int text;
        qsizetype offset, length;
    } outside[] = {{line + 1, 0, 0}, {-1, 0, 0}, {line, 6, 2}, {line, -1, 2}, {line, 0, -1}, {line, 1, 7}};
    for (const auto& span : outside) {
        EXPECT_FALSE(set.SetTextSpan(record, 1, span.text, span.offset, span.length))
            << span.text << " " << span.offset << " " << span.length;
        EXPECT_EQ(set.RecordText(record, 1), u"货款"_s) << "a span outside its text sets nothing";
    }
    set.EmptyDataSet();
    // After the clear, record 0 no longer exists and reads as a null string.
    EXPECT_EQ(set.RecordText(record, 0), QString()) << "nothing is read past a clear";
    // Record numbering starts again at 0 after a clear.
    ASSERT_EQ(set.Append(), 0);
    EXPECT_FALSE(set.SetTextSpan(0, 0, line, 0, 1)) << "a clear lets go of the kept texts";
}

} // namespace
