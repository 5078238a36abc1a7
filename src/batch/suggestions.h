#pragma once

#include "records/payinfo.h"

#include <QString>

#include <optional>
#include <vector>

class TDataMain;

// The type-ahead of the payment entry dialog: which book entries its six edit boxes offer and
// what a chosen offer becomes.

enum class EntryBox
{
    PayAccNo,
    PayAccName,
    PayAccAlias,
    RcvAccNo,
    RcvAccName,
    RcvAccAlias,
};

bool IsPayerBox(EntryBox box);

struct Suggestion
{
    QString text;  // what the list shows: the number, name or alias
    QString accNo; // the account it stands for
};

// Entries whose field contains typed (case-sensitive); with nothing typed, every entry but the
// ones with an empty alias. Payer boxes: the payer book, signed accounts only while payerFilter
// is "0". Payee boxes: the payee book and then the local book, or, for an authorised payer,
// the customer's signed accounts.
std::vector<Suggestion> SuggestionsFor(EntryBox box, const QString& typed, const QString& payerFilter,
                                       bool payerAuthorised, const TDataMain& data);

// The payer an offer of a payer box stands for.
std::optional<TPayerInfo> ChosenPayer(const QString& accNo, TDataMain& data);
// The payee an offer of a payee box stands for; nothing for an entry FindPayeeAny cannot find.
std::optional<TPayeeInfo> ChosenPayee(const QString& accNo, bool payerAuthorised, TDataMain& data);
