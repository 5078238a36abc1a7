#pragma once

#include "records/payinfo.h"

#include <functional>
#include <optional>

// The checks of the payee definition dialog's OK button and how its choices are written back
// into the payee, apart from the widgets.

enum class PayeeKind
{
    Qrb,
    OtherBank
};

// What the dialog holds when OK is pressed.
struct PayeeDialogInput
{
    PayeeKind kind = PayeeKind::Qrb;
    QString accNo; // as typed
    QString name;
    bool editable = false;
    QString openedAccNo; // the account number when the dialog opened; empty for a new payee
    bool openedAsQrb = true;
    bool branchChosen = false;
    bool counterChosen = false;
    bool quickMode = true;
    bool outletChosen = false; // quick mode
    QString typedOutlet;       // hand mode
};

// A refused OK: the text for the "提示" box and the control (object name) to focus.
struct DialogProblem
{
    QString message;
    QString focus;
    bool selectText = false; // select the focused edit's text

    friend bool operator==(const DialogProblem&, const DialogProblem&) = default;
};

using FindPayeeFn = std::function<const TPayeeInfo*(const QString& accNo)>;

// The first failing check in the dialog's order, or nothing when OK may close the dialog.
// findPayeeAny looks in the payee book, then among the local book's 澄行 entries.
std::optional<DialogProblem> CheckPayeeDialog(const PayeeDialogInput& input, const FindPayeeFn& findPayeeAny);

struct BranchChoice
{
    QString name;
    QString code;
};

struct CounterChoice
{
    QString name;
    QString number;
    QString ubankNo;
};

// The dialog's choices on an accepted OK.
struct PayeeDialogChoice
{
    PayeeKind kind = PayeeKind::Qrb;
    QString accNo;
    QString name;
    QString group;
    QString alias;
    // 澄行
    std::optional<BranchChoice> branch;
    std::optional<CounterChoice> counter; // only taken with a branch
    // another bank
    QString bankCode;    // empty for no bank
    QString outletName;  // chosen or typed
    QString outletUbank; // the chosen outlet's inter-bank number; empty when typed by hand
    QString province;    // the province box text
    QString cityCode;    // empty for no city
};

// Writes the choices into payee; the fields the dialog does not show are left as they were.
void WritePayeeBack(TPayeeInfo& payee, const PayeeDialogChoice& choice);
