/*
 * Runs the batch-result download screen: a criteria group, a paged grid over a record set, and
 * buttons to query, download, set the separator and convert a file. TakeConditions reads the
 * controls into conditions that QueryPage posts; only a reply read whole replaces the grid rows,
 * m_batches and m_conditions, and the page buttons resend m_conditions with the page shifted. A
 * download takes the single selected batch, asks for a result kind when the batch calls for one,
 * and posts the request. A conversion reads a local text file, splits each line by m_separator and
 * writes a workbook. Two small dialogs supply the result kind and the separator.
 */
#include "paydeduct/fmsubstpayretdownload.h"

#include "paydeduct/payresults.h"
#include "paydeduct/payretconvert.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/spreadsheet.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "server/transport.h"
#include "shell/datamain.h"
#include "shell/disabledwhile.h"
#include "shell/formmain.h"
#include "shell/querygrid.h"
#include "shell/queryscreen.h"
#include "shell/session.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The data set's fields in order: the first eleven are the grid's columns.
struct BatchField
{
    const char16_t* name;
    // The batch member that ShowPage copies into this field of each record.
    QString TPayRetBatch::*value;
    // Grid column width in pixels; only the first kVisibleFields entries become columns, so the
    // hidden ones carry 0.
    int width;
    bool currency;
    bool downloadable = false; // shows DownloadableContent: wide enough for its longest text
};

// The constructor adds data-set fields in this order and ShowPage fills field i from kFields[i],
// so one list keeps both in step; reordering moves data-set fields and grid columns together.
const BatchField kFields[] = {
    {u"凭证号码", &TPayRetBatch::CREDIT_NO, 130, false},
    {u"项目", &TPayRetBatch::BILLDESC, 100, false},
    {u"用途", &TPayRetBatch::USEOFDESC, 80, false},
    {u"代发代扣文件名", &TPayRetBatch::FILENAME, 110, false},
    {u"总金额（元）", &TPayRetBatch::TOTALAMOUNT, 90, true},
    {u"总笔数", &TPayRetBatch::TOTALNUM, 60, false},
    {u"成功金额（元）", &TPayRetBatch::SUCCAMOUNT, 90, true},
    {u"成功笔数", &TPayRetBatch::SUCCNUM, 60, false},
    {u"票据状态", &TPayRetBatch::StatusText, 150, false},
    {u"制单时间", &TPayRetBatch::MAKDATE, 90, false},
    {u"可下载内容", &TPayRetBatch::Downloadable, 110, false, true},
    {u"STATUS", &TPayRetBatch::STATUS, 0, false},
    {u"ISECTIP", &TPayRetBatch::ISECTIP, 0, false},
    {u"ISDOWNLOAD", &TPayRetBatch::ISDOWNLOAD, 0, false},
    {u"FILETYPE", &TPayRetBatch::FILETYPE, 0, false},
};
// Must stay at most std::size(kFields), which is 15; the four STATUS-style fields after it are
// filled in the data set but get no grid column.
constexpr int kVisibleFields = 11;

// The label's parent is the field's parent, so the field must already have one; the accessible
// name drops the full-width colon, so "账号：" becomes "账号".
QLabel* labelFor(QWidget* field, const QString& caption)
{
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    field->setAccessibleName(QString(caption).remove(u'：'));
    return label;
}

// The hint serves as both tooltip and accessible description.
QPushButton* toolButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAccessibleDescription(hint);
    return button;
}

// The placeholder first item of both combos; TakeConditions spots it by "请选择", and the real items
// therefore start at combo index 1.
QString chooseText()
{
    return QStringLiteral("***请选择***");
}

// The two buttons at the foot of the screen's small dialogs: okCaption accepts, "取 消" rejects.
QHBoxLayout* dialogButtons(QDialog* dialog, const QString& okCaption)
{
    auto* ok = new QPushButton(okCaption, dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    // As the default button, Enter accepts the dialog.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取 消"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

} // namespace

TFormSubstPayRetDownLoad::TFormSubstPayRetDownLoad(QWidget* parent) : TFormOriginal(parent)
{
    setObjectName(QStringLiteral("FormSubstPayRetDownLoad"));
    setWindowTitle(QStringLiteral("代发代扣批量结果文件下载"));
    // One data-set field per kFields entry, currency-typed where flagged, so field numbers match
    // kFields indexes.
    for (const BatchField& field : kFields) {
        if (field.currency)
            m_dataSet.AddCurrencyField(QString::fromUtf16(field.name));
        else
            m_dataSet.AddTextField(QString::fromUtf16(field.name));
    }

    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    auto* SpeedButton2 =
        toolButton(this, "SpeedButton2", QStringLiteral("查询"), QStringLiteral("查询代发代扣结果"));
    auto* SpeedButton1 = toolButton(this, "SpeedButton1", QStringLiteral("下载结果"),
                                    QStringLiteral("下载选中单据的结果文件"));
    auto* btn4 =
        toolButton(this, "btn4", QStringLiteral("设置分隔符"), QStringLiteral("设置结果文件的分隔符"));
    auto* btn3 =
        toolButton(this, "btn3", QStringLiteral("转换excel"), QStringLiteral("将下载的文本内容转换成EXECL"));
    connect(SpeedButton2, &QPushButton::clicked, this, &TFormSubstPayRetDownLoad::SpeedButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormSubstPayRetDownLoad::SpeedButton1Click);
    connect(btn4, &QPushButton::clicked, this, &TFormSubstPayRetDownLoad::btn4Click);
    connect(btn3, &QPushButton::clicked, this, &TFormSubstPayRetDownLoad::btn3Click);
    for (QPushButton* button : {SpeedButton2, SpeedButton1, btn4, btn3})
        tools->addWidget(button);
    tools->addStretch(1);
    layout->addLayout(tools);

    grbSel = new QGroupBox(QStringLiteral("请选择查询条件"), this);
    grbSel->setObjectName(QStringLiteral("grbSel"));
    buildConditions(grbSel);
    layout->addWidget(grbSel);
    RzShapeButton2 = MakeCriteriaBar(this);
    connect(RzShapeButton2, &QToolButton::clicked, this, &TFormSubstPayRetDownLoad::RzShapeButton2Click);
    layout->addWidget(RzShapeButton2);

    DBGrid1 = new TQueryGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("代发代扣单据"));
    DBGrid1->setToolTip(QStringLiteral("双击单据可以下载其结果文件"));
    DBGrid1->SetDataSet(&m_dataSet);
    QList<TQueryColumn> columns;
    // Sample text for the 可下载内容 column, passed with it so the column is sized for its longest
    // text.
    const QString longestDownloadable =
        DownloadableContent(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("1"));
    // Only the first kVisibleFields entries get columns; each takes its kFields name as both field
    // and title.
    for (int i = 0; i < kVisibleFields; ++i) {
        const QString name = QString::fromUtf16(kFields[i].name);
        columns.append(
            {name, name, kFields[i].width, kFields[i].downloadable ? longestDownloadable : QString()});
    }
    DBGrid1->SetColumns(columns);
    DBGrid1->RememberLayout(DataMain(), QStringLiteral("SubstPayRetDownLoad"));
    // A double-click runs the same handler as 下载结果, which reads the grid's selection, not the
    // clicked index.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TFormSubstPayRetDownLoad::SpeedButton1Click);
    layout->addWidget(DBGrid1, 1);

    auto* paging = new QHBoxLayout;
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    btn1 = new QPushButton(QStringLiteral("上一页"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("下一页"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    connect(btn1, &QPushButton::clicked, this, &TFormSubstPayRetDownLoad::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TFormSubstPayRetDownLoad::btn2Click);
    paging->addWidget(lblPage);
    paging->addStretch(1);
    paging->addWidget(btn1);
    paging->addWidget(btn2);
    layout->addLayout(paging);
    // Runs last because Reset and the cbbTRANTYPEChange it calls touch lblPage, lblEITEM and the
    // combos built above.
    Reset();
}

void TFormSubstPayRetDownLoad::buildConditions(QGroupBox* group)
{
    const auto edit = [group](const char* name, int maxLength) {
        auto* e = new QLineEdit(group);
        e->setObjectName(QString::fromLatin1(name));
        // A maxLength of 0 leaves the editor's default limit; the date edits get 8 for yyyyMMdd.
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    const auto combo = [group](const char* name, const QStringList& items) {
        auto* box = new QComboBox(group);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(items);
        return box;
    };
    cbbACCNO = combo("cbbACCNO", {});
    cbbACCNO->setMinimumContentsLength(30);
    cbbTRANTYPE = combo("cbbTRANTYPE", {QStringLiteral("批量代发"), QStringLiteral("批量代扣")});
    cbbCOMPLETED = combo("cbbCOMPLETED", {QStringLiteral("完成单据"), QStringLiteral("未完成单据"),
                                          QStringLiteral("全部单据")});
    cbbEITEM = combo("cbbEITEM", {});
    edtSTARTDATE = edit("edtSTARTDATE", 8);
    edtENDDATE = edit("edtENDDATE", 8);
    edtFROMAMMOUNT = edit("edtFROMAMMOUNT", 0);
    edtTOAMMOUNT = edit("edtTOAMMOUNT", 0);
    edtCREDITNO = edit("edtCREDITNO", 0);
    // Connected after the items are added, so filling the combo fires no change; Reset calls the
    // handler itself.
    connect(cbbTRANTYPE, &QComboBox::currentIndexChanged, this, &TFormSubstPayRetDownLoad::cbbTRANTYPEChange);

    auto* grid = new QGridLayout(group);
    const auto place = [grid](int row, int column, QLabel* label, QWidget* field) {
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
    };
    place(0, 0, labelFor(cbbACCNO, QStringLiteral("账号：")), cbbACCNO);
    place(0, 2, labelFor(cbbTRANTYPE, QStringLiteral("交易类型：")), cbbTRANTYPE);
    place(0, 4, labelFor(cbbCOMPLETED, QStringLiteral("单据状态：")), cbbCOMPLETED);
    place(1, 0, labelFor(edtSTARTDATE, QStringLiteral("起始日期：")), edtSTARTDATE);
    place(1, 2, labelFor(edtENDDATE, QStringLiteral("截止日期：")), edtENDDATE);
    place(1, 4, labelFor(edtCREDITNO, QStringLiteral("凭证号码：")), edtCREDITNO);
    place(2, 0, labelFor(edtFROMAMMOUNT, QStringLiteral("金额下限：")), edtFROMAMMOUNT);
    place(2, 2, labelFor(edtTOAMMOUNT, QStringLiteral("金额上限：")), edtTOAMMOUNT);
    // Kept as a member so cbbTRANTYPEChange can hide the label along with its combo.
    lblEITEM = labelFor(cbbEITEM, QStringLiteral("E付通项目："));
    lblEITEM->setObjectName(QStringLiteral("lblEITEM"));
    place(2, 4, lblEITEM, cbbEITEM);
}

void TFormSubstPayRetDownLoad::showEvent(QShowEvent* event)
{
    TFormOriginal::showEvent(event);
    // Hands ResetOnShow a reset callback and a callback that logs in if needed and then loads the
    // lists; ResetOnShow decides when each runs.
    ResetOnShow(
        this, event, [this] { Reset(); },
        [this] {
            if (EnsureOnline())
                LoadLists();
        });
}

void TFormSubstPayRetDownLoad::Reset()
{
    cbbTRANTYPE->setCurrentIndex(0);
    // Index 2 is 全部单据.
    cbbCOMPLETED->setCurrentIndex(2);
    const QDate today = Today();
    // The start date is day 1 of the current month and the end date is today, both as yyyyMMdd.
    edtSTARTDATE->setText(QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyyMMdd")));
    edtENDDATE->setText(today.toString(QStringLiteral("yyyyMMdd")));
    edtFROMAMMOUNT->clear();
    edtTOAMMOUNT->clear();
    edtCREDITNO->clear();
    // The lists are cleared with their combos, so combo index minus 1 never points past m_accounts
    // or m_projects.
    m_accounts.clear();
    m_projects.clear();
    cbbACCNO->clear();
    cbbACCNO->addItem(chooseText());
    cbbEITEM->clear();
    cbbEITEM->addItem(chooseText());
    m_conditions = TPayRetConditions();
    // An empty page leaves the grid with its single blank row and paging from a default page.
    ShowPage({});
    lblPage->clear();
    m_separator = QStringLiteral("|");
    // Called explicitly: setCurrentIndex(0) emits nothing when the index is already 0.
    cbbTRANTYPEChange();
}

bool TFormSubstPayRetDownLoad::EnsureOnline()
{
    // When offline, the main form's enter action is run and Online is read again; the result is
    // false if there is no main form or the login did not succeed.
    if (Session().Online)
        return true;
    if (TFormMain* main = FormMain())
        main->btnEnterClick();
    return Session().Online;
}

void TFormSubstPayRetDownLoad::LoadLists()
{
    const TRequestGuard busy(this);
    // Nothing is changed until ReadPayRetLists returns, so a failed post or read leaves the
    // earlier lists and combos in place.
    RunShowingResponseErrors([this] {
        const ReplyDocument reply =
            PostRequest(MainPlatV5Path(), FormContentType(), PayRetListsBody(Session()));
        const TPayRetLists lists = ReadPayRetLists(reply.Root());
        m_accounts = lists.accounts;
        m_projects = lists.projects;
        cbbACCNO->clear();
        cbbACCNO->addItem(chooseText());
        // Combo index i + 1 is m_accounts[i]; TakeConditions relies on this offset, and the
        // project combo follows the same rule.
        for (const TACCItem& account : m_accounts)
            cbbACCNO->addItem(account.Caption);
        cbbEITEM->clear();
        cbbEITEM->addItem(chooseText());
        for (const TEPAY& project : m_projects)
            cbbEITEM->addItem(project.Caption);
    });
}

void TFormSubstPayRetDownLoad::cbbTRANTYPEChange()
{
    // Index 1 is 批量代扣; the E付通 item applies to deductions only.
    const bool deduct = cbbTRANTYPE->currentIndex() == 1;
    lblEITEM->setVisible(deduct);
    cbbEITEM->setVisible(deduct);
}

void TFormSubstPayRetDownLoad::RzShapeButton2Click()
{
    grbSel->setVisible(!grbSel->isVisible());
}

TPayRetConditions TFormSubstPayRetDownLoad::TakeConditions() const
{
    TPayRetConditions c;
    const bool deduct = cbbTRANTYPE->currentIndex() == 1;
    // Transaction type "3" for deductions and "1" for payouts.
    c.TranType = deduct ? QStringLiteral("3") : QStringLiteral("1");
    // The status combo index is sent as a number: 0 完成, 1 未完成, 2 全部.
    c.Completed = QString::number(cbbCOMPLETED->currentIndex());
    c.StartDate = edtSTARTDATE->text().trimmed();
    c.EndDate = edtENDDATE->text().trimmed();
    c.FromAmount = edtFROMAMMOUNT->text().trimmed();
    c.ToAmount = edtTOAMMOUNT->text().trimmed();
    c.CreditNo = edtCREDITNO->text().trimmed();
    // Returns -1 for the placeholder or a blank text, otherwise the list index; for example, combo
    // index 3 maps to m_accounts[2].
    const auto chosen = [](const QComboBox* box) {
        return box->currentText().contains(QStringLiteral("请选择")) || box->currentText().trimmed().isEmpty()
                   ? -1
                   : box->currentIndex() - 1;
    };
    const int account = chosen(cbbACCNO);
    if (account >= 0 && account < m_accounts.size())
        c.AccNo = m_accounts[account].AccNo;
    const int project = chosen(cbbEITEM);
    // The project is sent only for deductions, even if a project was picked before the type
    // changed.
    if (deduct && project >= 0 && project < m_projects.size())
        c.EItem = m_projects[project].BILLCODE;
    // A new query always starts at page 1.
    c.Page = 1;
    return c;
}

void TFormSubstPayRetDownLoad::SpeedButton2Click()
{
    // When offline it only logs in and loads the lists; the clerk must press 查询 again to run the
    // query.
    if (!Session().Online) {
        if (EnsureOnline())
            LoadLists();
        return;
    }
    const auto problem = [this]() -> std::optional<QueryInputProblem> {
        // The checks run in order (start date, end date, amount range) and the first failure is
        // the one reported.
        if (auto p = CheckQueryDate(BeginDateEdit(), edtSTARTDATE->text(),
                                    QStringLiteral("起止日期输入格式不合法！正确输入应为YYYYMMDD格式！")))
            return QueryInputProblem{p->message, edtSTARTDATE->objectName()};
        if (auto p = CheckQueryDate(EndDateEdit(), edtENDDATE->text(),
                                    QStringLiteral("截止日期输入格式不合法！正确输入应为YYYYMMDD格式！")))
            return QueryInputProblem{p->message, edtENDDATE->objectName()};
        // The amount check names its focus by the shared StartMoneyEdit control; that is mapped to
        // this screen's own edit names.
        if (auto p = CheckAmountRange(edtFROMAMMOUNT->text(), edtTOAMMOUNT->text()))
            return QueryInputProblem{p->message, p->focus == StartMoneyEdit() ? edtFROMAMMOUNT->objectName()
                                                                              : edtTOAMMOUNT->objectName()};
        return std::nullopt;
    }();
    if (problem) {
        ShowMessage(problem->message);
        // The focus is found by objectName, so the edit names set in buildConditions must stay
        // unique.
        if (auto* control = findChild<QWidget*>(problem->focus))
            control->setFocus();
        return;
    }
    QueryPage(TakeConditions());
}

void TFormSubstPayRetDownLoad::QueryPage(const TPayRetConditions& conditions)
{
    const TRequestGuard busy(this);
    try {
        const ReplyDocument reply =
            PostRequest(MainPlatV5Path(), FormContentType(), PayRetQueryBody(conditions, Session()));
        const TPayRetPage page = ReadPayRetPage(reply.Root());
        ShowPage(page);
        // The conditions and page number are stored only after the page is read and shown; later
        // page buttons resend them.
        m_conditions = conditions;
        m_conditions.Page = page.page;
        lblPage->setText(QStringLiteral("共%1页 第%2页").arg(page.pages).arg(page.page));
    } catch (const EResponseError& error) {
        // The label keeps naming the page still shown.
        ShowError(error.Message());
    }
    // Runs on success and on an EResponseError alike; other exceptions leave by the normal path
    // and skip it.
    m_dataSet.First();
    UpdatePaging();
}

void TFormSubstPayRetDownLoad::ShowPage(const TPayRetPage& page)
{
    // The rebuild sits between DisableControls and EnableControls so the record set is refilled in
    // one go.
    m_dataSet.DisableControls();
    m_dataSet.EmptyDataSet();
    // Record number n in the data set is m_batches[n]; SelectedBatch relies on that.
    m_batches = page.batches;
    for (const TPayRetBatch& batch : m_batches) {
        const int record = m_dataSet.Append();
        for (int field = 0; field < int(std::size(kFields)); ++field)
            m_dataSet.SetText(record, field, batch.*kFields[field].value);
    }
    // An empty list still has its one blank row, as after a reset.
    if (m_batches.isEmpty())
        m_dataSet.Append();
    m_dataSet.First();
    m_dataSet.EnableControls();
    // Paging drives UpdatePaging, which enables or disables 上一页 and 下一页.
    m_dataSet.Paging = {page.page, page.pages};
    UpdatePaging();
}

void TFormSubstPayRetDownLoad::UpdatePaging()
{
    const PagingButtons buttons = PagingFor(m_dataSet.Paging);
    btn1->setEnabled(buttons.previous);
    btn2->setEnabled(buttons.next);
}

void TFormSubstPayRetDownLoad::btn1Click()
{
    TPayRetConditions previous = m_conditions;
    // When offline the page number stays unchanged and the same conditions are sent again.
    if (Session().Online)
        previous.Page -= 1;
    QueryPage(previous);
}

void TFormSubstPayRetDownLoad::btn2Click()
{
    TPayRetConditions next = m_conditions;
    if (Session().Online)
        next.Page += 1;
    QueryPage(next);
}

// Always writes the selection count, even when it returns null, so DownloadProblem can tell no
// selection from several; it returns null unless exactly one row with a batch behind it is
// selected.
const TPayRetBatch* TFormSubstPayRetDownLoad::SelectedBatch(int* selectedRows) const
{
    const QList<int> records = DBGrid1->SelectedRecords();
    *selectedRows = int(records.size());
    if (records.size() != 1 || records.first() < 0 || records.first() >= m_batches.size())
        return nullptr;
    return &m_batches[records.first()];
}

void TFormSubstPayRetDownLoad::SpeedButton1Click()
{
    if (!Session().Online) {
        if (EnsureOnline())
            LoadLists();
        return;
    }
    int selectedRows = 0;
    const TPayRetBatch* batch = SelectedBatch(&selectedRows);
    // The dereferences below rely on DownloadProblem reporting a problem whenever batch is null.
    if (const auto problem = DownloadProblem(selectedRows, batch)) {
        ShowMessage(*problem);
        return;
    }
    const QString kind = ChooseKind(*batch);
    if (kind.isEmpty())
        return;
    // The source is the kind letter put in front of the batch's download name, for example "S"
    // followed by that name.
    Download(kind + DownloadName(*batch));
}

QString TFormSubstPayRetDownLoad::ChooseKind(const TPayRetBatch& batch)
{
    // Batches that need no choice are always fetched as "C"; otherwise the dialog gives "A", "S"
    // or "F", or an empty string on cancel.
    if (!ChoosesResultKind(batch))
        return QStringLiteral("C");
    TFormSubstPayRetSelect dialog(this);
    return dialog.exec() == QDialog::Accepted ? dialog.Choice() : QString();
}

void TFormSubstPayRetDownLoad::Download(const QString& source)
{
    const TRequestGuard busy(this);
    // Cleared before sending so PayRetDownloadFailure judges only this request's download window.
    DownloadWindowSeen() = false;
    RSend2Srv request;
    request.Url = Server().URL + PayRetDownloadPath();
    request.Headers = FormContentType();
    request.PostData = PayRetDownloadBody(source, Session());
    TGetData::Send2Srv(request);
    if (const auto failure = PayRetDownloadFailure(request.Reply, DownloadWindowSeen()))
        ShowError(*failure);
}

void TFormSubstPayRetDownLoad::btn4Click()
{
    TFormSplitSelect dialog(m_separator, this);
    // The separator changes only on 确 定; the dialog turns an empty entry into "|".
    if (dialog.exec() == QDialog::Accepted)
        m_separator = dialog.Separator();
}

void TFormSubstPayRetDownLoad::btn3Click()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("打开");
    request.filter = QStringLiteral("所有文件 (*)");
    const QString path = Dialogs().openFileName(request);
    // A cancelled file dialog gives an empty path and nothing is converted.
    if (!path.isEmpty())
        ConvertFile(path);
}

void TFormSubstPayRetDownLoad::ConvertFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("无法打开文件%1：%2").arg(path, file.errorString()));
        return;
    }
    QString unreadable;
    // The whole file is read first; any unreadable line rejects all of it.
    const QStringList lines = ResultFileLines(file.readAll(), unreadable);
    // A workbook of the lines before a damaged one would pass for the whole result.
    if (!unreadable.isEmpty()) {
        ShowError(unreadable + QStringLiteral("，文件未转换。"));
        return;
    }
    // An empty file gives an empty first line, which never contains the separator, so the question
    // is asked then too; choosing OK opens the separator dialog and may change m_separator before
    // the rows are split, while Cancel keeps the current one.
    if (!lines.value(0).contains(m_separator) &&
        Dialogs().message({Caption::system(), SeparatorMissingQuestion(m_separator), DialogIcon::Question,
                           DialogButtons::OkCancel}) == DialogAnswer::Ok)
        btn4Click();
    // A null result means no workbook name could be made from the text file's path.
    const std::optional<QString> target = ConvertedWorkbookPath(path);
    if (!target) {
        Warn(QStringLiteral("文件名有错误!"), Caption::system());
        return;
    }
    // The workbook takes the text's name: another file of that name is the clerk's to keep.
    if (QFileInfo::exists(*target) &&
        !AskYesNo(QStringLiteral("%1已存在，是否替换？").arg(*target), Caption::system()))
        return;
    QString error;
    // The rows are split with m_separator as it stands after any change made above.
    if (!WriteWorkbook(*target, ResultTextRows(lines, m_separator), &error)) {
        ShowError(QStringLiteral("连接到EXCEL文件失败!") + u'\n' + error);
        return;
    }
    Inform(QStringLiteral("已转换为%1。").arg(*target), Caption::system());
}

TFormSubstPayRetSelect::TFormSubstPayRetSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSubstPayRetSelect"));
    setWindowTitle(QStringLiteral("代发代扣结果下载"));
    auto* group = new QGroupBox(QStringLiteral("选择要下载的文件"), this);
    group->setObjectName(QStringLiteral("grpSelect"));
    rbAll = new QRadioButton(QStringLiteral("全部结果"), group);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbSucc = new QRadioButton(QStringLiteral("成功结果"), group);
    rbSucc->setObjectName(QStringLiteral("rbSucc"));
    rbFail = new QRadioButton(QStringLiteral("失败结果"), group);
    rbFail->setObjectName(QStringLiteral("rbFail"));
    // Checked at the start so Choice always has a selection; the three buttons share one group and
    // so exclude each other.
    rbAll->setChecked(true);
    auto* choices = new QVBoxLayout(group);
    for (QRadioButton* button : {rbAll, rbSucc, rbFail})
        choices->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(dialogButtons(this, QStringLiteral("下 载")));
}

QString TFormSubstPayRetSelect::Choice() const
{
    if (rbSucc->isChecked())
        return QStringLiteral("S");
    if (rbFail->isChecked())
        return QStringLiteral("F");
    return QStringLiteral("A");
}

TFormSplitSelect::TFormSplitSelect(const QString& separator, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSplitSelect"));
    setWindowTitle(QStringLiteral("设置文件分隔符"));
    // An empty current separator is shown as "|".
    edt1 = new QLineEdit(separator.isEmpty() ? QStringLiteral("|") : separator, this);
    edt1->setObjectName(QStringLiteral("edt1"));
    auto* row = new QHBoxLayout;
    row->addWidget(labelFor(edt1, QStringLiteral("文件分隔符：")));
    row->addWidget(edt1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(dialogButtons(this, QStringLiteral("确 定")));
}

QString TFormSplitSelect::Separator() const
{
    return edt1->text().isEmpty() ? QStringLiteral("|") : edt1->text();
}
