/*
 * Shows the lines of a reference-data update, one per line, in a read-only text box, and reports
 * whether the clerk accepted. Confirm builds the dialog on the stack and runs it modally.
 */
#include "server/fmrefdatapreview.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormRefDataPreview::TFormRefDataPreview(const QStringList& lines, QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("联行号文件更新预览"));
    auto* layout = new QVBoxLayout(this);

    const QString prompt = QStringLiteral("按“确定”更新以下三个文件，按“取消”不作更改：");
    auto* label = new QLabel(prompt, this);
    layout->addWidget(label);

    auto* changes = new QPlainTextEdit(lines.join(u'\n'), this);
    changes->setObjectName(QStringLiteral("memChanges"));
    changes->setReadOnly(true);
    changes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab moves focus to the buttons instead of staying in the text.
    changes->setTabChangesFocus(true);
    changes->setAccessibleName(prompt);
    changes->setMinimumSize(640, 360);
    label->setBuddy(changes);
    layout->addWidget(changes);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Nothing is replaced unless the clerk asks for it: Enter on the text cancels.
    cancel->setDefault(true);
    layout->addWidget(buttons);
    // Both buttons are routed by their roles, so 确定 accepts and 取消 rejects.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Focus starts on the text, so it can be read from the keyboard at once, while Enter goes to
    // the default 取消.
    changes->setFocus();
}

bool TFormRefDataPreview::Confirm(const QStringList& lines, QWidget* owner)
{
    TFormRefDataPreview preview(lines, owner);
    return preview.exec() == QDialog::Accepted;
}
