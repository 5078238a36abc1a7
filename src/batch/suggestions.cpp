/*
 * Builds the type-ahead lists of the entry dialog. SuggestionsFor chooses the payer book or the
 * two payee books from the box and whether the payer is authorised. It passes each entry's
 * matching field to a Collector, which keeps the matches with their account numbers. ChosenPayer
 * and ChosenPayee turn the chosen account number back into a book entry.
 */
#include "batch/suggestions.h"

#include "batch/paymentcheck.h"
#include "shell/datamain.h"

namespace {

bool isAliasBox(EntryBox box)
{
    return box == EntryBox::PayAccAlias || box == EntryBox::RcvAccAlias;
}

// Payee boxes also land here when the payer is authorised, so the Rcv boxes map onto the payer's
// number and name. Every other box reads the alias.
QString payerField(const TPayerInfo& payer, EntryBox box)
{
    switch (box) {
    case EntryBox::PayAccNo:
    case EntryBox::RcvAccNo:
        return payer.PayAccNo;
    case EntryBox::PayAccName:
    case EntryBox::RcvAccName:
        return payer.PayAccName;
    default:
        return payer.AccAlias;
    }
}

QString payeeField(const TPayeeInfo& payee, EntryBox box)
{
    switch (box) {
    case EntryBox::RcvAccNo:
        return payee.RcvAccNo;
    case EntryBox::RcvAccName:
        return payee.RcvAccName;
    default:
        return payee.AccAlias;
    }
}

class Collector
{
public:
    Collector(EntryBox box, const QString& typed) : m_box(box), m_typed(typed) {}
    void offer(const QString& field, const QString& accNo)
    {
        // With nothing typed, every entry is offered, except entries with an empty alias in an
        // alias box. Once text is typed, any field containing it matches, case-sensitively.
        const bool matches =
            m_typed.isEmpty() ? !(isAliasBox(m_box) && field.isEmpty()) : field.contains(m_typed);
        if (matches)
            m_found.push_back({field, accNo});
    }
    std::vector<Suggestion> take() { return std::move(m_found); }

private:
    EntryBox m_box;
    // Only a reference is held, so the collector must not outlive the text passed to it.
    const QString& m_typed;
    std::vector<Suggestion> m_found;
};

} // namespace

bool IsPayerBox(EntryBox box)
{
    return box == EntryBox::PayAccNo || box == EntryBox::PayAccName || box == EntryBox::PayAccAlias;
}

std::vector<Suggestion> SuggestionsFor(EntryBox box, const QString& typed, const QString& payerFilter,
                                       bool payerAuthorised, const TDataMain& data)
{
    Collector collector(box, typed);
    const bool fromPayers = IsPayerBox(box) || payerAuthorised;
    // A payer box is limited by the payer filter. A payee box under an authorised payer always
    // lists signed accounts only.
    const bool signedOnly = IsPayerBox(box) ? payerFilter == u"0" : payerAuthorised;
    if (fromPayers) {
        for (const TPayerInfo& payer : data.PayerBook) {
            if (!signedOnly || IsSignedAccount(payer.RightType))
                collector.offer(payerField(payer, box), payer.PayAccNo);
        }
        return collector.take();
    }
    // The payee book comes before the local book. An account found in both books is offered twice.
    for (const PayeeList* book : {&data.PayeeBook, &data.LocalPayeeBook}) {
        for (const TPayeeInfo& payee : *book)
            collector.offer(payeeField(payee, box), payee.RcvAccNo);
    }
    return collector.take();
}

std::optional<TPayerInfo> ChosenPayer(const QString& accNo, TDataMain& data)
{
    if (const TPayerInfo* payer = data.FindPayerLast(accNo))
        return *payer;
    return std::nullopt;
}

std::optional<TPayeeInfo> ChosenPayee(const QString& accNo, bool payerAuthorised, TDataMain& data)
{
    // An authorised payer pays only the customer's own accounts, so the payee is built from the
    // payer-book entry with that number.
    if (payerAuthorised) {
        const TPayerInfo* payer = data.FindPayerLast(accNo);
        if (!payer)
            return std::nullopt;
        TPayeeInfo payee;
        payee.AssignFromPayer(*payer);
        return payee;
    }
    if (const TPayeeInfo* payee = data.FindPayeeAny(accNo))
        return *payee;
    return std::nullopt;
}
