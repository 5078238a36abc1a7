/*
 * The batch screen: a payment list form over the batch (m_list), kept in the work file
 * PayInfo.tmp, with a lower panel of the records the bank refused, a password field and a submit
 * action. The constructor builds the grid, the splitter with the panel, the toolbar and the status
 * bar, and it registers SaveWork with the main form; the destructor takes that back. Each editing
 * action changes m_list and then calls Changed, which resizes the refused grid and hands on to the
 * list form. Double-clicking a refused record selects its payment by sequence number and opens it
 * for editing.
 */
#include "batch/fmbatch.h"

#include "batch/fmdefmoney.h"
#include "batch/fmpreflight.h"
#include "platform/dialogs.h"
#include "shell/datamain.h"
#include "shell/formmain.h"
#include "shell/zurevgrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The key for the grid's column widths, the same when loading in the constructor and when saving
// in the destructor.
const QString kGridKey = QStringLiteral("Batch");
// The field cannot hold more than the 12 characters CheckBeforeSubmit allows.
constexpr int PasswordMaxLength = 12;
constexpr int FailPanelMinimum = 60;

// index is 0-based; the payment's position is index + 1.
QString cellText(const BatchModel& model, int index, int column)
{
    return PaymentCellText(model.Batch[std::size_t(index)], index + 1, column);
}

} // namespace

TFormBatch::TFormBatch(QWidget* parent)
    : TFormPaymentListOf(QStringLiteral("PayInfo.tmp"), {cellText, BatchCountText, BatchTotalText}, parent)
{
    setObjectName(QStringLiteral("FormBatch"));
    setWindowTitle(QStringLiteral("批量制单"));

    BuildListGrid(BatchColumnTitles(), {40, 160, 150, 150, 160, 200, 100, 120}, 6);
    // Double-click edits only while Modify is enabled, like Enter in keyPressEvent.
    connect(Grid, &TZurevGrid::CellDoubleClicked, this, [this] {
        if (actModify->isEnabled())
            actModifyExecute();
    });
    LoadGridLayout(*Grid, kGridKey,
                   [](const QString& key, int count) { return DataMain().LoadGridWidths(key, count); });

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(Grid);
    m_splitter->addWidget(buildFailPanel());
    // The refused panel cannot be collapsed by dragging the splitter.
    m_splitter->setCollapsible(1, false);

    QStatusBar* statusBar = BuildListStatusBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolBar());
    layout->addWidget(m_splitter, 1);
    layout->addWidget(statusBar);

    // The main form saves the work through this; the destructor clears it so that it never calls
    // into a destroyed screen.
    if (TFormMain* main = FormMain())
        main->SaveWorkOnClose = [this] { SaveWork(); };
    RefreshActions();
}

TFormBatch::~TFormBatch()
{
    if (TFormMain* main = FormMain())
        main->SaveWorkOnClose = nullptr;
    SaveGridLayout(*Grid, kGridKey, [](const QString& key, const QList<int>& widths) {
        DataMain().SaveGridWidths(key, widths);
    });
}

QToolBar* TFormBatch::buildToolBar()
{
    QToolBar* bar = BuildListToolBar();
    bar->addSeparator();
    edtPwd = new QLineEdit(bar);
    edtPwd->setObjectName(QStringLiteral("edtPwd"));
    edtPwd->setMaxLength(PasswordMaxLength);
    edtPwd->setEchoMode(QLineEdit::Password);
    edtPwd->setFixedWidth(120);
    auto* pwdLabel = new QLabel(QStringLiteral("交易密码："), bar);
    pwdLabel->setBuddy(edtPwd);
    bar->addWidget(pwdLabel);
    bar->addWidget(edtPwd);
    actSubmit = new QAction(QStringLiteral("在线提交转账记录"), this);
    actSubmit->setObjectName(QStringLiteral("actSubmit"));
    connect(actSubmit, &QAction::triggered, this, &TFormBatch::actSubmitExecute);
    btnSubmit = new QPushButton(actSubmit->text(), bar);
    btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    // The button and the action share one handler through the action.
    connect(btnSubmit, &QPushButton::clicked, actSubmit, &QAction::trigger);
    bar->addWidget(btnSubmit);
    return bar;
}

QWidget* TFormBatch::buildFailPanel()
{
    gbFail = new QGroupBox(QStringLiteral("批量付款单据无效记录"), this);
    gbFail->setObjectName(QStringLiteral("gbFail"));
    gbFail->setMinimumHeight(FailPanelMinimum);
    grdFail = new TZurevGrid(gbFail);
    grdFail->setObjectName(QStringLiteral("grdFail"));
    grdFail->SetRowSelect(true);
    SetListColumns(grdFail, FailColumnTitles(), {60, 150, 160, 150, 160, 240});
    grdFail->OnGetCellText = [this](int column, int row, QString& text) {
        // Grid rows count the fixed header rows. A row outside the refused list leaves the text as
        // it is, and a column past the six fields gives an empty text.
        const int index = row - grdFail->FixedRows();
        if (index >= 0 && std::size_t(index) < m_list.Failed.size())
            text = m_list.Failed[std::size_t(index)].fields().value(column);
    };
    connect(grdFail, &TZurevGrid::CellDoubleClicked, this,
            [this](int, int row) { FailDoubleClicked(row - grdFail->FixedRows()); });

    lblSum = new QLabel(gbFail);
    lblSum->setObjectName(QStringLiteral("lblSum"));
    auto* btnSave = new QPushButton(QStringLiteral("另存为"), gbFail);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    connect(btnSave, &QPushButton::clicked, this, &TFormBatch::btnSaveClick);
    auto* btnHide = new QPushButton(QStringLiteral("隐藏"), gbFail);
    btnHide->setObjectName(QStringLiteral("btnHide"));
    connect(btnHide, &QPushButton::clicked, this, &TFormBatch::btnHideClick);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblSum, 1);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnHide);
    auto* layout = new QVBoxLayout(gbFail);
    layout->addWidget(grdFail, 1);
    layout->addLayout(bottom);
    gbFail->hide();
    return gbFail;
}

void TFormBatch::closeEvent(QCloseEvent* event)
{
    // The work is saved before the list form handles the close, so Escape, which calls close,
    // saves too.
    SaveWork();
    TFormPaymentList::closeEvent(event);
}

void TFormBatch::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && actModify->isEnabled()) {
        actModifyExecute();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TFormPaymentList::keyPressEvent(event);
}

void TFormBatch::RemovePayments(int first, int count)
{
    m_list.removePayments(first, count);
}

QString TFormBatch::LoadList()
{
    // The batch lives in memory while the program runs, with the spreadsheet's serial numbers and
    // remarks that the work file does not keep: it is read only the first time.
    return WorkFileNotice(LoadWorkFile(m_list, WorkFile()));
}

void TFormBatch::Changed()
{
    // The refused grid is sized before the list form's refresh.
    SetGridRows(*grdFail, int(m_list.Failed.size()));
    TFormPaymentList::Changed();
}

void TFormBatch::actNewExecute()
{
    // A full batch takes no new payment, and no message is shown.
    if (m_list.isFull())
        return;
    TPayMoneyInfo payment;
    // The payer account starts as the last one used and is remembered only after the clerk
    // confirms.
    if (!TFormDefMoney::EditPayment(payment, DataMain().LastPayAccNo, this))
        return;
    DataMain().LastPayAccNo = payment.Payer.PayAccNo;
    m_list.Batch.push_back(std::move(payment));
    Changed();
    SelectIndex(m_list.count() - 1);
}

void TFormBatch::actModifyExecute()
{
    const int index = CurrentIndex();
    if (index < 0)
        return;
    // Edited in place; the screen refreshes only when the dialog confirms.
    if (TFormDefMoney::EditPayment(m_list.Batch[std::size_t(index)], QString(), this))
        Changed();
}

void TFormBatch::actClearExecute()
{
    if (!ConfirmClear(QStringLiteral("确定要清空所有记录吗?")))
        return;
    m_list.clear();
    // The refused panel is hidden along with the cleared batch.
    gbFail->hide();
    Changed();
}

bool TFormBatch::CheckBatch(const std::vector<PreflightIssue>& issues)
{
    // Preflight issues give 1-based rows; the grid selects by 0-based index.
    return TFormPreflight::Confirm(
        issues, [this](int row) { SelectIndex(row - 1); }, this);
}

void TFormBatch::FailDoubleClicked(int row)
{
    if (row < 0 || std::size_t(row) >= m_list.Failed.size())
        return;
    // A SeqNo of "007" selects index 6; one that is no number gives -1 and does nothing.
    const int index = m_list.Failed[std::size_t(row)].SeqNo.toInt() - 1;
    if (index < 0 || index >= m_list.count())
        return;
    SelectIndex(index);
    actModifyExecute();
}

void TFormBatch::btnHideClick()
{
    gbFail->hide();
}
