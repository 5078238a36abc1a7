/*
 * Queries the transfers submitted through online banking, page by page. The constructor hands
 * TPagedQueryForm four functions, in order: build the criteria, build a page request, read a page
 * reply and build the download request, and the base runs them. inputs() gathers the widgets into
 * TDealInputs for MakeDealSelItem, and readDealPage writes the reply's paging back into the stored
 * criteria. A click on one successful row fetches its receipt from the server. The panel texts and
 * m_panelWfBizId are always set or cleared together, because ShowReceipt asks for a print count
 * under that id before previewing or printing.
 */
#include "queries/fmdealbrowserfilelink.h"

#include "platform/dialogs.h"
#include "queries/queryreplies.h"
#include "queries/receiptpanel.h"
#include "queries/receiptreport.h"
#include "server/request.h"
#include "shell/disabledwhile.h"
#include "shell/querygrid.h"
#include "shell/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Currency, date and voucher rows come first, then the shared party rows, then use and status, the
// code and the three operators. The object names here are the keys of the texts that
// FetchDealPanel returns and that CountedTransferReceipt reads back.
TReceiptPanel* makePanel(QWidget* parent)
{
    using Item = TReceiptPanel::Item;
    QList<TReceiptPanel::Row> rows{
        {Item{QStringLiteral("币别："), QStringLiteral("stxtCur")},
         Item{QStringLiteral("日期："), QStringLiteral("stxtDate")}},
        {Item{QStringLiteral("凭证号："), QStringLiteral("stxtCreditno")}},
    };
    rows += TReceiptPanel::PartyRows();
    rows += {
        {Item{QStringLiteral("用  途"), QStringLiteral("stxtUseOf")},
         Item{QStringLiteral("交易状态"), QStringLiteral("stxtStatus")}},
        {Item{QStringLiteral("验证码"), QStringLiteral("stxtCerCode")}},
        {Item{QStringLiteral("     制   单："), QStringLiteral("stxtMakOper")},
         Item{QStringLiteral("     复   核："), QStringLiteral("stxtChkOper")}},
        {Item{QStringLiteral("     主   管："), QStringLiteral("stxtAppOper")}},
    };
    return new TReceiptPanel(
        rows, QStringLiteral("重要提示：银行受理成功，本回单不作为收付方交易确认的最终依据。"), parent);
}

// The page numbers of the reply go into the criteria, which paging goes on from.
std::optional<QString> readDealPage(pugi::xml_node root, QueryFamily family, TDealSelItem& sel,
                                    TRecordSet& dataSet)
{
    // The page numbers are copied even when the read fails, so the stored criteria always hold
    // what the data set holds afterwards. For example, a reply for page 2 of 5 leaves sel.Page at
    // 2 and sel.Pages at 5, and the next page request goes on from there.
    const std::optional<QString> error = ReadDealPage(root, family, dataSet);
    sel.Page = dataSet.Paging.Page;
    sel.Pages = dataSet.Paging.Pages;
    return error;
}

} // namespace

// readDealPage is passed in place of ReadDealPage so that each reply also updates the stored
// criteria. DefineDealFields runs before Build so that the grid columns find their fields. Reset
// comes last because it fills widgets that buildCriteria creates.
TfmDealBrowserFileLink::TfmDealBrowserFileLink(QWidget* parent)
    : TPagedQueryForm(QStringLiteral("交易流水联机查询"),
                      {QStringLiteral("查询交易流水"), "SpeedButtonPreview", "SpeedButtonPrint",
                       "SpeedButtonDownload", QStringLiteral("下载上次查询的交易流水到Excel")},
                      {&MakeDealSelItem, &DealPageBody, &readDealPage, &DealDownloadBody}, parent)
{
    setObjectName(QStringLiteral("fmDealBrowserFileLink"));
    DefineDealFields(m_dataSet);
    Build(buildCriteria(), makePanel(this), DealGridColumns(), QStringLiteral("凭证号"),
          QStringLiteral("DealBrowserFileLink"),
          QStringLiteral("提示：转账流水查询支持查询网上银行提交的转账交易信息"));
    Reset();
}

TfmDealBrowserFileLink::~TfmDealBrowserFileLink() = default;

QWidget* TfmDealBrowserFileLink::buildCriteria()
{
    auto* criteria = new QWidget(this);
    auto* grid = new QGridLayout(criteria);
    cmbDJTYPE = new QComboBox(criteria);
    cmbDJTYPE->setObjectName(QStringLiteral("cmbDJTYPE"));
    // Called before cmbDateType, the date edits or the amount edits are touched, both below and in
    // Reset.
    MakeDateAndAmountEdits(criteria);
    edtCreditNo = MakeEdit(QStringLiteral("edtCreditNo"));
    edtRevName = MakeEdit(QStringLiteral("edtRevName"));
    edtRevAcc = MakeEdit(QStringLiteral("edtRevAcc"));
    cmbAcc = new QComboBox(criteria);
    cmbAcc->setObjectName(QStringLiteral("cmbAcc"));

    AddLabeled(grid, 0, 0, QStringLiteral("单据状态："), cmbDJTYPE);
    grid->addWidget(cmbDateType, 0, 2);
    // Row 0 from column 3, one row high and three columns wide, so the date range and its format
    // hint sit beside the date-type box.
    grid->addLayout(DateRangeRow(criteria, QStringLiteral("（标准输入格式20020405表示2002年04月05日）")), 0,
                    3, 1, 3);
    cmbDateType->setToolTip(QStringLiteral("起止日期的类型"));
    AddAmountRange(grid);
    AddLabeled(grid, 1, 4, QStringLiteral("凭证号："), edtCreditNo);
    AddLabeled(grid, 2, 0, QStringLiteral("收款人名称："), edtRevName);
    AddLabeled(grid, 2, 2, QStringLiteral("收款人账户："), edtRevAcc);
    AddLabeled(grid, 3, 0, QStringLiteral("付款账号："), cmbAcc);
    // Column 5 takes the spare width, so the labelled fields keep their natural size when the form
    // grows.
    grid->setColumnStretch(5, 1);
    return criteria;
}

// The status box is filled with the V5 texts whatever the family is, and ShowFamilyChoices swaps
// them later if needed.
void TfmDealBrowserFileLink::Reset()
{
    ShowMonthToDate();
    cmbDJTYPE->clear();
    cmbDJTYPE->addItems(DealV5StatusTexts());
    cmbDateType->setCurrentIndex(0);
    for (QLineEdit* edit : {edtStartMoney, edtEndMoney, edtCreditNo, edtRevName, edtRevAcc})
        edit->clear();
    // The account box starts with a placeholder at index 0, and m_accounts is cleared together
    // with it. This keeps box entry i+1 matched to m_accounts[i], which inputs relies on.
    cmbAcc->clear();
    m_accounts.clear();
    cmbAcc->addItem(ChooseAccountText());
    cmbAcc->setCurrentIndex(0);
    ClearResults();
    m_panelWfBizId.clear();
    // Set again after ClearResults, so the status box ends on its first entry whatever the
    // clearing did to it.
    cmbDJTYPE->setCurrentIndex(0);
}

void TfmDealBrowserFileLink::ShowFamilyChoices()
{
    // Only the count is compared. A box that already holds as many entries as this family's list
    // is left alone, so the clerk's choice survives. Otherwise the box is refilled and its first
    // entry selected.
    const QStringList texts = Family() == QueryFamily::V6 ? DealV6StatusTexts() : DealV5StatusTexts();
    if (cmbDJTYPE->count() == texts.size())
        return; // the clerk's choice stays
    cmbDJTYPE->clear();
    cmbDJTYPE->addItems(texts);
    cmbDJTYPE->setCurrentIndex(0);
}

// The accounts are appended after whatever the box already holds. Nothing is cleared here, so only
// Reset starts the list over.
void TfmDealBrowserFileLink::LoadAccounts()
{
    // The guard is held for the whole request, and response errors are shown by
    // RunShowingResponseErrors rather than passed on.
    const TRequestGuard busy(this);
    RunShowingResponseErrors([this] {
        const ReplyDocument reply = PostForm(PathFor(Family()), DealAccountsBody(Family()));
        for (const TACCItem& account : ReadDealAccounts(reply.Root())) {
            m_accounts.push_back(account);
            cmbAcc->addItem(account.Caption);
        }
    });
}

TDealInputs TfmDealBrowserFileLink::inputs() const
{
    TDealInputs in;
    in.StatusIndex = cmbDJTYPE->currentIndex();
    in.StatusText = cmbDJTYPE->currentText();
    in.DateTypeIndex = cmbDateType->currentIndex();
    in.BeginDate = edtBeginDate->text();
    in.EndDate = edtEndDate->text();
    in.StartMoney = edtStartMoney->text();
    in.EndMoney = edtEndMoney->text();
    in.CreditNo = edtCreditNo->text();
    in.RevName = edtRevName->text();
    in.RevAcc = edtRevAcc->text();
    in.AccountText = cmbAcc->currentText();
    // The placeholder makes the box index one greater than the list index. Box index 3 gives
    // m_accounts[2], while index 0 (the placeholder) or -1 (an empty box) gives nullptr. The
    // pointer points into m_accounts, so it is good only until the list changes again.
    const int entry = cmbAcc->currentIndex() - 1;
    in.Account = entry >= 0 && entry < int(m_accounts.size()) ? &m_accounts[size_t(entry)] : nullptr;
    return in;
}

void TfmDealBrowserFileLink::RowClicked(int row)
{
    // Only a single selected row that has a voucher number is followed up. Anything else leaves
    // the panel as it was.
    if (DBGrid1->SelectedRows().size() != 1 || m_dataSet.Text(row, QStringLiteral("凭证号")).isEmpty())
        return;
    const QueryFamily family = Family();
    // A receipt is requested only for rows whose status equals the family's success status. Any
    // other status shows a message and sends nothing.
    if (m_dataSet.Text(row, QStringLiteral("状态")) != DealSuccessStatus(family)) {
        ShowMessage(DealOnlySuccessMessage());
        return;
    }
    const TDealRowKey key = DealRowKeyOf(m_dataSet, row);
    const TRequestGuard busy(this);
    try {
        const TDealPanelRead read = FetchDealPanel(family, key);
        // Half a receipt would show the new voucher beside the last one's amount: a receipt is
        // shown, and may be printed, only when read whole.
        if (read.error) {
            m_panel->Clear();
            m_panelWfBizId.clear();
            SetReceiptPrintable(false);
            ShowError(*read.error);
        } else {
            m_panel->SetTexts(read.texts);
            // The id is stored together with the texts, so that ShowReceipt counts prints for this
            // receipt.
            m_panelWfBizId = key.WfBizId;
            SetReceiptPrintable(true);
        }
    } catch (const EResponseError& error) {
        // On a response error the panel, its id and its printable state are left as they were
        // before the click.
        ShowResponseError(error);
    }
}

void TfmDealBrowserFileLink::ShowReceipt(bool print)
{
    // An empty payer account on the panel means no receipt has been read yet.
    if (m_panel->Text(QStringLiteral("stxtPayAcc")).trimmed().isEmpty()) {
        Warn(QStringLiteral("请选择要打印的数据!"), Caption::system());
        return;
    }
    // The count is asked for the receipt the panel shows, whichever row is current now.
    const std::unique_ptr<TTransferReceiptReport> counted = CountedShowingErrors<TTransferReceiptReport>(
        this, [this] { return CountedTransferReceipt(Family(), m_panel->Texts(), m_panelWfBizId); });
    // A null report means the count was not obtained, and any error has already been shown, so
    // nothing is previewed or printed.
    if (!counted)
        return;
    if (print)
        counted->Print();
    else
        counted->Preview();
}

TRowReceipt TfmDealBrowserFileLink::RowReceipt(const TRecordSet& rows, int row, const TGoOn& goOn)
{
    // Hands the current family on to DealRowReceipt, with goOn passed through unchanged.
    return DealRowReceipt(Family(), rows, row, goOn);
}

void TfmDealBrowserFileLink::DownloadClick()
{
    // Checked in this order: logged on first, then a query already made. Each check shows its own
    // message and stops.
    if (!Session().Online) {
        ShowMessage(LogonFirstMessage());
        return;
    }
    if (!HasResults()) {
        ShowMessage(QueryFirstMessage());
        return;
    }
    DownloadSelection();
}
