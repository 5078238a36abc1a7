/*
 * Wraps the file dialogs and clerk-facing messages around account book import and export: a screen
 * chooses a path, runs the import or builds rows, then hands the outcome here to be reported.
 */
#include "books/accountbookflow.h"

#include "platform/dialogs.h"
#include "platform/spreadsheet.h"

QString ChooseAccountFileToOpen()
{
    return Dialogs().openFileName(
        {QStringLiteral("导入"), {}, {}, QStringLiteral("*.txt (*.txt);;*.xls (*.xls);;所有文件 (*.*)")});
}

// With withXml, the text account list is offered first and txt is the default suffix; without it,
// only spreadsheets and all files are offered, defaulting to xls.
QString ChooseAccountFileToSave(bool withXml)
{
    const QString filter = withXml ? QStringLiteral("*.txt (*.txt);;*.xls (*.xls);;所有文件 (*.*)")
                                   : QStringLiteral("*.xls (*.xls);;所有文件 (*.*)");
    return Dialogs().saveFileName(
        {QStringLiteral("导出"), {}, {}, filter, withXml ? QStringLiteral("txt") : QStringLiteral("xls")});
}

// SaveFailed still returns true because the merge has already replaced the book in memory; only
// NothingFound and Refused leave it untouched.
bool ReportImport(ImportResult result, const QString& error, const QString& notFoundMessage)
{
    switch (result) {
    case ImportResult::NothingFound:
        Inform(notFoundMessage, QStringLiteral("请检查"));
        return false;
    case ImportResult::SaveFailed:
        ShowError(error);
        return true;
    case ImportResult::Refused:
        Warn(error, QStringLiteral("请检查"));
        return false;
    case ImportResult::Imported:
        Inform(QStringLiteral("导入文件已成功！"), Caption::system());
        return true;
    }
    return false;
}

void ReportRefused(const RefusedAccounts& refused)
{
    if (const QString notice = RefusedAccountsNotice(refused); !notice.isEmpty())
        Warn(notice);
}

void ExportToSpreadsheet(const QString& path, const QList<QStringList>& rows)
{
    // An empty row list is refused before any file is touched, so no empty workbook is written.
    if (rows.isEmpty()) {
        Warn(QStringLiteral("当前没有数据可以导出,请先更新数据!"), Caption::system());
        return;
    }
    if (!WriteWorkbook(path, rows))
        Warn(QStringLiteral("连接到EXCEL文件失败!"), Caption::system());
}
