/*
 * Implements the three fiscal book screens over the data service's payer, payee and
 * additional-information books. The template TCertBookScreen wires 新增, 修改, 删除 and the search
 * actions to the book returned by TheBook. It writes the book through SaveTheBook after every
 * change and reads cells through RecordCellText. Each concrete screen only names its book, save
 * call, entry dialog, delete question and columns. The template is instantiated explicitly for the
 * three record types because its members are defined here.
 */
#include "fiscal/fmcertbooks.h"

#include "fiscal/fiscalbookcolumns.h"
#include "fiscal/fmcreatecert.h"
#include "shell/datamain.h"
#include "shell/zurevgrid.h"

#include <QAction>

template <class Record>
TCertBookScreen<Record>::TCertBookScreen(const QString& name, const QString& caption, QWidget* parent)
    : TBookScreen(caption, u' ' + caption, QStringLiteral("Grid"), parent)
{
    setObjectName(name);
}

// Ends with Refresh, which reads cells through the overrides, so the concrete screen calls it
// after SetColumns.
template <class Record> void TCertBookScreen<Record>::AddActions(const QString& category)
{
    this->AddBookAction(QStringLiteral("actNew"), QStringLiteral("新增"), category, false, [this] { New(); });
    QAction* modify = this->AddBookAction(QStringLiteral("actModify"), QStringLiteral("修改"), category, true,
                                          [this] { Modify(); });
    this->AddBookAction(QStringLiteral("actDel"), QStringLiteral("删除"), category, true,
                        [this] { Delete(); });
    this->AddSearchActions(QStringLiteral("actSearch"), QStringLiteral("actSearchNext"), category);
    this->SetDoubleClickAction(modify);
    // The frame runs 修改 on a double click only while there are records; an empty book adds one.
    QObject::connect(this->Grid(), &TZurevGrid::CellDoubleClicked, this, [this] {
        if (RecordCount() == 0)
            New();
    });
    this->Refresh();
}

// NewRecord gives nothing on a cancel, which leaves the book and its file untouched. Otherwise the
// record is appended, selected as the last row, and the whole book saved.
template <class Record> void TCertBookScreen<Record>::New()
{
    std::optional<Record> record = NewRecord();
    if (!record)
        return;
    TheBook().push_back(std::move(*record));
    this->Refresh();
    this->SelectIndex(RecordCount() - 1);
    Save();
}

template <class Record> void TCertBookScreen<Record>::Modify()
{
    // With no current row (index -1) nothing happens; otherwise the record is edited in place
    // through a reference into the book.
    const int index = this->CurrentIndex();
    if (index < 0)
        return;
    EditRecord(TheBook()[std::size_t(index)]);
    // Saved also after a cancel: the file then holds the book unchanged.
    this->Refresh();
    Save();
}

template <class Record> void TCertBookScreen<Record>::Delete()
{
    Book& book = TheBook();
    // DeleteSelected is given the question. The callback treats last as inclusive, so first 2 and
    // last 4 erase three records. The book is saved only when DeleteSelected returns true.
    if (this->DeleteSelected(DeleteQuestion(), [&book](int first, int last) {
            book.erase(book.begin() + first, book.begin() + last + 1);
        }))
        Save();
}

template <class Record> void TCertBookScreen<Record>::Save() const
{
    QString error;
    // The result and the error text that SaveTheBook filled in both go to ReportSave.
    ReportSave(SaveTheBook(&error), error);
}

template class TCertBookScreen<TCertPayer>;
template class TCertBookScreen<TCertPayee>;
template class TCertBookScreen<TCertAddInfo>;

TFormCertPayerBook::TFormCertPayerBook(QWidget* parent)
    : TCertBookScreen(QStringLiteral("TFormCertPayerBook"), QStringLiteral("中央财政支付付款人名册"), parent)
{
    // One width per title: 序号 and the three payer fields.
    SetColumns(CertPayerColumnTitles(), {40, 180, 220, 220});
    AddActions(QStringLiteral("CertPayer"));
}

std::vector<TCertPayer>& TFormCertPayerBook::TheBook() const
{
    return DataMain().CertPayerBook;
}

bool TFormCertPayerBook::SaveTheBook(QString* error) const
{
    return DataMain().SaveCertPayerBook(error);
}

std::optional<TCertPayer> TFormCertPayerBook::NewRecord()
{
    return TFormCreateCertPayer::NewRecord(this);
}

void TFormCertPayerBook::EditRecord(TCertPayer& record)
{
    TFormCreateCertPayer::EditRecord(record, this);
}

QString TFormCertPayerBook::DeleteQuestion() const
{
    return QStringLiteral("是否要删除所选择的付款账户？");
}

QString TFormCertPayerBook::RecordCellText(const TCertPayer& record, int position, int column) const
{
    return CertPayerCellText(record, position, column);
}

TFormCertPayeeBook::TFormCertPayeeBook(QWidget* parent)
    : TCertBookScreen(QStringLiteral("TFormCertPayeeBook"), QStringLiteral("中央财政支付收款人名册"), parent)
{
    // One width per title: 序号, the four text fields and the two flag columns.
    SetColumns(CertPayeeColumnTitles(), {40, 180, 200, 200, 120, 130, 90});
    AddActions(QStringLiteral("CertPayee"));
}

std::vector<TCertPayee>& TFormCertPayeeBook::TheBook() const
{
    return DataMain().CertPayeeBook;
}

bool TFormCertPayeeBook::SaveTheBook(QString* error) const
{
    return DataMain().SaveCertPayeeBook(error);
}

std::optional<TCertPayee> TFormCertPayeeBook::NewRecord()
{
    return TFormCreateCertPayee::NewRecord(this);
}

void TFormCertPayeeBook::EditRecord(TCertPayee& record)
{
    TFormCreateCertPayee::EditRecord(record, this);
}

QString TFormCertPayeeBook::DeleteQuestion() const
{
    return QStringLiteral("是否要删除所选择的收款账户？");
}

QString TFormCertPayeeBook::RecordCellText(const TCertPayee& record, int position, int column) const
{
    // Corporate payees are worded as the book screen writes them, 对公账户.
    return CertPayeeCellText(record, position, column, CorporateWording::BookScreen);
}

TFormCertPayAddInfo::TFormCertPayAddInfo(QWidget* parent)
    : TCertBookScreen(QStringLiteral("TFormCertPayAddInfo"), QStringLiteral("中央财政支付附加信息"), parent)
{
    SetColumns(CertAddInfoColumnTitles(), {40, 120, 120, 120, 120, 120, 120});
    AddActions(QStringLiteral("CertAddInfo"));
}

std::vector<TCertAddInfo>& TFormCertPayAddInfo::TheBook() const
{
    return DataMain().CertAddInfoBook;
}

bool TFormCertPayAddInfo::SaveTheBook(QString* error) const
{
    return DataMain().SaveCertAddInfoBook(error);
}

std::optional<TCertAddInfo> TFormCertPayAddInfo::NewRecord()
{
    return TFormCreateCertPayAddInfo::NewRecord(this);
}

void TFormCertPayAddInfo::EditRecord(TCertAddInfo& record)
{
    TFormCreateCertPayAddInfo::EditRecord(record, this);
}

QString TFormCertPayAddInfo::DeleteQuestion() const
{
    return QStringLiteral("是否要删除所选择的附加信息？");
}

QString TFormCertPayAddInfo::RecordCellText(const TCertAddInfo& record, int position, int column) const
{
    return CertAddInfoCellText(record, position, column);
}
