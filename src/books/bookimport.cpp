/*
 * Runs the three book imports the same way: read the file, drop accounts whose fields cannot go
 * into a record line, stop if the file was refused or left nothing, merge into the book held by
 * the data service, then save. The merged list replaces the book before saving, so a failed save
 * still leaves the new book in memory and is reported as SaveFailed. Refused accounts are
 * collected per call and turned into one notice by RefusedAccountsNotice.
 */
#include "books/bookimport.h"

#include "books/accountfiles.h"
#include "books/accountmerge.h"

namespace {

ImportResult Saved(bool ok)
{
    return ok ? ImportResult::Imported : ImportResult::SaveFailed;
}

// Nothing to merge: the file was refused (with the reason in *error) or held no account.
template <class Account>
std::optional<ImportResult> unusable(const std::vector<Account>& accounts, const QString& refusal,
                                     QString* error)
{
    // A file-wide refusal is checked before emptiness, because a refused file also reads as empty
    // and must still report why.
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return ImportResult::Refused;
    }
    if (accounts.empty())
        return ImportResult::NothingFound;
    return std::nullopt;
}

std::optional<FieldProblem> lineProblem(const TPayerInfo& payer)
{
    return PayerLineProblem(payer);
}

std::optional<FieldProblem> lineProblem(const TPayeeInfo& payee)
{
    return PayeeLineProblem(payee);
}

// A "|" or a line break in an account would later shift or add record lines of every payment
// made with it, so such accounts stay out of the books.
template <class Account> void dropUnfit(std::vector<Account>& accounts, RefusedAccounts* refused)
{
    std::vector<Account> kept;
    kept.reserve(accounts.size());
    // number counts every account read, kept or not, so the third account of the file is reported
    // as 3 even when the first two were kept.
    int number = 0;
    for (Account& account : accounts) {
        ++number;
        if (std::optional<FieldProblem> problem = lineProblem(account)) {
            if (refused)
                refused->push_back({number, std::move(*problem)});
        } else {
            kept.push_back(std::move(account));
        }
    }
    accounts = std::move(kept);
}

} // namespace

ImportResult ImportPayerBook(TDataMain& data, const QString& path, PayerList& notUpdated, QString* error,
                             RefusedAccounts* refused)
{
    QString refusal;
    PayerList imported = ReadPayerFile(path, &refusal);
    // Unfit accounts are dropped before the emptiness check, so a file whose every account is
    // unfit reports NothingFound while refused still lists them all.
    dropUnfit(imported, refused);
    if (const std::optional<ImportResult> result = unusable(imported, refusal, error))
        return *result;
    data.PayerBook = MergePayerImport(data.PayerBook, std::move(imported), notUpdated);
    return Saved(data.SavePayerBook(error));
}

ImportResult ImportPayeeBook(TDataMain& data, const QString& path, PayeeList& notUpdated, QString* error,
                             RefusedAccounts* refused)
{
    QString refusal;
    PayeeList imported = ReadPayeeFile(data, path, PayeeConfig, &refusal);
    dropUnfit(imported, refused);
    if (const std::optional<ImportResult> result = unusable(imported, refusal, error))
        return *result;
    data.PayeeBook = MergePayeeImport(data.PayeeBook, std::move(imported), notUpdated);
    return Saved(data.SavePayeeBook(error));
}

ImportResult ImportLocalPayeeBook(TDataMain& data, const QString& path,
                                  const std::function<bool(qsizetype bookIndex)>& askReplace,
                                  PayeeList& notUpdated, QString* error, RefusedAccounts* refused)
{
    QString refusal;
    PayeeList imported = ReadPayeeFile(data, path, LocalPayeeConfig, &refusal);
    dropUnfit(imported, refused);
    if (const std::optional<ImportResult> result = unusable(imported, refusal, error))
        return *result;
    // The local merge also takes the payee book, so that 澄行 entries already held there are kept
    // out and listed in notUpdated.
    data.LocalPayeeBook = MergeLocalPayeeImport(data.LocalPayeeBook, std::move(imported), data.PayeeBook,
                                                askReplace, notUpdated);
    return Saved(data.SaveLocalPayeeBook(error));
}

QString RefusedAccountsNotice(const RefusedAccounts& refused)
{
    if (refused.empty())
        return {};
    QString text = QStringLiteral("下列记录含有不能写入付款记录的字符，未导入：");
    // One line per refused account, giving its 1-based number in the file and the problem of its
    // field.
    for (const RefusedAccount& account : refused)
        text += QStringLiteral("\n第%1条：").arg(account.number) + account.problem.text();
    return text;
}
