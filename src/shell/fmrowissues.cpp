/*
 * Shows a list's row problems in a read-only table and turns the clerk's answer into go or stop.
 * Confirm skips the dialog when there are no issues; otherwise it builds the dialog, and Run
 * executes it and then passes the list row of any double-clicked problem to the caller's callback.
 * The buttons depend on AnyBlocking: with a blocking issue only a reject button exists, so exec
 * cannot return Accepted and the list cannot go on.
 */
#include "shell/fmrowissues.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

bool TFormRowIssues::Confirm(const Texts& texts, const std::vector<RowIssue>& issues,
                             const SelectRow& selectRow, QWidget* parent)
{
    if (issues.empty())
        return true;
    TFormRowIssues dialog(texts, issues, parent);
    return Run(dialog, selectRow);
}

bool TFormRowIssues::Run(TFormRowIssues& dialog, const SelectRow& selectRow)
{
    const bool passed = dialog.exec() == QDialog::Accepted;
    // This runs whatever the result; because a double click rejects the dialog, choosing a row
    // always makes Run return false. An empty selectRow is skipped.
    if (dialog.ChosenRow() > 0 && selectRow)
        selectRow(dialog.ChosenRow());
    return passed;
}

TFormRowIssues::TFormRowIssues(const Texts& texts, const std::vector<RowIssue>& issues, QWidget* parent)
    : QDialog(parent), m_issues(issues)
{
    setObjectName(QStringLiteral("FormRowIssues"));
    setWindowTitle(texts.title);
    const bool blocking = AnyBlocking(m_issues);

    auto* lblHint = new QLabel(blocking ? texts.blockedHint : texts.warningHint, this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);

    const QStringList titles = RowIssueColumnTitles();
    // One table row per issue in the given order, so a table row index maps straight back to
    // m_issues.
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
        const QStringList cells = RowIssueCells(m_issues[i]);
        for (qsizetype c = 0; c < cells.size(); ++c)
            grdIssues->setItem(int(i), int(c), new QTableWidgetItem(cells[c]));
    }
    grdIssues->resizeColumnsToContents();
    lblHint->setBuddy(grdIssues);
    // The column is ignored; the whole table row identifies the problem.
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
        // Cancel is the default button, so pressing Enter stops rather than passes the warnings.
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

void TFormRowIssues::RowDoubleClicked(int tableRow)
{
    // A problem of the list as a whole (row 0) has no row to select.
    if (tableRow < 0 || std::size_t(tableRow) >= m_issues.size() || m_issues[std::size_t(tableRow)].row == 0)
        return;
    // Stores the list row, not the table row, and closes as rejected; Run then hands that row to
    // the caller.
    m_chosenRow = m_issues[std::size_t(tableRow)].row;
    reject();
}
