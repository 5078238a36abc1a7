#include "payonlinetest.h"

#include "server/fmlogon.h"
#include "shell/disabledwhile.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

// A request that starts another: choosing 批量代扣 offline runs the logon from inside the screen's
// own request guard, and the two project lists follow it. The logon's guard used to switch the
// main window back on as it ended, so the lists ran with the window live.

namespace {

class NestedRequestGuard : public PayOnlineTest
{
protected:
    void SetUp() override
    {
        PayFileTest::SetUp();
        startBank();
        main->Logon = [this] { RunLogon(main.get()); };
        screen = std::make_unique<TfmPayFile>();
        main->show();
        screen->show();
    }
    void TearDown() override
    {
        screen.reset();
        PayOnlineTest::TearDown();
    }

    std::unique_ptr<TfmPayFile> screen;
};

} // namespace

TEST_F(NestedRequestGuard, TheMainWindowStaysOffUntilTheLastRequestEnds)
{
    bank->setFault(u"661201"_s, u"slow"_s, {}, {}, 300);
    bool loggedOn = false;
    int samplesAfterLogon = 0;
    int enabledSamples = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        // Only the lists' requests: the logon dialog itself is modal over a disabled window.
        if (!loggedOn)
            return;
        ++samplesAfterLogon;
        enabledSamples += main->isEnabled() ? 1 : 0;
    });
    sampler.start(10);
    ModalScript<TfmLogon> logon([&](TfmLogon& dialog) {
        EXPECT_FALSE(main->isEnabled());
        dialog.findChild<QLineEdit*>(u"edtCustId"_s)->setText(customer.id);
        dialog.findChild<QLineEdit*>(u"EdtOperId"_s)->setText(customer.user);
        dialog.findChild<QLineEdit*>(u"edtLogpwd"_s)->setText(customer.password);
        dialog.findChild<QPushButton*>(u"Button1"_s)->click();
        loggedOn = true;
    });
    ModalScript<TFormShowUpdateMsg> notice(
        [](TFormShowUpdateMsg& shown) { shown.findChild<QPushButton*>(u"btn2"_s)->click(); },
        ModalScript<TFormShowUpdateMsg>::Expect::Optional);
    screen->findChild<QRadioButton*>(u"rbPayMode1"_s)->click();
    sampler.stop();

    EXPECT_TRUE(Session().Online);
    EXPECT_EQ(bank->received(u"661201"_s).count, 2);
    EXPECT_GT(samplesAfterLogon, 0);
    EXPECT_EQ(enabledSamples, 0) << "of " << samplesAfterLogon << " looks after the logon";
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(DisabledWhile::Holds(*main), 0);
}
