/*
 * Queries an account's transaction details online, page by page. The constructor gives the paged
 * base MakeDetailSelItem, DetailPageBody, ReadDetailPage and DetailDownloadBody, and it moves the
 * account box above the criteria, which stay disabled until an account is chosen. inputs()
 * collects the widgets into TDetailInputs. A row click fills the receipt panel locally through
 * DetailPanelFor, with no request. A download is first checked by CheckDetailDownload against the
 * stored criteria, and AllPagesFetch walks every page again from a copy of those criteria.
 */
#include "queries/fmdetailbrowserfilelink.h"

#include "platform/dialogs.h"
#include "queries/queryreplies.h"
#include "queries/receiptpanel.h"
#include "queries/receiptreport.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "shell/disabledwhile.h"
#include "shell/querygrid.h"
#include "shell/session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The object names are the keys of the map that DetailPanelFor returns. Captions go by the code,
// so stxtCerCode holds the transaction serial number and stxtStatus the cash/remittance flag here.
TReceiptPanel* makePanel(QWidget* parent)
{
    using Item = TReceiptPanel::Item;
    QList<TReceiptPanel::Row> rows{
        {Item{QStringLiteral("币别："), QStringLiteral("stxtCur")},
         Item{QStringLiteral("日期："), QStringLiteral("stxtDate")}},
        {Item{QStringLiteral("凭证号："), QStringLiteral("stxtCreditno")},
         Item{QStringLiteral("交易流水号："), QStringLiteral("stxtCerCode")}},
    };
    rows += TReceiptPanel::PartyRows();
    rows += {
        {Item{QStringLiteral("用 途"), QStringLiteral("stxtUseOf")},
         Item{QStringLiteral("钞汇标志"), QStringLiteral("stxtStatus")}},
        {Item{QString(), QStringLiteral("stxtRemark"), true}},
    };
    return new TReceiptPanel(
        rows,
        QStringLiteral(
            "重要提示：电子回单可重复打印，如您已通过银行柜台取得相应纸质回单，请注意核对，勿重复记账。"),
        parent);
}

} // namespace

TfmDetailBrowserFileLink::TfmDetailBrowserFileLink(QWidget* parent)
    : TPagedQueryForm(QStringLiteral("账户明细联机查询"),
                      {QStringLiteral("查询账户明细"), "FlatButtonPreview", "FlatButtonPrint",
                       "FlatButtonDownload", QStringLiteral("导出历史交易数据到Excel")},
                      {&MakeDetailSelItem, &DetailPageBody, &ReadDetailPage, &DetailDownloadBody}, parent)
{
    setObjectName(QStringLiteral("fmDetailBrowserFileLink"));
    DefineDetailFields(m_dataSet);
    // buildCriteria runs as an argument of Build, so cmbAcc exists before the code below moves it.
    Build(buildCriteria(), makePanel(this), DetailGridColumns(), QStringLiteral("交易日期"),
          QStringLiteral("DetailBrowserFileLink"));
    // Disabled until the account box holds text. cmbAccChange keeps this state in step afterwards.
    grbSel->setEnabled(false);
    // The account box sits above the criteria it unlocks.
    auto* accountRow = new QHBoxLayout;
    auto* accountLabel = new QLabel(QStringLiteral("账号："), this);
    accountLabel->setBuddy(cmbAcc);
    cmbAcc->setAccessibleName(QStringLiteral("账号"));
    accountRow->addWidget(accountLabel);
    accountRow->addWidget(cmbAcc, 1);
    // Index 1 puts the account row directly under the first item of the form's layout, and the
    // cast requires that layout to be a box layout. cmbAcc is parented to the form rather than the
    // criteria widget, so it can sit in this row.
    static_cast<QBoxLayout*>(layout())->insertLayout(1, accountRow);
    Reset();
}

TfmDetailBrowserFileLink::~TfmDetailBrowserFileLink() = default;

QWidget* TfmDetailBrowserFileLink::buildCriteria()
{
    cmbAcc = new QComboBox(this);
    cmbAcc->setObjectName(QStringLiteral("cmbAcc"));
    // Every text change, clearing included, runs cmbAccChange, so clearing the box disables the
    // criteria and choosing an account enables them.
    connect(cmbAcc, &QComboBox::currentTextChanged, this, &TfmDetailBrowserFileLink::cmbAccChange);

    auto* criteria = new QWidget(this);
    auto* grid = new QGridLayout(criteria);
    MakeDateAndAmountEdits(criteria);
    edtRevName = MakeEdit(QStringLiteral("edtRevName"));
    edtRevAcc = MakeEdit(QStringLiteral("edtRevAcc"));
    edtReMark = MakeEdit(QStringLiteral("edtReMark"));

    grid->addWidget(cmbDateType, 0, 0);
    // Row 0 from column 1 across five columns, beside the date-type box.
    grid->addLayout(
        DateRangeRow(criteria, QStringLiteral("（标准输入格式20070405，查询时间段不能超过3个月）")), 0, 1, 1,
        5);
    AddAmountRange(grid);

    // The three buttons share the criteria widget as parent, so Qt keeps only one of them checked.
    // The first starts checked, which inputs reads as TDirection::All.
    RadioButton1 = new QRadioButton(QStringLiteral("全部"), criteria);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("转入"), criteria);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("转出"), criteria);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton1->setChecked(true);
    auto* directions = new QHBoxLayout;
    auto* directionLabel = new QLabel(QStringLiteral("交易方向："), criteria);
    directionLabel->setBuddy(RadioButton1);
    directions->addWidget(directionLabel);
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3})
        directions->addWidget(button);
    grid->addLayout(directions, 1, 4, 1, 2);
    AddLabeled(grid, 2, 0, QStringLiteral("收款人名称："), edtRevName);
    AddLabeled(grid, 2, 2, QStringLiteral("收款人账户："), edtRevAcc);
    AddLabeled(grid, 2, 4, QStringLiteral("交易摘要："), edtReMark);
    grid->setColumnStretch(5, 1);
    return criteria;
}

void TfmDetailBrowserFileLink::Reset()
{
    // Clearing the box fires currentTextChanged, which disables the criteria until accounts are
    // loaded and one is chosen.
    cmbAcc->clear();
    m_accounts.clear();
    ShowMonthToDate();
    for (QLineEdit* edit : {edtStartMoney, edtEndMoney, edtRevName, edtRevAcc, edtReMark})
        edit->clear();
    ClearResults();
    // The paging buttons follow the stored criteria, which a reset keeps: a query failing
    // afterwards leaves them as the last reply set them.
    m_dataSet.Paging.Page = m_selItem.Page;
    m_dataSet.Paging.Pages = m_selItem.Pages;
}

void TfmDetailBrowserFileLink::cmbAccChange()
{
    // The criteria are enabled exactly when the account box shows non-empty text.
    grbSel->setEnabled(!cmbAcc->currentText().isEmpty());
}

void TfmDetailBrowserFileLink::LoadAccounts()
{
    const TRequestGuard busy(this);
    RunShowingResponseErrors([this] {
        const QueryFamily family = Family();
        const ReplyDocument reply = PostForm(PathFor(family), DetailAccountsBody(family));
        const QList<TACCItem> accounts = ReadDetailAccounts(reply.Root());
        // first records whether the box was empty before this load. Only then is the automatic
        // selection of the first added item undone below, so an earlier choice survives a reload.
        const bool first = cmbAcc->count() == 0;
        // Signals are blocked while filling, so cmbAccChange does not run on each added item.
        const QSignalBlocker quiet(cmbAcc);
        for (const TACCItem& account : accounts) {
            m_accounts.push_back(account);
            cmbAcc->addItem(account.Caption);
        }
        if (first)
            cmbAcc->setCurrentIndex(-1); // no account is chosen until the clerk chooses one
    });
    // Runs after the request whether or not it succeeded, because the blocked signals never
    // reported the box's final state.
    cmbAccChange();
}

TDetailInputs TfmDetailBrowserFileLink::inputs() const
{
    TDetailInputs in;
    in.AccountText = cmbAcc->currentText();
    // This box has no placeholder, so box index 2 gives m_accounts[2], while -1 (nothing chosen)
    // gives nullptr. The pointer is good only until m_accounts changes.
    const int entry = cmbAcc->currentIndex();
    in.Account = entry >= 0 && entry < int(m_accounts.size()) ? &m_accounts[size_t(entry)] : nullptr;
    in.BeginDate = edtBeginDate->text();
    in.EndDate = edtEndDate->text();
    in.StartMoney = edtStartMoney->text();
    in.EndMoney = edtEndMoney->text();
    // In is tested first, then Out, and anything else counts as All.
    in.Direction = RadioButton2->isChecked()   ? TDirection::In
                   : RadioButton3->isChecked() ? TDirection::Out
                                               : TDirection::All;
    in.RevName = edtRevName->text();
    in.RevAcc = edtRevAcc->text();
    in.Remark = edtReMark->text();
    return in;
}

void TfmDetailBrowserFileLink::RowClicked(int row)
{
    // A single selected row is enough. The panel is built from that row's own fields, with no
    // status check and no request.
    if (DBGrid1->SelectedRows().size() != 1)
        return;
    m_panel->SetTexts(DetailPanelFor(m_dataSet, row));
    SetReceiptPrintable(true);
}

void TfmDetailBrowserFileLink::ShowReceipt(bool print)
{
    if (m_panel->Text(QStringLiteral("stxtPayAcc")).trimmed().isEmpty()) {
        // The warning names the action the clerk asked for, print or preview.
        Warn(print ? QStringLiteral("请选择要打印的数据!") : QStringLiteral("请选择要预览的数据!"),
             Caption::system());
        return;
    }
    // The print flag goes into the count request as well, so a preview and a print are asked for
    // separately. A null result means nothing is shown.
    const std::unique_ptr<TDetailReceiptReport> counted = CountedShowingErrors<TDetailReceiptReport>(
        this, [this, print] { return CountedDetailReceipt(m_panel->Texts(), print); });
    if (!counted)
        return;
    if (print)
        counted->Print();
    else
        counted->Preview();
}

TRowReceipt TfmDetailBrowserFileLink::RowReceipt(const TRecordSet& rows, int row, const TGoOn& goOn)
{
    // Unlike the transfer query, no family is passed, and goOn goes through unchanged.
    return DetailRowReceipt(rows, row, goOn);
}

void TfmDetailBrowserFileLink::DownloadClick()
{
    // The current row's 交易日期, the logon state and the stored criteria are checked together. The
    // first message found is shown and the download stops there.
    if (const std::optional<QString> problem = CheckDetailDownload(
            Session().Online, m_dataSet.CurrentText(QStringLiteral("交易日期")), m_selItem)) {
        ShowMessage(*problem);
        return;
    }
    DownloadSelection();
}

TPageFetch TfmDetailBrowserFileLink::AllPagesFetch()
{
    // A copy, so the stored criteria keep their key and paging for the normal page buttons.
    TDetailSelItem first = m_selItem;
    first.PostStr.clear(); // the pages are walked again from the start, each with the key before it
    return FetchPagesFrom(first);
}
