#include "onlinequeryfixture.h"

#include "queries/fmdealbrowserfilelink.h"
#include "queries/fmdetailbrowserfilelink.h"

#include <QGroupBox>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>

// What both online query screens do alike, each driven against the stand-in bank.

namespace {

using namespace onlinequery;

// Each screen with the code of its account list for the newer family.
// Each screen with the codes of its account list and page for the newer family, the criteria a
// query needs beyond the screen's defaults, and the pages this month's query of the first
// customer has.
struct DealLink
{
    using Screen = TfmDealBrowserFileLink;
    static QString accountsCode() { return u"NN4100"_s; }
    static QString pageCode() { return u"NN4101"_s; }
    static void prepare(Screen&) {}
    static int pages() { return 3; }
};
struct DetailLink
{
    using Screen = TfmDetailBrowserFileLink;
    static QString accountsCode() { return u"N00009"_s; }
    static QString pageCode() { return u"N00017"_s; }
    static void prepare(Screen& screen)
    {
        screen.template findChild<QComboBox*>(u"cmbAcc"_s)->setCurrentIndex(0);
    }
    static int pages() { return 2; }
};

template <class Link> class LinkScreens : public OnlineQueryTest<typename Link::Screen>
{
protected:
    int accountLists() { return this->bank->received(Link::accountsCode()).count; }
    int pageRequests() { return this->bank->received(Link::pageCode()).count; }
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

TYPED_TEST(LinkScreens, ReturnInACriteriaEditQueriesAndThePagesShowBesideTheButtons)
{
    this->open();
    TypeParam::prepare(*this->screen);
    auto* pages = this->template find<QLabel>(u"lblPages"_s);
    EXPECT_TRUE(pages->text().isEmpty());
    QTest::keyClick(this->template find<QLineEdit>(u"edtRevAcc"_s), Qt::Key_Return);
    EXPECT_TRUE(this->dialogs.texts().isEmpty()) << qPrintable(this->dialogs.texts().join(u'|'));
    EXPECT_EQ(this->pageRequests(), 1);
    EXPECT_EQ(pages->text(), u"共%1页 第1页"_s.arg(TypeParam::pages()));
    this->click(u"Button2"_s);
    EXPECT_EQ(pages->text(), u"共%1页 第2页"_s.arg(TypeParam::pages()));
    QTest::keyClick(this->template find<QLineEdit>(u"edtStartMoney"_s), Qt::Key_Enter);
    EXPECT_EQ(this->pageRequests(), 3);
    EXPECT_EQ(pages->text(), u"共%1页 第1页"_s.arg(TypeParam::pages()));
}

// The clerk gives the grid more room than the receipt panel has by default; the next run keeps it.
TYPED_TEST(LinkScreens, TheSplitBetweenGridAndPanelIsKeptBetweenRuns)
{
    this->open();
    auto* split = this->template find<QSplitter>(u"splGridPanel"_s);
    const QList<int> initial = split->sizes();
    ASSERT_EQ(initial.size(), 2);
    EXPECT_GT(initial[0], initial[1]) << "the grid comes first by default";
    split->setSizes({initial[1], initial[0]});
    const QList<int> moved = split->sizes();
    Q_EMIT split->splitterMoved(moved[0], 1); // as a drag of the handle ends
    this->screen.reset();                     // the layout is saved when the screen goes

    this->screen = std::make_unique<typename TypeParam::Screen>();
    this->screen->resize(1200, 800);
    this->screen->show();
    QCoreApplication::processEvents();
    const QList<int> restored = this->template find<QSplitter>(u"splGridPanel"_s)->sizes();
    ASSERT_EQ(restored.size(), 2);
    EXPECT_LT(restored[0], restored[1]);
    EXPECT_NEAR(restored[0], moved[0], 2);
}
