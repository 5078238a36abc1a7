/*
 * Shows an account-detail file read from disk as a grid of dated entries, with a receipt panel for
 * the current row and a line above naming the own account. It uses the same base browser as the
 * transfer-file form and adds a fourth tool button for a spreadsheet export. FileChanged fills the
 * account line from the data set after each load. ShowRow decides payer and payee by the
 * debit/credit flag. FlatButton2Click exports through the HisTraList template to a file the clerk
 * picks and then tries to open it. The lines read are kept in DataMain's work area, and the totals
 * show separate debit and credit sums.
 */
#include "queries/fmdetailbrowserfile.h"

#include "platform/dialogs.h"
#include "queries/histralist.h"
#include "records/amounts.h"
#include "shell/accessiblevalue.h"
#include "shell/datamain.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

// The object names are the keys that ShowRow fills. The two heading pairs have no value label.
TReceiptPanel* makePanel(QWidget* parent)
{
    using Item = TReceiptPanel::Item;
    return new TReceiptPanel(
        {
            {Item{QStringLiteral("日期："), QStringLiteral("lbldate")},
             Item{QStringLiteral("凭证号："), QStringLiteral("lblpzNo")}},
            {Item{QStringLiteral("付款人"), {}}, Item{QStringLiteral("收款人"), {}}},
            {Item{QStringLiteral("全  称："), QStringLiteral("stxt1")},
             Item{QStringLiteral("全  称："), QStringLiteral("stxt5")}},
            {Item{QStringLiteral("账  号："), QStringLiteral("stxt2")},
             Item{QStringLiteral("账  号："), QStringLiteral("stxt6")}},
            {Item{QStringLiteral("开户行："), QStringLiteral("stxt3")},
             Item{QStringLiteral("开户行："), QStringLiteral("stxt7")}},
            {Item{QStringLiteral("大写金额："), QStringLiteral("stxtChineseMoney")},
             Item{QStringLiteral("小写金额："), QStringLiteral("stxt4")}},
            {Item{QStringLiteral("摘  要："), QStringLiteral("stxt8")}},
            {Item{QStringLiteral("备  注："), QStringLiteral("stxt9")}},
        },
        {}, parent);
}

} // namespace

TfmDetailBrowserFile::TfmDetailBrowserFile(QWidget* parent)
    : TBrowserFileForm(TBrowseKind::Detail, QStringLiteral("浏览交易明细"), parent)
{
    setObjectName(QStringLiteral("fmDetailBrowserFile"));
    FlatButton1 = AddTool(QStringLiteral("FlatButton1"), QStringLiteral("打开"),
                          QStringLiteral("打开历史数据或网银交易数据"));
    FlatButton2 = AddTool(QStringLiteral("FlatButton2"), QStringLiteral("导出Excel"),
                          QStringLiteral("导出历史交易数据到Excel"));
    FlatButton3 =
        AddTool(QStringLiteral("FlatButton3"), QStringLiteral("预览"), QStringLiteral("预览当前选中的数据"));
    FlatButton4 =
        AddTool(QStringLiteral("FlatButton4"), QStringLiteral("打印"), QStringLiteral("打印当前选中的数据"));
    connect(FlatButton1, &QPushButton::clicked, this, &TfmDetailBrowserFile::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TfmDetailBrowserFile::FlatButton2Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TfmDetailBrowserFile::FlatButton3Click);
    connect(FlatButton4, &QPushButton::clicked, this, &TfmDetailBrowserFile::FlatButton4Click);
    TReceiptPanel* panel = makePanel(this);
    // The name, account and bank labels of each side are passed with the heading they sit under,
    // so stxt1 to stxt3 are the payer and stxt5 to stxt7 the payee.
    NameSide(panel, {QStringLiteral("stxt1"), QStringLiteral("stxt2"), QStringLiteral("stxt3")},
             QStringLiteral("付款人"));
    NameSide(panel, {QStringLiteral("stxt5"), QStringLiteral("stxt6"), QStringLiteral("stxt7")},
             QStringLiteral("收款人"));
    // The 用途 field appears under the header 摘要. The account line is handed to Build as an extra
    // widget.
    Build(QStringLiteral("DBGrid1"),
          {{QStringLiteral("日期"), QStringLiteral("日期"), 100},
           {QStringLiteral("凭证号"), QStringLiteral("凭证号"), 100},
           {QStringLiteral("用途"), QStringLiteral("摘要"), 200},
           {QStringLiteral("借贷标志"), QStringLiteral("借贷标志"), 100},
           {QStringLiteral("借(贷)方发生额"), QStringLiteral("借(贷)方发生额"), 100},
           {QStringLiteral("余额"), QStringLiteral("余额"), 100},
           {QStringLiteral("对方帐号"), QStringLiteral("对方帐号"), 140},
           {QStringLiteral("对方账户名称"), QStringLiteral("对方账户名称"), 140}},
          panel, buildAccountLine());
}

QWidget* TfmDetailBrowserFile::buildAccountLine()
{
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each caption is the buddy of its value label, and the value label takes the stretch, so the
    // account name has room to grow.
    const auto addText = [line, layout](const QString& name, const QString& caption) {
        auto* captionText = new QLabel(caption, line);
        auto* text = new QLabel(line);
        text->setObjectName(name);
        MakeValueLabel(*text);
        captionText->setBuddy(text);
        layout->addWidget(captionText);
        layout->addWidget(text, 1);
        return text;
    };
    // Both labels are read later: the account number becomes the default export file name, and
    // both are handed to the export.
    statxtbfNo = addText(QStringLiteral("statxtbfNo"), QStringLiteral("账号："));
    statxtbfName = addText(QStringLiteral("statxtbfName"), QStringLiteral("账户名称："));
    return line;
}

QStringList& TfmDetailBrowserFile::SharedLines()
{
    return DataMain().Work.DetailFileLines;
}

void TfmDetailBrowserFile::FileChanged()
{
    // Refreshed after each load from the data set, so the line always names the account of the
    // file now shown.
    statxtbfNo->setText(LastOwnAccount(m_dataSet));
    statxtbfName->setText(LastOwnAccountName(m_dataSet));
}

void TfmDetailBrowserFile::ShowTotals(const TBrowseTotals& totals)
{
    // Shown again because the transfer browser hides them. Label5 carries the debit sum and
    // Label6, captioned by Label2, the credit sum. When AmountsValid is false, both show
    // NoTotalText.
    Label1->show();
    Label5->show();
    Label2->setText(QStringLiteral("贷方金额"));
    Label5->setText(totals.AmountsValid ? totals.DebitText() : NoTotalText());
    Label6->setText(totals.AmountsValid ? totals.CreditText() : NoTotalText());
    lblcount->setText(totals.CountText());
}

void TfmDetailBrowserFile::ShowRow(int row)
{
    const auto text = [this, row](const char* field) {
        return m_dataSet.Text(row, QString::fromUtf8(field));
    };
    // Both lists run name, account, bank, so indexes 0, 1 and 2 map to stxt1 to stxt3 on the payer
    // side and stxt5 to stxt7 on the payee side.
    const QStringList own{text("本方帐户名称"), text("本方帐号"), text("本方帐户开户行名称")};
    const QStringList other{text("对方账户名称"), text("对方帐号"), text("对方开户行名称")};
    // Money in: the counterparty paid.
    const bool credit = text("借贷标志") == QStringLiteral("贷方");
    // Only an exact 贷方 counts as a credit. Any other flag, a blank one included, makes the own
    // account the payer. For example, flag 贷方 puts the counterparty's name, account and bank into
    // stxt1 to stxt3.
    const QStringList& payer = credit ? other : own;
    const QStringList& payee = credit ? own : other;
    m_panel->SetTexts({
        {QStringLiteral("lbldate"), text("日期")},
        {QStringLiteral("lblpzNo"), text("凭证号")},
        {QStringLiteral("stxt1"), payer[0]},
        {QStringLiteral("stxt2"), payer[1]},
        {QStringLiteral("stxt3"), payer[2]},
        {QStringLiteral("stxt5"), payee[0]},
        {QStringLiteral("stxt6"), payee[1]},
        {QStringLiteral("stxt7"), payee[2]},
        {QStringLiteral("stxt4"), text("借(贷)方发生额")},
        {QStringLiteral("stxtChineseMoney"),
         AmountToCapitals(text("借(贷)方发生额").trimmed()).value_or(QString())},
        {QStringLiteral("stxt8"), text("用途")},
        {QStringLiteral("stxt9"), text("备注1")},
    });
}

void TfmDetailBrowserFile::FlatButton1Click()
{
    // Loads a file through the base form, which afterwards calls FileChanged and shows the new
    // rows.
    OpenFile();
}

void TfmDetailBrowserFile::FlatButton2Click()
{
    const QString templatePath = DataMain().ParamFile(HisTraListTemplateName);
    // Checked before the clerk chooses where to save, so no name is asked for in vain.
    if (!QFileInfo::exists(templatePath)) {
        Warn(QStringLiteral("系统文件损坏,请重新安装系统"), Caption::system());
        return;
    }
    // The save dialog opens only when there are rows to export.
    if (m_dataSet.RecordCount() == 0) {
        Warn(QStringLiteral("当前系统没有历史交易明细数据,请先更新数据!"), Caption::system());
        return;
    }
    // The default name is the account number followed by 交易明细.xls, so account 123 suggests
    // 123交易明细.xls. The .xls filter comes first.
    const QString path =
        Dialogs().saveFileName({QStringLiteral("导出Excel"),
                                {},
                                statxtbfNo->text() + QStringLiteral("交易明细.xls"),
                                QStringLiteral("Excel 97-2003 工作簿 (*.xls);;Excel 工作簿 (*.xlsx)"),
                                QStringLiteral("xls")});
    // An empty path means the clerk cancelled, so nothing is written.
    if (path.isEmpty())
        return;
    const THisTraListExport exported =
        ExportHisTraList(m_dataSet, statxtbfNo->text(), statxtbfName->text(), templatePath, path);
    if (!exported.Ok) {
        Warn(exported.Message, Caption::system());
        return;
    }
    // A failure to open the file only brings an information message naming the path, because the
    // export has already succeeded.
    if (!Dialogs().openExternal(QUrl::fromLocalFile(path)))
        Inform(QStringLiteral("已导出到%1，但没有找到打开它的表格程序。").arg(path), Caption::system());
}

void TfmDetailBrowserFile::FlatButton3Click()
{
    // false previews the vouchers, and the print button passes true.
    ShowVouchers(false);
}

void TfmDetailBrowserFile::FlatButton4Click()
{
    ShowVouchers(true);
}
