// The batch screen's files: the text export with its batch log, the spreadsheet export, the
// text and spreadsheet imports, and the saved list of rejected records.
#include "batch/batchsheet.h"
#include "batch/fmbatch.h"
#include "batch/preflight.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/savefile.h"
#include "platform/spreadsheet.h"
#include "server/request.h"
#include "shell/datamain.h"
#include "shell/disabledwhile.h"
#include "shell/formmain.h"
#include "shell/session.h"

void TFormBatch::actExportExecute()
{
    // A file the bank would read wrongly is not written at all.
    if (!CheckBatch(BlockingIssues(PreflightCheck(m_list, DataMain()))))
        return;
    const QString path = AskTextExportPath();
    if (path.isEmpty())
        return;
    QString error;
    if (!ExportBatchText(m_list, path, DataMain(), &error))
        ShowError(error);
}

void TFormBatch::ExportExcel()
{
    if (m_list.isEmpty()) {
        Warn(QStringLiteral("当前没有数据可以导出,请先更新数据!"), Caption::system());
        return;
    }
    // The layout follows the trade type: a guess could give the bank a layout it does not read
    // for this customer.
    const int tradeType = SheetTradeType();
    if (tradeType == -1)
        return;
    const QString path = AskSheetExportPath();
    if (path.isEmpty())
        return;
    if (!WriteWorkbook(path, BatchSheetRows(m_list.Batch, tradeType)))
        Warn(QStringLiteral("连接到EXCEL文件失败!"), Caption::system());
}

int TFormBatch::SheetTradeType()
{
    // Offline the trade type known from the last logon serves; never known, it is asked for as a
    // submission asks, after a logon when needed.
    if (!Session().Online && Session().TradeType != -1)
        return Session().TradeType;
    if (!Session().Online && FormMain())
        FormMain()->btnEnterClick();
    if (!Session().Online)
        return -1;
    const TRequestGuard busy(this);
    return QueryTradeType();
}

void TFormBatch::actImportExecute()
{
    const ImportQuestions questions = ClerkImportQuestions(windowTitle());
    const PaymentFileImport import{
        [&](const std::vector<NumberedLine>& lines) {
            return ImportTextLines(m_list, lines, DataMain(), questions).added;
        },
        [&](const SheetData& sheet) { return ImportSheetRows(m_list, sheet, DataMain(), questions).added; }};
    if (ImportPaymentFile(import))
        Changed();
}

void TFormBatch::btnSaveClick()
{
    const QString path = Dialogs().saveFileName(
        {QStringLiteral("另存为"), {}, {}, QStringLiteral("文本文档 (*.txt)"), QStringLiteral("txt")});
    if (path.isEmpty())
        return;
    QString text;
    for (const TFailBat& record : m_list.Failed)
        text += record.fields().join(u'|') + QStringLiteral("\r\n");
    QString error;
    if (!SaveFileAtomically(path, Gbk::encode(text), &error))
        ShowError(QStringLiteral("文件保存失败，可能目标文件已打开或具有只读属性，") + error);
}
