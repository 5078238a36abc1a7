/*
 * Screen for the customer's payer book in DataMain().PayerBook, on the same shared account-book
 * screen as the payee books. Modify opens the payer dialog, which can change only the group and
 * alias. Import merges a chosen file through ImportPayerBook, then reports refused rows and the
 * outcome. Existing payers it did not update are listed with the payer overload of the report,
 * which needs no page argument.
 */
#include "books/fmpayerbook.h"

#include "books/accountbookflow.h"
#include "books/accountfiles.h"
#include "books/fmdefpayer.h"
#include "books/fmnotupdated.h"
#include "shell/datamain.h"

#include <QAction>

TfmPayerBook::TfmPayerBook(QWidget* parent)
    : TAccountBookScreen(QStringLiteral("付款人名册"), QStringLiteral(" 付款账户名册"),
                         QStringLiteral("GridPayer"), parent)
{
    setObjectName(QStringLiteral("TfmPayerBook"));
    // Widths follow the column order of PayerColumnTitles.
    SetColumns(PayerColumnTitles(), {40, 160, 200, 200, 90, 90, 70});
    const QString category = QStringLiteral("Payer");
    QAction* modify =
        AddBookAction(QStringLiteral("actModifyPayer"), QStringLiteral("修改"), category, true, [this] {
            ModifyCurrent([this](TPayerInfo& payer) { return TFormDefPayer::EditPayer(payer, this); });
        });
    SetDoubleClickAction(modify);
    AddBookAction(QStringLiteral("actDelPayer"), QStringLiteral("删除"), category, true,
                  [this] { DeleteRecords(QStringLiteral("是否要删除所选择的付款账户?")); });
    AddBookAction(QStringLiteral("actImportPayer"), QStringLiteral("导入"), category, false,
                  [this] { ImportPayers(); });
    AddBookAction(QStringLiteral("actExportExcel"), QStringLiteral("导出Excel"), category, true,
                  [this] { ExportPayers(); });
    AddSearchActions(QStringLiteral("actSearchPayer"), QStringLiteral("actSearchNextPayer"), category);
    AddBookAction(QStringLiteral("actDelAll"), QStringLiteral("清空"), category, true,
                  [this] { DeleteAllRecords(QStringLiteral("是否要清空所有付款账户？")); });
    Refresh();
}

PayerList& TfmPayerBook::TheBook() const
{
    return DataMain().PayerBook;
}

bool TfmPayerBook::SaveTheBook(QString* error) const
{
    return DataMain().SavePayerBook(error);
}

void TfmPayerBook::ImportPayers()
{
    const QString path = ChooseAccountFileToOpen();
    if (path.isEmpty())
        return;
    PayerList notUpdated;
    QString error;
    RefusedAccounts refused;
    const ImportResult result = ImportPayerBook(DataMain(), path, notUpdated, &error, &refused);
    // Refused rows are reported and the grid is refreshed before the outcome message, whatever the
    // result.
    ReportRefused(refused);
    Refresh();
    // The report of unchanged payers appears only after a successful import that skipped at least
    // one existing payer.
    if (ReportImport(result, error, QStringLiteral("该文件中没有找到付款账户信息!")) && !notUpdated.empty())
        TFormShowNotUpdatedAccountList::ShowNotUpdated(
            notUpdated, QStringLiteral("下列付款人信息在付款名册中已经存在，此次未更新"), this);
}

void TfmPayerBook::ExportPayers()
{
    const QString path = ChooseAccountFileToSave(false);
    // With an empty path nothing is written.
    if (!path.isEmpty())
        ExportToSpreadsheet(path, PayerSheetRows(TheBook()));
}
