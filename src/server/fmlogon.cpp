/*
 * Holds the logon dialog, the announcement dialog and RunLogon, the entry point that drives them.
 * Button1Click checks and normalizes the typed fields, wipes each copy of the password, and sends
 * the logon. When the session is then online, it shows any announcement and accepts. While a
 * request is running, both buttons are disabled; closeEvent and reject treat the disabled Button1
 * as a busy flag and refuse to close. done clears all three edits whatever the result.
 */
#include "server/fmlogon.h"

#include "platform/dialogs.h"
#include "server/logon.h"
#include "server/request.h"
#include "shell/disabledwhile.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A maxLength of 0 or less keeps QLineEdit's default limit; the password edit uses that.
QLineEdit* makeEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setMinimumWidth(200);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1StringView(name));
    return button;
}

void addRow(QGridLayout* grid, int row, const char* labelName, const QString& caption, QLineEdit* edit)
{
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setObjectName(QLatin1StringView(labelName));
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
}

} // namespace

TfmLogon::TfmLogon(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmLogon"));
    setWindowTitle(QStringLiteral("网上银行单位客户登录"));
    // A fixed-size dialog with only a title and a close button, with no minimize or maximize
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    edtCustId = makeEdit(this, "edtCustId", 21);
    EdtOperId = makeEdit(this, "EdtOperId", 6);
    edtLogpwd = makeEdit(this, "edtLogpwd", 0);
    edtLogpwd->setEchoMode(QLineEdit::Password);
    edtLogpwd->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    Button1 = makeButton(this, "Button1", QStringLiteral("登录"));
    Button2 = makeButton(this, "Button2", QStringLiteral("取消"));
    // Enter starts the logon; Button2 is not auto-default, so Enter still goes to Button1 when
    // focus is on Button2.
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    Button2->setAutoDefault(false);

    auto* grid = new QGridLayout;
    addRow(grid, 0, "Label1", QStringLiteral("客户识别号："), edtCustId);
    addRow(grid, 1, "Label2", QStringLiteral("操作员代码："), EdtOperId);
    addRow(grid, 2, "Label3", QStringLiteral("登录密码："), edtLogpwd);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TfmLogon::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfmLogon::reject);
}

// The return after the switch covers a LogonField value that none of the cases names.
QLineEdit* TfmLogon::edit(LogonField field) const
{
    switch (field) {
    case LogonField::CustomerId:
        return edtCustId;
    case LogonField::OperatorId:
        return EdtOperId;
    case LogonField::Password:
        return edtLogpwd;
    }
    return edtCustId;
}

void TfmLogon::Button1Click()
{
    // Set inside the busy scope but used after it, so the buttons are enabled again before
    // accept() runs.
    bool online = false;
    {
        DisabledWhile busy{Button1, Button2};
        LogonInput input{edtCustId->text(), EdtOperId->text(), edtLogpwd->text()};
        const std::optional<LogonProblem> problem = CheckLogonInput(input);
        // Whatever CheckLogonInput left in input goes back to the two visible edits, whether or
        // not it reported a problem.
        edtCustId->setText(input.customerId);
        EdtOperId->setText(input.operatorId);
        if (problem) {
            // Each way out wipes the local copy of the password.
            WipeSecret(input.password);
            if (problem->clearPassword)
                edtLogpwd->clear();
            Inform(problem->message);
            edit(problem->focus)->setFocus();
            return;
        }
        // The password leaves the edit now; a failed attempt means typing it again.
        edtLogpwd->clear();
        TLOGON logon;
        FillLogon(logon, input);
        // FillLogon has already copied the password into logon, so the copy in input can be wiped.
        WipeSecret(input.password);
        RunShowingResponseErrors([&logon] { TGetData::SendLogon(logon); });
        // Success is read from the session's Online flag, not from the request call.
        online = Session().Online;
        if (online)
            RunShowingResponseErrors([this] { ShowMsg(); });
    }
    if (online)
        accept();
}

void TfmLogon::ShowMsg()
{
    // An empty optional means there is no announcement, so nothing is shown.
    const std::optional<QString> announcement = QueryAnnouncement();
    if (!announcement)
        return;
    TFormShowUpdateMsg dialog(*announcement);
    dialog.exec();
}

void TfmLogon::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edtCustId->setFocus();
}

void TfmLogon::closeEvent(QCloseEvent* event)
{
    // No closing while a logon request is under way.
    if (!Button1->isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfmLogon::reject()
{
    // Esc, 取消 and reject() do nothing while a request is running.
    if (Button1->isEnabled())
        QDialog::reject();
}

void TfmLogon::done(int result)
{
    // Accepted and rejected runs alike leave blank edits, so the password does not stay in the
    // widget and a reused dialog starts empty.
    clearEdits();
    QDialog::done(result);
}

void TfmLogon::clearEdits()
{
    edtCustId->clear();
    EdtOperId->clear();
    edtLogpwd->clear();
}

TFormShowUpdateMsg::TFormShowUpdateMsg(const QString& message, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormShowUpdateMsg"));
    setWindowTitle(QStringLiteral("客户端公告"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* txt2 = new QLabel(QStringLiteral("公告内容："), this);
    txt2->setObjectName(QStringLiteral("txt2"));
    auto* pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setAutoFillBackground(true);
    QPalette white = pnl1->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnl1->setPalette(white);
    pnl1->setFrameShape(QFrame::StyledPanel);
    txt1 = new QLabel(message, pnl1);
    txt1->setObjectName(QStringLiteral("txt1"));
    // Plain text, so any markup in the announcement is shown as typed rather than rendered.
    txt1->setTextFormat(Qt::PlainText);
    txt1->setWordWrap(true);
    txt1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    txt1->setMinimumWidth(360);
    auto* panelLayout = new QVBoxLayout(pnl1);
    panelLayout->addWidget(txt1);
    panelLayout->addStretch();
    auto* btn2 = makeButton(this, "btn2", QStringLiteral("确 定"));
    btn2->setDefault(true);
    connect(btn2, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txt2);
    // The stretch factor of 1 gives the white panel any extra height.
    layout->addWidget(pnl1, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void RunLogon(QWidget* mainWindow)
{
    // While online, the logon is refused with a message, and the main window is left untouched.
    if (Session().Online) {
        ShowMessage(QStringLiteral("客户端已与服务器联机，请先退出企业网银再进行登陆操作。"));
        return;
    }
    // The main window stays disabled until the trade type is known, so no menu entry can send meanwhile.
    DisabledWhile disabled{mainWindow};
    TfmLogon dialog;
    if (dialog.exec() == QDialog::Accepted)
        RunShowingResponseErrors([] { CompleteLogon(); });
}
