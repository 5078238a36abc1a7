// The fiscal list screen's files: the text and spreadsheet exports and both imports.
#include "fiscal/certpayexports.h"
#include "fiscal/certpayfiles.h"
#include "fiscal/fmcertpay.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/savefile.h"
#include "platform/spreadsheet.h"
#include "records/separatorbytes.h"
#include "shell/datamain.h"
#include "shell/fmrowissues.h"

#include <QFileInfo>

namespace {

// The import's questions to the clerk, in boxes titled with the screen's caption.
CertPayImportQuestions clerkQuestions(const QString& caption)
{
    // The questions are built once per import and shared by the text and sheet paths, so both ask
    // the clerk in the same words.
    CertPayImportQuestions questions;
    questions.continueAfterRefusal = [caption](int number, const QString& reason) {
        // The reasons of the line's own rules keep the plain question; the others say why.
        const bool plain = reason == TooFewItemsText() || reason == AmountNotPositiveText();
        // The reason goes in full-width brackets only when it is not one of the two plain reasons.
        const QString text = QStringLiteral("导入第") + QString::number(number) + QStringLiteral("行失败") +
                             (plain ? QString() : QStringLiteral("（") + reason + QStringLiteral("）")) +
                             QStringLiteral(",继续吗?");
        return Dialogs().message({caption, text, DialogIcon::Question, DialogButtons::OkCancel}) ==
               DialogAnswer::Ok;
    };
    // The count passed in is not used; the box only tells the clerk the import has stopped.
    questions.limitReached = [caption](int) {
        Dialogs().message(
            {caption, QStringLiteral("已经到了200条,导入中止!"), DialogIcon::Information, DialogButtons::Ok});
    };
    return questions;
}

QString exportLog()
{
    // The one log shared by every export, read before an export to find repeats and written after
    // it.
    return DataMain().ParamFile(QStringLiteral("CertPayExports.xml"));
}

} // namespace

// Returns the clerk's answer from TFormRowIssues::Confirm, so both exports stop before asking for
// a path or writing when it is false.
bool TFormCertPay::ConfirmNotExportedBefore()
{
    const TFormRowIssues::Texts texts{
        QStringLiteral("导出前检查"),
        {},
        QStringLiteral(
            "以下支付单据与%1天内导出的单据相同，请确认不是重复支付后继续（双击一行可选中该笔单据）：")
            .arg(DuplicateWindowDays)};
    // Compares the payments in the list, and whether the list is already marked exported, against
    // the logged exports as of today; each warning names a row of the list.
    const std::vector<RowIssue> warnings =
        RecentExportWarnings(m_list.Payments, m_list.Exported, ReadCertPayExports(exportLog()), Today());
    // The rows handed back are 1-based, while SelectIndex takes a 0-based index, hence the minus
    // one.
    return TFormRowIssues::Confirm(
        texts, warnings, [this](int row) { SelectIndex(row - 1); }, this);
}

// Logs only the file name, not the folder, together with today's date and the payments' keys.
void TFormCertPay::MarkExported(const QString& path)
{
    QString error;
    // A failure to log only warns: the list is still marked exported and saved.
    if (!RecordCertPayExport(exportLog(), {Today(), QFileInfo(path).fileName(), CertPayKeys(m_list.Payments)},
                             &error))
        Warn(error);
    m_list.Exported = true;
    SaveWork();
}

void TFormCertPay::actExportExecute()
{
    // Checked before any question, so text the file cannot encode stops the export at once.
    if (const QString problem = UnencodableCertPayProblem(m_list.Payments); !problem.isEmpty()) {
        Warn(problem, Caption::hint());
        return;
    }
    // The hidden-separator warning comes before the repeat check; a refusal at either one stops
    // the export before a path is asked for.
    if (!ConfirmHiddenSeparator(HiddenSeparatorCertPayWarning(m_list.Payments)) ||
        !ConfirmNotExportedBefore())
        return;
    const QString path = AskTextExportPath();
    if (path.isEmpty())
        return;
    QString error;
    // The list is marked exported only after the file is written whole.
    if (!SaveFileAtomically(path, CertPayTextBytes(m_list.Payments), &error)) {
        ShowError(error);
        return;
    }
    MarkExported(path);
}

void TFormCertPay::ExportExcel()
{
    const QString path = AskSheetExportPath();
    if (path.isEmpty())
        return;
    // The path is asked for first; an empty list is reported only after a path is chosen.
    if (m_list.isEmpty()) {
        Warn(QStringLiteral("当前没有数据可以导出,请先更新数据!"), Caption::system());
        return;
    }
    if (!ConfirmNotExportedBefore())
        return;
    // The sheet export does not run the encodability or separator checks that the text export
    // runs.
    if (!WriteWorkbook(path, CertPaySheetRows(m_list.Payments))) {
        Warn(QStringLiteral("连接到EXCEL文件失败!"), Caption::system());
        return;
    }
    MarkExported(path);
}

void TFormCertPay::actImportExecute()
{
    const CertPayImportQuestions questions = clerkQuestions(windowTitle());
    // One callback for each kind of file: text lines or a sheet. Each adds to m_list and returns
    // the count added. Capturing by reference is enough because ImportPaymentFile uses them only
    // during this call.
    const PaymentFileImport import{
        [&](const std::vector<NumberedLine>& lines) {
            return ImportCertPayLines(m_list, lines, questions).added;
        },
        [&](const SheetData& sheet) {
            return ImportCertPayRows(m_list, CertPaySheetImportRows(sheet), questions).added;
        }};
    // The screen is flagged as changed only when ImportPaymentFile returns true.
    if (ImportPaymentFile(import))
        Changed();
}
