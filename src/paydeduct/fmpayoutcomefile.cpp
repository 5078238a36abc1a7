#include "paydeduct/fmpayoutcomefile.h"

#include "platform/dialogs.h"
#include "shell/datamain.h"
#include "shell/zurevgrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kColumnWidth = 120;

QString pointerFile()
{
    return DataMain().DfdkFile(QStringLiteral("templet.xml"));
}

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
    return PayTotalsLine(m_results.totals);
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
    // A template that no longer reads is passed over silently: the clerk opens another.
    const QString path = ReadTemplatePointer(pointerFile());
    if (!path.isEmpty())
        UseTemplate(LoadPayTemplateForUse(path).value_or(TPayTemplate{}));
}

void TfmPayoutcomefile::closeEvent(QCloseEvent* event)
{
    ShowResults({});
    TFormOriginal::closeEvent(event);
}

void TfmPayoutcomefile::acOpenTemplateExecute()
{
    const QString path = Dialogs().openFileName(
        {QStringLiteral("打开模板"), DataMain().DfdkDir(), {}, QStringLiteral("XML文件(*.xml)")});
    if (path.isEmpty())
        return;
    QString message;
    const std::optional<TPayTemplate> payTemplate = LoadPayTemplateForUse(path, &message);
    if (!payTemplate) {
        Warn(message, Caption::system());
        return;
    }
    UseTemplate(*payTemplate);
    SaveTemplatePointer(pointerFile(), path);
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
}
