/*
 * Builds and drives the shared offline browsing screen. The constructor picks the data set's
 * fields by kind and starts a vertical layout with a tool row. Subclasses add buttons with
 * AddTool, then call Build once to place the grid, the receipt panel and the totals line. OpenFile
 * reads a chosen file into m_dataSet and the subclass's shared lines, then selects the first
 * record, which goes through rowClicked to the subclass's ShowRow, and hands the computed totals
 * to the subclass. ShowVouchers turns the selected records, sorted and made unique, into a voucher
 * report for preview or print.
 */
#include "queries/browserfileform.h"

#include "platform/dialogs.h"
#include "queries/hisdetailrep.h"
#include "shell/accessiblevalue.h"
#include "shell/datamain.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The text each sum label starts with, before any file has been opened.
QString startingSum()
{
    return QStringLiteral("￥0.00");
}

// A caption of the totals line and the value it names: readers name the value by the caption,
// whatever the caption says at the time.
QLabel* addTotal(QHBoxLayout* line, const QString& captionName, const QString& caption,
                 const QString& valueName, const QString& value, QLabel** captionLabel = nullptr)
{
    // The labels are parented to the widget that owns the line, so the layout must already be
    // installed on a widget; Build creates line with totals as its parent.
    QWidget* parent = line->parentWidget();
    auto* captionText = new QLabel(caption, parent);
    auto* valueText = new QLabel(value, parent);
    // An empty captionName leaves the caption unnamed; Build passes one for 总记录, whose value label
    // alone gets a name.
    if (!captionName.isEmpty())
        captionText->setObjectName(captionName);
    valueText->setObjectName(valueName);
    MakeValueLabel(*valueText);
    // Room for a large sum, so that the line does not jump from file to file.
    valueText->setMinimumWidth(
        valueText->fontMetrics().horizontalAdvance(QStringLiteral("￥999,999,999,999.99")));
    // The buddy link is what lets the value be announced with whatever text the caption holds at
    // that moment.
    captionText->setBuddy(valueText);
    line->addWidget(captionText);
    line->addWidget(valueText);
    line->addSpacing(24);
    // Only callers that pass a slot get the caption back; Build keeps the two sum captions as
    // Label1 and Label2.
    if (captionLabel)
        *captionLabel = captionText;
    return valueText;
}

} // namespace

QString NoTotalText()
{
    return QStringLiteral("—");
}

// The field set is fixed by kind here, before any grid exists, so Build's grid and OpenFile's
// loader see the same fields; any kind other than Deal gets the detail fields.
TBrowserFileForm::TBrowserFileForm(TBrowseKind kind, const QString& caption, QWidget* parent)
    : TFormOriginal(parent), m_kind(kind)
{
    setWindowTitle(caption);
    if (kind == TBrowseKind::Deal)
        DefineDealFileFields(m_dataSet);
    else
        DefineDetailFileFields(m_dataSet);
    m_layout = new QVBoxLayout(this);
    // The tool row is added to the layout first, so it stays on top of everything Build adds
    // later.
    m_tools = new QHBoxLayout;
    m_layout->addLayout(m_tools);
}

QPushButton* TBrowserFileForm::AddTool(const QString& name, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleDescription(hint);
    m_tools->addWidget(button);
    return button;
}

void TBrowserFileForm::Build(const QString& gridName, const QList<TQueryColumn>& columns,
                             TReceiptPanel* panel, QWidget* above)
{
    // The stretch goes after every button added so far, which keeps them left-aligned; an AddTool
    // call made after Build would land right of the stretch.
    m_tools->addStretch(1);
    if (above)
        m_layout->addWidget(above);

    m_grid = new TQueryGrid(this);
    m_grid->setObjectName(gridName);
    m_grid->SetDataSet(&m_dataSet);
    m_grid->SetColumns(columns);
    // The layout is stored under the form's objectName as it is at this call, so the subclass must
    // set that name before calling Build.
    m_grid->RememberLayout(DataMain(), objectName());
    m_grid->setAccessibleName(windowTitle());
    // Clicks reach rowClicked, which ignores them unless exactly one row is selected.
    connect(m_grid, &TQueryGrid::cellClicked, this, &TBrowserFileForm::rowClicked);
    // The grid's hint offers all rows for printing from the right mouse button.
    auto* selectAll = new QAction(QStringLiteral("选择全部数据"), m_grid);
    selectAll->setObjectName(QStringLiteral("actSelectAll"));
    selectAll->setShortcut(QKeySequence::SelectAll);
    // WidgetShortcut makes select-all fire only while the grid has focus, not from other widgets
    // on the screen.
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    connect(selectAll, &QAction::triggered, m_grid, &QTableView::selectAll);
    m_grid->addAction(selectAll);
    // ActionsContextMenu makes the right-click menu list the grid's actions, such as the
    // select-all one added above.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Build must run before OpenFile and ShowVouchers, since they use m_panel and m_grid set here.
    m_panel = panel;
    m_panel->setTitle(QStringLiteral("中国澄岚银行电子转账凭证"));
    // Stretch factor 1 gives the splitter all spare height; the tool row and totals line keep
    // their natural heights.
    m_layout->addWidget(MakeGridSplitter(m_grid, m_panel, this), 1);

    auto* totals = new QWidget(this);
    totals->setObjectName(QStringLiteral("pnlTotals"));
    auto* line = new QHBoxLayout(totals);
    Label5 = addTotal(line, QStringLiteral("Label1"), QStringLiteral("借方合计："), QStringLiteral("Label5"),
                      startingSum(), &Label1);
    Label6 = addTotal(line, QStringLiteral("Label2"), QStringLiteral("贷方合计："), QStringLiteral("Label6"),
                      startingSum(), &Label2);
    // The record count starts at 0 rather than a sum, and its caption stays unnamed.
    lblcount =
        addTotal(line, {}, QStringLiteral("总记录："), QStringLiteral("lblcount"), QStringLiteral("0"));
    // Left empty until OpenFile sets it from the load result.
    lblReadUpTo = new QLabel(totals);
    lblReadUpTo->setObjectName(QStringLiteral("lblReadUpTo"));
    line->addWidget(lblReadUpTo);
    line->addStretch(1);
    m_layout->addWidget(totals);
}

void TBrowserFileForm::NameSide(TReceiptPanel* panel, const QStringList& names, const QString& side)
{
    for (const QString& name : names) {
        auto* text = panel->findChild<QLabel*>(name);
        if (const QLabel* caption = text ? CaptionOf(text) : nullptr)
            text->setAccessibleName(side + SpokenCaption(caption->text()));
    }
}

void TBrowserFileForm::OpenFile()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("打开");
    request.filter = QStringLiteral("所有文件(*.*)");
    const QString path = Dialogs().openFileName(request);
    if (path.isEmpty())
        return;

    // Controls are disabled while loading and enabled again only after First has moved to the
    // first record.
    m_dataSet.DisableControls();
    const TBrowseLoad load = LoadBrowseFile(m_kind, path, m_dataSet);
    // The subclass's line list is replaced with the load's lines whether or not the load
    // succeeded.
    SharedLines() = load.Lines;
    m_dataSet.First();
    m_dataSet.EnableControls();
    // The panel is cleared before showFirstRecord refills it, so an empty file leaves it blank
    // instead of showing the previous file's row.
    m_panel->Clear();
    FileChanged();
    lblReadUpTo->setText(load.ReadUpToText());
    lblReadUpTo->setAccessibleName(load.ReadUpToText());
    showFirstRecord();
    showTotals();
    // The warning comes last, after whatever was read and the read-up-to note are already on
    // screen.
    if (!load.Ok)
        Warn(load.ShownText(), Caption::system());
}

void TBrowserFileForm::showFirstRecord()
{
    // An empty set has no row to select, so the panel stays cleared.
    if (m_dataSet.RecordCount() == 0)
        return;
    m_grid->selectRow(m_dataSet.CurrentRow());
    // rowClicked is called by hand with the same row, after selectRow, so its one-selected-row
    // check can pass.
    rowClicked(m_dataSet.CurrentRow());
}

void TBrowserFileForm::showTotals()
{
    // The context is stored in DataMain's work area before BrowseTotals runs.
    DataMain().Work.TotalsContext = TotalsContext();
    ShowTotals(BrowseTotals(m_kind, m_dataSet));
}

void TBrowserFileForm::rowClicked(int row)
{
    // Several selected rows, or a row out of range (e.g. row 5 when RecordCount is 5), leave the
    // panel as it is.
    if (m_grid->SelectedRows().size() != 1 || row < 0 || row >= m_dataSet.RecordCount())
        return;
    ShowRow(row);
}

void TBrowserFileForm::ShowVouchers(bool print)
{
    // Selected records are sorted and made unique, so records 7, 2, 7 print as vouchers for 2 then
    // 7.
    const QList<int> records = SortedVoucherRecords(m_grid->SelectedRecords());
    if (records.isEmpty()) {
        Warn(QStringLiteral("请选择要打印的数据!"), Caption::system());
        return;
    }
    // The Deal kind prints transfer vouchers; every other kind prints detail vouchers.
    const bool transfer = m_kind == TBrowseKind::Deal;
    TFormHisDetailRep& report = FormHisDetailRep();
    report.Begin(transfer ? TVoucherMode::Transfer : TVoucherMode::Detail, VoucherStatusShown());
    for (const int record : records)
        report.Append(record, transfer ? TransferVoucherValues(m_dataSet, record)
                                       : DetailVoucherValues(m_dataSet, record));
    report.Title = VoucherReportTitle;
    if (print)
        report.Print();
    else
        report.Preview();
}
