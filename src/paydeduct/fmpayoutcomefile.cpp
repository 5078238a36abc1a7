#include "paydeduct/fmpayoutcomefile.h"

#include "paydeduct/templatechoice.h"
#include "platform/dialogs.h"
#include "shell/zurevgrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kColumnWidth = 120;

} // namespace

TfmPayoutcomefile::TfmPayoutcomefile(QWidget* parent) : TFormOriginal(parent)
{
    setObjectName(QStringLiteral("fmPayoutcomefile"));
    setWindowTitle(QStringLiteral("批量代发代扣交易结果浏览"));

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* acImportTemplate = bar->addAction(QStringLiteral("查看代发代扣结果"));
    acImportTemplate->setObjectName(QStringLiteral("acImportTemplate"));
    acImportTemplate->setToolTip(QStringLiteral("导入批量代发代扣结果文件"));
    connect(acImportTemplate, &QAction::triggered, this, &TfmPayoutcomefile::acImportTemplateExecute);
    auto* acOpenTemplate = bar->addAction(QStringLiteral("打开模板"));
    acOpenTemplate->setObjectName(QStringLiteral("acOpenTemplate"));
    acOpenTemplate->setToolTip(QStringLiteral("打开代发代扣模板文件"));
    connect(acOpenTemplate, &QAction::triggered, this, &TfmPayoutcomefile::acOpenTemplateExecute);

    sgDLtemp = new TZurevGrid(this);
    sgDLtemp->setObjectName(QStringLiteral("sgDLtemp"));
    sgDLtemp->setAccessibleName(QStringLiteral("代发代扣结果"));
    sgDLtemp->SetFixedCols(0);
    sgDLtemp->SetRowSelect(true);
    sgDLtemp->OnGetCellText = [this](int col, int row, QString& text) {
        const int index = row - sgDLtemp->FixedRows();
        if (index >= 0 && index < m_results.rows.size())
            text = m_results.rows.cell(index, col).toString();
    };
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(sgDLtemp, 1);
    layout->addWidget(lblTotal);
    UseTemplate({});
}

QString TfmPayoutcomefile::TotalsText() const
{
    return ResultTotalsLine(m_results);
}

void TfmPayoutcomefile::UseTemplate(const TPayTemplate& payTemplate)
{
    m_template = payTemplate;
    TZurevColumns& columns = sgDLtemp->Columns();
    columns.Clear();
    for (const QString& title : ResultTitles(payTemplate))
        columns.Add(title, kColumnWidth, Qt::AlignLeft);
    ShowResults({});
}

void TfmPayoutcomefile::ShowResults(QByteArrayView bytes)
{
    m_results = ReadPayResults(bytes, m_template);
    SetGridRows(*sgDLtemp, std::max(1, int(m_results.rows.size())));
    lblTotal->setText(TotalsText());
}

void TfmPayoutcomefile::showEvent(QShowEvent* event)
{
    TFormOriginal::showEvent(event);
    if (m_results.rows.size() > 0)
        return;
    if (const std::optional<TPayTemplate> remembered = RememberedTemplate())
        UseTemplate(*remembered);
}

void TfmPayoutcomefile::closeEvent(QCloseEvent* event)
{
    ShowResults({});
    TFormOriginal::closeEvent(event);
}

void TfmPayoutcomefile::acOpenTemplateExecute()
{
    if (const std::optional<TPayTemplate> chosen = ChooseTemplate())
        UseTemplate(*chosen);
}

void TfmPayoutcomefile::acImportTemplateExecute()
{
    if (m_template.Columns.isEmpty() || m_template.Columns[0].ColName.isEmpty()) {
        Warn(QStringLiteral("请先打开模板文件！"), Caption::system());
        return;
    }
    const QString path =
        Dialogs().openFileName({QStringLiteral("打开"), {}, {}, QStringLiteral("所有文件 (*)")});
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Warn(QStringLiteral("读取文件出错：") + file.errorString(), Caption::system());
        return;
    }
    const QByteArray bytes = file.readAll();
    if (const std::optional<QString> refusal = RefusedDownloadText(bytes)) {
        ShowError(*refusal);
        return;
    }
    ShowResults(bytes);
    if (!m_results.unreadable.isEmpty())
        Warn(m_results.unreadable + QStringLiteral("，只显示了此行之前的记录"), Caption::system());
}
