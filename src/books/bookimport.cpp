#include "books/bookimport.h"

#include "books/accountfiles.h"
#include "books/accountmerge.h"

namespace {

ImportResult Saved(bool ok)
{
    return ok ? ImportResult::Imported : ImportResult::SaveFailed;
}

} // namespace

ImportResult ImportPayerBook(TDataMain& data, const QString& path, PayerList& notUpdated, QString* error)
{
    PayerList imported = ReadPayerFile(path);
    if (imported.empty())
        return ImportResult::NothingFound;
    data.PayerBook = MergePayerImport(data.PayerBook, std::move(imported), notUpdated);
    return Saved(data.SavePayerBook(error));
}

ImportResult ImportPayeeBook(TDataMain& data, const QString& path, PayeeList& notUpdated, QString* error)
{
    PayeeList imported = ReadPayeeFile(data, path, PayeeConfig);
    if (imported.empty())
        return ImportResult::NothingFound;
    data.PayeeBook = MergePayeeImport(data.PayeeBook, std::move(imported), notUpdated);
    return Saved(data.SavePayeeBook(error));
}

ImportResult ImportLocalPayeeBook(TDataMain& data, const QString& path,
                                  const std::function<bool(qsizetype bookIndex)>& askReplace,
                                  PayeeList& notUpdated, QString* error)
{
    PayeeList imported = ReadPayeeFile(data, path, LocalPayeeConfig);
    if (imported.empty())
        return ImportResult::NothingFound;
    data.LocalPayeeBook = MergeLocalPayeeImport(data.LocalPayeeBook, std::move(imported), data.PayeeBook,
                                                askReplace, notUpdated);
    return Saved(data.SaveLocalPayeeBook(error));
}
