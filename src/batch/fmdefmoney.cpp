/*
 * A modal dialog that enters one payment: a payer group, a payee group, a purpose combo and an
 * amount box. EditPayment builds it, Fill loads the payment's accounts into m_payer and m_payee,
 * and on OK TryAccept checks the entry before TakeInto writes those copies, the purpose and the
 * amount into the payment. Typing in an account box lists suggestions in ListBox1. A clicked
 * suggestion, a browse choice, or any mouse press on the dialog, its captions or groups calls
 * Resync, which redraws both groups from the copies and so drops typed text that chose nothing.
 * The payer sets m_payeeMode and the payee sets m_payerFilter, and each narrows what the other
 * side may offer.
 */
#include "batch/fmdefmoney.h"

#include "batch/fmselaccount.h"
#include "batch/paymentcheck.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "records/amounts.h"
#include "shell/accessiblevalue.h"
#include "shell/datamain.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The list of suggestions sits this far below the top of its edit box and this much wider.
constexpr int SuggestionOffset = 20;
// With SuggestionOffset, this places the list in Typed: for an edit at (10, 50) that is 200 wide,
// the list takes (10, 70, 216, 160).
constexpr int SuggestionExtraWidth = 16;
constexpr int SuggestionHeight = 160;
// Caps the purpose in characters; TryAccept then cuts the stored purpose to UsageMaxBytes GBK
// bytes, where a Chinese character takes two.
constexpr int UsageMaxChars = 30;

// Adds label: widget to form, the label being the widget's buddy; a click on it resyncs.
void addRow(QFormLayout* form, QObject* filter, const QString& label, QWidget* widget)
{
    // Parented to the widget's own parent, so the caption sits in the same group box as the
    // widget.
    auto* caption = new QLabel(label, widget->parentWidget());
    caption->setBuddy(widget);
    // The filter is the dialog, so a press on the caption reaches eventFilter and resyncs.
    caption->installEventFilter(filter);
    form->addRow(caption, widget);
}

} // namespace

bool TFormDefMoney::EditPayment(TPayMoneyInfo& payment, const QString& defaultPayerAccNo, QWidget* parent)
{
    TFormDefMoney dialog(parent);
    dialog.Fill(payment, defaultPayerAccNo);
    // The payment is left untouched on cancel; only an accepted dialog calls TakeInto.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.TakeInto(payment);
    return true;
}

TFormDefMoney::TFormDefMoney(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDefMoney"));
    setWindowTitle(QStringLiteral("付款单据"));

    ComUsage = new QComboBox(this);
    ComUsage->setObjectName(QStringLiteral("ComUsage"));
    ComUsage->setEditable(true);
    // Typed text is never added as an item; the purpose book grows in TryAccept instead.
    ComUsage->setInsertPolicy(QComboBox::NoInsert);
    ComUsage->lineEdit()->setMaxLength(UsageMaxChars);
    EditMoney = new QLineEdit(this);
    EditMoney->setObjectName(QStringLiteral("EditMoney"));
    // A press on the money box also resyncs, which hides an open suggestion list.
    EditMoney->installEventFilter(this);

    auto* entry = new QFormLayout;
    auto* usageLabel = new QLabel(QStringLiteral("用　　途："), this);
    usageLabel->setBuddy(ComUsage);
    auto* moneyLabel = new QLabel(QStringLiteral("金　　额："), this);
    moneyLabel->setBuddy(EditMoney);
    entry->addRow(usageLabel, ComUsage);
    entry->addRow(moneyLabel, EditMoney);
    for (QLabel* label : {usageLabel, moneyLabel})
        label->installEventFilter(this);

    auto* btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto* btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Wired to TryAccept rather than accept, so the dialog closes only once the checks pass.
    connect(btnOK, &QPushButton::clicked, this, &TFormDefMoney::TryAccept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildPayerGroup());
    layout->addWidget(buildPayeeGroup());
    layout->addLayout(entry);
    layout->addLayout(buttons);

    // Kept out of every layout: Typed places it by hand over the other widgets and raises it.
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    connect(ListBox1, &QListWidget::itemClicked, this, &TFormDefMoney::SuggestionClicked);
}

QLineEdit* TFormDefMoney::addEntryBox(EntryBox box, const QString& name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    // textEdited fires only on user edits, not on setText, so ShowPayer and ShowPayee never open
    // suggestions.
    connect(edit, &QLineEdit::textEdited, this, [this, box, edit] { Typed(box, edit); });
    return edit;
}

QLabel* TFormDefMoney::addReadOnly(const QString& name)
{
    auto* text = new QLabel(this);
    text->setObjectName(name);
    MakeValueLabel(*text);
    text->setFrameShape(QFrame::StyledPanel);
    // A press on a read-only value resyncs, as a press on a caption does.
    text->installEventFilter(this);
    return text;
}

QGroupBox* TFormDefMoney::buildPayerGroup()
{
    auto* group = new QGroupBox(QStringLiteral("付款账户信息"), this);
    group->setObjectName(QStringLiteral("GBpay"));
    group->installEventFilter(this);
    btnSelPayer = new QPushButton(QStringLiteral("选择付款账户"), this);
    btnSelPayer->setObjectName(QStringLiteral("btnSelPayer"));
    btnSelPayer->setToolTip(QStringLiteral("浏览付款帐户信息"));
    // Not auto-default, so Enter goes to OK and does not open the browse dialog.
    btnSelPayer->setAutoDefault(false);
    connect(btnSelPayer, &QPushButton::clicked, this, &TFormDefMoney::btnSelPayerClick);
    TextPayAccNo = addEntryBox(EntryBox::PayAccNo, QStringLiteral("TextPayAccNo"));
    TextPayAccName = addEntryBox(EntryBox::PayAccName, QStringLiteral("TextPayAccName"));
    TextAccAlias = addEntryBox(EntryBox::PayAccAlias, QStringLiteral("TextAccAlias"));
    TextBranch = addReadOnly(QStringLiteral("TextBranch"));
    TextCounterName = addReadOnly(QStringLiteral("TextCounterName"));
    TextRightType = addReadOnly(QStringLiteral("TextRightType"));
    TextBalance = addReadOnly(QStringLiteral("TextBalance"));
    TextBalanceDate = addReadOnly(QStringLiteral("TextBalanceDate"));

    auto* form = new QFormLayout(group);
    form->addRow(btnSelPayer);
    addRow(form, this, QStringLiteral("账　　号："), TextPayAccNo);
    addRow(form, this, QStringLiteral("账户名称："), TextPayAccName);
    addRow(form, this, QStringLiteral("账户别名："), TextAccAlias);
    addRow(form, this, QStringLiteral("一级分行："), TextBranch);
    addRow(form, this, QStringLiteral("开户机构："), TextCounterName);
    addRow(form, this, QStringLiteral("账户类别："), TextRightType);
    addRow(form, this, QStringLiteral("上次余额："), TextBalance);
    addRow(form, this, QStringLiteral("余额日期："), TextBalanceDate);
    return group;
}

QGroupBox* TFormDefMoney::buildPayeeGroup()
{
    auto* group = new QGroupBox(QStringLiteral("收款账户信息"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->installEventFilter(this);
    btnSelPayee = new QPushButton(QStringLiteral("选择收款账户"), this);
    btnSelPayee->setObjectName(QStringLiteral("btnSelPayee"));
    btnSelPayee->setToolTip(QStringLiteral("浏览付款帐户信息"));
    btnSelPayee->setAutoDefault(false);
    connect(btnSelPayee, &QPushButton::clicked, this, &TFormDefMoney::btnSelPayeeClick);
    TextRcvAccNo = addEntryBox(EntryBox::RcvAccNo, QStringLiteral("TextRcvAccNo"));
    TextRcvAccName = addEntryBox(EntryBox::RcvAccName, QStringLiteral("TextRcvAccName"));
    TextRcvAccAlias = addEntryBox(EntryBox::RcvAccAlias, QStringLiteral("TextRcvAccAlias"));
    TextIsQRB = addReadOnly(QStringLiteral("TextIsQRB"));
    TextRcvCounterName = addReadOnly(QStringLiteral("TextRcvCounterName"));
    auto* memo = new QLabel(QStringLiteral("提示：尊敬的客户，当收款账户为他行账户，并且开户\n"
                                           "行信息有变动时，请在收款名册或本地名册中重新设置"),
                            this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setStyleSheet(QStringLiteral("color: red"));
    memo->installEventFilter(this);

    auto* form = new QFormLayout(group);
    form->addRow(btnSelPayee);
    addRow(form, this, QStringLiteral("账　　号："), TextRcvAccNo);
    addRow(form, this, QStringLiteral("账户名称："), TextRcvAccName);
    addRow(form, this, QStringLiteral("账户别名："), TextRcvAccAlias);
    addRow(form, this, QStringLiteral("所属银行："), TextIsQRB);
    addRow(form, this, QStringLiteral("开户机构："), TextRcvCounterName);
    form->addRow(memo);
    return group;
}

void TFormDefMoney::Fill(const TPayMoneyInfo& payment, const QString& defaultPayerAccNo)
{
    ShowPayer(payment.Payer);
    ShowPayee(payment.Payee);
    ComUsage->setEditText(payment.Usage);
    EditMoney->setText(payment.Money.toGeneral());
    // ShowPayee has just set the filter from the payee. With no payer account shown it is cleared,
    // so browsing payers lists the whole book.
    if (TextPayAccNo->text().isEmpty())
        m_payerFilter.clear();
    if (!defaultPayerAccNo.isEmpty()) {
        // The default account replaces the payment's payer only when the payer book has it.
        if (const TPayerInfo* payer = DataMain().FindPayerLast(defaultPayerAccNo))
            ShowPayer(*payer);
    }
}

void TFormDefMoney::ShowPayer(const TPayerInfo& payer)
{
    // Resync passes m_payer itself, and this guard skips that self-assignment.
    if (&payer != &m_payer)
        m_payer = payer;
    TextPayAccNo->setText(payer.PayAccNo);
    TextPayAccName->setText(payer.PayAccName);
    TextAccAlias->setText(payer.AccAlias);
    TextBranch->setText(payer.BranchName);
    TextCounterName->setText(payer.CounterName);
    TextRightType->setText(RightTypeText(payer));
    TextBalance->setText(FormatAmount(payer.Balance, true));
    TextBalanceDate->setText(payer.BalanceDate);
    // The payee mode is recomputed from every payer that is shown.
    m_payeeMode = PayeeModeFor(payer);
}

void TFormDefMoney::ShowPayee(const TPayeeInfo& payee)
{
    if (&payee != &m_payee)
        m_payee = payee;
    TextRcvAccNo->setText(payee.RcvAccNo);
    TextRcvAccName->setText(payee.RcvAccName);
    TextRcvAccAlias->setText(payee.AccAlias);
    TextRcvCounterName->setText(payee.CounterName);
    // The bank kind is shown only when the payee has an account number; otherwise the box is
    // blank.
    TextIsQRB->setText(payee.RcvAccNo.isEmpty() ? QString() : BankKindText(payee) + QStringLiteral("账户"));
    m_payerFilter = PayerFilterFor(payee);
}

bool TFormDefMoney::PayerAuthorised() const
{
    return IsAuthorisedPayer(m_payer);
}

void TFormDefMoney::showEvent(QShowEvent* event)
{
    // The purpose list is rebuilt from DataMain().UsageLines on every show. The typed text is
    // kept, and index -1 stops the first item from replacing it.
    const QString usage = ComUsage->currentText();
    ComUsage->clear();
    ComUsage->addItems(DataMain().UsageLines);
    ComUsage->setCurrentIndex(-1);
    ComUsage->setEditText(usage);
    ListBox1->hide();
    QDialog::showEvent(event);
}

void TFormDefMoney::Resync()
{
    ListBox1->hide();
    ShowPayer(m_payer);
    ShowPayee(m_payee);
}

// A press on the dialog's own background also resyncs.
void TFormDefMoney::mousePressEvent(QMouseEvent* event)
{
    Resync();
    QDialog::mousePressEvent(event);
}

bool TFormDefMoney::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        Resync();
    // The press is not consumed, so the watched widget still gets its click.
    return QDialog::eventFilter(watched, event);
}

void TFormDefMoney::Typed(EntryBox box, QLineEdit* edit)
{
    // A typed payer account found in the book is taken at once, with its payee mode. The boxes are
    // redrawn only at the next Resync.
    if (box == EntryBox::PayAccNo) {
        if (const TPayerInfo* payer = DataMain().FindPayerLast(edit->text())) {
            m_payer = *payer;
            m_payeeMode = PayeeModeFor(m_payer);
        }
    }
    m_suggestingFor = box;
    // The suggestions depend on the box, its text, the payer filter and whether the payer is
    // authorised; m_suggestions stays parallel to the list's rows.
    m_suggestions = SuggestionsFor(box, edit->text(), m_payerFilter, PayerAuthorised(), DataMain());
    ListBox1->clear();
    for (const Suggestion& suggestion : m_suggestions)
        ListBox1->addItem(suggestion.text);
    const QPoint at = edit->mapTo(this, QPoint(0, SuggestionOffset));
    ListBox1->setGeometry(at.x(), at.y(), edit->width() + SuggestionExtraWidth, SuggestionHeight);
    ListBox1->show();
    ListBox1->raise();
}

void TFormDefMoney::SuggestionClicked(QListWidgetItem* item)
{
    const int row = ListBox1->row(item);
    // Guards the row against m_suggestions, which is only as long as the list was when it was
    // filled.
    if (row < 0 || std::size_t(row) >= m_suggestions.size())
        return;
    const QString accNo = m_suggestions[std::size_t(row)].accNo;
    // The box the list was opened for decides whether the pick replaces the payer or the payee; a
    // pick that finds nothing changes neither.
    if (IsPayerBox(m_suggestingFor)) {
        if (auto payer = ChosenPayer(accNo, DataMain()))
            m_payer = *payer;
    } else if (auto payee = ChosenPayee(accNo, PayerAuthorised(), DataMain())) {
        m_payee = *payee;
    }
    Resync();
}

void TFormDefMoney::btnSelPayerClick()
{
    ListBox1->hide();
    // The browser preselects the account now typed; on cancel m_payer stays as it was, and Resync
    // then drops the typed text.
    if (auto payer = TFormSelPayer::SelectPayer(TextPayAccNo->text(), m_payerFilter, this))
        m_payer = *payer;
    Resync();
}

void TFormDefMoney::btnSelPayeeClick()
{
    ListBox1->hide();
    // For an unauthorised payer the payee comes from the payee browser in the payer's mode. For an
    // authorised one it comes from the payer book narrowed to RightType "0" and is converted by
    // AssignFromPayer.
    if (!PayerAuthorised()) {
        if (auto payee = TFormSelPayee::SelectPayee(TextRcvAccNo->text(), m_payeeMode, this))
            m_payee = *payee;
    } else if (auto own = TFormSelPayer::SelectPayer(TextRcvAccNo->text(), QStringLiteral("0"), this)) {
        TPayeeInfo payee;
        payee.AssignFromPayer(*own);
        m_payee = payee;
    }
    Resync();
}

bool TFormDefMoney::TryAccept()
{
    ListBox1->hide();
    // The problem names the object of the control to focus, which is why every control was given
    // an object name.
    const auto problem = CheckPaymentEntry(m_payer, m_payee, ComUsage->currentText(), EditMoney->text());
    if (problem) {
        Inform(problem->message, Caption::system());
        if (auto* control = findChild<QWidget*>(problem->focus))
            control->setFocus();
        return false;
    }
    // The purpose is cut to UsageMaxBytes GBK bytes and trimmed before it joins the book, and the
    // book is saved only when AddUsage reports a change. A failed save is shown, but the dialog is
    // still accepted.
    const QString purpose = Gbk::leftBytes(ComUsage->currentText(), UsageMaxBytes).trimmed();
    if (DataMain().AddUsage(purpose)) {
        QString error;
        if (!DataMain().SaveUsage(&error))
            ShowError(error);
    }
    accept();
    return true;
}

void TFormDefMoney::TakeInto(TPayMoneyInfo& payment) const
{
    // The payer and payee come from the dialog's copies, never from the account boxes' text.
    TakePaymentEntry(payment, m_payer, m_payee, ComUsage->currentText(), EditMoney->text());
}
