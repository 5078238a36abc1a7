/*
 * Builds the upload panel. The clerk picks credit or deduct, and the bank's project list for that
 * mode fills the item combo. The chosen item's uses then fill the use combo, and a locked use
 * shows the count and amount fields. Both lists are fetched together on the first mode click and
 * kept until logoff, when the main form's hook clears them. Submission checks the choice, asks the
 * host screen through HasData and ReadyToSend, and confirms records with hidden separators. It
 * then posts the prepared record lines on the chosen item's route with the session.
 */
#include "paydeduct/fmpayfileupload.h"

#include "paydeduct/fmdfdkqr.h"
#include "paydeduct/recordline.h"
#include "records/separatorbytes.h"
#include "server/request.h"
#include "shell/datamain.h"
#include "shell/disabledwhile.h"
#include "shell/formmain.h"
#include "shell/session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

QLabel* labelFor(QWidget* buddy, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TfmPayFileUpload::TfmPayFileUpload(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlUpload"));

    auto* modeBox = new QGroupBox(this);
    modeBox->setObjectName(QStringLiteral("rgIsPayMode"));
    modeBox->setAccessibleName(QStringLiteral("代发代扣方式"));
    rbCredit = new QRadioButton(QStringLiteral("批量代发"), modeBox);
    rbCredit->setObjectName(QStringLiteral("rbPayMode0"));
    rbDeduct = new QRadioButton(QStringLiteral("批量代扣"), modeBox);
    rbDeduct->setObjectName(QStringLiteral("rbPayMode1"));
    m_modes = new QButtonGroup(this);
    m_modes->addButton(rbCredit, int(PayMode::Credit));
    m_modes->addButton(rbDeduct, int(PayMode::Deduct));
    auto* modeLayout = new QHBoxLayout(modeBox);
    modeLayout->addWidget(rbCredit);
    modeLayout->addWidget(rbDeduct);
    // idClicked fires only on a user click, so the unchecking done by clearMode never re-enters
    // the list loading.
    connect(m_modes, &QButtonGroup::idClicked, this, [this] { rgIsPayModeClick(); });

    cmItemName = new QComboBox(this);
    cmItemName->setObjectName(QStringLiteral("cmItemName"));
    cmItemName->setMinimumContentsLength(12);
    // activated fires only on a user pick, not when the combos are refilled in code, so refills
    // call the change handlers themselves.
    connect(cmItemName, &QComboBox::activated, this, [this] { cmItemNameChange(); });
    cmUse = new QComboBox(this);
    cmUse->setObjectName(QStringLiteral("cmUse"));
    cmUse->setMinimumContentsLength(8);
    connect(cmUse, &QComboBox::activated, this, [this] { cmUseChange(); });

    pnlJiami = new QWidget(this);
    pnlJiami->setObjectName(QStringLiteral("pnlJiami"));
    edtCnt = new QLineEdit(pnlJiami);
    edtCnt->setObjectName(QStringLiteral("edtCnt"));
    // The count accepts digits only and the amount digits and points only; both may be left empty,
    // since each pattern allows zero characters.
    edtCnt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtCnt));
    edtJin = new QLineEdit(pnlJiami);
    edtJin->setObjectName(QStringLiteral("edtJin"));
    edtJin->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\d.]*")), edtJin));
    auto* totals = new QHBoxLayout(pnlJiami);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->addWidget(labelFor(edtCnt, QStringLiteral("总笔数："), pnlJiami));
    totals->addWidget(edtCnt);
    totals->addWidget(new QLabel(QStringLiteral("笔"), pnlJiami));
    totals->addWidget(labelFor(edtJin, QStringLiteral("总金额："), pnlJiami));
    totals->addWidget(edtJin);
    totals->addWidget(new QLabel(QStringLiteral("元"), pnlJiami));
    // The panel stays hidden until a locked use is chosen; cmUseChange shows it.
    pnlJiami->hide();

    BitBtn2 = new QPushButton(QStringLiteral("提交代发代扣"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn2, &QPushButton::clicked, this, &TfmPayFileUpload::BitBtn2Click);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(modeBox);
    layout->addWidget(labelFor(cmItemName, QStringLiteral("项目名称："), this));
    layout->addWidget(cmItemName);
    layout->addWidget(labelFor(cmUse, QStringLiteral("用途："), this));
    layout->addWidget(cmUse);
    layout->addWidget(pnlJiami);
    layout->addStretch(1);
    layout->addWidget(BitBtn2);

    // The main form calls this hook on logoff. The destructor clears it, so no call reaches a
    // destroyed panel.
    if (TFormMain* main = FormMain())
        main->ResetPayFileOnLogoff = [this] { ResetOnLogoff(); };
}

TfmPayFileUpload::~TfmPayFileUpload()
{
    if (TFormMain* main = FormMain())
        main->ResetPayFileOnLogoff = nullptr;
}

std::optional<PayMode> TfmPayFileUpload::selectedMode() const
{
    const int id = m_modes->checkedId();
    // checkedId is -1 while no button is checked, which becomes no mode.
    return id < 0 ? std::nullopt : std::optional<PayMode>(PayMode(id));
}

void TfmPayFileUpload::clearMode()
{
    // An exclusive group never lets its checked button be unchecked, so exclusivity is lifted
    // while both are cleared and then restored.
    m_modes->setExclusive(false);
    rbCredit->setChecked(false);
    rbDeduct->setChecked(false);
    m_modes->setExclusive(true);
}

const TPayChoices& TfmPayFileUpload::choicesOf(PayMode mode) const
{
    return mode == PayMode::Credit ? m_credit : m_deduct;
}

void TfmPayFileUpload::loadLists()
{
    // When offline, the main form's logon is tried first. If still offline afterwards, the lists
    // stay unloaded and m_loaded stays false.
    if (!Session().Online && FormMain())
        FormMain()->btnEnterClick();
    if (!Session().Online)
        return;
    const auto fetch = [](PayMode mode) {
        return PostRequest(QStringLiteral("/NQRB/NECV5B2BMainPlat"), FormContentType(),
                           ProjectListBody(mode, Session()));
    };
    // Both mode lists are fetched in one go, credit first, so a later mode switch needs no
    // request.
    const ReplyDocument credit = fetch(PayMode::Credit);
    m_credit = ReadPayChoices(credit.Root());
    const ReplyDocument deduct = fetch(PayMode::Deduct);
    TPayChoices deductChoices = ReadPayChoices(deduct.Root());
    // Only the deduct reply, the later of the two, updates the session. Its choices go into
    // m_deduct only after the takeover returns.
    TakeOverSession(deduct.Root(), Session());
    m_deduct = std::move(deductChoices);
    Session().Online = true;
    // This line is reached only when both fetches return. m_loaded is what stops the next mode
    // click from fetching again.
    m_loaded = true;
}

void TfmPayFileUpload::rgIsPayModeClick()
{
    {
        // The inner braces end the guard once the fetch is done, before the combos are filled.
        const TRequestGuard busy(nullptr);
        if (!m_loaded)
            RunShowingResponseErrors([this] { loadLists(); });
    }
    // A failed or offline load unchecks the mode just clicked, so no mode appears chosen without
    // its lists.
    if (!m_loaded) {
        clearMode();
        return;
    }
    cmItemName->clear();
    // A click always leaves a button checked, so the mode dereferenced here is present.
    for (const TPayItem& item : choicesOf(*selectedMode()).Items)
        cmItemName->addItem(item.ITEMNAME);
    cmItemNameChange();
}

void TfmPayFileUpload::cmItemNameChange()
{
    cmUse->clear();
    const std::optional<PayMode> mode = selectedMode();
    if (!mode)
        return;
    const TPayChoices& choices = choicesOf(*mode);
    const int index = cmItemName->currentIndex();
    // An empty project list or no current item informs the clerk and leaves the use combo empty.
    // cmUseChange still runs, so the totals panel hides.
    if (choices.Items.isEmpty() || index < 0) {
        Inform(QStringLiteral("对不起，您没有可以选择的当前代发代扣项目！"));
    } else {
        for (const TPayUse& use : choices.usesOf(choices.Items[index]))
            cmUse->addItem(use.USENAME);
    }
    cmUseChange();
}

void TfmPayFileUpload::cmUseChange()
{
    const PayUploadChoice choice = currentChoice();
    // The panel shows only for a locked use. With no use chosen, as for an item that has no uses,
    // it hides.
    pnlJiami->setVisible(choice.use && choice.use->locked());
}

PayUploadChoice TfmPayFileUpload::currentChoice() const
{
    PayUploadChoice choice;
    choice.mode = selectedMode();
    // Each combo index is checked against its list, so a stale index gives no item or use rather
    // than a wrong one.
    if (choice.mode && m_loaded) {
        const TPayChoices& choices = choicesOf(*choice.mode);
        const int item = cmItemName->currentIndex();
        if (item >= 0 && item < choices.Items.size()) {
            choice.item = choices.Items[item];
            const QList<TPayUse> uses = choices.usesOf(*choice.item);
            const int use = cmUse->currentIndex();
            if (use >= 0 && use < uses.size())
                choice.use = uses[use];
        }
    }
    // isHidden follows the explicit show and hide calls, so the flag is right even while the whole
    // panel is off screen.
    choice.totalsShown = !pnlJiami->isHidden();
    choice.count = edtCnt->text();
    choice.amount = edtJin->text();
    return choice;
}

void TfmPayFileUpload::BitBtn2Click()
{
    // The guard covers the host screen when there is one, and lasts through the checks, the
    // confirmation and the submit.
    const TRequestGuard busy(parentWidget() ? parentWidget() : this);
    const PayUploadChoice choice = currentChoice();
    // An unset HasData counts as no data. Any problem text stops here, before ReadyToSend, which
    // may save grid rows.
    if (const auto problem = CheckPayUpload(HasData && HasData(), choice)) {
        Dialogs().message(*problem);
        return;
    }
    // An unset ReadyToSend lets the batch go; a false answer stops it with no message from this
    // panel.
    if (ReadyToSend && !ReadyToSend())
        return;
    const TPayDeductWork& work = DataMain().Work.PayDeduct;
    if (!ConfirmHiddenSeparator(HiddenSeparatorRecordsWarning(work.PayRecords, work.Template.columnNames(),
                                                              work.Template.ListSeparator)))
        return;
    RunShowingResponseErrors([&] { submit(choice); });
}

void TfmPayFileUpload::submit(const PayUploadChoice& choice)
{
    TPayDeductWork& work = DataMain().Work.PayDeduct;
    // The lines are prepared with the template's end sign and list separator, the same separator
    // the hidden-separator check used.
    const QStringList lines =
        PreparedFileLines(work.PayRecords, work.Template.addsEndSign(), work.Template.ListSeparator);
    // The route path comes from the chosen item; the body is built from the lines, the choice and
    // the session.
    const ReplyDocument reply = PostPayDeductMoney(PayUploadRouteFor(*choice.item).path, PayUploadHeaders(),
                                                   PayUploadBody(lines, choice, Session()));
    // Only records the bank took count as gone out: after a failure they are still unsaved work.
    work.Exported = true;
    // The confirmation differs for deduct and credit, and shows the item's tip beside the reply
    // text.
    ShowConfirmation(*choice.mode == PayMode::Deduct, choice.item->ITEMECTIP, reply.text());
}

void TfmPayFileUpload::ResetOnLogoff()
{
    // Clearing m_loaded makes the next mode click fetch both lists again under the new logon.
    m_loaded = false;
    m_credit = {};
    m_deduct = {};
    clearMode();
    cmItemName->clear();
    cmUse->clear();
    pnlJiami->hide();
}
