#include "batch/fmpreflight.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

bool TFormPreflight::Confirm(const std::vector<PreflightIssue>& issues, const SelectRow& selectRow,
                             QWidget* parent)
{
    if (issues.empty())
        return true;
    TFormPreflight dialog(issues, parent);
    const bool passed = dialog.exec() == QDialog::Accepted;
    if (dialog.ChosenRow() > 0 && selectRow)
        selectRow(dialog.ChosenRow());
    return passed;
}

TFormPreflight::TFormPreflight(const std::vector<PreflightIssue>& issues, QWidget* parent)
    : QDialog(parent), m_issues(issues)
{
    setObjectName(QStringLiteral("FormPreflight"));
    setWindowTitle(QStringLiteral("提交前检查"));
    const bool blocking = HasBlockingIssue(m_issues);

    auto* lblHint =
        new QLabel(blocking ? QStringLiteral("以下付款不符合规则，请修改后再提交（双击一行可选中该笔付款）：")
                            : QStringLiteral("请确认以下提示，无误后继续（双击一行可选中该笔付款）："),
                   this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);

    const QStringList titles = PreflightColumnTitles();
    grdIssues = new QTableWidget(int(m_issues.size()), int(titles.size()), this);
    grdIssues->setObjectName(QStringLiteral("grdIssues"));
    grdIssues->setAccessibleName(QStringLiteral("检查结果"));
    grdIssues->setHorizontalHeaderLabels(titles);
    grdIssues->verticalHeader()->hide();
    grdIssues->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIssues->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdIssues->setSelectionMode(QAbstractItemView::SingleSelection);
    grdIssues->horizontalHeader()->setStretchLastSection(true);
    for (std::size_t i = 0; i < m_issues.size(); ++i) {
        const QStringList cells = PreflightCells(m_issues[i]);
        for (qsizetype c = 0; c < cells.size(); ++c)
            grdIssues->setItem(int(i), int(c), new QTableWidgetItem(cells[c]));
    }
    grdIssues->resizeColumnsToContents();
    lblHint->setBuddy(grdIssues);
    connect(grdIssues, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { RowDoubleClicked(row); });

    auto* buttons = new QDialogButtonBox(this);
    if (blocking) {
        QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
        close->setObjectName(QStringLiteral("btnClose"));
    } else {
        QPushButton* go = buttons->addButton(QStringLiteral("继续"), QDialogButtonBox::AcceptRole);
        go->setObjectName(QStringLiteral("btnContinue"));
        QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("btnCancel"));
        cancel->setDefault(true);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHint);
    layout->addWidget(grdIssues, 1);
    layout->addWidget(buttons);
    resize(640, 360);
    grdIssues->setFocus();
}

void TFormPreflight::RowDoubleClicked(int tableRow)
{
    // The batch as a whole has no payment to select.
    if (tableRow < 0 || std::size_t(tableRow) >= m_issues.size() || m_issues[std::size_t(tableRow)].row == 0)
        return;
    m_chosenRow = m_issues[std::size_t(tableRow)].row;
    reject();
}
