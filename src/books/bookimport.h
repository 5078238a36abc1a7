#pragma once

#include "shell/datamain.h"

#include <functional>

// The import of an account file into one of the shared books: read, merge, replace, save.
// The screens only choose the file, ask and show.

enum class ImportResult
{
    NothingFound, // the file could not be read or held no account; the book is unchanged
    Imported,
    SaveFailed, // merged into the book, but the book file could not be written (see *error)
    Refused,    // the file was refused as a whole (see *error); the book is unchanged
};

// An account of the file that is not imported: a field of it could not go into a record line.
// number counts the file's accounts from 1.
struct RefusedAccount
{
    int number = 0;
    FieldProblem problem;
};
using RefusedAccounts = std::vector<RefusedAccount>;

ImportResult ImportPayerBook(TDataMain& data, const QString& path, PayerList& notUpdated,
                             QString* error = nullptr, RefusedAccounts* refused = nullptr);
ImportResult ImportPayeeBook(TDataMain& data, const QString& path, PayeeList& notUpdated,
                             QString* error = nullptr, RefusedAccounts* refused = nullptr);
// askReplace(book index) is asked for each existing 澄行 entry that the file also holds.
ImportResult ImportLocalPayeeBook(TDataMain& data, const QString& path,
                                  const std::function<bool(qsizetype bookIndex)>& askReplace,
                                  PayeeList& notUpdated, QString* error = nullptr,
                                  RefusedAccounts* refused = nullptr);

// The notice listing the refused accounts; empty when there are none.
QString RefusedAccountsNotice(const RefusedAccounts& refused);
