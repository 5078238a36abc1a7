/*
 * GUI tests of the payment entry dialog TFormDefMoney and its payer and payee choosers. Widgets
 * are reached by object name through the entry helpers. The callback given to a ModalScript plays
 * the user in the modal dialog of that type that the code under test opens. ScriptedDialogs
 * records the message boxes shown so their text and caption can be checked. The fixture's books in
 * data supply the accounts, and dir receives the files that edits save.
 */
#include "batchfixture.h"
#include "entrydriver.h"

#include "batch/fmselaccount.h"
#include "books/fmdefpayee.h"
#include "platform/gbk.h"
#include "shell/zurevgrid.h"
#include "support/modalscript.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class DefMoneyTest : public BatchFixture
{
protected:
    // Looks for a label first, then a line edit of the same name, so a test can read a field
    // without knowing which kind of widget shows it.
    static QString text(QWidget& dialog, const char* name)
    {
        if (auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name)))
            return label->text();
        return entry::child<QLineEdit>(dialog, name)->text();
    }
    static void trigger(QWidget& dialog, const char* action)
    {
        entry::child<QAction>(dialog, action)->trigger();
    }

    // Bound to the fixture's world, so boxes raised by any dialog in a test are recorded in one
    // place.
    ScriptedDialogs& dialogs = world.dialogs;
};

} // namespace

TEST_F(DefMoneyTest, NewPaymentStartsFromTheDefaultPayer)
{
    TFormDefMoney dialog;
    // The second argument is a payer account number; the default payer's name, right type and
    // branch come from the book entry with that number.
    dialog.Fill(TPayMoneyInfo(), u"6222000033334444"_s);
    EXPECT_EQ(text(dialog, "TextPayAccName"), u"澄岚制造有限公司");
    EXPECT_EQ(text(dialog, "TextRightType"), u"授权");
    EXPECT_EQ(text(dialog, "TextBranch"), u"北京分行");
    EXPECT_EQ(text(dialog, "TextIsQRB"), QString());
    EXPECT_EQ(text(dialog, "EditMoney"), u"0");
    EXPECT_EQ(dialog.PayeeMode(), u"0");
    EXPECT_EQ(dialog.PayerFilter(), QString());
}

TEST_F(DefMoneyTest, TypeAheadChoosesFromTheBooksAndDropsTextThatChoseNothing)
{
    TFormDefMoney dialog;
    dialog.Fill(TPayMoneyInfo(), {});
    dialog.show();
    // A complete account number chooses its book entry at once, with no offer to click.
    entry::type(dialog, "TextPayAccNo", u"6222000011112222"_s);
    EXPECT_EQ(dialog.CurPayer().PayAccName, u"東方誠信贸易有限公司"); // an exact number chooses at once

    // A partial name offers every book entry containing it, in book order; clickOffer's index
    // picks from that list.
    entry::type(dialog, "TextRcvAccName", u"有限"_s);
    EXPECT_EQ(entry::offered(dialog), QStringList({u"上海物流有限公司"_s, u"浦东仓储有限公司"_s}));
    entry::clickOffer(dialog, 1);
    EXPECT_EQ(dialog.CurPayee().RcvAccNo, u"6222111100002222");
    EXPECT_EQ(text(dialog, "TextIsQRB"), u"澄行账户");
    EXPECT_EQ(text(dialog, "TextRcvAccNo"), u"6222111100002222");
    // Choosing an offer closes the list.
    EXPECT_TRUE(entry::offered(dialog).isEmpty());

    // Text that matched nothing is reverted to the last chosen name once focus leaves the field,
    // here by clicking the group box.
    entry::type(dialog, "TextRcvAccName", u"乱打的字"_s);
    QTest::mouseClick(entry::child<QGroupBox>(dialog, "GroupBox1"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(text(dialog, "TextRcvAccName"), u"浦东仓储有限公司");
}

TEST_F(DefMoneyTest, OkChecksShowTheirMessageAndFocus)
{
    TFormDefMoney dialog;
    dialog.Fill(TPayMoneyInfo(), {});
    dialog.show();
    // The focus checks below depend on the dialog being the active window.
    QApplication::setActiveWindow(&dialog);
    // A failed check shows one box, moves focus to the control to fix and keeps the dialog open.
    EXPECT_FALSE(dialog.TryAccept());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"请选择付款账户!");
    EXPECT_EQ(dialogs.shown()[0].caption, u"系统提示");
    EXPECT_EQ(dialog.focusWidget(), entry::child<QWidget>(dialog, "btnSelPayer"));
    EXPECT_TRUE(dialog.isVisible());

    entry::type(dialog, "TextPayAccNo", u"6222000011112222"_s);
    entry::type(dialog, "TextRcvAccNo", u"6222111100001111"_s);
    entry::clickOffer(dialog, 0);
    entry::setPurposeAndAmount(dialog, u"货款"_s, u"-3"_s);
    // Clearing the earlier box lets texts() hold only this attempt's message.
    dialogs.clear();
    EXPECT_FALSE(dialog.TryAccept());
    EXPECT_EQ(dialogs.texts(), QStringList({u"请输入正确的金额!"_s}));
    EXPECT_EQ(dialog.focusWidget(), entry::child<QWidget>(dialog, "EditMoney"));
}

TEST_F(DefMoneyTest, OkTakesTheChosenAccountsAndANewPurposeJoinsTheBook)
{
    TPayMoneyInfo payment;
    ModalScript<TFormDefMoney> clerk([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100001111"_s,
                     u"一二三四五六七八九十一二三四五六七八九十"_s, u"1234.50"_s);
    });
    // The 20-character purpose is cut to 15, and 1234.50 is held as 12345000 units, that is
    // 1234.50 × 10000.
    ASSERT_TRUE(TFormDefMoney::EditPayment(payment, {}));
    EXPECT_EQ(payment.Payer.PayAccNo, u"6222000011112222");
    EXPECT_EQ(payment.Payee.CounterName, u"澄岚银行上海浦东支行");
    EXPECT_EQ(payment.Usage, u"一二三四五六七八九十一二三四五");
    EXPECT_EQ(payment.Money, Currency::fromUnits(12345000));
    // The new purpose joins both the in-memory list and Usage.txt, which is written in GBK.
    EXPECT_TRUE(data->UsageLines.contains(u"一二三四五六七八九十一二三四五"_s));
    EXPECT_TRUE(Gbk::decode(dir.read(u"param/Usage.txt"_s)).contains(u"一二三四五六七八九十一二三四五"));
}

TEST_F(DefMoneyTest, CancelLeavesThePaymentUnchanged)
{
    TPayMoneyInfo payment = this->payment(0, 0, "5", u"旧用途"_s);
    // ToLine gives a snapshot of every field, to prove that the cancel below touched nothing.
    const QString before = payment.ToLine(1);
    ModalScript<TFormDefMoney> clerk([](TFormDefMoney& d) {
        entry::setPurposeAndAmount(d, u"新用途"_s, u"9"_s);
        d.reject();
    });
    // Rejecting returns false and leaves the payment as it was, even though purpose and amount
    // were changed in the dialog.
    EXPECT_FALSE(TFormDefMoney::EditPayment(payment, {}));
    EXPECT_EQ(payment.ToLine(1), before);
}

TEST_F(DefMoneyTest, AuthorisedPayerChoosesAmongTheSignedAccounts)
{
    TFormDefMoney dialog;
    dialog.Fill(TPayMoneyInfo(), u"6222000033334444"_s); // authorised
    QStringList listed;
    ModalScript<TFormSelPayer> chooser([&listed](TFormSelPayer& s) {
        for (const TPayerInfo& payer : s.Rows())
            listed.append(payer.PayAccNo);
        s.accept();
    });
    // With an authorised payer, the payee button opens the payer chooser, limited to signed
    // accounts; the chosen account becomes the payee with IsQRB "1" and RightType "0".
    QTest::mouseClick(entry::child<QPushButton>(dialog, "btnSelPayee"), Qt::LeftButton);
    EXPECT_EQ(listed, QStringList({u"6222000011112222"_s}));
    EXPECT_EQ(dialog.CurPayee().RcvAccNo, u"6222000011112222");
    EXPECT_EQ(dialog.CurPayee().IsQRB, u"1");
    EXPECT_EQ(dialog.CurPayee().RightType, u"0");
}

TEST_F(DefMoneyTest, UnsignedPayeeLimitsThePayerBrowseToSignedAccounts)
{
    TFormDefMoney dialog;
    // An unsigned payee sets PayerFilter to "0", and the chooser then lists one row.
    dialog.Fill(payment(0, 0, "1", u"x"_s), {}); // payee RightType "2"
    EXPECT_EQ(dialog.PayerFilter(), u"0");
    int rows = -1;
    ModalScript<TFormSelPayer> chooser([&rows](TFormSelPayer& s) {
        rows = int(s.Rows().size());
        s.reject();
    });
    QTest::mouseClick(entry::child<QPushButton>(dialog, "btnSelPayer"), Qt::LeftButton);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(dialog.CurPayer().PayAccNo, u"6222000011112222"); // a cancelled browse changes nothing
}

TEST_F(DefMoneyTest, PayeeChooserListsBothBooksWithThePayeeBookInLightBlue)
{
    // Given an account number, the chooser preselects that row, index 2. Rows from both books are
    // numbered, and only cells of payee-book rows outside column 0 take PayeeBookColor.
    TFormSelPayee chooser(u"9555800000001"_s, {});
    ASSERT_EQ(chooser.Rows().size(), 3u);
    TZurevGrid* grid = chooser.Grid();
    EXPECT_EQ(chooser.CurrentIndex(), 2);
    EXPECT_EQ(grid->GetCellText(0, 3), u"3"); // numbered on
    const QColor plain = grid->Color();
    EXPECT_EQ(grid->GetCellColor(1, 1, plain), TFormSelPayee::PayeeBookColor());
    EXPECT_EQ(grid->GetCellColor(0, 1, plain), plain);
    EXPECT_EQ(grid->GetCellColor(1, 3, plain), plain);
    // Masking with 0xFFFFFF drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(TFormSelPayee::PayeeBookColor().rgb() & 0xFFFFFF, 0xA6CAF0u);

    // A signed-only filter with no account yields no rows.
    TFormSelPayee signedOnly({}, u"0"_s);
    EXPECT_TRUE(signedOnly.Rows().empty());
}

TEST_F(DefMoneyTest, PayeeChooserEditsSaveTheBookTheRowCameFrom)
{
    TFormSelPayee chooser(u"9555800000001"_s, {});
    {
        // The preselected row came from the local book, so modifying it rewrites PayeeLocal.xml
        // and leaves Payee.xml empty.
        ModalScript<TFormDefPayee> edit([](TFormDefPayee& d) { d.TryAccept(); });
        trigger(chooser, "actModify");
    }
    EXPECT_TRUE(Gbk::decode(dir.read(u"param/PayeeLocal.xml"_s)).contains(u"9555800000001"));
    EXPECT_TRUE(dir.read(u"param/Payee.xml"_s).isEmpty());

    // A new payee that is cancelled is dropped.
    {
        ModalScript<TFormDefPayee> cancel([](TFormDefPayee& d) { d.reject(); });
        // A cancelled new payee is added neither to the chooser's rows nor to the local book.
        trigger(chooser, "actNew");
    }
    EXPECT_EQ(chooser.Rows().size(), 3u);
    EXPECT_EQ(data->LocalPayeeBook.size(), 1u);
}
