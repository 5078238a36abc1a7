/*
 * Compares two reference sets record by record for the update preview, and renders the result as
 * text lines. Each file of a set is read element by element into a Records block: one record per
 * city, bank or outlet, with its code first. Both blocks are sorted, and compare walks them
 * together one code at a time. It counts added, removed and changed records and keeps the first
 * few of each as lines. For the outlet file, outlets are also counted per bank and named from the
 * bank files of both sets; RefDataChangeLines turns all of this into the shown text.
 */
#include "server/refdatadiff.h"

#include "platform/gbk.h"
#include "records/branchxml.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The records of one file, their fields in one block of text: the bank's outlet file has a
// couple of hundred thousand, read twice for one preview. Fields are separated by NUL, which no
// XML text holds, so a record's text sorts by its code first.
class Records
{
public:
    // Room for the records of a file of xmlSize bytes: their fields take about half of it.
    explicit Records(qsizetype xmlSize) { m_text.reserve(std::size_t(xmlSize / 2)); }

    // Copies the bytes of every field, so the fields may be temporaries such as elementText's
    // result. A record with one field gets no NUL. m_starts holds only where each record begins;
    // its end is the next record's start.
    void add(std::initializer_list<std::string_view> fields)
    {
        m_starts.push_back(m_text.size());
        bool first = true;
        for (std::string_view field : fields) {
            if (!first)
                m_text.push_back('\0');
            m_text.append(field);
            first = false;
        }
    }

    std::size_t size() const { return m_starts.size(); }
    // Record i ends where record i+1 starts, and the last one ends at the end of m_text; i must be
    // below size(). The view points into m_text, so it holds only while this Records lives and
    // nothing more is added.
    std::string_view record(std::size_t i) const
    {
        const std::size_t end = i + 1 < m_starts.size() ? m_starts[i + 1] : m_text.size();
        return std::string_view(m_text).substr(m_starts[i], end - m_starts[i]);
    }

    // The records in order of their text.
    std::vector<std::string_view> sorted() const
    {
        std::vector<std::string_view> views;
        views.reserve(size());
        for (std::size_t i = 0; i < size(); ++i)
            views.push_back(record(i));
        // NUL sorts below every other byte, so comparing whole texts orders by code first. For
        // example, "12" NUL "b" comes before "123" NUL "a", just as "12" comes before "123".
        // compare relies on this order when it takes the smaller code.
        std::sort(views.begin(), views.end());
        return views;
    }

private:
    std::string m_text;
    std::vector<std::size_t> m_starts;
};

// Field n of a record (0 is its code); empty past its last.
std::string_view fieldAt(std::string_view record, int n)
{
    // Skips n separators; when the record has fewer, the field does not exist and is empty. The
    // last field has no NUL after it, so find gives npos and substr takes the rest. Example: in A
    // NUL B NUL C, n=1 gives start 2 and field B, while n=3 runs past the end and gives empty.
    std::size_t start = 0;
    for (; n > 0; --n) {
        start = record.find('\0', start);
        if (start == std::string_view::npos)
            return {};
        ++start;
    }
    return record.substr(start, record.find('\0', start) - start);
}

std::string_view codeOf(std::string_view record)
{
    return fieldAt(record, 0);
}

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string_view attribute(pugi::xml_node node, const char* name)
{
    return node.attribute(name).value();
}

// Joins every text and CDATA child. A value written as several CDATA sections with a character
// reference between them, as appendText in refdataxml.cpp writes "]]>" and CR, therefore reads
// back as one value. Text inside child elements is left out.
std::string elementText(pugi::xml_node element)
{
    std::string result;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            result += child.value();
    }
    return result;
}

// Calls visit with each child of the document element parsed on its own, as the outlet list
// reads its file: a whole tree of the outlet file would take several times its size.
template <class Visit> void forEachTopElement(QByteArrayView xml, Visit visit)
{
    // When the file declares GBK, spans are found on the raw bytes and each element is then
    // decoded and parsed on its own. Otherwise the whole file is converted to UTF-8 once and its
    // spans are taken from that. The same element object and decode buffer are reused for every
    // span.
    const bool gbk = DeclaresGbk(xml);
    const QByteArray utf8Whole = gbk ? QByteArray() : ReferenceUtf8(xml);
    const QByteArrayView markup = gbk ? xml : QByteArrayView(utf8Whole);
    TReferenceDocument element;
    QString decoded;
    for (const TByteSpan& span : ChildElementSpans(markup, gbk)) {
        const QByteArrayView bytes = markup.sliced(span.start, span.end - span.start);
        if (gbk) {
            Gbk::decode(bytes, decoded);
            element.ParseUtf8(decoded.toUtf8());
        } else {
            element.ParseUtf8(bytes.toByteArray());
        }
        visit(element.Root());
    }
}

// Each record as code first, then the fields its line shows.
Records readRecords(RefDataKind kind, QByteArrayView xml)
{
    // Field positions per kind: an area record is the city's AreaCode, the province's AreaName and
    // the city's text; a bank record is BankCode and text; an outlet record is UBankCode, text,
    // its bank's BankId and its area's AreaId. shownFields and countOutletsPerBank read fields by
    // these positions.
    Records records(xml.size());
    forEachTopElement(xml, [&](pugi::xml_node top) {
        switch (kind) {
        case RefDataKind::Area:
            ForEachChildElement(top, [&](pugi::xml_node city) {
                records.add({attribute(city, "AreaCode"), attribute(top, "AreaName"), elementText(city)});
            });
            break;
        case RefDataKind::Bank:
            records.add({attribute(top, "BankCode"), elementText(top)});
            break;
        case RefDataKind::Outlet:
            ForEachChildElement(top, [&](pugi::xml_node area) {
                ForEachChildElement(area, [&](pugi::xml_node outlet) {
                    records.add({attribute(outlet, "UBankCode"), elementText(outlet),
                                 attribute(top, "BankId"), attribute(area, "AreaId")});
                });
            });
            break;
        }
    });
    return records;
}

// What a record shows after its code.
QString shownFields(RefDataKind kind, std::string_view record)
{
    // Positions follow readRecords, and a missing field shows as empty. For example, an outlet
    // with text N, bank 102 and area 3100 shows as N（行别 102，地区 3100）.
    const auto field = [&](int n) { return text(fieldAt(record, n)); };
    switch (kind) {
    case RefDataKind::Area:
        return field(1) + u' ' + field(2);
    case RefDataKind::Bank:
        return field(1);
    case RefDataKind::Outlet:
        return QStringLiteral("%1（行别 %2，地区 %3）").arg(field(1), field(2), field(3));
    }
    return {};
}

QString shownCode(std::string_view record)
{
    return text(codeOf(record));
}

void keepFirst(QStringList& lines, const QString& line)
{
    // Keeps at most kRefDataShownLines lines. The caller still counts every record, and
    // appendSection reports the rest as a number.
    if (lines.size() < kRefDataShownLines)
        lines.append(line);
}

// Walks both sorted lists a code at a time. Records equal in every field are unchanged; of the
// rest under one code, pairs are changed and what is left over is added or removed.
void compare(TRefDataDiff& diff, const std::vector<std::string_view>& before,
             const std::vector<std::string_view>& after)
{
    std::vector<std::string_view> gone, come;
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < after.size()) {
        // The smaller of the two head codes is taken, so a code present on one side only is
        // handled in its own round with nothing on the other side.
        const std::string_view code = i == before.size()  ? codeOf(after[j])
                                      : j == after.size() ? codeOf(before[i])
                                                          : std::min(codeOf(before[i]), codeOf(after[j]));
        gone.clear();
        come.clear();
        // Both runs under one code are sorted. After-records that sort below the current
        // before-record cannot match it or any later one, so they are new. An exact match consumes
        // both sides; otherwise the before-record is gone. Example: before holds A|x and A|y,
        // after holds A|y and A|z. Then x is gone, y matches, and z is left over as new, which
        // gives one change "A x → z". A record present twice before and once after leaves one copy
        // gone.
        while (i < before.size() && codeOf(before[i]) == code) {
            while (j < after.size() && codeOf(after[j]) == code && after[j] < before[i])
                come.push_back(after[j++]);
            if (j < after.size() && after[j] == before[i])
                ++j;
            else
                gone.push_back(before[i]);
            ++i;
        }
        while (j < after.size() && codeOf(after[j]) == code)
            come.push_back(after[j++]);
        // Gone and new records under one code are paired in sorted order as changes, and only the
        // surplus on one side counts as removed or added. So a code found only in before counts as
        // one removal, not a change.
        const std::size_t pairs = std::min(gone.size(), come.size());
        for (std::size_t k = 0; k < pairs; ++k) {
            ++diff.changed;
            keepFirst(diff.firstChanged, shownCode(gone[k]) + u' ' + shownFields(diff.kind, gone[k]) +
                                             QStringLiteral(" → ") + shownFields(diff.kind, come[k]));
        }
        for (std::size_t k = pairs; k < gone.size(); ++k) {
            ++diff.removed;
            keepFirst(diff.firstRemoved, shownCode(gone[k]) + u' ' + shownFields(diff.kind, gone[k]));
        }
        for (std::size_t k = pairs; k < come.size(); ++k) {
            ++diff.added;
            keepFirst(diff.firstAdded, shownCode(come[k]) + u' ' + shownFields(diff.kind, come[k]));
        }
    }
}

// The new set is read second, so its names overwrite the old ones, and a bank missing from the new
// file keeps its old name. Both bank files are read whole, even when they are identical.
std::unordered_map<std::string, QString> bankNames(const TRefDataSet& before, const TRefDataSet& after)
{
    std::unordered_map<std::string, QString> names;
    for (const TRefDataSet* set : {&before, &after}) {
        const Records banks = readRecords(RefDataKind::Bank, (*set)[std::size_t(RefDataKind::Bank)]);
        for (std::size_t i = 0; i < banks.size(); ++i)
            names[std::string(codeOf(banks.record(i)))] = shownFields(RefDataKind::Bank, banks.record(i));
    }
    return names;
}

void countOutletsPerBank(TRefDataDiff& diff, const std::vector<std::string_view>& before,
                         const std::vector<std::string_view>& after,
                         const std::unordered_map<std::string, QString>& names)
{
    // std::map keeps banks in order of their id, so the banks shown are those with the lowest ids.
    // Only totals count: an outlet moved between areas of one bank, or one outlet removed and
    // another added, leaves the bank out. Example: 3 outlets before and 5 after shows as 3 → 5.
    std::map<std::string, std::pair<qsizetype, qsizetype>> counts;
    const auto bankOf = [](std::string_view record) { return std::string(fieldAt(record, 2)); };
    for (std::string_view record : before)
        ++counts[bankOf(record)].first;
    for (std::string_view record : after)
        ++counts[bankOf(record)].second;
    for (const auto& [bank, count] : counts) {
        if (count.first == count.second)
            continue;
        ++diff.banksChanged;
        // banksChanged counts every such bank, but only the first kRefDataShownLines are kept. A
        // bank absent from both bank files gets an empty name.
        if (diff.firstBanksChanged.size() < std::size_t(kRefDataShownLines)) {
            const auto name = names.find(bank);
            diff.firstBanksChanged.push_back(
                {text(bank), name == names.end() ? QString() : name->second, count.first, count.second});
        }
    }
}

void appendSection(QStringList& lines, const QString& title, const QStringList& first, qsizetype count)
{
    for (const QString& line : first)
        lines.append(QStringLiteral("  %1：%2").arg(title, line));
    // Example: 12 added records with 5 kept give five 新增 lines, then ……另有新增 7 条.
    if (count > first.size())
        lines.append(QStringLiteral("  ……另有%1 %2 条").arg(title).arg(count - first.size()));
}

} // namespace

TRefDataChanges DiffRefDataSets(const TRefDataSet& before, const TRefDataSet& after)
{
    TRefDataChanges changes;
    for (RefDataKind kind : kRefDataKinds) {
        const std::size_t at = std::size_t(kind);
        TRefDataDiff& diff = changes[at];
        diff.kind = kind;
        const Records oldRecords = readRecords(kind, before[at]);
        // Identical bytes give the same records, so both counts come from one read and added,
        // removed and changed stay zero.
        if (before[at] == after[at]) { // often the area and bank files: read once
            diff.before = diff.after = qsizetype(oldRecords.size());
            continue;
        }
        const Records newRecords = readRecords(kind, after[at]);
        // These views point into oldRecords and newRecords, which must live until compare and the
        // outlet count are done.
        const std::vector<std::string_view> oldSorted = oldRecords.sorted();
        const std::vector<std::string_view> newSorted = newRecords.sorted();
        diff.before = qsizetype(oldSorted.size());
        diff.after = qsizetype(newSorted.size());
        compare(diff, oldSorted, newSorted);
        // The banks' names are read only when some outlet changed.
        if (kind == RefDataKind::Outlet)
            countOutletsPerBank(diff, oldSorted, newSorted, bankNames(before, after));
    }
    return changes;
}

QStringList RefDataChangeLines(const TRefDataChanges& changes)
{
    QStringList lines;
    for (const TRefDataDiff& diff : changes) {
        const QString head = QStringLiteral("%1（%2）：原有 %3 条，更新后 %4 条")
                                 .arg(RefDataFileTitle(diff.kind), RefDataTargetName(diff.kind))
                                 .arg(diff.before)
                                 .arg(diff.after);
        // A bank's outlet count can differ only when some outlet record differs, so an unchanged
        // file never has banks to list. A file whose bytes differ but whose records are all equal
        // also shows 无变化.
        if (diff.unchanged()) {
            lines.append(head + QStringLiteral("，无变化"));
            continue;
        }
        lines.append(head + QStringLiteral("；新增 %1 条，删除 %2 条，变更 %3 条")
                                .arg(diff.added)
                                .arg(diff.removed)
                                .arg(diff.changed));
        appendSection(lines, QStringLiteral("新增"), diff.firstAdded, diff.added);
        appendSection(lines, QStringLiteral("删除"), diff.firstRemoved, diff.removed);
        appendSection(lines, QStringLiteral("变更"), diff.firstChanged, diff.changed);
        if (diff.banksChanged == 0)
            continue;
        lines.append(QStringLiteral("  网点数有变化的银行 %1 家：").arg(diff.banksChanged));
        for (const TRefDataDiff::TBankOutlets& bank : diff.firstBanksChanged)
            lines.append(QStringLiteral("    %1 %2：%3 → %4 个网点")
                             .arg(bank.bankId, bank.bankName)
                             .arg(bank.before)
                             .arg(bank.after));
        if (diff.banksChanged > qsizetype(diff.firstBanksChanged.size()))
            lines.append(QStringLiteral("    ……另有 %1 家")
                             .arg(diff.banksChanged - qsizetype(diff.firstBanksChanged.size())));
    }
    return lines;
}
