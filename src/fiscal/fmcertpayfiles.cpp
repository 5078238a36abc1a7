// The fiscal list screen's files: the text and spreadsheet exports and both imports.
#include "fiscal/certpayfiles.h"
#include "fiscal/fmcertpay.h"
#include "platform/dialogs.h"
#include "platform/savefile.h"
#include "platform/spreadsheet.h"
#include "records/separatorbytes.h"

namespace {

// The import's questions to the clerk, in boxes titled with the screen's caption.
CertPayImportQuestions clerkQuestions(const QString& caption)
{
    CertPayImportQuestions questions;
    questions.continueAfterRefusal = [caption](int number, const QString& reason) {
        // The reasons of the line's own rules keep the plain question; the others say why.
        const bool plain = reason == TooFewItemsText() || reason == AmountNotPositiveText();
        const QString text = QStringLiteral("导入第") + QString::number(number) + QStringLiteral("行失败") +
                             (plain ? QString() : QStringLiteral("（") + reason + QStringLiteral("）")) +
                             QStringLiteral(",继续吗?");
        return Dialogs().message({caption, text, DialogIcon::Question, DialogButtons::OkCancel}) ==
               DialogAnswer::Ok;
    };
    questions.limitReached = [caption](int) {
        Dialogs().message(
            {caption, QStringLiteral("已经到了200条,导入中止!"), DialogIcon::Information, DialogButtons::Ok});
    };
    return questions;
}

} // namespace

void TFormCertPay::actExportExecute()
{
    if (const QString problem = UnencodableCertPayProblem(m_list.Payments); !problem.isEmpty()) {
        Warn(problem, Caption::hint());
        return;
    }
    if (!ConfirmHiddenSeparator(HiddenSeparatorCertPayWarning(m_list.Payments)))
        return;
    const QString path = AskTextExportPath();
    if (path.isEmpty())
        return;
    QString error;
    if (!SaveFileAtomically(path, CertPayTextBytes(m_list.Payments), &error))
        ShowError(error);
}

void TFormCertPay::ExportExcel()
{
    const QString path = AskSheetExportPath();
    if (path.isEmpty())
        return;
    if (m_list.isEmpty()) {
        Warn(QStringLiteral("当前没有数据可以导出,请先更新数据!"), Caption::system());
        return;
    }
    if (!WriteWorkbook(path, CertPaySheetRows(m_list.Payments)))
        Warn(QStringLiteral("连接到EXCEL文件失败!"), Caption::system());
}

void TFormCertPay::actImportExecute()
{
    const CertPayImportQuestions questions = clerkQuestions(windowTitle());
    const PaymentFileImport import{
        [&](const std::vector<NumberedLine>& lines) {
            return ImportCertPayLines(m_list, lines, questions).added;
        },
        [&](const SheetData& sheet) {
            return ImportCertPayRows(m_list, CertPaySheetImportRows(sheet), questions).added;
        }};
    if (ImportPaymentFile(import))
        Changed();
}
