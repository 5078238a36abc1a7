/*
 * Shows a transfer-flow file read from disk as a grid of payer account, payee name and account,
 * amount and batch number, with a receipt panel for the current row. The base browser form handles
 * opening, totals and voucher output, and calls the overrides here. The constructor adds three
 * tool buttons, builds the panel, ties each party side to its heading and passes the grid columns
 * and panel to Build. The lines read are kept in DataMain's work area rather than in the form.
 * ShowRow fills the panel by field name, and VoucherStatusShown reads the panel's voucher number
 * back.
 */
#include "queries/fmdealbrowserfile.h"

#include "records/amounts.h"
#include "shell/datamain.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Each row holds label and object-name pairs, and a pair with no object name is a heading with no
// value beside it. The object names are the keys that ShowRow writes and VoucherStatusShown reads,
// so renaming one means changing every place that uses it.
TReceiptPanel* makePanel(QWidget* parent)
{
    using Item = TReceiptPanel::Item;
    return new TReceiptPanel(
        {
            {Item{QStringLiteral("币 别："), QStringLiteral("lblMoneySort")},
             Item{QStringLiteral("日 期："), QStringLiteral("lblDateTime")}},
            {Item{QStringLiteral("凭证号："), QStringLiteral("lblCredNo")}},
            {Item{QStringLiteral("汇款人"), {}}, Item{QStringLiteral("收款人"), {}}},
            {Item{QStringLiteral("全  称："), QStringLiteral("stxt01")},
             Item{QStringLiteral("全  称："), QStringLiteral("stxt11")}},
            {Item{QStringLiteral("账  号："), QStringLiteral("stxt02")},
             Item{QStringLiteral("账  号："), QStringLiteral("stxt12")}},
            {Item{QStringLiteral("汇出行名称："), QStringLiteral("stxt03")},
             Item{QStringLiteral("汇入行名称："), QStringLiteral("stxt13")}},
            {Item{QStringLiteral("大写金额："), QStringLiteral("stxt04")},
             Item{QStringLiteral("小写金额："), QStringLiteral("stxt14")}},
            {Item{QStringLiteral("用  途："), QStringLiteral("stxt05")},
             Item{QStringLiteral("交易状态："), QStringLiteral("stxt32")}},
            {Item{QStringLiteral("备注一："), QStringLiteral("stxt06")},
             Item{QStringLiteral("备注二："), QStringLiteral("stxt16")}},
            {Item{QStringLiteral("制 单："), QStringLiteral("lbl01")},
             Item{QStringLiteral("复 核："), QStringLiteral("lbl02")}},
            {Item{QStringLiteral("主 管："), QStringLiteral("lbl03")}},
        },
        {}, parent);
}

} // namespace

TfmDealBrowserFile::TfmDealBrowserFile(QWidget* parent)
    : TBrowserFileForm(TBrowseKind::Deal, QStringLiteral("浏览转账流水"), parent)
{
    setObjectName(QStringLiteral("fmDealBrowserFile"));
    SpeedButton1 = AddTool(QStringLiteral("SpeedButton1"), QStringLiteral("打开"),
                           QStringLiteral("打开历史数据或网银交易数据"));
    SpeedButton3 =
        AddTool(QStringLiteral("SpeedButton3"), QStringLiteral("预览"), QStringLiteral("预览当前选中的数据"));
    SpeedButton4 =
        AddTool(QStringLiteral("SpeedButton4"), QStringLiteral("打印"), QStringLiteral("打印当前选中的数据"));
    connect(SpeedButton1, &QPushButton::clicked, this, &TfmDealBrowserFile::SpeedButton1Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TfmDealBrowserFile::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TfmDealBrowserFile::SpeedButton4Click);
    TReceiptPanel* panel = makePanel(this);
    // The name, account and bank labels of each side are passed with the heading they sit under:
    // payer on the left, payee on the right.
    NameSide(panel, {QStringLiteral("stxt01"), QStringLiteral("stxt02"), QStringLiteral("stxt03")},
             QStringLiteral("汇款人"));
    NameSide(panel, {QStringLiteral("stxt11"), QStringLiteral("stxt12"), QStringLiteral("stxt13")},
             QStringLiteral("收款人"));
    // In each column entry the first string is the record field and the second is the header, and
    // the two differ by one character in the payee-name column. ShowRow reads that field with the
    // same spelling as the first string, so the two must stay in step.
    Build(QStringLiteral("DBGrid2"),
          {{QStringLiteral("付款人账号"), QStringLiteral("付款人账号"), 200},
           {QStringLiteral("收款人帐户名称"), QStringLiteral("收款人账户名称"), 240},
           {QStringLiteral("收款人账号"), QStringLiteral("收款人账号"), 200},
           {QStringLiteral("金额"), QStringLiteral("金额"), 120},
           {QStringLiteral("批次号"), QStringLiteral("批次号"), 120}},
          panel);
}

// A reference into DataMain, so the lines outlive this form and are the same list every other
// reader of DealFileLines sees.
QStringList& TfmDealBrowserFile::SharedLines()
{
    return DataMain().Work.DealFileLines;
}

// A transfer file has only one sum, so the Label1 and Label5 pair that the detail browser uses for
// a second sum is hidden here, and Label6 carries the total. When totals.AmountsValid is false,
// NoTotalText replaces the figure.
void TfmDealBrowserFile::ShowTotals(const TBrowseTotals& totals)
{
    Label2->setText(QStringLiteral("合计金额"));
    Label1->hide();
    Label5->hide();
    Label6->setText(totals.AmountsValid ? totals.TotalText() : NoTotalText());
    lblcount->setText(totals.CountText());
}

void TfmDealBrowserFile::ShowRow(int row)
{
    // Field names are UTF-8 literals turned into QString. A field the record set does not know
    // gives whatever Text returns for it.
    const auto text = [this, row](const char* field) {
        return m_dataSet.Text(row, QString::fromUtf8(field));
    };
    m_panel->SetTexts({
        {QStringLiteral("lblMoneySort"), text("币种")},
        {QStringLiteral("lblDateTime"), text("制单时间")},
        {QStringLiteral("lblCredNo"), text("凭证号")},
        {QStringLiteral("stxt01"), text("付款人名称")},
        {QStringLiteral("stxt02"), text("付款人账号")},
        {QStringLiteral("stxt03"), text("付款账户开户行全称")},
        {QStringLiteral("stxt11"), text("收款人帐户名称")},
        {QStringLiteral("stxt12"), text("收款人账号")},
        {QStringLiteral("stxt13"), text("收款账户开户行全称")},
        {QStringLiteral("stxt14"), text("金额")},
        {QStringLiteral("stxt04"), AmountToCapitals(text("金额").trimmed()).value_or(QString())},
        {QStringLiteral("stxt05"), text("用途")},
        {QStringLiteral("stxt06"), text("备注1")},
        {QStringLiteral("stxt16"), text("备注2")},
        {QStringLiteral("stxt32"), text("交易状态")},
        {QStringLiteral("lbl01"), text("制单员")},
        {QStringLiteral("lbl02"), text("复核员")},
        {QStringLiteral("lbl03"), text("主管")},
    });
}

void TfmDealBrowserFile::SpeedButton1Click()
{
    // Opens a file through the base form, which then refreshes the grid, the totals and the
    // current row.
    OpenFile();
}

void TfmDealBrowserFile::SpeedButton3Click()
{
    // false previews the vouchers, and the print button passes true.
    ShowVouchers(false);
}

void TfmDealBrowserFile::SpeedButton4Click()
{
    ShowVouchers(true);
}

// True only when the voucher-number label holds something other than whitespace. A row whose 凭证号
// is blank therefore counts as not shown.
bool TfmDealBrowserFile::VoucherStatusShown() const
{
    return !PanelText(QStringLiteral("lblCredNo")).trimmed().isEmpty();
}
