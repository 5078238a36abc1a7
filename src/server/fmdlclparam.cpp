/*
 * Builds the dialog in which the clerk picks one parameter file to download and sends the request
 * for it. The checked radio button maps to a ParamFile; the template choice also needs an entry
 * from the combo box. The combo's entries are fetched once, on the first show, while both buttons
 * are disabled. Pressing 确定 builds a request from the session and posts it. Errors are shown over
 * the dialog, which stays open after every download.
 */
#include "server/fmdlclparam.h"

#include "platform/dialogs.h"
#include "shell/session.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The group must already have a layout, because the button is appended to group->layout(); the
// constructor sets that layout before the first call.
QRadioButton* addChoice(QGroupBox* group, const char* name, const QString& text)
{
    auto* button = new QRadioButton(text, group);
    button->setObjectName(QLatin1StringView(name));
    group->layout()->addWidget(button);
    return button;
}

// The box owns the returned button; the object name lets the button be found by name, like the
// other widgets.
QPushButton* addButton(QDialogButtonBox* box, const char* name, const QString& text,
                       QDialogButtonBox::ButtonRole role)
{
    QPushButton* button = box->addButton(text, role);
    button->setObjectName(QLatin1StringView(name));
    return button;
}

// The clerk's buttons are disabled while a request runs and come back however it ended.
class ButtonsBusy
{
public:
    // The buttons are re-enabled unconditionally, not restored to their previous state, so a
    // button that was already disabled comes back enabled.
    explicit ButtonsBusy(std::initializer_list<QPushButton*> buttons) : m_buttons(buttons)
    {
        for (QPushButton* button : m_buttons)
            button->setEnabled(false);
    }
    ~ButtonsBusy()
    {
        for (QPushButton* button : m_buttons)
            button->setEnabled(true);
    }
    // Not copyable, so the destructor re-enables the buttons exactly once.
    ButtonsBusy(const ButtonsBusy&) = delete;
    ButtonsBusy& operator=(const ButtonsBusy&) = delete;

private:
    QList<QPushButton*> m_buttons;
};

} // namespace

TfrmDlClParam::TfrmDlClParam(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDlClParam"));
    setWindowTitle(QStringLiteral("更新客户端软件参数"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* group = new QGroupBox(QStringLiteral("请选择需要下载的文件"), this);
    group->setObjectName(QStringLiteral("rgDCItem"));
    // Must come before the addChoice calls, which append to this layout.
    group->setLayout(new QVBoxLayout);
    rbPayer = addChoice(group, "rbPayer", QStringLiteral("付款人名册"));
    rbPayee = addChoice(group, "rbPayee", QStringLiteral("收款人名册"));
    rbBank = addChoice(group, "rbBank", QStringLiteral("联行号相关文件"));
    rbMode = addChoice(group, "rbMode", QStringLiteral("代发代扣模板下载"));
    cmbMode = new QComboBox(group);
    cmbMode->setObjectName(QStringLiteral("cmbMode"));
    cmbMode->setEditable(false);
    cmbMode->setAccessibleName(QStringLiteral("代发代扣模板"));
    cmbMode->setMinimumContentsLength(24);
    group->layout()->addWidget(cmbMode);
    layout->addWidget(group);
    // The check is made before the toggled connections exist, so rbClick does not run here; that
    // is why the combo is disabled by hand on the next line.
    rbPayer->setChecked(true);
    cmbMode->setEnabled(false);
    // Each change fires toggled on both the button turning off and the one turning on, so rbClick
    // runs twice; that does no harm because it only reads the current state.
    for (QRadioButton* button : {rbPayer, rbPayee, rbBank, rbMode})
        connect(button, &QRadioButton::toggled, this, &TfrmDlClParam::rbClick); // keys too

    auto* buttons = new QDialogButtonBox(this);
    btnOk = addButton(buttons, "btnOk", QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    btnCancel = addButton(buttons, "btnCancel", QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    btnOk->setDefault(true);
    layout->addWidget(buttons);
    // The buttons are wired one by one: the box's accepted() would close the dialog after a download.
    connect(btnOk, &QPushButton::clicked, this, &TfrmDlClParam::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDlClParam::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // std::exchange returns the old flag, so FormCreate runs on the first show only, and a later
    // exec() of the same dialog does not fetch the entries again.
    if (!std::exchange(m_created, true))
        FormCreate();
}

void TfrmDlClParam::FormCreate()
{
    {
        // The inner scope re-enables the buttons before the combo is filled.
        ButtonsBusy busy{btnOk, btnCancel};
        // The entries read before a failure are still offered.
        RunShowingResponseErrors([this] { LoadTemplateChoices(m_choices); });
    }
    for (const TModeItem& item : m_choices)
        cmbMode->addItem(item.MODENAME);
    // No template is preselected, so the clerk has to pick one: with index -1, btnOkClick refuses
    // the template download.
    cmbMode->setCurrentIndex(-1);
}

void TfrmDlClParam::rbClick()
{
    cmbMode->setEnabled(rbMode->isChecked());
}

// When none of Payee, BankCodes or Template is checked, the result falls back to Payer.
ParamFile TfrmDlClParam::checkedFile() const
{
    if (rbPayee->isChecked())
        return ParamFile::Payee;
    if (rbBank->isChecked())
        return ParamFile::BankCodes;
    return rbMode->isChecked() ? ParamFile::Template : ParamFile::Payer;
}

void TfrmDlClParam::btnOkClick()
{
    const ParamFile file = checkedFile();
    const int chosen = cmbMode->currentIndex();
    // The combo's entries mirror m_choices in order, so a valid index is in the range [0, size).
    // For example, index -1 (nothing picked) shows the message and moves focus to the combo.
    if (file == ParamFile::Template && (chosen < 0 || chosen >= m_choices.size())) {
        Inform(NoTemplateChosenMessage());
        cmbMode->setFocus();
        return;
    }
    // Points into m_choices, which the request below does not change. Null for every file except a
    // template.
    const TModeItem* mode = file == ParamFile::Template ? &m_choices[chosen] : nullptr;
    ButtonsBusy busy{btnOk, btnCancel};
    RunShowingResponseErrors([&] {
        const ParamRequest request = ParamDownloadRequest(file, mode, Session());
        PostDownload(request.path, request.body);
    });
}
