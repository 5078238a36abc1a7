/*
 * Tests for the payee dialog's checks and for writing the dialog's choices back to a payee, with
 * no screen involved. `CheckPayeeDialog` takes a plain input record and a lookup that returns the
 * known payee for an account number, or null. It returns nothing, or the first problem found: its
 * message, the widget to focus, and whether to select that widget's text. The table lists the
 * cases in the order the checks run, so each case passes every earlier check and fails only the
 * check it names. The two `WritePayeeBack` tests show which `TPayeeInfo` fields each payee kind
 * sets, clears or leaves alone.
 */
#include "books/payeecheck.h"

#include "bookfixtures.h"

#include <gtest/gtest.h>

namespace {

// The payee book and the local book's 澄行 entries hold "622" only.
const TPayeeInfo* FindKnown(const QString& accNo)
{
    // The entry is static so that the returned pointer stays valid after the function returns. The
    // match is exact, so the " 622 " case can only find it if the checker trims the number before
    // the lookup.
    static const TPayeeInfo known = MakePayee(u"622"_s, u"1"_s);
    return accNo == u"622" ? &known : nullptr;
}

// The input is a 澄行 payee with every required value present and openedAccNo left at its default.
// The cases treat such an input as a new payee, and it passes every check unless its number is
// 622.
PayeeDialogInput NewQrb(const QString& accNo)
{
    PayeeDialogInput input;
    input.kind = PayeeKind::Qrb;
    input.accNo = accNo;
    input.name = u"张三"_s;
    input.editable = true;
    input.branchChosen = true;
    input.counterChosen = true;
    return input;
}

// The input starts as an otherwise valid 澄行 input switched to the other-bank kind. quickMode
// decides whether the outlet must be picked (outletChosen) or typed (typedOutlet). Neither is set
// here, so the outlet check fails until a case supplies one.
PayeeDialogInput OtherBank(bool quick)
{
    PayeeDialogInput input = NewQrb(u"9001"_s);
    input.kind = PayeeKind::OtherBank;
    input.quickMode = quick;
    return input;
}

// An empty expected value means the input must pass every check.
struct CheckCase
{
    const char* what;
    PayeeDialogInput input;
    std::optional<DialogProblem> expected;
};

// select stays false except in the duplicate-number cases, which expect the account text to be
// selected.
DialogProblem Problem(const char16_t* message, const char16_t* focus, bool select = false)
{
    return {QString::fromUtf16(message), QString::fromUtf16(focus), select};
}

// The input is taken by value, so each case changes only its own copy.
template <class Change> PayeeDialogInput With(PayeeDialogInput input, Change change)
{
    change(input);
    return input;
}

} // namespace

TEST(PayeeDialogCheck, EveryCheckInItsOrderWithItsMessageAndFocus)
{
    const std::vector<CheckCase> cases = {
        {"blank account number comes first",
         With(NewQrb(u"  "_s),
              [](auto& i) {
                  // The account number is only blanks, and the name and branch are also missing.
                  // The account message is still expected, which shows that the account check runs
                  // first.
                  i.name.clear();
                  i.branchChosen = false;
              }),
         Problem(u"收款账号：不能空，请填写！", u"EditAccNo")},
        {"blank name", With(NewQrb(u"1"_s), [](auto& i) { i.name = u" "_s; }),
         Problem(u"账户名称：不能空，请填写！", u"EditName")},
        {"no branch",
         With(NewQrb(u"1"_s),
              [](auto& i) {
                  i.branchChosen = false;
                  i.counterChosen = false;
              }),
         Problem(u"一级分行：不能空，请选择！", u"comBranch")},
        {"no outlet", With(NewQrb(u"1"_s), [](auto& i) { i.counterChosen = false; }),
         Problem(u"开户机构：不能空，请选择！", u"ComCounter")},
        {"locked existing payee needs no branch",
         With(NewQrb(u"1"_s),
              [](auto& i) {
                  // A locked payee whose number is unchanged skips the branch check, so a missing
                  // branch passes.
                  i.editable = false;
                  i.openedAccNo = u"1"_s;
                  i.branchChosen = false;
              }),
         std::nullopt},
        {"new payee with a known number", NewQrb(u" 622 "_s),
         Problem(u"账号[622]在收款名册中已经存在！", u"EditAccNo", true)},
        {"number changed into a known one", With(NewQrb(u"622"_s), [](auto& i) { i.openedAccNo = u"600"_s; }),
         Problem(u"账号[622]在收款名册中已经存在！", u"EditAccNo", true)},
        {"own number of a 澄行 payee", With(NewQrb(u"622"_s), [](auto& i) { i.openedAccNo = u"622"_s; }),
         std::nullopt},
        {"other bank's payee switched to 澄行",
         With(NewQrb(u"622"_s),
              [](auto& i) {
                  // The payee was opened as another bank's entry with its own number 622. Turning
                  // it into 澄行 gives its own message instead of passing the way the own-number
                  // case does.
                  i.openedAccNo = u"622"_s;
                  i.openedAsQrb = false;
              }),
         Problem(u"账号[622]在收款名册中已经存在，不允许修改账户类别！", u"EditAccNo", true)},
        {"unknown 澄行 number", NewQrb(u"700"_s), std::nullopt},
        {"quick mode without outlet", OtherBank(true),
         Problem(u"开户机构：不能空，请选择！", u"comUCounter")},
        {"quick mode with outlet", With(OtherBank(true), [](auto& i) { i.outletChosen = true; }),
         std::nullopt},
        {"hand mode with a blank name", With(OtherBank(false), [](auto& i) { i.typedOutlet = u"  "_s; }),
         Problem(u"开户机构：不能空，请输入！", u"comUCounter")},
        {"hand mode with a name", With(OtherBank(false), [](auto& i) { i.typedOutlet = u"某银行"_s; }),
         std::nullopt},
        {"other bank is never checked for duplicates",
         With(OtherBank(false),
              [](auto& i) {
                  // 622 is a known number, yet the other-bank kind never looks it up.
                  i.accNo = u"622"_s;
                  i.typedOutlet = u"某银行"_s;
              }),
         std::nullopt},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<DialogProblem> problem = CheckPayeeDialog(c.input, FindKnown);
        // This is an ASSERT so that `c.expected->` below is never reached on an empty optional. A
        // mismatch therefore stops the remaining cases too.
        ASSERT_EQ(problem.has_value(), c.expected.has_value());
        if (problem) {
            EXPECT_EQ(problem->message, c.expected->message);
            EXPECT_EQ(problem->focus, c.expected->focus);
            EXPECT_EQ(problem->selectText, c.expected->selectText);
        }
    }
}

TEST(PayeeDialogWriteBack, QrbKindTakesBranchAndOutletAndClearsTheOtherBankFields)
{
    // The payee starts as kind "0" with other-bank fields filled, so the test can see them
    // cleared.
    TPayeeInfo payee = MakePayee(u"1"_s, u"0"_s, u"999"_s);
    payee.BankCode = u"102"_s;
    payee.AreaProv = u"北京"_s;
    payee.AreaCode = u"1000"_s;
    payee.ExchangeNo = u"X"_s;
    PayeeDialogChoice choice;
    choice.kind = PayeeKind::Qrb;
    choice.accNo = u" 622 "_s;
    choice.name = u"张三"_s;
    choice.group = u"组"_s;
    choice.branch = BranchChoice{u"北京分行"_s, u"110"_s};
    // The outlet choice carries three values. The test expects the third to end up in UbankNo.
    choice.counter = CounterChoice{u"海淀支行"_s, u"1101"_s, u"3011"_s};

    WritePayeeBack(payee, choice);

    // The chosen number " 622 " is stored trimmed.
    EXPECT_EQ(payee.RcvAccNo, u"622");
    EXPECT_EQ(payee.IsQRB, u"1");
    EXPECT_EQ(payee.BranchName + payee.BranchCode, u"北京分行110");
    EXPECT_EQ(payee.CounterName + payee.CounterNo + payee.UbankNo, u"海淀支行11013011");
    EXPECT_TRUE(QString(payee.BankCode + payee.AreaProv + payee.AreaCode).isEmpty());
    EXPECT_EQ(payee.SortID, u"组");
    // ExchangeNo is not part of the choice and must stay as it was.
    EXPECT_EQ(payee.ExchangeNo, u"X");
}

TEST(PayeeDialogWriteBack, HandTypedOtherBankPayeeGetsNoInterBankNumber)
{
    // The payee starts as 澄行 with branch, outlet number and an inter-bank number, all of which
    // must be emptied.
    TPayeeInfo payee = MakePayee(u"1"_s, u"1"_s, u"3011"_s);
    payee.BranchName = u"北京分行"_s;
    payee.BranchCode = u"110"_s;
    payee.CounterNo = u"1101"_s;
    PayeeDialogChoice choice;
    choice.kind = PayeeKind::OtherBank;
    choice.accNo = u"9001"_s;
    choice.name = u"李四"_s;
    choice.bankCode = u"103"_s;
    choice.outletName = u"手写网点"_s;
    choice.province = u"河北省"_s;

    WritePayeeBack(payee, choice);

    EXPECT_EQ(payee.IsQRB, u"0");
    EXPECT_TRUE(QString(payee.BranchName + payee.BranchCode + payee.CounterNo + payee.UbankNo).isEmpty());
    EXPECT_EQ(payee.CounterName, u"手写网点");
    EXPECT_EQ(payee.BankCode, u"103");
    EXPECT_EQ(payee.AreaProv, u"河北省");
    // Only the province was chosen, so AreaCode ends up empty.
    EXPECT_TRUE(payee.AreaCode.isEmpty());
}
