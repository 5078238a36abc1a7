#pragma once

#include "records/payinfo.h"

#include <functional>

// How an imported account list is merged into a book. The imported records come first, in file
// order, followed by the existing records that are carried over, in book order. Account numbers
// are looked up through a hash, so a merge of two large lists stays linear.

// Every payer that is also in the import keeps its local group and alias and is listed in
// notUpdated; payers missing from the import are dropped.
PayerList MergePayerImport(const PayerList& book, PayerList imported, PayerList& notUpdated);

// As the payer merge, except that another bank's payee typed by hand (no inter-bank number) is
// never matched: the bank's version of that account replaces it, unreported.
PayeeList MergePayeeImport(const PayeeList& book, PayeeList imported, PayeeList& notUpdated);

// The local book keeps every entry unless the clerk agrees to replace it. Imported 澄行 entries
// whose account is in the payee book are not taken but listed in notUpdated. For each existing
// 澄行 entry that the import also holds, askReplace(book index) decides: true drops the existing
// entry for the imported one, false keeps the existing entry and discards the imported one.
PayeeList MergeLocalPayeeImport(const PayeeList& book, PayeeList imported, const PayeeList& payeeBook,
                                const std::function<bool(qsizetype bookIndex)>& askReplace,
                                PayeeList& notUpdated);

// The one kind of payee an import of the bank's list always replaces.
bool IsHandTypedOtherBankPayee(const TPayeeInfo& payee);
