/*
 * Holds the part the online query screens share. The constructor builds the tool row. The subclass
 * then makes its criteria, panel and columns and calls Build, which lays out the criteria box, the
 * grid over m_dataSet, the grid/panel splitter and the paging row; members that touch the grid,
 * the paging buttons, lblPages or m_panel need Build to have run. MakeDateAndAmountEdits must come
 * before DateRangeRow and AddAmountRange, which place its edits. 导出全部 and the bulk prints walk
 * pages into a separate TRecordSet with the grid's fields, under a modal progress box whose 取消 the
 * walk's callbacks report back by returning false.
 */
#include "queries/onlinequeryform.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "queries/dealquery.h"
#include "queries/receiptpanel.h"
#include "server/request.h"
#include "shell/datamain.h"
#include "shell/formmain.h"
#include "shell/querygrid.h"
#include "shell/queryscreen.h"
#include "shell/session.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A walk's progress box: shown at once, modal, kept open until the walk ends; 取消 stops the walk
// before its next request.
void showProgress(QProgressDialog& progress, const QString& name, const QString& title)
{
    // The minimum duration of 0 shows the box at once. With auto reset and auto close off, a value
    // that reaches the maximum neither resets nor hides it while the walk goes on.
    progress.setObjectName(name);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.show();
}

} // namespace

TOnlineQueryForm::TOnlineQueryForm(const QString& caption, const ToolNames& names, QWidget* parent)
    : TFormOriginal(parent)
{
    setWindowTitle(caption);
    m_layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    // Buttons join the row in the order of these calls, which is their order on screen.
    const auto connectTool = [this, tools](QPushButton* button, void (TOnlineQueryForm::*click)()) {
        tools->addWidget(button);
        connect(button, &QPushButton::clicked, this, click);
    };
    connectTool(addTool(QStringLiteral("SpeedButtonQuery"), QStringLiteral("查询"), names.queryHint),
                &TOnlineQueryForm::SpeedButtonQueryClick);
    // The preview and print buttons are kept so that SetReceiptPrintable can turn them on and off.
    m_previewButton = addTool(QString::fromLatin1(names.preview), QStringLiteral("预览"),
                              QStringLiteral("预览当前选中的数据"));
    connectTool(m_previewButton, &TOnlineQueryForm::PreviewClick);
    m_printButton = addTool(QString::fromLatin1(names.print), QStringLiteral("打印"),
                            QStringLiteral("打印当前选中的数据"));
    connectTool(m_printButton, &TOnlineQueryForm::PrintClick);
    connectTool(addTool(QString::fromLatin1(names.download), QStringLiteral("下载Excel"), names.downloadHint),
                &TOnlineQueryForm::DownloadClick);
    btnExportAll = addTool(QStringLiteral("btnExportAll"), QStringLiteral("导出全部"),
                           QStringLiteral("按上次查询条件取得全部页，导出为一个Excel文件"));
    connectTool(btnExportAll, &TOnlineQueryForm::ExportAllClick);
    btnPrintAll = addTool(QStringLiteral("btnPrintAll"), QStringLiteral("打印全部"),
                          QStringLiteral("按上次查询条件取得全部页，把其中每笔成功单据的电子回单一次打印"));
    connectTool(btnPrintAll, &TOnlineQueryForm::PrintAllClick);
    tools->addStretch(1);
    m_layout->addLayout(tools);
}

// The hint is both the tooltip and the accessible description.
QPushButton* TOnlineQueryForm::addTool(const QString& name, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleDescription(hint);
    m_tools.append(button);
    return button;
}

void TOnlineQueryForm::Build(QWidget* criteria, TReceiptPanel* panel, const QList<TGridColumn>& columns,
                             const QString& keyField, const QString& gridKey, const QString& hint)
{
    // HasResults tests this field of the current row.
    m_keyField = keyField;
    if (!hint.isEmpty())
        m_layout->addWidget(new QLabel(hint, this));
    // The bar under the criteria box shows and hides grbSel through RzShapeButton2Click.
    RzShapeButton2 = MakeCriteriaBar(this);
    connect(RzShapeButton2, &QToolButton::clicked, this, &TOnlineQueryForm::RzShapeButton2Click);
    grbSel = new QGroupBox(QStringLiteral("请选择查询条件"), this);
    grbSel->setObjectName(QStringLiteral("grbSel"));
    auto* selLayout = new QVBoxLayout(grbSel);
    selLayout->addWidget(criteria);
    m_layout->addWidget(grbSel);
    m_layout->addWidget(RzShapeButton2);

    m_columns = columns;
    DBGrid1 = new TQueryGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("按住Ctrl,选择要打印的数据或单击右键选择打印全部数据"));
    // The grid holds a pointer to the member data set, which lives as long as the form.
    DBGrid1->SetDataSet(&m_dataSet);
    QList<TQueryColumn> gridColumns;
    for (const TGridColumn& column : columns)
        gridColumns.append({column.Field, column.Field, column.Width});
    DBGrid1->SetColumns(gridColumns);
    // The column layout is stored in DataMain under gridKey, so each screen keeps its own.
    DBGrid1->RememberLayout(DataMain(), gridKey);
    // A click hands the row to the subclass's RowClicked, which fills the panel.
    connect(DBGrid1, &TQueryGrid::cellClicked, this, [this](int row) { RowClicked(row); });
    // The right-click menu (also the Menu key and Shift+F10). Its entries run from the event loop,
    // after the menu closed, as they open modal boxes.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto addGridAction = [this](const QString& name, const QString& text,
                                      void (TOnlineQueryForm::*run)()) {
        auto* action = new QAction(text, DBGrid1);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, run, Qt::QueuedConnection);
        DBGrid1->addAction(action);
    };
    addGridAction(QStringLiteral("actPrintSelected"), QStringLiteral("打印选中的数据"),
                  &TOnlineQueryForm::PrintSelectedClick);
    addGridAction(QStringLiteral("actPrintAll"), QStringLiteral("打印全部"),
                  &TOnlineQueryForm::PrintAllClick);

    m_panel = panel;
    // The stretch of 1 gives the grid and panel all the spare height.
    m_layout->addWidget(MakeGridSplitter(DBGrid1, m_panel, this), 1);

    auto* paging = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("上一页"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("下一页"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // The paging buttons stay off until UpdatePaging runs after a reply.
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    connect(Button1, &QPushButton::clicked, this, &TOnlineQueryForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TOnlineQueryForm::Button2Click);
    lblPages = new QLabel(this);
    lblPages->setObjectName(QStringLiteral("lblPages"));
    lblPages->setAccessibleName(QStringLiteral("页码"));
    paging->addStretch(1);
    paging->addWidget(lblPages);
    paging->addWidget(Button1);
    paging->addWidget(Button2);
    m_layout->addLayout(paging);
}

QLineEdit* TOnlineQueryForm::MakeEdit(const QString& name, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    // Return in any criteria edit runs 查询.
    connect(edit, &QLineEdit::returnPressed, this, [this] { SpeedButtonQueryClick(); });
    return edit;
}

QLineEdit* TOnlineQueryForm::MakeDateEdit(const QString& name)
{
    // Eight characters is the length of a yyyyMMdd date.
    QLineEdit* edit = MakeEdit(name, 8);
    // textEdited fires only for the clerk's typing, so the setText calls of ShowMonthToDate do not
    // run the check.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
        if (const auto problem = istmpDate(edit->objectName(), edit->text()))
            ShowProblem(*problem);
    });
    return edit;
}

void TOnlineQueryForm::MakeDateAndAmountEdits(QWidget* criteria)
{
    cmbDateType = new QComboBox(criteria);
    cmbDateType->setObjectName(QStringLiteral("cmbDateType"));
    cmbDateType->addItems(DealDateTypeTexts());
    cmbDateType->setAccessibleName(QStringLiteral("日期类型"));
    edtBeginDate = MakeDateEdit(QStringLiteral("edtBeginDate"));
    edtEndDate = MakeDateEdit(QStringLiteral("edtEndDate"));
    edtStartMoney = MakeEdit(QStringLiteral("edtStartMoney"));
    edtEndMoney = MakeEdit(QStringLiteral("edtEndMoney"));
}

QHBoxLayout* TOnlineQueryForm::DateRangeRow(QWidget* criteria, const QString& hint)
{
    auto* dates = new QHBoxLayout;
    dates->addWidget(edtBeginDate);
    // "至" joins the two dates; each date has its own name.
    dates->addWidget(new QLabel(QStringLiteral("至"), criteria));
    dates->addWidget(edtEndDate);
    dates->addWidget(new QLabel(hint, criteria));
    edtBeginDate->setAccessibleName(QStringLiteral("起始日期"));
    edtEndDate->setAccessibleName(QStringLiteral("截止日期"));
    return dates;
}

void TOnlineQueryForm::AddAmountRange(QGridLayout* layout)
{
    AddLabeled(layout, 1, 0, QStringLiteral("交易金额："), edtStartMoney);
    // AddLabeled fills columns 0 and 1, so "至" and the upper bound go in columns 2 and 3.
    layout->addWidget(new QLabel(QStringLiteral("至"), edtEndMoney->parentWidget()), 1, 2);
    layout->addWidget(edtEndMoney, 1, 3);
    edtStartMoney->setAccessibleName(QStringLiteral("交易金额下限"));
    edtEndMoney->setAccessibleName(QStringLiteral("交易金额上限"));
}

void TOnlineQueryForm::ShowMonthToDate()
{
    const QDate today = Today();
    // The begin date is this month's yyyyMM followed by day 01.
    edtBeginDate->setText(today.toString(QStringLiteral("yyyyMM")) + QStringLiteral("01"));
    edtEndDate->setText(today.toString(QStringLiteral("yyyyMMdd")));
}

void TOnlineQueryForm::AddLabeled(QGridLayout* layout, int row, int column, const QString& caption,
                                  QWidget* field)
{
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    // The accessible name is the caption without its full-width colon, so "交易金额：" becomes "交易金额".
    field->setAccessibleName(QString(caption).remove(u'：').trimmed());
    layout->addWidget(label, row, column);
    layout->addWidget(field, row, column + 1);
}

void TOnlineQueryForm::ShowProblem(const QueryInputProblem& problem)
{
    ShowMessage(problem.message);
    // problem.focus is an object name searched among all descendants. An unknown name only shows
    // the message.
    if (auto* control = findChild<QWidget*>(problem.focus))
        control->setFocus();
}

bool TOnlineQueryForm::EnsureOnline()
{
    if (Session().Online)
        return true;
    // Logon goes through the main window's button. With no main window, or a logon that fails or
    // is cancelled, the session stays offline and false is returned.
    if (TFormMain* main = FormMain())
        main->btnEnterClick();
    if (!Session().Online)
        return false;
    // The trade-type choices and the accounts depend on the logon, so they reload after it.
    ShowFamilyChoices();
    LoadAccounts();
    return true;
}

QueryFamily TOnlineQueryForm::Family() const
{
    return FamilyFor(QueryTradeType());
}

bool TOnlineQueryForm::HasResults() const
{
    // The blank row that ClearResults leaves has an empty key field, so HasResults is false until
    // a reply fills it.
    return !m_dataSet.CurrentText(m_keyField).isEmpty();
}

void TOnlineQueryForm::ClearResults()
{
    // Controls are off while the rows are rebuilt. Append leaves exactly one blank row so that the
    // grid has a current row.
    m_dataSet.DisableControls();
    m_dataSet.EmptyDataSet();
    m_dataSet.Append();
    m_dataSet.First();
    m_dataSet.EnableControls();
    // Paging restarts so that the next query begins again at its first page.
    m_dataSet.Paging.Restart();
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    lblPages->clear();
    m_panel->Clear();
    // Preview and print come back on, as the new panel is empty rather than partly read.
    SetReceiptPrintable(true);
}

void TOnlineQueryForm::UpdatePaging()
{
    const PagingButtons buttons = PagingFor(m_dataSet.Paging);
    Button1->setEnabled(buttons.previous);
    Button2->setEnabled(buttons.next);
    lblPages->setText(PagesText(m_dataSet.Paging));
}

void TOnlineQueryForm::SetReceiptPrintable(bool printable)
{
    m_previewButton->setEnabled(printable);
    m_printButton->setEnabled(printable);
}

void TOnlineQueryForm::Page(int delta)
{
    // Offline, a delta of 0 asks QueryPage for the same page instead of moving.
    QueryPage(Session().Online ? delta : 0);
}

void TOnlineQueryForm::Button1Click()
{
    Page(-1);
}

void TOnlineQueryForm::Button2Click()
{
    Page(+1);
}

void TOnlineQueryForm::PreviewClick()
{
    ShowReceipt(false);
}

void TOnlineQueryForm::PrintClick()
{
    // More than one selected row prints all their receipts; one or none prints the panel's
    // receipt.
    if (DBGrid1->SelectedRows().size() > 1)
        PrintSelectedClick();
    else
        ShowReceipt(true);
}

void TOnlineQueryForm::PrintSelectedClick()
{
    if (!readyToWalk())
        return;
    const QList<int> rows = DBGrid1->SelectedRows();
    if (rows.isEmpty()) {
        Warn(QStringLiteral("请选择要打印的数据!"), Caption::system());
        return;
    }
    // rows is captured by reference; this is valid because the walk runs to its end inside
    // printWalked.
    printWalked([this, &rows](const TReceiptProgress& progress) {
        return WalkReceiptRows(m_dataSet, rows, rowStep(), progress);
    });
}

void TOnlineQueryForm::PrintAllClick()
{
    if (!readyToWalk())
        return;
    // The pages come into a data set of their own: the grid keeps the page it shows.
    TRecordSet pages;
    // The walked pages use the grid's fields but leave the grid's own page where it is.
    defineFieldsOfGrid(pages);
    printWalked([this, &pages](const TReceiptProgress& progress) {
        return WalkReceiptPages(pages, AllPagesFetch(), rowStep(), progress);
    });
}

TReceiptStep TOnlineQueryForm::rowStep()
{
    // The walker calls the subclass's RowReceipt through this step.
    return [this](const TRecordSet& rows, int row, const TGoOn& goOn) { return RowReceipt(rows, row, goOn); };
}

void TOnlineQueryForm::printWalked(const std::function<TReceiptWalk(const TReceiptProgress&)>& walk)
{
    // The range is 0 to 1 until the first report brings the expected row count.
    QProgressDialog progress(QStringLiteral("正在取得电子回单…"), QStringLiteral("取消"), 0, 1, this);
    showProgress(progress, QStringLiteral("dlgReceiptProgress"), QStringLiteral("打印电子回单"));
    const TReceiptWalk walked = walk([&progress](const TReceiptWalkProgress& told) {
        // The floor of 1 stops a report of 0 expected rows from making the range 0 to 0, which
        // would turn the box into a busy indicator.
        progress.setMaximum(std::max(told.rowsExpected, 1));
        progress.setValue(told.rowsDone);
        progress.setLabelText(QStringLiteral("已查看%1 / %2笔，取得%3张回单")
                                  .arg(told.rowsDone)
                                  .arg(told.rowsExpected)
                                  .arg(told.receipts));
        // This return value is how the walk learns of 取消.
        return !progress.wasCanceled();
    });
    // The box closes before printing, so the print and message boxes are not left under it.
    progress.close();
    // Receipts fetched before a 取消 or a failure are still printed.
    const TReceiptPrintRun run = PrintReceipts(walked.receipts);
    const QString summary = ReceiptRunSummary(walked, run);
    // Inform is used only when neither the fetching nor the notices failed; otherwise the same
    // summary comes as a warning.
    if (walked.failures.isEmpty() && run.noticeFailures.isEmpty())
        Inform(summary, Caption::system());
    else
        Warn(summary, Caption::system());
}

QString TOnlineQueryForm::PanelText(const QString& name) const
{
    return m_panel->Text(name);
}

void TOnlineQueryForm::RzShapeButton2Click()
{
    grbSel->setVisible(!grbSel->isVisible());
}

void TOnlineQueryForm::showEvent(QShowEvent* event)
{
    TFormOriginal::showEvent(event);
    // Reset and the online reload go to ResetOnShow. The account list and family choices reload
    // only when the session is online.
    ResetOnShow(
        this, event, [this] { Reset(); },
        [this] {
            if (Session().Online) {
                ShowFamilyChoices();
                LoadAccounts();
            }
        });
}

void TOnlineQueryForm::defineFieldsOfGrid(TRecordSet& pages) const
{
    // Currency fields stay currency, and every other field becomes text of the same size, so the
    // walked rows read as the grid's do.
    for (int field = 0; field < m_dataSet.FieldCount(); ++field) {
        const TFieldDef& def = m_dataSet.Field(field);
        if (def.Kind == TFieldKind::Currency)
            pages.AddCurrencyField(def.Name);
        else
            pages.AddTextField(def.Name, def.Size);
    }
}

bool TOnlineQueryForm::readyToWalk() const
{
    // Being online is checked before results, as no query can have run without a logon.
    if (!Session().Online) {
        ShowMessage(LogonFirstMessage());
        return false;
    }
    if (!HasResults()) {
        ShowMessage(QueryFirstMessage());
        return false;
    }
    return true;
}

void TOnlineQueryForm::ExportAllClick()
{
    if (!readyToWalk())
        return;
    // The default name is the screen's title with .xls; the filter offers both workbook formats.
    const QString path =
        Dialogs().saveFileName({QStringLiteral("导出全部"),
                                {},
                                windowTitle() + u".xls",
                                QStringLiteral("Excel 97-2003 工作簿 (*.xls);;Excel 工作簿 (*.xlsx)"),
                                QStringLiteral("xls")});
    // An empty path means the clerk cancelled the dialog, so nothing is fetched.
    if (path.isEmpty())
        return;

    // The pages come into a data set of their own: the grid keeps the page it shows.
    TRecordSet pages;
    defineFieldsOfGrid(pages);
    // The range is 0 to 1 until the first report gives the page total.
    QProgressDialog progress(QStringLiteral("正在取得第1页…"), QStringLiteral("取消"), 0, 1, this);
    showProgress(progress, QStringLiteral("dlgExportProgress"), QStringLiteral("导出全部"));
    const TExportResult result =
        ExportAllPages(pages, m_columns, path, AllPagesFetch(), [&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            progress.setLabelText(QStringLiteral("已取得 %1 / %2 页").arg(done).arg(total));
            return !progress.wasCanceled();
        });
    progress.close();
    // A cancelled export writes no file; a failed one shows the export's own message.
    switch (result.outcome) {
    case TExportResult::Outcome::Written:
        Inform(QStringLiteral("已导出%1条记录到%2。").arg(result.rows).arg(path), Caption::system());
        break;
    case TExportResult::Outcome::Cancelled:
        Inform(QStringLiteral("导出已取消，没有写入文件。"), Caption::system());
        break;
    case TExportResult::Outcome::Failed:
        ShowError(result.message);
        break;
    }
}
