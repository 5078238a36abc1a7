#include "books/accountmerge.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The list an import builds: the imported records, then the existing records carried over. A
// lookup finds the first live record of an account in list order, which is also how a carried
// record can be found again by a later book entry with the same account number.
template <class Record> class ImportList
{
public:
    ImportList(std::vector<Record> imported, QString Record::*key, size_t carriedAtMost)
        : m_key(key), m_records(std::move(imported))
    {
        m_records.reserve(m_records.size() + carriedAtMost);
        m_next.assign(m_records.size(), None);
        m_live.assign(m_records.size(), true);
        m_chains.reserve(qsizetype(m_records.size()));
        for (size_t i = 0; i < m_records.size(); ++i)
            link(i);
    }

    bool contains(const QString& accNo) const { return m_chains.contains(accNo); }

    // Drops the first record of accNo; false when there is none.
    bool removeFirst(const QString& accNo)
    {
        const auto chain = m_chains.find(accNo);
        if (chain == m_chains.end())
            return false;
        const size_t first = chain->head;
        m_live[first] = false;
        if (m_next[first] == None)
            m_chains.erase(chain);
        else
            chain->head = m_next[first];
        return true;
    }

    void append(const Record& record)
    {
        m_records.push_back(record);
        m_next.push_back(None);
        m_live.push_back(true);
        link(m_records.size() - 1);
    }

    // The live records in list order; compacted in place, since a second list of this size
    // would cost as much as the merge itself.
    std::vector<Record> take()
    {
        size_t kept = 0;
        for (size_t i = 0; i < m_records.size(); ++i) {
            if (!m_live[i])
                continue;
            if (kept != i)
                m_records[kept] = std::move(m_records[i]);
            ++kept;
        }
        m_records.erase(m_records.begin() + qsizetype(kept), m_records.end());
        return std::move(m_records);
    }

private:
    static constexpr size_t None = size_t(-1);
    struct Chain
    {
        size_t head;
        size_t tail;
    };

    void link(size_t index)
    {
        const QString& accNo = m_records[index].*m_key;
        const auto chain = m_chains.find(accNo);
        if (chain == m_chains.end()) {
            m_chains.insert(accNo, {index, index});
            return;
        }
        m_next[chain->tail] = index;
        chain->tail = index;
    }

    QString Record::*m_key;
    std::vector<Record> m_records;
    std::vector<size_t> m_next; // the next record of the same account
    std::vector<bool> m_live;
    QHash<QString, Chain> m_chains;
};

template <class Record, class CanMatch>
std::vector<Record> MergeBankList(const std::vector<Record>& book, std::vector<Record> imported,
                                  QString Record::*key, CanMatch canMatch, std::vector<Record>& notUpdated)
{
    notUpdated.clear();
    ImportList<Record> list(std::move(imported), key, book.size());
    for (const Record& existing : book) {
        if (canMatch(existing) && list.removeFirst(existing.*key)) {
            notUpdated.push_back(existing);
            list.append(existing);
        }
    }
    return list.take();
}

bool IsQrb(const TPayeeInfo& payee)
{
    return payee.IsQRB == u"1";
}

// Takes out of imported, into notUpdated, the 澄行 entries the payee book already holds; walked
// from the end, so the report lists them last to first.
PayeeList WithoutBankBookEntries(PayeeList imported, const PayeeList& payeeBook, PayeeList& notUpdated)
{
    QSet<QString> bankAccounts;
    bankAccounts.reserve(qsizetype(payeeBook.size()));
    for (const TPayeeInfo& payee : payeeBook)
        bankAccounts.insert(payee.RcvAccNo);
    PayeeList kept;
    kept.reserve(imported.size());
    for (auto it = imported.rbegin(); it != imported.rend(); ++it) {
        if (IsQrb(*it) && bankAccounts.contains(it->RcvAccNo))
            notUpdated.push_back(std::move(*it));
        else
            kept.push_back(std::move(*it));
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

} // namespace

bool IsHandTypedOtherBankPayee(const TPayeeInfo& payee)
{
    return payee.IsQRB.compare(u"0", Qt::CaseInsensitive) == 0 && payee.UbankNo.isEmpty();
}

PayerList MergePayerImport(const PayerList& book, PayerList imported, PayerList& notUpdated)
{
    return MergeBankList(
        book, std::move(imported), &TPayerInfo::PayAccNo, [](const TPayerInfo&) { return true; }, notUpdated);
}

PayeeList MergePayeeImport(const PayeeList& book, PayeeList imported, PayeeList& notUpdated)
{
    return MergeBankList(
        book, std::move(imported), &TPayeeInfo::RcvAccNo,
        [](const TPayeeInfo& payee) { return !IsHandTypedOtherBankPayee(payee); }, notUpdated);
}

PayeeList MergeLocalPayeeImport(const PayeeList& book, PayeeList imported, const PayeeList& payeeBook,
                                const std::function<bool(qsizetype bookIndex)>& askReplace,
                                PayeeList& notUpdated)
{
    notUpdated.clear();
    ImportList<TPayeeInfo> list(WithoutBankBookEntries(std::move(imported), payeeBook, notUpdated),
                                &TPayeeInfo::RcvAccNo, book.size());
    for (size_t i = 0; i < book.size(); ++i) {
        const TPayeeInfo& existing = book[i];
        if (IsQrb(existing) && list.contains(existing.RcvAccNo)) {
            if (askReplace(qsizetype(i)))
                continue;
            list.removeFirst(existing.RcvAccNo);
        }
        list.append(existing);
    }
    return list.take();
}
