#include "app/screentable.h"
#include "fiscal/fmcertpay.h"
#include "fiscal/fmdefcertpay.h"
#include "platform/gbk.h"
#include "shell/formmain.h"

#include "fiscalscreentest.h"

#include <QTreeWidget>

// The clerk reaches the fiscal screens through the function menu of the main window.
class FiscalMenu : public FiscalScreenTest
{
protected:
    void SetUp() override
    {
        dir.write(u"param/Menu.ini"_s,
                  Gbk::encode(u"[中央财政支付]\r\n中央财政批量支付文件制作=13\r\n"
                              u"中央财政支付付款人名册=15\r\n中央财政支付收款人名册=16\r\n"
                              u"中央财政支付附加信息=17\r\n"_s));
        FiscalScreenTest::SetUp();
        form = std::make_unique<TFormMain>(dir.path());
        form->Screens = ScreenTable();
        form->resize(1000, 700);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        FiscalScreenTest::TearDown();
    }

    QWidget* Open(const QString& caption)
    {
        auto* tree = form->findChild<QTreeWidget*>(u"TreeMenu"_s);
        const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << qPrintable(caption);
        if (found.isEmpty())
            return nullptr;
        tree->scrollToItem(found.front());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.front()).center());
        return form->CurrentScreen();
    }

    std::unique_ptr<TFormMain> form;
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
        ModalScript<TFormDefCertPay> clerk([](TFormDefCertPay& d) {
            d.Fill(FullPayment(1));
            QTest::mouseClick(d.findChild<QPushButton*>(u"btnOK"_s), Qt::LeftButton);
        });
        Trigger(*list, u"actNew"_s);
    }
    Open(u"中央财政支付附加信息"_s);
    EXPECT_EQ(qobject_cast<TFormCertPay*>(Open(u"中央财政批量支付文件制作"_s)), list);
    EXPECT_EQ(list->List().count(), 1);
}
