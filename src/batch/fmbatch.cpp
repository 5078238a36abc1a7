#include "batch/fmbatch.h"

#include "batch/batchsheet.h"
#include "batch/batchupload.h"
#include "batch/fmdefmoney.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/savefile.h"
#include "server/logon.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "server/session.h"
#include "shell/datamain.h"
#include "shell/formmain.h"
#include "shell/zurevgrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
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
constexpr int FailPanelShown = 200;
constexpr int FailPanelTooSmall = 100;

QString workFile()
{
    return DataMain().ParamFile(QStringLiteral("PayInfo.tmp"));
}

// The chosen name with ext appended when it has no suffix of its own.
QString withDefaultSuffix(const QString& path, const QString& ext)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + ext;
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
        m_model.load(workFile());
        SetGridRows(*Grid, m_model.count());
        RefreshActions();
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

void TFormBatch::actExportExecute()
{
    const QString path = withDefaultSuffix(
        Dialogs().saveFileName(
            {QStringLiteral("导出"), {}, {}, QStringLiteral("文本文件(*.txt);;所有文件(*.*)")}),
        QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    QString error;
    if (!ExportBatchText(m_model, path, DataMain(), &error))
        ShowError(error);
}

void TFormBatch::ExportExcel()
{
    if (m_model.isEmpty()) {
        Warn(QStringLiteral("当前没有数据可以导出,请先更新数据!"), Caption::system());
        return;
    }
    const QString path = withDefaultSuffix(
        Dialogs().saveFileName(
            {QStringLiteral("导出Excel"), {}, {}, QStringLiteral("Excel文件(*.xls);;Excel文件(*.xlsx)")}),
        QStringLiteral("xls"));
    if (path.isEmpty())
        return;
    // Offline there is no session to ask with: the trade type known from the last logon serves.
    const int tradeType = Session().Online ? QueryTradeType() : Session().TradeType;
    if (!WriteWorkbook(path, BatchSheetRows(m_model.Batch, tradeType)))
        Warn(QStringLiteral("连接到EXCEL文件失败!"), Caption::system());
}

void TFormBatch::actImportExecute()
{
    const QString path = Dialogs().openFileName(
        {QStringLiteral("导入"), {}, {}, QStringLiteral("文本文件(*.txt);;Excel文件(*.xls *.xlsx)")});
    if (path.isEmpty())
        return;
    if (path.contains(QStringLiteral(".xls"), Qt::CaseInsensitive))
        ImportSheet(path);
    else
        ImportText(path);
}

void TFormBatch::ImportText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(path + QStringLiteral("：") + file.errorString());
        return;
    }
    const ImportResult result = ImportTextLines(m_model, ImportLines(file.readAll()), DataMain(),
                                                ClerkImportQuestions(windowTitle()));
    if (result.added > 0)
        Changed();
}

void TFormBatch::ImportSheet(const QString& path)
{
    QString error;
    const std::optional<SheetData> sheet = ReadSheet(path, 1, &error);
    if (!sheet) {
        ShowError(error);
        return;
    }
    const ImportResult result =
        ImportSheetRows(m_model, *sheet, DataMain(), ClerkImportQuestions(windowTitle()));
    if (result.added > 0)
        Changed();
}

void TFormBatch::actSubmitExecute()
{
    QString password = edtPwd->text();
    if (const auto problem = CheckBeforeSubmit(m_model, password)) {
        Dialogs().message(*problem);
    } else {
        if (!Session().Online && FormMain())
            FormMain()->btnEnterClick();
        if (Session().Online)
            Submit(password);
    }
    edtPwd->clear();
    WipeSecret(password);
}

void TFormBatch::SetWindowsEnabled(bool enabled)
{
    if (TFormMain* main = FormMain())
        main->setEnabled(enabled);
    setEnabled(enabled);
}

void TFormBatch::Submit(const QString& password)
{
    // The body holds the password: wiped however the request ends.
    struct BodyWiper
    {
        QByteArray& bytes;
        ~BodyWiper() { WipeSecret(bytes); }
    };
    SetWindowsEnabled(false);
    try {
        const int tradeType = QueryTradeType();
        const UploadRoute route = UploadRouteFor(tradeType);
        RSend2Srv request;
        request.Url = Server().URL + route.path;
        request.Headers = UploadHeaders();
        const BodyWiper wiper{request.PostData};
        request.PostData = UploadBody(m_model.Batch, password, route.txCode, Session());
        TGetData::Send2Srv(request);
        const ReplyDocument reply(request.Reply);
        CheckReply(reply);
        ShowOutcome(ReadUploadReply(reply.Root(), tradeType));
    } catch (const EResponseError& error) {
        ShowError(error.Message());
    }
    SetWindowsEnabled(true);
}

void TFormBatch::ShowOutcome(const UploadOutcome& outcome)
{
    if (outcome.failPanel == UploadOutcome::Panel::Show) {
        lblSum->setText(outcome.sumText);
        m_model.Failed = outcome.failed;
        SetGridRows(*grdFail, int(m_model.Failed.size()));
        ShowFailPanel();
    } else if (outcome.failPanel == UploadOutcome::Panel::Hide) {
        gbFail->hide();
    }
    for (const MessageRequest& box : outcome.boxes)
        Dialogs().message(box);
}

void TFormBatch::ShowFailPanel()
{
    gbFail->show();
    QList<int> sizes = m_splitter->sizes();
    if (sizes.size() == 2 && sizes[1] <= FailPanelTooSmall) {
        const int total = sizes[0] + sizes[1];
        m_splitter->setSizes({qMax(0, total - FailPanelShown), FailPanelShown});
    }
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

void TFormBatch::btnSaveClick()
{
    const QString path = withDefaultSuffix(
        Dialogs().saveFileName({QStringLiteral("另存为"), {}, {}, QStringLiteral("文本文档 (*.txt)")}),
        QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    QString text;
    for (const TFailBat& record : m_model.Failed)
        text += record.fields().join(u'|') + QStringLiteral("\r\n");
    QString error;
    if (!SaveFileAtomically(path, Gbk::encode(text), &error))
        ShowError(QStringLiteral("文件保存失败，可能目标文件已打开或具有只读属性，") + error);
}

void TFormBatch::btnHideClick()
{
    gbFail->hide();
}
