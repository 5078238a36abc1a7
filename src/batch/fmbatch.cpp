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

const QString kGridKey = QStringLiteral("Batch");
constexpr int PasswordMaxLength = 12;
constexpr int FailPanelMinimum = 60;

QString workFile()
{
    return DataMain().ParamFile(QStringLiteral("PayInfo.tmp"));
}

void setColumns(TZurevGrid* grid, const QStringList& titles, const QList<int>& widths)
{
    TZurevColumns& columns = grid->Columns();
    columns.Clear();
    for (qsizetype i = 0; i < titles.size(); ++i)
        columns.Add(titles[i], widths.value(i, 100), i == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
}

} // namespace

TFormBatch::TFormBatch(QWidget* parent) : TFormOriginal(parent)
{
    setObjectName(QStringLiteral("FormBatch"));
    setWindowTitle(QStringLiteral("批量制单"));

    Grid = new TZurevGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetRowSelect(true);
    Grid->SetRangeSelect(true);
    setColumns(Grid, BatchColumnTitles(), {40, 160, 150, 150, 160, 200, 100, 120});
    Grid->Columns()[6].SetAlignment(Qt::AlignRight);
    Grid->OnGetCellText = [this](int column, int row, QString& text) {
        const int index = row - Grid->FixedRows();
        if (index >= 0 && index < m_model.count())
            text = PaymentCellText(m_model.Batch[std::size_t(index)], index + 1, column);
    };
    connect(Grid, &TZurevGrid::CellDoubleClicked, this, [this] {
        if (actModify->isEnabled())
            actModifyExecute();
    });
    LoadGridLayout(*Grid, kGridKey,
                   [](const QString& key, int count) { return DataMain().LoadGridWidths(key, count); });

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(Grid);
    m_splitter->addWidget(buildFailPanel());
    m_splitter->setCollapsible(1, false);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    m_countPanel = new QLabel(this);
    m_countPanel->setObjectName(QStringLiteral("StatusCount"));
    m_totalPanel = new QLabel(this);
    m_totalPanel->setObjectName(QStringLiteral("StatusTotal"));
    statusBar->addWidget(new QLabel(windowTitle(), this));
    statusBar->addWidget(m_countPanel);
    statusBar->addWidget(m_totalPanel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolBar());
    layout->addWidget(m_splitter, 1);
    layout->addWidget(statusBar);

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

QAction* TFormBatch::addAction(QToolBar* bar, const QString& name, const QString& caption,
                               void (TFormBatch::*run)())
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, run);
    bar->addAction(action);
    return action;
}

QToolBar* TFormBatch::buildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actNew = addAction(bar, QStringLiteral("actNew"), QStringLiteral("新增"), &TFormBatch::actNewExecute);
    actModify =
        addAction(bar, QStringLiteral("actModify"), QStringLiteral("修改"), &TFormBatch::actModifyExecute);
    actDel = addAction(bar, QStringLiteral("actDel"), QStringLiteral("删除"), &TFormBatch::actDelExecute);
    actClear =
        addAction(bar, QStringLiteral("actClear"), QStringLiteral("清空"), &TFormBatch::actClearExecute);
    auto* search = new QAction(QStringLiteral("查询"), this);
    search->setObjectName(QStringLiteral("actSearch"));
    connect(search, &QAction::triggered, this, [this] { Grid->Search(); });
    bar->addAction(search);
    auto* searchNext = new QAction(QStringLiteral("查询下一个"), this);
    searchNext->setObjectName(QStringLiteral("actSearchNext"));
    connect(searchNext, &QAction::triggered, this, [this] { Grid->FindNext(true); });
    bar->addAction(searchNext);
    actExport =
        addAction(bar, QStringLiteral("actExport"), QStringLiteral("导出"), &TFormBatch::actExportExecute);
    actExportExcel = addAction(bar, QStringLiteral("actExportExcel"), QStringLiteral("导出Excel"),
                               &TFormBatch::ExportExcel);
    if (QWidget* button = bar->widgetForAction(actExportExcel))
        button->setObjectName(QStringLiteral("ToolButton8"));
    actImport =
        addAction(bar, QStringLiteral("actImport"), QStringLiteral("导入"), &TFormBatch::actImportExecute);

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
    setColumns(grdFail, FailColumnTitles(), {60, 150, 160, 150, 160, 240});
    grdFail->OnGetCellText = [this](int column, int row, QString& text) {
        const int index = row - grdFail->FixedRows();
        if (index >= 0 && std::size_t(index) < m_model.Failed.size())
            text = m_model.Failed[std::size_t(index)].fields().value(column);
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

void TFormBatch::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        // Only the first time: the batch lives in memory while the program runs, with the
        // spreadsheet's serial numbers and remarks that the work file does not keep.
        m_loaded = true;
        const QString notice = WorkFileNotice(LoadWorkFile(m_model, workFile()));
        SetGridRows(*Grid, m_model.count());
        RefreshActions();
        if (!notice.isEmpty())
            Warn(notice);
    }
    TFormOriginal::showEvent(event);
}

void TFormBatch::closeEvent(QCloseEvent* event)
{
    SaveWork();
    TFormOriginal::closeEvent(event);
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
    TFormOriginal::keyPressEvent(event);
}

void TFormBatch::SaveWork()
{
    if (!m_loaded)
        return; // never shown: the work file holds the batch untouched
    QString error;
    if (!m_model.save(workFile(), &error))
        ShowError(error);
}

void TFormBatch::Changed()
{
    SetGridRows(*Grid, m_model.count());
    SetGridRows(*grdFail, int(m_model.Failed.size()));
    RefreshActions();
    SaveWork();
}

void TFormBatch::RefreshActions()
{
    const bool any = !m_model.isEmpty();
    actNew->setEnabled(!m_model.isFull());
    actImport->setEnabled(!m_model.isFull());
    for (QAction* action : {actModify, actDel, actClear, actExport, actExportExcel})
        action->setEnabled(any);
    m_countPanel->setText(BatchCountText(m_model));
    m_totalPanel->setText(BatchTotalText(m_model));
}

int TFormBatch::CurrentIndex() const
{
    const int index = Grid->Row() - Grid->FixedRows();
    return index >= 0 && index < m_model.count() ? index : -1;
}

void TFormBatch::SelectIndex(int index)
{
    if (index >= 0 && index < m_model.count())
        Grid->FocusCell(qMax(1, Grid->Col()), index + Grid->FixedRows());
}

void TFormBatch::actNewExecute()
{
    if (m_model.isFull())
        return;
    TPayMoneyInfo payment;
    if (!TFormDefMoney::EditPayment(payment, DataMain().LastPayAccNo, this))
        return;
    DataMain().LastPayAccNo = payment.Payer.PayAccNo;
    m_model.Batch.push_back(std::move(payment));
    Changed();
    SelectIndex(m_model.count() - 1);
}

void TFormBatch::actModifyExecute()
{
    const int index = CurrentIndex();
    if (index < 0)
        return;
    if (TFormDefMoney::EditPayment(m_model.Batch[std::size_t(index)], QString(), this))
        Changed();
}

void TFormBatch::actDelExecute()
{
    const TGridRect selection = Grid->Selection();
    const int first = selection.Top - Grid->FixedRows();
    const int last = qMin(selection.Bottom - Grid->FixedRows(), m_model.count() - 1);
    if (first < 0 || first > last)
        return;
    if (!AskYesNo(QStringLiteral("是否确定删除选定的单据?"), Caption::system()))
        return;
    m_model.removePayments(first, last - first + 1);
    Changed();
    SelectIndex(qMin(first, m_model.count() - 1));
}

void TFormBatch::actClearExecute()
{
    const MessageRequest question{windowTitle(), QStringLiteral("确定要清空所有记录吗?"),
                                  DialogIcon::Question, DialogButtons::OkCancel};
    if (Dialogs().message(question) != DialogAnswer::Ok)
        return;
    m_model.clear();
    gbFail->hide();
    Changed();
}

bool TFormBatch::CheckBatch(const std::vector<PreflightIssue>& issues)
{
    return TFormPreflight::Confirm(
        issues, [this](int row) { SelectIndex(row - 1); }, this);
}

void TFormBatch::FailDoubleClicked(int row)
{
    if (row < 0 || std::size_t(row) >= m_model.Failed.size())
        return;
    const int index = m_model.Failed[std::size_t(row)].SeqNo.toInt() - 1;
    if (index < 0 || index >= m_model.count())
        return;
    SelectIndex(index);
    actModifyExecute();
}

void TFormBatch::btnHideClick()
{
    gbFail->hide();
}
