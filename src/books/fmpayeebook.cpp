/*
 * Screen for the bank's payee book in DataMain().PayeeBook, built on the shared account-book
 * screen, which supplies grid, selection, deletion, search and saving. The constructor registers
 * the toolbar actions. Modify opens the payee dialog with editable false, so an existing payee
 * keeps its account number, name and kind. Import merges a chosen file into the book, then reports
 * refused rows, the outcome, and the existing payees it did not update.
 */
#include "books/fmpayeebook.h"

#include "books/accountbookflow.h"
#include "books/accountfiles.h"
#include "books/fmdefpayee.h"
#include "books/fmnotupdated.h"
#include "shell/datamain.h"

#include <QAction>

TfmPayeeBook::TfmPayeeBook(QWidget* parent)
    : TAccountBookScreen(QStringLiteral("收款人名册"), QStringLiteral(" 收款账户名册"),
                         QStringLiteral("GridPayee"), parent)
{
    setObjectName(QStringLiteral("TfmPayeeBook"));
    // Widths follow the column order of PayeeColumnTitles.
    SetColumns(PayeeColumnTitles(), {40, 160, 200, 200, 90, 90, 70});
    const QString category = QStringLiteral("Payee");
    QAction* modify =
        AddBookAction(QStringLiteral("actModifyPayee"), QStringLiteral("修改"), category, true, [this] {
            ModifyCurrent([this](TPayeeInfo& payee) { return TFormDefPayee::EditPayee(payee, false, this); });
        });
    SetDoubleClickAction(modify);
    AddBookAction(QStringLiteral("actDelPayee"), QStringLiteral("删除"), category, true,
                  [this] { DeleteRecords(QStringLiteral("是否要删除所选择的收款账户?")); });
    AddBookAction(QStringLiteral("actImportPayee"), QStringLiteral("导入"), category, false,
                  [this] { ImportPayees(); });
    AddBookAction(QStringLiteral("actOutExcel"), QStringLiteral("导出Excel"), category, true,
                  [this] { ExportPayees(); });
    AddSearchActions(QStringLiteral("actSearchPayee"), QStringLiteral("actSearchNextPayee"), category);
    AddBookAction(QStringLiteral("actDelAll"), QStringLiteral("清空"), category, true,
                  [this] { DeleteAllRecords(QStringLiteral("是否要清空所有收款账户？")); });
    Refresh();
}

PayeeList& TfmPayeeBook::TheBook() const
{
    return DataMain().PayeeBook;
}

bool TfmPayeeBook::SaveTheBook(QString* error) const
{
    return DataMain().SavePayeeBook(error);
}

void TfmPayeeBook::ImportPayees()
{
    const QString path = ChooseAccountFileToOpen();
    if (path.isEmpty())
        return;
    PayeeList notUpdated;
    QString error;
    RefusedAccounts refused;
    const ImportResult result = ImportPayeeBook(DataMain(), path, notUpdated, &error, &refused);
    // Refused rows are reported and the grid is refreshed before the outcome message, whatever the
    // result.
    ReportRefused(refused);
    Refresh();
    // The not-updated report appears only when ReportImport returns true and at least one existing
    // payee was left unchanged.
    if (ReportImport(result, error, QStringLiteral("该文件中没有找到收款账户信息!")) && !notUpdated.empty())
        TFormShowNotUpdatedAccountList::ShowNotUpdated(
            notUpdated, NotUpdatedPage::Payee,
            QStringLiteral("下列收款人信息在收款名册中已经存在，此次未更新"), this);
}

void TfmPayeeBook::ExportPayees()
{
    const QString path = ChooseAccountFileToSave(false);
    // With an empty path nothing is written.
    if (!path.isEmpty())
        ExportToSpreadsheet(path, PayeeSheetRows(TheBook()));
}
