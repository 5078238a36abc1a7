/*
 * Builds the three fiscal book entry dialogs. A shared frame lays out a form with an accepting
 * button and a cancel button, and the accepting button runs the virtual Check before it closes the
 * dialog. A template binds the form's edits to one record type: it shows a record in them and
 * reads a fresh record back. NewRecord and EditRecord open the most derived dialog modally and
 * return its entry only when it is accepted. The payee dialog adds a bank-number edit with a
 * lookup button and two choices, which it maps to and from the record's flag strings. The explicit
 * instantiations at the end provide the classes that the header declares extern.
 */
#include "fiscal/fmcreatecert.h"

#include "fiscal/fiscalform.h"
#include "records/fmselectubankno.h"
#include "shell/datamain.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormCreateCert::TFormCreateCert(const QString& name, const QString& caption, const QString& okCaption,
                                 QWidget* parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    auto* ok = MakeFiscalButton(QStringLiteral("btnOK"), okCaption, this);
    ok->setDefault(true);
    auto* cancel = MakeFiscalButton(QStringLiteral("btnCancel"), QStringLiteral("取 消"), this);
    // Check is virtual and runs only on a click, after construction is finished, so the derived
    // dialog's check is the one used; cancel closes without any check.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Check())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

// The edits are only described here; each derived constructor puts them on the form with
// m_edits.Add.
template <class Dialog, class Record>
TFormCreateCertFor<Dialog, Record>::TFormCreateCertFor(const QString& name, const QString& caption,
                                                       const QString& okCaption,
                                                       std::span<const EntryField<Record>> fields,
                                                       QWidget* parent)
    : TFormCreateCert(name, caption, okCaption, parent), m_edits(fields)
{}

template <class Dialog, class Record> void TFormCreateCertFor<Dialog, Record>::Fill(const Record& record)
{
    m_edits.Show(record);
}

// Starts from a default Record, so any member not covered by an edit comes back default-valued
// rather than as it was filled.
template <class Dialog, class Record> Record TFormCreateCertFor<Dialog, Record>::Entered() const
{
    Record entered;
    m_edits.Read(entered);
    return entered;
}

// Fills with a default Record so the edits start from its default values; returns nullopt on
// cancel.
template <class Dialog, class Record>
std::optional<Record> TFormCreateCertFor<Dialog, Record>::NewRecord(QWidget* parent)
{
    Dialog dialog(parent);
    dialog.Fill(Record());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Entered();
}

// On cancel, record is left untouched.
template <class Dialog, class Record>
bool TFormCreateCertFor<Dialog, Record>::EditRecord(Record& record, QWidget* parent)
{
    Dialog dialog(parent);
    dialog.Fill(record);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    record = dialog.Entered();
    return true;
}

TFormCreateCertPayee::TFormCreateCertPayee(QWidget* parent)
    : TFormCreateCertFor(QStringLiteral("TFormCreateCertPayee"), QStringLiteral("中央财政支付收款人录入"),
                         QStringLiteral("确 定"), CertPayeeFields(), parent)
{
    QFormLayout* form = Form();
    // Only the first three payee fields come from Add; the bank number is built by hand below.
    m_edits.Add(form, 3);
    // The button sits beside the number it fills.
    edtUBankNo = new QLineEdit(this);
    edtUBankNo->setObjectName(QStringLiteral("edtUBankNo"));
    // Handing the edit to m_edits lets Show and Read treat it like the edits that Add made.
    m_edits.Take(edtUBankNo);
    auto* query = MakeFiscalButton(QStringLiteral("btnQueryUBankNo"), QStringLiteral("查询联行号"), this);
    auto* ubankLine = new QHBoxLayout;
    ubankLine->addWidget(edtUBankNo, 1);
    ubankLine->addWidget(query);
    auto* ubankLabel = new QLabel(QStringLiteral("他行人行联行号："), this);
    ubankLabel->setBuddy(edtUBankNo);
    form->addRow(ubankLabel, ubankLine);
    connect(query, &QPushButton::clicked, this, [this] {
        const QString chosen = TFormSelectUBankNo::SelectUBankNo(DataMain().ParamDir(), this);
        // An empty choice means the lookup was closed without a pick, so the typed number stays.
        if (!chosen.isEmpty())
            edtUBankNo->setText(chosen);
    });
    cbb1 = AddFiscalChoice(form, QStringLiteral("cbb1"), QStringLiteral("收款账号是否他行标识："),
                           {OurBankFlag(), OtherBankFlag()});
    cbb2 = AddFiscalChoice(form, QStringLiteral("cbb2"), QStringLiteral("对公对私标志："),
                           {CorporateKind(), PersonalKind()});
}

// IsQRB "0" selects index 1, the other-bank flag; any other value, empty included, selects index
// 0. IsPsnAcc "P" selects personal, and anything else selects corporate.
void TFormCreateCertPayee::Fill(const TCertPayee& payee)
{
    TFormCreateCertFor::Fill(payee);
    cbb1->setCurrentIndex(payee.IsQRB == u"0" ? 1 : 0);
    cbb2->setCurrentIndex(payee.IsPsnAcc == u"P" ? 1 : 0);
}

TCertPayee TFormCreateCertPayee::Entered() const
{
    TCertPayee entered = TFormCreateCertFor::Entered();
    // Index 0 writes "1" and index 1 writes "0", so a payee filled with an empty IsQRB is saved
    // back as "1".
    entered.IsQRB = cbb1->currentIndex() == 0 ? QStringLiteral("1") : QStringLiteral("0");
    entered.IsPsnAcc = cbb2->currentIndex() == 1 ? QStringLiteral("P") : QStringLiteral("U");
    return entered;
}

bool TFormCreateCertPayee::Check()
{
    // The second argument tells the check whether the our-bank flag is chosen; the dialog closes
    // only when PromptProblem returns false.
    return !PromptProblem(this, CheckCertPayeeEntry(Entered(), cbb1->currentIndex() == 0));
}

TFormCreateCertPayer::TFormCreateCertPayer(QWidget* parent)
    : TFormCreateCertFor(QStringLiteral("TFormCreateCertPayer"), QStringLiteral("中央财政支付付款人录入"),
                         QStringLiteral("确 认"), CertPayerFields(), parent)
{
    // Every payer field goes on the form, in the order CertPayerFields lists them.
    m_edits.Add(Form(), CertPayerFields().size());
}

bool TFormCreateCertPayer::Check()
{
    return !PromptProblem(this, CheckCertPayerEntry(Entered()));
}

TFormCreateCertPayAddInfo::TFormCreateCertPayAddInfo(QWidget* parent)
    : TFormCreateCertFor(QStringLiteral("TFormCreateCertPayAddInfo"), QStringLiteral("中央财政支付附加信息"),
                         QStringLiteral("确 认"), CertAddInfoFields(), parent)
{
    m_edits.Add(Form(), CertAddInfoFields().size());
}

bool TFormCreateCertPayAddInfo::Check()
{
    return !PromptProblem(this, CheckCertAddInfoEntry(Entered()));
}

// Instantiated here so that other files use these classes through the header's extern
// declarations.
template class TFormCreateCertFor<TFormCreateCertPayee, TCertPayee>;
template class TFormCreateCertFor<TFormCreateCertPayer, TCertPayer>;
template class TFormCreateCertFor<TFormCreateCertPayAddInfo, TCertAddInfo>;
