/*
 * Shows a pay-and-deduct result file in a grid laid out by a template. The template gives the
 * column titles and is used to read the result bytes into m_results, and the grid asks for each
 * cell's text on demand. Taking a new template clears the results, and closing the screen clears
 * them too. Failed rows can be written to a text file, which the file-making screen can convert
 * again and resubmit.
 */
#include "paydeduct/fmpayoutcomefile.h"

#include "paydeduct/failedrecords.h"
#include "paydeduct/recordcolumns.h"
#include "paydeduct/templatechoice.h"
#include "platform/dialogs.h"
#include "platform/savefile.h"
#include "shell/datamain.h"
#include "shell/toolbar.h"
#include "shell/zurevgrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

TfmPayoutcomefile::TfmPayoutcomefile(QWidget* parent) : TFormOriginal(parent)
{
    setObjectName(QStringLiteral("fmPayoutcomefile"));
    setWindowTitle(QStringLiteral("批量代发代扣交易结果浏览"));

    auto* bar = new TToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* acImportTemplate = bar->addAction(QStringLiteral("查看代发代扣结果"));
    acImportTemplate->setObjectName(QStringLiteral("acImportTemplate"));
    acImportTemplate->setToolTip(QStringLiteral("导入批量代发代扣结果文件"));
    connect(acImportTemplate, &QAction::triggered, this, &TfmPayoutcomefile::acImportTemplateExecute);
    auto* acOpenTemplate = bar->addAction(QStringLiteral("打开模板"));
    acOpenTemplate->setObjectName(QStringLiteral("acOpenTemplate"));
    acOpenTemplate->setToolTip(QStringLiteral("打开代发代扣模板文件"));
    connect(acOpenTemplate, &QAction::triggered, this, &TfmPayoutcomefile::acOpenTemplateExecute);
    auto* acExportFailed = bar->addAction(QStringLiteral("导出失败记录"));
    acExportFailed->setObjectName(QStringLiteral("acExportFailed"));
    acExportFailed->setToolTip(QStringLiteral("把处理失败的记录导出为可重新转换提交的文本文件"));
    connect(acExportFailed, &QAction::triggered, this, &TfmPayoutcomefile::acExportFailedExecute);

    sgDLtemp = new TZurevGrid(this);
    sgDLtemp->setObjectName(QStringLiteral("sgDLtemp"));
    sgDLtemp->setAccessibleName(QStringLiteral("代发代扣结果"));
    sgDLtemp->SetFixedCols(0);
    sgDLtemp->SetRowSelect(true);
    // Cells are drawn from m_results on demand. A row outside the results, such as the one blank
    // row of an empty grid, leaves the text untouched.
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
    // An empty template at start gives the grid its blank layout until a real one arrives.
    UseTemplate({});
}

QString TfmPayoutcomefile::TotalsText() const
{
    return ResultTotalsLine(m_results);
}

void TfmPayoutcomefile::UseTemplate(const TPayTemplate& payTemplate)
{
    m_template = payTemplate;
    ShowRecordColumns(*sgDLtemp, ResultTitles(payTemplate));
    // Results read with the old template no longer fit the new columns, so they are cleared.
    ShowResults({});
}

void TfmPayoutcomefile::ShowResults(QByteArrayView bytes)
{
    m_results = ReadPayResults(bytes, m_template);
    // At least one row is kept, so an empty result still shows a blank line under the titles; the
    // totals line follows the new results.
    SetGridRows(*sgDLtemp, std::max(1, int(m_results.rows.size())));
    lblTotal->setText(TotalsText());
}

void TfmPayoutcomefile::showEvent(QShowEvent* event)
{
    TFormOriginal::showEvent(event);
    // A template saved in the editor since the last showing replaces the one here, results and all.
    const TPayDeductWork& work = DataMain().Work.PayDeduct;
    // m_templatesSeen holds the value of SavedTemplates from the last look. A difference means the
    // editor saved, and its template wins over any results on screen.
    if (work.SavedTemplates != m_templatesSeen) {
        m_templatesSeen = work.SavedTemplates;
        UseTemplate(work.SavedTemplate);
        return;
    }
    // Results already on screen keep their template; only an empty grid takes the remembered
    // template.
    if (m_results.rows.size() > 0)
        return;
    if (const std::optional<TPayTemplate> remembered = RememberedTemplate())
        UseTemplate(*remembered);
}

void TfmPayoutcomefile::closeEvent(QCloseEvent* event)
{
    // Results do not outlive the screen, but the template stays for the next showing.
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
    // A template without a named first column counts as none, which is the state the constructor's
    // empty template leaves.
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
    // Bytes that RefusedDownloadText recognises are shown as an error and never read as results.
    if (const std::optional<QString> refusal = RefusedDownloadText(bytes)) {
        ShowError(*refusal);
        return;
    }
    ShowResults(bytes);
    // Reading stops at the unreadable line: the rows before it are still shown, and the warning
    // names that line.
    if (!m_results.unreadable.isEmpty())
        Warn(m_results.unreadable + QStringLiteral("，只显示了此行之前的记录"), Caption::system());
}

void TfmPayoutcomefile::acExportFailedExecute()
{
    // Failed rows are turned back into record lines through the same template, which is what lets
    // them be converted again.
    const QStringList lines = FailedRecordLines(m_results.rows, m_template);
    if (lines.isEmpty()) {
        Inform(QStringLiteral("当前结果中没有处理失败的记录。"), Caption::system());
        return;
    }
    const QString path = Dialogs().saveFileName(
        {QStringLiteral("导出失败记录"), {}, {}, QStringLiteral("文本文件 (*.txt)"), QStringLiteral("txt")});
    if (path.isEmpty())
        return;
    QString error;
    // Nothing is written when no row failed. The count in the message is the number of lines
    // written.
    if (!SaveFileAtomically(path, FailedRecordsBytes(lines), &error)) {
        ShowError(error);
        return;
    }
    Inform(QStringLiteral("已导出%1条失败记录，可在“浏览转化外部文件”中用同一模板转换后重新提交。")
               .arg(lines.size()),
           Caption::system());
}
