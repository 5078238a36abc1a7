/*
 * Account pickers. TFormSelAccount holds a toolbar and a grid whose cells come from CellText, and
 * the payer and payee pickers fill their own m_rows and return a copy of the chosen row when
 * accepted. A grid row becomes a row index by subtracting the fixed header rows. A filter of "0"
 * narrows either picker to accounts whose RightType is "0". The payee picker also lists the local
 * payee book when not narrowed, remembers which book each row came from, and adds or edits payees
 * in place, saving the book concerned.
 */
#include "batch/fmselaccount.h"

#include "books/accountcolumns.h"
#include "books/fmdefpayee.h"
#include "shell/bookscreen.h"
#include "shell/datamain.h"
#include "shell/namedaction.h"
#include "shell/toolbar.h"
#include "shell/zurevgrid.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Widths by column index; kColumnWidths.value gives any column past the list a width of 100.
const QList<int> kColumnWidths{40, 150, 180, 200, 80, 80, 60};

} // namespace

TFormSelAccount::TFormSelAccount(const QString& caption, const QStringList& columnTitles, QWidget* parent)
    : QDialog(parent), m_toolBar(new TToolBar(this)), m_grid(new TZurevGrid(this))
{
    setWindowTitle(caption);
    resize(760, 420);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->SetRowSelect(true);
    TZurevColumns& columns = m_grid->Columns();
    columns.Clear();
    for (qsizetype i = 0; i < columnTitles.size(); ++i)
        columns.Add(columnTitles[i], kColumnWidths.value(i, 100), i == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
    m_grid->OnGetCellText = [this](int column, int row, QString& text) {
        // Header rows get no text; data row 0 is grid row FixedRows().
        if (row >= m_grid->FixedRows())
            text = CellText(column, row - m_grid->FixedRows());
    };
    connect(m_grid, &TZurevGrid::CellDoubleClicked, this, &TFormSelAccount::Choose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
}

QAction* TFormSelAccount::AddAction(const QString& name, const QString& caption,
                                    const std::function<void()>& run)
{
    return AddNamedAction(m_toolBar, name, caption, this, run);
}

void TFormSelAccount::AddSelectAndSearch()
{
    // Only 选中 joins m_rowActions, so Refresh disables it when the list is empty.
    m_rowActions.append(AddAction(QStringLiteral("actSelect"), QStringLiteral("选中"), [this] { Choose(); }));
    AddAction(QStringLiteral("actSearch"), QStringLiteral("查询"), [this] { m_grid->Search(); });
    AddAction(QStringLiteral("actSearchNext"), QStringLiteral("查询下一个"),
              [this] { m_grid->FindNext(true); });
}

void TFormSelAccount::AddExit()
{
    AddAction(QStringLiteral("actExit"), QStringLiteral("退出"), [this] { reject(); });
}

void TFormSelAccount::Refresh()
{
    SetGridRows(*m_grid, RowCount());
    for (QAction* action : m_rowActions)
        action->setEnabled(RowCount() > 0);
}

int TFormSelAccount::CurrentIndex() const
{
    const int index = m_grid->Row() - m_grid->FixedRows();
    // -1 when the grid is on a header row or past the last row.
    return index >= 0 && index < RowCount() ? index : -1;
}

void TFormSelAccount::SelectIndex(int index)
{
    if (index >= 0 && index < RowCount())
        m_grid->SetRow(index + m_grid->FixedRows());
}

void TFormSelAccount::Choose()
{
    // Accepts only on a data row, so an accepted picker always has a current index.
    if (CurrentIndex() >= 0)
        accept();
}

void TFormSelAccount::keyPressEvent(QKeyEvent* event)
{
    // Return or Enter chooses the current row instead of going to QDialog's key handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Choose();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::optional<TPayerInfo> TFormSelPayer::SelectPayer(const QString& currentAccNo, const QString& filter,
                                                     QWidget* parent)
{
    TFormSelPayer dialog(currentAccNo, filter, parent);
    // No value on cancel, or when no data row is current.
    if (dialog.exec() != QDialog::Accepted || dialog.CurrentIndex() < 0)
        return std::nullopt;
    return dialog.Rows()[std::size_t(dialog.CurrentIndex())];
}

TFormSelPayer::TFormSelPayer(const QString& currentAccNo, const QString& filter, QWidget* parent)
    : TFormSelAccount(QStringLiteral("付款账号查询"), PayerColumnTitles(), parent)
{
    setObjectName(QStringLiteral("FormSelPayer"));
    AddSelectAndSearch();
    AddExit();
    for (const TPayerInfo& payer : DataMain().PayerBook) {
        // Filter "0" keeps only RightType "0" payers; any other filter, empty included, keeps them
        // all.
        if (filter != u"0" || payer.RightType == u"0")
            m_rows.push_back(payer);
    }
    Refresh();
    // Preselects the first row with the current account; when none matches, the grid keeps its own
    // row.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].PayAccNo == currentAccNo) {
            SelectIndex(int(i));
            break;
        }
    }
}

QString TFormSelPayer::CellText(int column, int index) const
{
    return AccountCellText(m_rows, column, index);
}

QColor TFormSelPayee::PayeeBookColor()
{
    // The light blue of the payee book's rows (BGR 15780518).
    return QColor(0xA6, 0xCA, 0xF0);
}

std::optional<TPayeeInfo> TFormSelPayee::SelectPayee(const QString& currentAccNo, const QString& filter,
                                                     QWidget* parent)
{
    TFormSelPayee dialog(currentAccNo, filter, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.CurrentIndex() < 0)
        return std::nullopt;
    return dialog.Rows()[std::size_t(dialog.CurrentIndex())];
}

TFormSelPayee::TFormSelPayee(const QString& currentAccNo, const QString& filter, QWidget* parent)
    : TFormSelAccount(QStringLiteral("收款账户查询"), PayeeColumnTitles(), parent)
{
    setObjectName(QStringLiteral("FormSelPayee"));
    AddSelectAndSearch();
    AddAction(QStringLiteral("actNew"), QStringLiteral("新增"), [this] { NewPayee(); });
    QAction* modify =
        AddAction(QStringLiteral("actModify"), QStringLiteral("修改"), [this] { ModifyPayee(); });
    AddExit();

    const TDataMain& books = DataMain();
    for (std::size_t i = 0; i < books.PayeeBook.size(); ++i) {
        if (filter != u"0" || books.PayeeBook[i].RightType == u"0") {
            m_rows.push_back(books.PayeeBook[i]);
            // Parallel to m_rows: which book the row came from and its index in that book.
            m_sources.push_back({true, i});
        }
    }
    // The local payee book is listed only when the picker is not narrowed to "0".
    if (filter != u"0") {
        for (std::size_t i = 0; i < books.LocalPayeeBook.size(); ++i) {
            m_rows.push_back(books.LocalPayeeBook[i]);
            m_sources.push_back({false, i});
        }
    }
    Grid()->OnGetCellColor = [this](int column, int row, QColor& color) {
        // Payee-book rows are coloured from column 1 on; column 0 and local rows keep the grid's
        // colour.
        if (column > 0 && FromPayeeBook(row - Grid()->FixedRows()))
            color = PayeeBookColor();
    };
    connect(Grid(), &TZurevGrid::CurrentRowChanged, modify,
            [this, modify] { modify->setEnabled(CurrentIndex() >= 0); });
    Refresh();
    modify->setEnabled(!m_rows.empty());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].RcvAccNo == currentAccNo) {
            SelectIndex(int(i));
            break;
        }
    }
}

bool TFormSelPayee::FromPayeeBook(int index) const
{
    return index >= 0 && std::size_t(index) < m_sources.size() && m_sources[std::size_t(index)].payeeBook;
}

QString TFormSelPayee::CellText(int column, int index) const
{
    return AccountCellText(m_rows, column, index);
}

void TFormSelPayee::NewPayee()
{
    TPayeeInfo payee;
    // Passes true, as ModifyPayee does for rows of the local book.
    if (!TFormDefPayee::EditPayee(payee, true, this))
        return;
    TDataMain& books = DataMain();
    // A new payee always joins the local book, at the end of both that book and the grid, and is
    // selected.
    books.LocalPayeeBook.push_back(payee);
    m_rows.push_back(payee);
    m_sources.push_back({false, books.LocalPayeeBook.size() - 1});
    Refresh();
    SelectIndex(int(m_rows.size()) - 1);
    QString error;
    // The book is saved after the grid shows the payee; ReportSave shows a failure with the error
    // text.
    ReportSave(books.SaveLocalPayeeBook(&error), error);
}

void TFormSelPayee::ModifyPayee()
{
    const int index = CurrentIndex();
    if (index < 0)
        return;
    // The source is copied before editing, so the book and index written back are those the row
    // came from.
    const Source source = m_sources[std::size_t(index)];
    TPayeeInfo payee = m_rows[std::size_t(index)];
    if (!TFormDefPayee::EditPayee(payee, !source.payeeBook, this))
        return;
    m_rows[std::size_t(index)] = payee;
    // The row count is unchanged, so only a repaint is needed to show the edit.
    Grid()->viewport()->update();
    TDataMain& books = DataMain();
    PayeeList& book = source.payeeBook ? books.PayeeBook : books.LocalPayeeBook;
    // Writes back only when the index still falls inside its book; otherwise only the grid row
    // shows the edit.
    if (source.index < book.size())
        book[source.index] = payee;
    QString error;
    ReportSave(source.payeeBook ? books.SavePayeeBook(&error) : books.SaveLocalPayeeBook(&error), error);
}
