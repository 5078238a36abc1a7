#include "onlinequeryfixture.h"

#include "queries/fmdealbrowserfilelink.h"
#include "queries/fmdetailbrowserfilelink.h"
#include "support/enteredvalues.h"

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
        // The download first: a failed page forgets the download flag of the rows still shown.
        {"spreadsheet", u"N00018"_s, [this] { click(u"FlatButtonDownload"_s); }},
        {"page", u"N00017"_s, [this] { click(u"SpeedButtonQuery"_s); }},
    });
}
