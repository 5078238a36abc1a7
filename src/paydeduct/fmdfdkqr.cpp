/*
 * Shows a batch the bank accepted for pay or deduct, takes the next reviewer and the transaction
 * password, and posts the confirmation. ShowConfirmation parses the upload reply, builds a
 * TPayConfirmation from it and runs TfmDfdkqr modally. In the dialog, btnOkClick validates the
 * input, hands sendConfirmation to RunShowingResponseErrors, and always clears the password
 * afterwards. sendConfirmation posts the body built from the batch, the shown fields and the
 * session while a TRequestGuard is held. It then tells the clerk the server's answer and accepts
 * the dialog.
 */
#include "paydeduct/fmdfdkqr.h"

#include "paydeduct/payupload.h"
#include "platform/dialogs.h"
#include "server/logon.h"
#include "server/request.h"
#include "shell/disabledwhile.h"
#include "shell/session.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The password edit takes at most this many characters.
constexpr int kPasswordMax = 12;

} // namespace

TfmDfdkqr::TfmDfdkqr(const TPayConfirmation& batch, QWidget* parent) : QDialog(parent), m_batch(batch)
{
    setObjectName(QStringLiteral("fmDfdkqr"));
    setWindowTitle(QStringLiteral("代发代扣确认"));
    // IS_PAY "1" labels the account fields as the payee (收款人); any other value labels them as the
    // payer (付款人).
    const bool deduct = batch.IS_PAY == u"1";
    const QString party = deduct ? QStringLiteral("收款人") : QStringLiteral("付款人");

    grpAccount = new QGroupBox(this);
    grpAccount->setObjectName(QStringLiteral("grpAccount"));
    auto* accountForm = new QFormLayout(grpAccount);
    edtAccName = addField(accountForm, party + QStringLiteral("全称："), "edtAccName", batch.AccName);
    edtAccNo = addField(accountForm, party + QStringLiteral("账号："), "edtAccNo", batch.AccNo);
    edtBank = addField(accountForm, party + QStringLiteral("开户行："), "edtBank", batch.Bank);
    // Without an account the dialog shows the batch alone.
    grpAccount->setVisible(!batch.AccNo.trimmed().isEmpty());

    auto* batchGroup = new QGroupBox(this);
    auto* form = new QFormLayout(batchGroup);
    edtPayNum = addField(form, QStringLiteral("代发记录数："), "edtPayNum", batch.PayNum);
    edtPayTime = addField(form, QStringLiteral("上传时间："), "edtPayTime", batch.PayTime);
    edtMount = addField(form, QStringLiteral("金额："), "edtMount", batch.Amount);
    edtMtNum = addField(form, QStringLiteral("小写："), "edtMtNum", batch.AmtNum);
    edtUse = addField(form, QStringLiteral("用途："), "edtUse", batch.Use);
    edtMaker = addField(form, QStringLiteral("制单："), "edtMaker", batch.Maker);

    // Each checker's id is stored as item data. sendConfirmation passes only the combo's current
    // index into ConfirmInput.
    cmbChecker = new QComboBox(batchGroup);
    cmbChecker->setObjectName(QStringLiteral("cmbChecker"));
    for (const TPayChecker& checker : batch.Checkers)
        cmbChecker->addItem(checker.name, checker.id);
    lblChecker = new QLabel(QStringLiteral("选择下级复核员："), batchGroup);
    lblChecker->setBuddy(cmbChecker);
    form->addRow(lblChecker, cmbChecker);
    // The reviewer label and combo are shown or hidden together, both by choosesChecker.
    lblChecker->setVisible(batch.choosesChecker());
    cmbChecker->setVisible(batch.choosesChecker());

    edtPwd = new QLineEdit(batchGroup);
    edtPwd->setObjectName(QStringLiteral("edtPwd"));
    edtPwd->setEchoMode(QLineEdit::Password);
    edtPwd->setMaxLength(kPasswordMax);
    auto* pwdLabel = new QLabel(QStringLiteral("交易密码："), batchGroup);
    pwdLabel->setBuddy(edtPwd);
    form->addRow(pwdLabel, edtPwd);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &TfmDfdkqr::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grpAccount);
    layout->addWidget(batchGroup);
    layout->addWidget(buttons);
    // A fixed size constraint lets the dialog shrink when the account group is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edtPwd->setFocus();
}

QLineEdit* TfmDfdkqr::addField(QFormLayout* form, const QString& label, const char* name,
                               const QString& value)
{
    // The value fields are read-only, and their base colour is set to this dialog's window colour
    // so they look like fixed text.
    auto* edit = new QLineEdit(value, form->parentWidget());
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    QPalette grey = edit->palette();
    grey.setColor(QPalette::Base, palette().color(QPalette::Window));
    edit->setPalette(grey);
    auto* caption = new QLabel(label, form->parentWidget());
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
}

void TfmDfdkqr::btnOkClick()
{
    QString password = edtPwd->text();
    // When CheckConfirm reports a problem, its message is shown and nothing is sent.
    if (const auto problem = CheckConfirm(cmbChecker->currentText(), password)) {
        Dialogs().message(*problem);
    } else {
        RunShowingResponseErrors([&] { sendConfirmation(password); });
    }
    // The password leaves the edit and memory whatever happened.
    edtPwd->clear();
    // The local copy is wiped as well, since QString data can outlive the edit's text.
    WipeSecret(password);
}

void TfmDfdkqr::sendConfirmation(const QString& password)
{
    const ConfirmInput input{password,       edtAccNo->text(),  edtMtNum->text(),
                             edtUse->text(), edtPayNum->text(), cmbChecker->currentIndex()};
    // The reply is held in an optional so it can be filled inside the guard's scope and still be
    // read after the guard is released.
    std::optional<ReplyDocument> reply;
    {
        const TRequestGuard busy(this);
        // If the post throws, control leaves before hide, so the dialog stays open for another
        // try.
        reply.emplace(PostPayDeductMoney(QStringLiteral("/NQRB/NECV5B2BMainPlat"), FormContentType(),
                                         ConfirmBody(m_batch, input, Session())));
    }
    // The dialog is hidden before the server's message appears, so the message does not sit over a
    // form already sent.
    hide();
    Inform(ConfirmedMessage(reply->Root()));
    accept();
}

void ShowConfirmation(bool isDeduct, const QString& ectip, const QString& replyText)
{
    // A server error in the reply itself is the caller's to show.
    const ReplyDocument reply(replyText);
    // CheckReply runs outside the try, so its errors propagate to the caller rather than being
    // caught below.
    CheckReply(reply);
    try {
        // Any EResponseError raised while reading the confirmation or while the dialog runs is
        // shown as a load failure.
        TfmDfdkqr dialog(ReadConfirmation(reply.Root(), isDeduct, ectip, Session()));
        dialog.exec();
    } catch (const EResponseError& error) {
        ShowError(QStringLiteral("加载失败，") + error.Message());
    }
}
