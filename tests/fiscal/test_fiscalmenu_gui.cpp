/*
 * Opens the fiscal screens from the main window's function menu. It checks that each is the
 * expected form class, titled with its menu caption and shown. It then adds one payment through
 * the entry dialog and switches screens, to show that the payment screen keeps both its form and
 * its list.
 */
#include "fiscal/fmcertpay.h"
#include "fiscal/fmdefcertpay.h"

#include "fiscalscreentest.h"
#include "support/menutest.h"

// The clerk reaches the fiscal screens through the function menu of the main window.
class FiscalMenu : public MenuTest<FiscalScreenTest>
{
protected:
    void SetUp() override
    {
        // Only these four entries are on the menu, under one section.
        StartWithMenu(u"[中央财政支付]\r\n中央财政批量支付文件制作=13\r\n"
                      u"中央财政支付付款人名册=15\r\n中央财政支付收款人名册=16\r\n"
                      u"中央财政支付附加信息=17\r\n"_s);
    }
};

TEST_F(FiscalMenu, EachScreenOpensAndTheListSurvivesSwitchingScreens)
{
    const std::pair<const char16_t*, const char*> screens[] = {
        {u"中央财政批量支付文件制作", "TFormCertPay"},
        {u"中央财政支付付款人名册", "TFormCertPayerBook"},
        {u"中央财政支付收款人名册", "TFormCertPayeeBook"},
        {u"中央财政支付附加信息", "TFormCertPayAddInfo"},
    };
    for (const auto& [caption, className] : screens) {
        QWidget* screen = Open(QString::fromUtf16(caption));
        ASSERT_TRUE(screen) << className;
        EXPECT_TRUE(screen->inherits(className)) << className;
        EXPECT_EQ(screen->windowTitle(), QString::fromUtf16(caption));
        EXPECT_TRUE(screen->isVisible());
    }

    auto* list = qobject_cast<TFormCertPay*>(Open(u"中央财政批量支付文件制作"_s));
    ASSERT_TRUE(list);
    {
        // The script acts on the modal entry dialog that actNew opens, filling it from the fixture
        // and pressing OK.
        ModalScript<TFormDefCertPay> clerk([](TFormDefCertPay& d) {
            d.Fill(FullPayment(1));
            QTest::mouseClick(d.findChild<QPushButton*>(u"btnOK"_s), Qt::LeftButton);
        });
        Trigger(*list, u"actNew"_s);
    }
    dialogs.answer(DialogAnswer::No); // not exported yet: leaving the screen asks
    Open(u"中央财政支付附加信息"_s);
    // Reopening gives back the same widget, not a new form, and it still holds the payment.
    EXPECT_EQ(qobject_cast<TFormCertPay*>(Open(u"中央财政批量支付文件制作"_s)), list);
    EXPECT_EQ(list->List().count(), 1);
}
