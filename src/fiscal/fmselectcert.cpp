/*
 * Implements the choosers over the three fiscal books. One grid dialog draws each cell on demand
 * through a callback from a column and a 0-based row index to text. Choose runs the dialog modally
 * and returns the index under the cursor. A template adapts a book to that callback, passing each
 * row's 1-based position, and copies out the chosen record. The three Select functions bind the
 * template to each book of the data service, with that book's titles and cell text.
 */
#include "fiscal/fmselectcert.h"

#include "fiscal/fiscalbookcolumns.h"
#include "shell/datamain.h"
#include "shell/namedaction.h"
#include "shell/toolbar.h"
#include "shell/zurevgrid.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

TFormSelectCert::TFormSelectCert(const QString& name, const QString& caption, const QStringList& columnTitles,
                                 int rowCount, CellTextFn cellText, QWidget* parent)
    : QDialog(parent), m_grid(new TZurevGrid(this)), m_rowCount(rowCount), m_cellText(std::move(cellText))
{
    setObjectName(name);
    setWindowTitle(caption);
    resize(760, 420);
    auto* toolBar = new TToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // "选中" accepts even on an empty book; Choose then returns nothing because no row is current.
    AddNamedAction(toolBar, QStringLiteral("actSelect"), QStringLiteral("选中"), this, [this] { accept(); });
    AddNamedAction(toolBar, QStringLiteral("actSearch"), QStringLiteral("查询"), this, [this] {
        m_grid->Search();
    })->setEnabled(rowCount > 0);
    AddNamedAction(toolBar, QStringLiteral("actSearchNext"), QStringLiteral("查询下一个"), this, [this] {
        m_grid->FindNext(true);
    })->setEnabled(rowCount > 0);
    AddNamedAction(toolBar, QStringLiteral("actExit"), QStringLiteral("退出"), this, [this] { reject(); });

    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->SetRowSelect(true);
    TZurevColumns& columns = m_grid->Columns();
    columns.Clear();
    // The first column is narrow and centred and the rest are 130 wide; the number of columns
    // follows the titles given.
    for (qsizetype i = 0; i < columnTitles.size(); ++i)
        columns.Add(columnTitles[i], i == 0 ? 40 : 130, i == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
    m_grid->OnGetCellText = [this](int column, int row, QString& text) {
        // Grid rows include the fixed header rows, so they are shifted to book indexes; header
        // rows and rows past the book keep whatever text the grid passed in.
        const int index = row - m_grid->FixedRows();
        if (index >= 0 && index < m_rowCount)
            text = m_cellText(column, index);
    };
    connect(m_grid, &TZurevGrid::CellDoubleClicked, this, &QDialog::accept);
    SetGridRows(*m_grid, rowCount);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(m_grid, 1);
    m_grid->setFocus();
}

int TFormSelectCert::CurrentIndex() const
{
    // -1 when the cursor is on a header row or beyond the rows counted at construction.
    const int index = m_grid->Row() - m_grid->FixedRows();
    return index >= 0 && index < m_rowCount ? index : -1;
}

std::optional<std::size_t> TFormSelectCert::Choose()
{
    // Closing with OK over a header row or an empty book gives nullopt, just like cancelling.
    if (exec() != QDialog::Accepted || CurrentIndex() < 0)
        return std::nullopt;
    return std::size_t(CurrentIndex());
}

void TFormSelectCert::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter accept whatever has focus, so Enter in the grid chooses the current row;
    // other keys, Escape among them, go to QDialog, which rejects on Escape.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {

// The chosen record of book, copied: the book may change while the caller holds it.
template <class Record, class CellText>
std::optional<Record> chooseFrom(const std::vector<Record>& book, const QString& name, const QString& caption,
                                 const QStringList& titles, CellText cellText, QWidget* parent)
{
    TFormSelectCert chooser(
        name, caption, titles, int(book.size()),
        [&book, cellText](int column, int index) {
            // The second argument is the row's 1-based position in the book.
            return cellText(book[std::size_t(index)], index + 1, column);
        },
        parent);
    const std::optional<std::size_t> index = chooser.Choose();
    if (!index)
        return std::nullopt;
    return book[*index];
}

} // namespace

std::optional<TCertPayer> SelectCertPayer(QWidget* parent)
{
    return chooseFrom(DataMain().CertPayerBook, QStringLiteral("TFormSelectCertPayer"),
                      QStringLiteral("选择中央财政支付付款人信息"), CertPayerColumnTitles(),
                      &CertPayerCellText, parent);
}

std::optional<TCertPayee> SelectCertPayee(QWidget* parent)
{
    // Binds the chooser wording, since the payee cell text takes one more argument than the
    // callback supplies.
    const auto cellText = [](const TCertPayee& payee, int position, int column) {
        return CertPayeeCellText(payee, position, column, CorporateWording::Chooser);
    };
    return chooseFrom(DataMain().CertPayeeBook, QStringLiteral("TFormSelectCertPayee"),
                      QStringLiteral("选择中央财政支付收款人信息"), CertPayeeColumnTitles(), cellText,
                      parent);
}

std::optional<TCertAddInfo> SelectCertPayAddInfo(QWidget* parent)
{
    return chooseFrom(DataMain().CertAddInfoBook, QStringLiteral("TFormSelectCertPayAddInfo"),
                      QStringLiteral("选择中央财政支付附加信息"), CertAddInfoColumnTitles(),
                      &CertAddInfoCellText, parent);
}
