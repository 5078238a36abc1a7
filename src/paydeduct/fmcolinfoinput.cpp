/*
 * Asks for the name of one template column, showing its position read-only with the focus on the
 * name. accept refuses a name that is blank after TrimBlanks and keeps the dialog open. Execute
 * returns the name as typed, untrimmed, or an empty string on cancel, which callers read as
 * cancel.
 */
#include "paydeduct/fmcolinfoinput.h"

#include "platform/dialogs.h"
#include "records/amounts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormColInfoInput::TFormColInfoInput(const QString& position, const QString& name, QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormColInfoInput"));
    setWindowTitle(QStringLiteral("自定义模板"));
    auto* positionText = new QLineEdit(position, this);
    positionText->setObjectName(QStringLiteral("edtPosition"));
    positionText->setReadOnly(true);
    edtName = new QLineEdit(name, this);
    edtName->setObjectName(QStringLiteral("edtName"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormColInfoInput::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormColInfoInput::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("列位置："), positionText);
    form->addRow(QStringLiteral("列名称："), edtName);
    form->addRow(buttons);
    edtName->setFocus();
}

void TFormColInfoInput::accept()
{
    // A name made only of blanks is refused here, but a name with blanks around real text passes
    // and keeps those blanks.
    if (TrimBlanks(edtName->text()).isEmpty()) {
        Warn(QStringLiteral("列名称不能为空"), Caption::system());
        // The focus goes back to the name so the clerk can retype it at once.
        edtName->setFocus();
        return;
    }
    QDialog::accept();
}

QString TFormColInfoInput::Execute(const QString& position, const QString& name, QWidget* owner)
{
    TFormColInfoInput dialog(position, name, owner);
    // The text is read from the edit after exec, while the dialog still exists, and only when the
    // dialog was accepted.
    return dialog.exec() == QDialog::Accepted ? dialog.edtName->text() : QString();
}
