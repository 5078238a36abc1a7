#include "fiscal/fmcertpay.h"

#include "fiscal/fmdefcertpay.h"
#include "platform/dialogs.h"
#include "shell/datamain.h"
#include "shell/zurevgrid.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString workFile()
{
    return DataMain().ParamFile(QStringLiteral("CertPay.tmp"));
}

} // namespace

TFormCertPay::TFormCertPay(QWidget* parent) : TFormOriginal(parent)
{
    setObjectName(QStringLiteral("TFormCertPay"));
    setWindowTitle(QStringLiteral("中央财政批量支付文件制作"));

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actNew = addAction(QStringLiteral("actNew"), QStringLiteral("新增"), [this] { actNewExecute(); });
    actModify =
        addAction(QStringLiteral("actModify"), QStringLiteral("修改"), [this] { actModifyExecute(); });
    actDel = addAction(QStringLiteral("actDel"), QStringLiteral("删除"), [this] { actDelExecute(); });
    actClear = addAction(QStringLiteral("actClear"), QStringLiteral("清空"), [this] { actClearExecute(); });
    QAction* search =
        addAction(QStringLiteral("actSearch"), QStringLiteral("查询"), [this] { Grid->Search(); });
    QAction* searchNext = addAction(QStringLiteral("actSearchNext"), QStringLiteral("查询下一个"),
                                    [this] { Grid->FindNext(true); });
    actExport =
        addAction(QStringLiteral("actExport"), QStringLiteral("导出"), [this] { actExportExecute(); });
    actExportExcel =
        addAction(QStringLiteral("actExportExcel"), QStringLiteral("导出Excel"), [this] { ExportExcel(); });
    actImport =
        addAction(QStringLiteral("actImport"), QStringLiteral("导入"), [this] { actImportExecute(); });
    for (QAction* action :
         {actNew, actModify, actDel, actClear, search, searchNext, actExport, actExportExcel, actImport})
        bar->addAction(action);
    if (QWidget* button = bar->widgetForAction(actExportExcel))
        button->setObjectName(QStringLiteral("ToolButton8"));

    Grid = new TZurevGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetRowSelect(true);
    Grid->SetRangeSelect(true);
    TZurevColumns& columns = Grid->Columns();
    columns.Clear();
    const QStringList titles = CertPayColumnTitles();
    const QList<int> widths{40, 150, 180, 180, 150, 180, 180, 110, 150, 90,
                            90, 90,  90,  90,  90,  90,  100, 120, 110, 120};
    for (qsizetype i = 0; i < titles.size(); ++i)
        columns.Add(titles[i], widths.value(i, 100), i == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
    columns[16].SetAlignment(Qt::AlignRight);
    Grid->OnGetCellText = [this](int column, int row, QString& text) {
        const int index = row - Grid->FixedRows();
        if (index >= 0 && index < m_list.count())
            text = CertPayCellText(m_list.Payments[std::size_t(index)], index + 1, column);
    };
    connect(Grid, &TZurevGrid::CellDoubleClicked, this, [this] {
        if (m_list.isEmpty())
            actNewExecute();
        else
            actModifyExecute();
    });
    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    Grid->addAction(actDel);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    m_countPanel = new QLabel(this);
    m_countPanel->setObjectName(QStringLiteral("StatusCount"));
    m_totalPanel = new QLabel(this);
    m_totalPanel->setObjectName(QStringLiteral("StatusTotal"));
    statusBar->addWidget(new QLabel(windowTitle(), this));
    statusBar->addWidget(m_countPanel);
    statusBar->addWidget(m_totalPanel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(Grid, 1);
    layout->addWidget(statusBar);
    RefreshActions();
}

QAction* TFormCertPay::addAction(const QString& name, const QString& caption,
                                 const std::function<void()>& run)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, run);
    return action;
}

void TFormCertPay::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        m_loaded = true;
        m_list.load(workFile());
        SetGridRows(*Grid, m_list.count());
        RefreshActions();
    }
    TFormOriginal::showEvent(event);
}

void TFormCertPay::SaveWork()
{
    if (!m_loaded)
        return; // never shown: the work file holds the list untouched
    QString error;
    if (!m_list.save(workFile(), &error))
        ShowError(error);
}

void TFormCertPay::Changed()
{
    SetGridRows(*Grid, m_list.count());
    RefreshActions();
    SaveWork();
}

void TFormCertPay::RefreshActions()
{
    actNew->setEnabled(!m_list.isFull());
    actImport->setEnabled(!m_list.isFull());
    for (QAction* action : {actModify, actDel, actClear, actExport, actExportExcel})
        action->setEnabled(!m_list.isEmpty());
    m_countPanel->setText(CertPayCountText(m_list));
    m_totalPanel->setText(CertPayTotalText(m_list));
}

int TFormCertPay::CurrentIndex() const
{
    const int index = Grid->Row() - Grid->FixedRows();
    return index >= 0 && index < m_list.count() ? index : -1;
}

void TFormCertPay::SelectIndex(int index)
{
    if (index >= 0 && index < m_list.count())
        Grid->FocusCell(qMax(1, Grid->Col()), index + Grid->FixedRows());
}

bool TFormCertPay::Append(const TUserInput& payment)
{
    if (m_list.isFull()) {
        Inform(QStringLiteral("已经到了200条,不能再新增!"), windowTitle());
        return false;
    }
    m_list.Payments.push_back(payment);
    Changed();
    SelectIndex(m_list.count() - 1);
    return true;
}

void TFormCertPay::actNewExecute()
{
    if (m_list.isFull())
        return;
    TUserInput payment;
    const auto addAnother = [this](const TUserInput& entered) { return Append(entered); };
    if (TFormDefCertPay::Edit(payment, addAnother, this))
        Append(payment);
}

void TFormCertPay::actModifyExecute()
{
    const int index = CurrentIndex();
    if (index < 0)
        return;
    const auto addAnother = [this](const TUserInput& entered) { return Append(entered); };
    // The edited payment is taken from the list by index again: "继续新增" may have grown the
    // list, which moves its payments.
    TUserInput payment = m_list.Payments[std::size_t(index)];
    if (!TFormDefCertPay::Edit(payment, addAnother, this))
        return;
    m_list.Payments[std::size_t(index)] = payment;
    Changed();
}

void TFormCertPay::actDelExecute()
{
    const TGridRect selection = Grid->Selection();
    const int first = selection.Top - Grid->FixedRows();
    const int last = qMin(selection.Bottom - Grid->FixedRows(), m_list.count() - 1);
    if (first < 0 || first > last)
        return;
    if (!AskYesNo(QStringLiteral("是否确定删除选定的单据?"), Caption::system()))
        return;
    m_list.Payments.erase(m_list.Payments.begin() + first, m_list.Payments.begin() + last + 1);
    Changed();
    SelectIndex(qMin(first, m_list.count() - 1));
}

void TFormCertPay::actClearExecute()
{
    const MessageRequest question{windowTitle(), QStringLiteral("真的要清空所有单子吗?"),
                                  DialogIcon::Question, DialogButtons::OkCancel};
    if (Dialogs().message(question) != DialogAnswer::Ok)
        return;
    m_list.Payments.clear();
    Changed();
}
