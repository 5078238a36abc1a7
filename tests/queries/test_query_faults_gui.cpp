#include "onlinequeryfixture.h"

#include "queries/fmdealbrowserfilelink.h"
#include "queries/fmdetailbrowserfilelink.h"
#include "support/enteredvalues.h"

#include <QFile>
#include <QLabel>

#include <functional>

// Every request of the online query screens under every link fault of the stand-in bank: the
// fault's message, both windows back, and the conditions and rows the clerk had kept as they were.

namespace {

using namespace onlinequery;

// One request of a screen: its transaction code and how the clerk sends it.
struct QueryRequest
{
    const char* name;
    QString txCode;
    std::function<void()> send;
};

template <class Screen> class QueryFaults : public OnlineQueryTest<Screen>
{
protected:
    // Runs each request under each fault after a successful query.
    void checkEachFault(const QList<QueryRequest>& requests)
    {
        this->click(u"SpeedButtonQuery"_s);
        ASSERT_TRUE(this->dialogs.texts().isEmpty()) << qPrintable(this->dialogs.texts().join(u'|'));
        const QStringList entered = EnteredValues(*this->screen);
        const QStringList rows = this->column(this->dataSet().FieldNames().value(0));
        ASSERT_FALSE(rows.isEmpty());
        for (const QueryRequest& request : requests) {
            for (const LinkFault& fault : LinkFaults()) {
                const std::string label = std::string(request.name) + " / " + fault.kind.toStdString();
                SetLinkFault(*this->bank, request.txCode, fault);
                this->dialogs.clear();
                request.send();
                EXPECT_EQ(this->dialogs.texts(), QStringList{fault.message}) << label;
                EXPECT_EQ(this->dialogs.shown().value(0).caption, u"错误") << label;
                EXPECT_TRUE(this->dialogs.fileDialogs().isEmpty()) << label;
                EXPECT_TRUE(this->windowsEnabled()) << label;
                EXPECT_EQ(EnteredValues(*this->screen), entered) << label;
                // A failed page leaves the rows shown before it.
                EXPECT_EQ(this->column(this->dataSet().FieldNames().value(0)), rows) << label;
                this->bank->clearFault(request.txCode);
                SetTransportLimitsForTests({});
            }
        }
    }
};

using DealFaults = QueryFaults<TfmDealBrowserFileLink>;
using DetailFaults = QueryFaults<TfmDetailBrowserFileLink>;

} // namespace

TEST_F(DealFaults, EveryRequestUnderEveryFault)
{
    open();
    setText(u"edtStartMoney"_s, u"1"_s);
    checkEachFault({
        {"page", u"NN4101"_s, [this] { click(u"SpeedButtonQuery"_s); }},
        {"receipt", u"NN410P"_s, [this] { clickRow(0); }},
        {"spreadsheet", u"NN4102"_s, [this] { click(u"SpeedButtonDownload"_s); }},
    });
}

TEST_F(DetailFaults, EveryRequestUnderEveryFault)
{
    open();
    find<QComboBox>(u"cmbAcc"_s)->setCurrentIndex(0);
    setText(u"edtBeginDate"_s, u"20261201"_s);
    setText(u"edtEndDate"_s, u"20261213"_s);
    checkEachFault({
        // The page first: a failed page keeps the download flag of the rows still shown.
        {"page", u"N00017"_s, [this] { click(u"SpeedButtonQuery"_s); }},
        {"spreadsheet", u"N00018"_s, [this] { click(u"FlatButtonDownload"_s); }},
    });
}

// A query or page whose request fails leaves the criteria of the rows still shown: the next page
// is the one after those rows, and their download goes by their criteria.
TEST_F(DealFaults, AFailedPageKeepsTheCriteriaOfTheRowsShown)
{
    open();
    click(u"SpeedButtonQuery"_s);
    ASSERT_EQ(column(u"凭证号"_s), QStringList({u"B601"_s, u"B602"_s, u"B603"_s}));
    SetLinkFault(*bank, u"NN4101"_s, LinkFaults().first());
    click(u"Button2"_s);
    click(u"Button2"_s);
    bank->clearFault(u"NN4101"_s);
    dialogs.clear();
    click(u"Button2"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(bank->received(u"NN4101"_s).field(u"PAGE"_s), u"2");
    EXPECT_EQ(column(u"凭证号"_s), QStringList({u"B604"_s, u"B605"_s, u"B606"_s}));
}

TEST_F(DetailFaults, AFailedPageKeepsTheCriteriaOfTheRowsShown)
{
    open();
    find<QComboBox>(u"cmbAcc"_s)->setCurrentIndex(0);
    setText(u"edtBeginDate"_s, u"20261001"_s);
    setText(u"edtEndDate"_s, u"20261231"_s);
    click(u"SpeedButtonQuery"_s);
    ASSERT_EQ(column(u"交易日期"_s), QStringList({u"20261015"_s, u"20261130"_s, u"20261201"_s}));
    const QString key = screen->SelItem().PostStr;
    SetLinkFault(*bank, u"N00017"_s, LinkFaults().first());
    click(u"Button2"_s);
    click(u"Button2"_s);
    bank->clearFault(u"N00017"_s);
    dialogs.clear();
    click(u"Button2"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(bank->received(u"N00017"_s).field(u"STS_TRACE_ID"_s), key);
    EXPECT_EQ(column(u"交易日期"_s), QStringList({u"20261202"_s, u"20261203"_s, u"20261204"_s}));

    // A new query that fails leaves the download to the rows shown, which the bank delivers.
    setText(u"edtBeginDate"_s, u"20261201"_s);
    setText(u"edtEndDate"_s, u"20261213"_s);
    click(u"SpeedButtonQuery"_s);
    ASSERT_TRUE(dialogs.texts().isEmpty());
    SetLinkFault(*bank, u"N00017"_s, LinkFaults().first());
    setText(u"edtBeginDate"_s, u"20261001"_s);
    click(u"SpeedButtonQuery"_s);
    bank->clearFault(u"N00017"_s);
    dialogs.clear();
    dialogs.saveFile(dir.file(u"明细.xls"_s));
    click(u"FlatButtonDownload"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(bank->received(u"N00018"_s).count, 1);
    EXPECT_TRUE(QFile::exists(dir.file(u"明细.xls"_s)));
}

// Replies that pass the reply check but lack an element the screen needs: the third customer's
// bank leaves DMONEY out of C702's receipt, PAGE out of the page holding C704 and POSTSTR out of
// the detail page holding 0000704.

TEST_F(DealFaults, AReceiptNotReadWholeClearsThePanelAndPrintingWaitsForAWholeOne)
{
    open(u"3201000003"_s);
    click(u"SpeedButtonQuery"_s);
    ASSERT_EQ(column(u"凭证号"_s), QStringList({u"C701"_s, u"C702"_s, u"C703"_s}));
    clickRow(0);
    ASSERT_EQ(screen->PanelText(u"stxtCreditno"_s), u"C701");
    EXPECT_TRUE(buttonEnabled(u"SpeedButtonPrint"_s));

    clickRow(1);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
    EXPECT_TRUE(dialogs.texts()[0].contains(u"DMONEY")) << qPrintable(dialogs.texts()[0]);
    for (const QString& name : {u"stxtCreditno"_s, u"stxtMoney"_s, u"stxtPayAcc"_s, u"stxtCerCode"_s})
        EXPECT_TRUE(screen->PanelText(name).isEmpty()) << qPrintable(name);
    EXPECT_FALSE(buttonEnabled(u"SpeedButtonPreview"_s));
    EXPECT_FALSE(buttonEnabled(u"SpeedButtonPrint"_s));
    EXPECT_TRUE(windowsEnabled());

    clickRow(2);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(screen->PanelText(u"stxtCreditno"_s), u"C703");
    EXPECT_EQ(screen->PanelText(u"stxtMoney"_s), u"30.00");
    EXPECT_TRUE(buttonEnabled(u"SpeedButtonPreview"_s));
    EXPECT_TRUE(buttonEnabled(u"SpeedButtonPrint"_s));
}

TEST_F(DealFaults, APageNotReadWholeMovesNothing)
{
    open(u"3201000003"_s);
    click(u"SpeedButtonQuery"_s);
    ASSERT_EQ(column(u"凭证号"_s), QStringList({u"C701"_s, u"C702"_s, u"C703"_s}));
    auto* pages = find<QLabel>(u"lblPages"_s);
    EXPECT_EQ(pages->text(), u"共2页 第1页");

    click(u"Button2"_s);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(u"PAGE")) << qPrintable(dialogs.texts()[0]);
    EXPECT_EQ(bank->received(u"NN4101"_s).field(u"PAGE"_s), u"2");
    EXPECT_EQ(column(u"凭证号"_s), QStringList({u"C701"_s, u"C702"_s, u"C703"_s}));
    EXPECT_EQ(screen->SelItem().Page, 1);
    EXPECT_EQ(pages->text(), u"共2页 第1页");
    EXPECT_FALSE(buttonEnabled(u"Button1"_s));
    EXPECT_TRUE(buttonEnabled(u"Button2"_s));

    // A new query whose reply is not read whole leaves the criteria of the rows shown.
    setText(u"edtCreditNo"_s, u"C704"_s);
    click(u"SpeedButtonQuery"_s);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(column(u"凭证号"_s), QStringList({u"C701"_s, u"C702"_s, u"C703"_s}));
    EXPECT_TRUE(screen->SelItem().CreditNo.isEmpty());
    dialogs.saveFile(dir.file(u"流水.xls"_s));
    click(u"SpeedButtonDownload"_s);
    EXPECT_TRUE(bank->received(u"NN4102"_s).field(u"Vchr_No"_s).isEmpty());
}

TEST_F(DetailFaults, APageNotReadWholeMovesNothing)
{
    open(u"3201000003"_s);
    find<QComboBox>(u"cmbAcc"_s)->setCurrentIndex(0);
    click(u"SpeedButtonQuery"_s);
    ASSERT_EQ(column(u"账户明细编号"_s), QStringList({u"0000701"_s, u"0000702"_s, u"0000703"_s}));
    const TDetailSelItem shown = screen->SelItem();

    click(u"Button2"_s);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(u"POSTSTR")) << qPrintable(dialogs.texts()[0]);
    EXPECT_EQ(column(u"账户明细编号"_s), QStringList({u"0000701"_s, u"0000702"_s, u"0000703"_s}));
    EXPECT_EQ(screen->SelItem().Page, 1);
    EXPECT_EQ(screen->SelItem().PostStr, shown.PostStr);
    EXPECT_EQ(screen->SelItem().DownloadFlag, shown.DownloadFlag);
    EXPECT_EQ(find<QLabel>(u"lblPages"_s)->text(), u"共2页 第1页");

    // The next page goes on from the rows shown, with their key.
    click(u"Button2"_s);
    EXPECT_EQ(bank->received(u"N00017"_s).field(u"STS_TRACE_ID"_s), shown.PostStr);
    EXPECT_EQ(bank->received(u"N00017"_s).field(u"PAGE"_s), u"2");
}
