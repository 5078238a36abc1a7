/*
 * Implements the grid's find dialog. The constructor fills a text field, a column combo and three
 * radio buttons from a TZurevGridSearchData. Chosen reads the same three back. Execute runs the
 * dialog modally and returns Chosen only when it was accepted. The accept override stands between
 * the OK button and closing.
 */
#include "shell/formsearch.h"

#include "platform/dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString searchCaption()
{
    return QStringLiteral("查找");
}

QLabel* buddyLabel(const QString& text, const QString& name, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TFormSearch::TFormSearch(QWidget* owner, const QStringList& titles, const TZurevGridSearchData& start)
    : QDialog(owner), m_input(new QLineEdit), m_column(new QComboBox), m_mode(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("FormSearch"));
    setWindowTitle(searchCaption());
    m_input->setObjectName(QStringLiteral("EditInput"));
    m_input->setText(start.SearchText);
    m_column->setObjectName(QStringLiteral("ComCol"));
    m_column->addItems(titles);
    m_column->setCurrentIndex(start.SearchCol);

    auto* fields = new QFormLayout;
    fields->addRow(buddyLabel(QStringLiteral("查找"), QStringLiteral("Label1"), m_input), m_input);
    fields->addRow(buddyLabel(QStringLiteral("范围"), QStringLiteral("Label2"), m_column), m_column);

    auto* modes = new QGroupBox(QStringLiteral("匹配方法"));
    modes->setObjectName(QStringLiteral("RadioGroup"));
    auto* modeLayout = new QVBoxLayout(modes);
    const QStringList modeTexts{QStringLiteral("起始串"), QStringLiteral("包含"), QStringLiteral("精确匹配")};
    // Each button's id is its loop index 0, 1 or 2. So start.MatchMode picks its button by the
    // same number, and Chosen turns checkedId straight back into a TMatchMode.
    for (int mode = 0; mode < modeTexts.size(); ++mode) {
        auto* button = new QRadioButton(modeTexts[mode]);
        m_mode->addButton(button, mode);
        modeLayout->addWidget(button);
    }
    m_mode->button(int(start.MatchMode))->setChecked(true);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Accepted goes through the overridden accept, so the empty-text check runs before the dialog
    // can close on OK or Enter.
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormSearch::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormSearch::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(modes);
    layout->addWidget(buttons);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TZurevGridSearchData TFormSearch::Chosen() const
{
    // The constructor checks one button and the group is exclusive, so checkedId is 0, 1 or 2 here
    // and never -1.
    return {m_input->text(), m_column->currentIndex(), TMatchMode(m_mode->checkedId())};
}

void TFormSearch::accept()
{
    // Only a wholly empty text is refused; spaces alone pass. On refusal the dialog stays open
    // with the focus back in the field.
    if (m_input->text().isEmpty()) {
        ShowError(QStringLiteral("查找的文字不能为空!"), searchCaption());
        m_input->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<TZurevGridSearchData> TFormSearch::Execute(QWidget* owner, const QStringList& titles,
                                                         const TZurevGridSearchData& start)
{
    // The dialog lives on the stack and is destroyed on return, so Chosen is read before Execute
    // returns.
    TFormSearch form(owner, titles, start);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Chosen();
}
