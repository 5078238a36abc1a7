/*
 * Implements the fiscal payment list screen on top of TFormPaymentListOf. The base is given the
 * work file name and the functions for cell texts and for the status bar's count and total. The
 * screen owns a CertPayList, m_list. Every change goes through Changed, which clears the exported
 * mark before the base handles the change. New and modified payments come from the TFormDefCertPay
 * dialog, whose 继续新增 hands each entered payment to Append while the dialog stays open.
 */
#include "fiscal/fmcertpay.h"

#include "fiscal/fmdefcertpay.h"
#include "platform/dialogs.h"
#include "shell/zurevgrid.h"

#include <QCloseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// index is 0-based; the shown sequence number is index + 1.
QString cellText(const CertPayList& list, int index, int column)
{
    return CertPayCellText(list.Payments[std::size_t(index)], index + 1, column);
}

} // namespace

TFormCertPay::TFormCertPay(QWidget* parent)
    : TFormPaymentListOf(QStringLiteral("CertPay.tmp"), {cellText, CertPayCountText, CertPayTotalText},
                         parent)
{
    setObjectName(QStringLiteral("TFormCertPay"));
    setWindowTitle(QStringLiteral("中央财政批量支付文件制作"));

    QToolBar* bar = BuildListToolBar();
    // Twenty widths, one per title: 序号 and the 19 shown fields.
    BuildListGrid(
        CertPayColumnTitles(),
        {40, 150, 180, 180, 150, 180, 180, 110, 150, 90, 90, 90, 90, 90, 90, 90, 100, 120, 110, 120}, 16);
    // On an empty list a double click adds a payment; otherwise it edits the current one.
    connect(Grid, &TZurevGrid::CellDoubleClicked, this, [this] {
        if (m_list.isEmpty())
            actNewExecute();
        else
            actModifyExecute();
    });
    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    Grid->addAction(actDel);

    QStatusBar* statusBar = BuildListStatusBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(Grid, 1);
    layout->addWidget(statusBar);
    RefreshActions();
}

void TFormCertPay::RemovePayments(int first, int count)
{
    // Removes count payments starting at the 0-based index first; for example, first 3 and count 2
    // drop the fourth and fifth payments.
    m_list.Payments.erase(m_list.Payments.begin() + first, m_list.Payments.begin() + first + count);
}

QString TFormCertPay::LoadList()
{
    // load leaves the list empty on a missing or damaged file, so there is never an error text to
    // return.
    m_list.load(WorkFile());
    return {};
}

bool TFormCertPay::Append(const TUserInput& payment)
{
    // Both the dialog's 继续新增 and its final OK end here, so the 200 limit holds for either path.
    if (m_list.isFull()) {
        Inform(QStringLiteral("已经到了200条,不能再新增!"), windowTitle());
        return false;
    }
    m_list.Payments.push_back(payment);
    Changed();
    SelectIndex(m_list.count() - 1);
    return true;
}

void TFormCertPay::actNewExecute()
{
    // A full list opens no dialog and shows no message, unlike Append.
    if (m_list.isFull())
        return;
    TUserInput payment;
    const auto addAnother = [this](const TUserInput& entered) { return Append(entered); };
    // Edit returns true on OK; that payment is then appended after any that 继续新增 already added.
    if (TFormDefCertPay::Edit(payment, addAnother, this))
        Append(payment);
}

void TFormCertPay::actModifyExecute()
{
    const int index = CurrentIndex();
    if (index < 0)
        return;
    const auto addAnother = [this](const TUserInput& entered) { return Append(entered); };
    // The edited payment is taken from the list by index again: "继续新增" may have grown the
    // list, which moves its payments.
    TUserInput payment = m_list.Payments[std::size_t(index)];
    // On a cancel the stored payment stays as it was and nothing is marked changed.
    if (!TFormDefCertPay::Edit(payment, addAnother, this))
        return;
    m_list.Payments[std::size_t(index)] = payment;
    Changed();
}

void TFormCertPay::Changed()
{
    m_list.Exported = false;
    TFormPaymentListOf::Changed();
}

QString TFormCertPay::NotExportedText() const
{
    return QStringLiteral("当前%1笔支付单据尚未导出到文件，").arg(m_list.count());
}

void TFormCertPay::closeEvent(QCloseEvent* event)
{
    // The list is kept either way; the question is whether it should be in a file first.
    if (!m_list.isEmpty() && !m_list.Exported &&
        AskYesNo(NotExportedText() + QStringLiteral("是否导出？"), Caption::system()))
        actExportExecute();
    TFormPaymentListOf::closeEvent(event);
}

void TFormCertPay::actClearExecute()
{
    const QString question = QStringLiteral("真的要清空所有单子吗?");
    // While the list is in no file, the question is prefixed with how many payments are still
    // unexported.
    if (!ConfirmClear(m_list.Exported ? question : NotExportedText() + question))
        return;
    m_list.Payments.clear();
    Changed();
}
