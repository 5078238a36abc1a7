/*
 * Shows, modally, the accounts an import left as they were. Three grids are stacked in
 * NotUpdatedPage order (payers, payees, local payees), and each ShowNotUpdated overload fills one
 * grid and brings it to the front. Cells are fetched on demand through a callback that reads the
 * caller's list by reference, so the list must live until exec returns.
 */
#include "books/fmnotupdated.h"

#include "books/accountcolumns.h"
#include "shell/zurevgrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Pixel widths by column position; AddPage falls back to 100 for any column past the seventh.
const QList<int> ColumnWidths = {40, 160, 200, 200, 90, 90, 70};

template <class Book> void ShowList(TZurevGrid* grid, const Book& list)
{
    // The callback captures list by reference, not a copy. Grid rows above FixedRows are headers,
    // so grid row FixedRows shows list entry 0.
    grid->OnGetCellText = [grid, &list](int column, int row, QString& text) {
        if (row >= grid->FixedRows())
            text = AccountCellText(list, column, row - grid->FixedRows());
    };
    // The grid's data row count comes from the list size; an empty list gives a grid with headers
    // only.
    SetGridRows(*grid, int(list.size()));
}

} // namespace

TFormShowNotUpdatedAccountList::TFormShowNotUpdatedAccountList(const QString& caption, QWidget* parent)
    : QDialog(parent), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("TFormShowNotUpdatedAccountList"));
    setWindowTitle(caption);
    resize(760, 420);
    AddPage(QStringLiteral("grdPayer"), PayerColumnTitles());
    AddPage(QStringLiteral("grdPayee"), PayeeColumnTitles());
    // Pages must be added in the enum's order, because Page and the Show methods index m_pages by
    // the enum's value.
    AddPage(QStringLiteral("grdLocalPayee"), PayeeColumnTitles());

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    // The button keeps 100 pixels from the right edge whatever the window's width.
    buttons->addSpacing(std::max(0, 100 - layout->contentsMargins().right()));
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
}

TZurevGrid* TFormShowNotUpdatedAccountList::AddPage(const QString& name, const QStringList& titles)
{
    auto* grid = new TZurevGrid(m_pages);
    grid->setObjectName(name);
    grid->SetRowSelect(true);
    TZurevColumns& columns = grid->Columns();
    columns.Clear();
    for (qsizetype i = 0; i < titles.size(); ++i)
        columns.Add(titles[i], ColumnWidths.value(i, 100), i == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
    m_pages->addWidget(grid);
    return grid;
}

TZurevGrid* TFormShowNotUpdatedAccountList::Page(NotUpdatedPage page) const
{
    // The cast holds because every page is a TZurevGrid added by AddPage.
    return static_cast<TZurevGrid*>(m_pages->widget(int(page)));
}

void TFormShowNotUpdatedAccountList::ShowPayers(const PayerList& payers)
{
    ShowList(Page(NotUpdatedPage::Payer), payers);
    m_pages->setCurrentIndex(int(NotUpdatedPage::Payer));
}

void TFormShowNotUpdatedAccountList::ShowPayees(const PayeeList& payees, NotUpdatedPage page)
{
    ShowList(Page(page), payees);
    m_pages->setCurrentIndex(int(page));
}

void TFormShowNotUpdatedAccountList::ShowNotUpdated(const PayerList& payers, const QString& caption,
                                                    QWidget* parent)
{
    TFormShowNotUpdatedAccountList report(caption, parent);
    report.ShowPayers(payers);
    report.exec();
}

void TFormShowNotUpdatedAccountList::ShowNotUpdated(const PayeeList& payees, NotUpdatedPage page,
                                                    const QString& caption, QWidget* parent)
{
    TFormShowNotUpdatedAccountList report(caption, parent);
    report.ShowPayees(payees, page);
    report.exec();
}
