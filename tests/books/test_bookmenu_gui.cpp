/*
 * Opens each book screen through the main window's function menu and checks its class, window
 * title, title band and visibility. It then checks that the payer grid shows the book and which
 * modify actions are enabled.
 */
#include "books/fmpayeebook.h"
#include "books/fmpayerbook.h"
#include "books/fmpaylocalbook.h"
#include "books/fmusagebook.h"

#include "bookscreentest.h"
#include "support/menutest.h"

#include <QLabel>

// The clerk reaches the books through the function menu of the main window.
class BookMenu : public MenuTest<BookScreenTest>
{
protected:
    void SetUp() override
    {
        // The menu is a section of CR LF separated caption=value lines, one per book screen.
        StartWithMenu(u"[名册维护]\r\n付款人名册=9\r\n收款人名册=10\r\n本地名册=11\r\n"
                      u"转账用途=12\r\n"_s);
    }
};

TEST_F(BookMenu, EachBookOpensInTheWorkAreaWithItsCaptionAndTitleBand)
{
    data->PayerBook = {MakePayer(u"6222"_s)};
    const struct
    {
        const char16_t* caption;
        const char16_t* title;
        const char* className;
    } books[] = {
        {u"付款人名册", u" 付款账户名册", "TfmPayerBook"},
        {u"收款人名册", u" 收款账户名册", "TfmPayeeBook"},
        {u"本地名册", u" 本地收款账户名册", "TfmpaylocalBook"},
        {u"转账用途", u" 转账用途", "TfmUsageBook"},
    };
    for (const auto& book : books) {
        const QString caption = QString::fromUtf16(book.caption);
        QWidget* screen = Open(caption);
        ASSERT_TRUE(screen) << qPrintable(caption);
        EXPECT_TRUE(screen->inherits(book.className)) << book.className;
        EXPECT_EQ(screen->windowTitle(), caption);
        // The title band text starts with a space, unlike the window title.
        EXPECT_EQ(screen->findChild<QLabel*>(u"pnlTitle"_s)->text(), QString::fromUtf16(book.title));
        EXPECT_TRUE(screen->isVisible());
    }
    QWidget* payers = Open(u"付款人名册"_s);
    // Cell (1,1) is the first data row's account, taken from the PayerBook set at the start of the
    // test.
    EXPECT_EQ(Grid(*payers, u"GridPayer"_s)->GetCellText(1, 1), u"6222");
    EXPECT_TRUE(Action(*payers, u"actModifyPayer"_s)->isEnabled());
    // Modify is enabled on the payer screen, whose book has a row, but not on the payee screen.
    EXPECT_FALSE(Action(*Open(u"收款人名册"_s), u"actModifyPayee"_s)->isEnabled());
}
