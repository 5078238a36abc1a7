#include "onlinequeryfixture.h"

#include "queries/fmdealbrowserfilelink.h"
#include "queries/fmdetailbrowserfilelink.h"

#include <QGroupBox>
#include <QToolButton>

// What both online query screens do alike, each driven against the stand-in bank.

namespace {

using namespace onlinequery;

// Each screen with the code of its account list for the newer family.
struct DealLink
{
    using Screen = TfmDealBrowserFileLink;
    static QString accountsCode() { return u"NN4100"_s; }
};
struct DetailLink
{
    using Screen = TfmDetailBrowserFileLink;
    static QString accountsCode() { return u"N00009"_s; }
};

template <class Link> class LinkScreens : public OnlineQueryTest<typename Link::Screen>
{
protected:
    int accountLists() { return this->bank->received(Link::accountsCode()).count; }
};
using Links = ::testing::Types<DealLink, DetailLink>;
TYPED_TEST_SUITE(LinkScreens, Links);

} // namespace

TYPED_TEST(LinkScreens, ASecondShowingResetsTheCriteriaAndAsksForTheAccountsAgain)
{
    this->open();
    ASSERT_EQ(this->accountLists(), 1);
    this->setText(u"edtBeginDate"_s, u"20261101"_s);
    this->setText(u"edtEndMoney"_s, u"100"_s);
    this->setText(u"edtRevName"_s, u"上海物流有限公司"_s);
    this->screen->hide();
    this->screen->show();
    EXPECT_EQ(this->template find<QLineEdit>(u"edtBeginDate"_s)->text(), u"20261201");
    EXPECT_EQ(this->template find<QLineEdit>(u"edtEndDate"_s)->text(), u"20261213");
    EXPECT_TRUE(this->template find<QLineEdit>(u"edtEndMoney"_s)->text().isEmpty());
    EXPECT_TRUE(this->template find<QLineEdit>(u"edtRevName"_s)->text().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(this->accountLists(), 2);
}

TYPED_TEST(LinkScreens, AScreenHiddenBeforeItIsOnScreenAsksNothing)
{
    this->open();
    this->screen->hide();
    this->screen->show();
    this->screen->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(this->accountLists(), 1);
}

TYPED_TEST(LinkScreens, TheBarUnderTheCriteriaHidesAndShowsThem)
{
    this->open();
    auto* criteria = this->template find<QGroupBox>(u"grbSel"_s);
    auto* bar = this->template find<QToolButton>(u"RzShapeButton2"_s);
    ASSERT_TRUE(criteria->isVisible());
    EXPECT_EQ(bar->accessibleName(), u"显示或隐藏查询条件");
    QTest::mouseClick(bar, Qt::LeftButton);
    EXPECT_FALSE(criteria->isVisible());
    QTest::mouseClick(bar, Qt::LeftButton);
    EXPECT_TRUE(criteria->isVisible());
}
