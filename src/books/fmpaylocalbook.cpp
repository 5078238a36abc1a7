/*
 * Screen for the local payee book in DataMain().LocalPayeeBook. Unlike the bank's payee book, it
 * can add payees and opens them in the payee dialog with editable true, so every field can change.
 * Import asks the clerk about each record already in the book before replacing it. Export writes
 * either a spreadsheet or the XML form, depending on the chosen file name.
 */
#include "books/fmpaylocalbook.h"

#include "books/accountbookflow.h"
#include "books/accountfiles.h"
#include "books/fmdefpayee.h"
#include "books/fmnotupdated.h"
#include "platform/dialogs.h"
#include "shell/datamain.h"

#include <QAction>

TfmpaylocalBook::TfmpaylocalBook(QWidget* parent)
    : TAccountBookScreen(QStringLiteral("本地名册"), QStringLiteral(" 本地收款账户名册"),
                         QStringLiteral("GridLocal"), parent)
{
    setObjectName(QStringLiteral("TfmpaylocalBook"));
    SetColumns(PayeeColumnTitles(), {40, 160, 200, 200, 90, 90, 70});
    const QString category = QStringLiteral("Local");
    AddBookAction(QStringLiteral("actNew"), QStringLiteral("新增"), category, false, [this] { NewPayee(); });
    QAction* modify =
        AddBookAction(QStringLiteral("actModify"), QStringLiteral("修改"), category, true, [this] {
            ModifyCurrent([this](TPayeeInfo& payee) { return TFormDefPayee::EditPayee(payee, true, this); });
        });
    SetDoubleClickAction(modify);
    AddBookAction(QStringLiteral("actDel"), QStringLiteral("删除"), category, true,
                  [this] { DeleteRecords(QStringLiteral("是否要删除所选择的本地收款账户?")); });
    AddBookAction(QStringLiteral("actImport"), QStringLiteral("导入"), category, false,
                  [this] { ImportPayees(); });
    AddBookAction(QStringLiteral("actExport"), QStringLiteral("导出"), category, true,
                  [this] { ExportPayees(); });
    AddSearchActions(QStringLiteral("actSearchLocal"), QStringLiteral("actSearchNextLocal"), category);
    AddBookAction(QStringLiteral("actDelAll"), QStringLiteral("清空"), category, true,
                  [this] { DeleteAllRecords(QStringLiteral("是否要清空所有本地名册？")); });
    Refresh();
}

PayeeList& TfmpaylocalBook::TheBook() const
{
    return DataMain().LocalPayeeBook;
}

bool TfmpaylocalBook::SaveTheBook(QString* error) const
{
    return DataMain().SaveLocalPayeeBook(error);
}

void TfmpaylocalBook::NewPayee()
{
    TPayeeInfo payee;
    if (!TFormDefPayee::EditPayee(payee, true, this))
        return;
    // The new payee goes at the end, so after Refresh its row is RecordCount() - 1; it is selected
    // before the book is saved.
    TheBook().push_back(payee);
    Refresh();
    SelectIndex(RecordCount() - 1);
    SaveBook();
}

void TfmpaylocalBook::ImportPayees()
{
    const QString path = ChooseAccountFileToOpen();
    if (path.isEmpty())
        return;
    PayeeList notUpdated;
    QString error;
    // The import calls this with the index of a record that already exists. The row is selected
    // first so the clerk sees which record the question is about, and the answer decides whether
    // it is replaced.
    const auto askReplace = [this](qsizetype index) {
        SelectIndex(int(index));
        return AskYesNo(QStringLiteral("记录已经存在是否更新？"), Caption::system());
    };
    RefusedAccounts refused;
    const ImportResult result =
        ImportLocalPayeeBook(DataMain(), path, askReplace, notUpdated, &error, &refused);
    ReportRefused(refused);
    Refresh();
    // The unchanged records are listed only after a successful import that left at least one of
    // them.
    if (ReportImport(result, error, QStringLiteral("该文件中没有找到本地收款账户信息!")) &&
        !notUpdated.empty())
        TFormShowNotUpdatedAccountList::ShowNotUpdated(
            notUpdated, NotUpdatedPage::LocalPayee,
            QStringLiteral("下列收款人信息在收款名册中已经存在，此次未更新"), this);
}

void TfmpaylocalBook::ExportPayees()
{
    const QString path = ChooseAccountFileToSave(true);
    if (path.isEmpty())
        return;
    // A spreadsheet name gets the same rows as the payee book's export; any other path gets the
    // XML form written with LocalPayeeConfig.
    if (IsSpreadsheetName(path)) {
        ExportToSpreadsheet(path, PayeeSheetRows(TheBook()));
        return;
    }
    QString error;
    // On failure only the error text is shown; the book itself is not changed.
    if (!WritePayeeXmlFile(TheBook(), LocalPayeeConfig, path, &error))
        ShowError(error);
}
