#include "books/accountmerge.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The list an import builds: the imported records, then the existing records carried over. A
// lookup finds the first live record of an account in list order, which is also how a carried
// record can be found again by a later book entry with the same account number. Records stay
// where they are until take() builds the result, so each is moved or copied once.
template <class Record> class ImportList
{
public:
    // book must outlive the list; its records are the ones carried over.
    ImportList(std::vector<Record> imported, QString Record::*key, const std::vector<Record>& book)
        : m_key(key), m_imported(std::move(imported)), m_book(book)
    {
        const size_t most = m_imported.size() + book.size();
        m_next.reserve(most);
        m_live.reserve(most);
        m_carried.reserve(book.size());
        m_chains.reserve(qsizetype(m_imported.size()));
        for (const Record& record : m_imported)
            add(record);
    }

    bool contains(QStringView accNo) const { return m_chains.contains(accNo); }

    // Drops the first record of accNo; false when there is none.
    bool removeFirst(QStringView accNo)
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

    void carry(size_t bookIndex)
    {
        m_carried.push_back(bookIndex);
        add(m_book[bookIndex]);
    }

    std::vector<Record> take()
    {
        std::vector<Record> result;
        result.reserve(size_t(std::count(m_live.begin(), m_live.end(), true)));
        const size_t importedCount = m_imported.size();
        for (size_t i = 0; i < importedCount; ++i) {
            if (m_live[i])
                result.push_back(std::move(m_imported[i]));
        }
        for (size_t k = 0; k < m_carried.size(); ++k) {
            if (m_live[importedCount + k])
                result.push_back(m_book[m_carried[k]]);
        }
        return result;
    }

private:
    static constexpr size_t None = size_t(-1);
    struct Chain
    {
        size_t head;
        size_t tail;
    };

    // Entry numbers are list positions: the imported records first, then the carried ones.
    void add(const Record& record)
    {
        const size_t entry = m_live.size();
        m_live.push_back(true);
        m_next.push_back(None);
        const QStringView accNo = record.*m_key;
        const auto chain = m_chains.find(accNo);
        if (chain == m_chains.end()) {
            m_chains.insert(accNo, {entry, entry});
            return;
        }
        m_next[chain->tail] = entry;
        chain->tail = entry;
    }

    QString Record::*m_key;
    std::vector<Record> m_imported;
    const std::vector<Record>& m_book;
    std::vector<size_t> m_carried; // book indexes, in the order carried
    std::vector<size_t> m_next;    // the next entry of the same account
    std::vector<bool> m_live;
    QHash<QStringView, Chain> m_chains; // views into the records, which stay in place
};

template <class Record, class CanMatch>
std::vector<Record> MergeBankList(const std::vector<Record>& book, std::vector<Record> imported,
                                  QString Record::*key, CanMatch canMatch, std::vector<Record>& notUpdated)
{
    notUpdated.clear();
    ImportList<Record> list(std::move(imported), key, book);
    for (size_t i = 0; i < book.size(); ++i) {
        if (canMatch(book[i]) && list.removeFirst(book[i].*key)) {
            notUpdated.push_back(book[i]);
            list.carry(i);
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
                                &TPayeeInfo::RcvAccNo, book);
    for (size_t i = 0; i < book.size(); ++i) {
        const TPayeeInfo& existing = book[i];
        if (IsQrb(existing) && list.contains(existing.RcvAccNo)) {
            if (askReplace(qsizetype(i)))
                continue;
            list.removeFirst(existing.RcvAccNo);
        }
        list.carry(i);
    }
    return list.take();
}
