// What a clerk must read shows whole, on a screen of 1280×1024 and of 1024×768: the values of the
// confirmation before the password, account numbers in the record and result grids, and the
// titles of the grids. Measured, not looked at: each text against the room its widget gives it
// with the font in use.
#include "payfiletest.h"

#include "paydeduct/fmdfdkqr.h"
#include "paydeduct/fmpayoutcomefile.h"
#include "paydeduct/fmsubstpayretdownload.h"
#include "records/paytemplate.h"
#include "shell/querygrid.h"

#include <QHeaderView>
#include <QStyle>

namespace {

const QSize kScreens[] = {{1280, 1024}, {1024, 768}};
const QString kAccount = u"6222020200112233445"_s; // 19 digits

// The edit shows its text from the first character to the last: painted as the clerk sees it
// (the cursor at the end), the first character sits at the left edge, and with the cursor at the
// start the last one still shows.
bool showsWhole(QLineEdit& edit)
{
    const int middle = edit.height() / 2;
    edit.end(false);
    edit.grab();
    const bool startShown = edit.cursorPositionAt(QPoint(0, middle)) == 0;
    edit.home(false);
    edit.grab();
    const bool endShown = edit.cursorPositionAt(QPoint(edit.width() - 1, middle)) == edit.text().size();
    return startShown && endShown;
}

// A data cell of the callback grid keeps 4 pixels of room on each side of its text.
bool cellShowsWhole(const TZurevGrid& grid, int col, const QString& text)
{
    return grid.fontMetrics().horizontalAdvance(text) <= grid.Columns()[col].Width() - 8;
}

class WholeText : public PayFileTest
{
protected:
    // A template whose record columns include accounts under the names clerks give them.
    void openTemplate(QWidget& screen)
    {
        TPayTemplate payTemplate;
        payTemplate.Money = u"4"_s;
        int position = 0;
        for (const char16_t* name : {u"姓名", u"账号", u"收款人帐号", u"金额", u"卡号"})
            payTemplate.Columns.append({QString::fromUtf16(name), QString::number(++position)});
        ASSERT_TRUE(SavePayTemplate(payTemplate, dir.file(u"dfdk/accounts.xml"_s)));
        dialogs.openFile(dir.file(u"dfdk/accounts.xml"_s));
        trigger(screen, u"acOpenTemplate"_s);
    }

    // Every column of the grid fits its title, and every account column 19 digits.
    static void expectColumnsWhole(const TZurevGrid& grid, const QSize& size)
    {
        int accounts = 0;
        for (int col = 0; col < grid.ColCount(); ++col) {
            const QString title = grid.Columns()[col].Title();
            EXPECT_LE(grid.fontMetrics().horizontalAdvance(title), grid.Columns()[col].Width())
                << qPrintable(title) << " at " << size.width();
            if (title.contains(u"号")) {
                ++accounts;
                EXPECT_TRUE(cellShowsWhole(grid, col, kAccount))
                    << qPrintable(title) << " at " << size.width();
            }
        }
        EXPECT_EQ(accounts, 3);
    }
};

} // namespace

TEST_F(WholeText, ConfirmationShowsEveryValueWholeBeforeThePassword)
{
    QLineEdit narrow(kAccount);
    narrow.setFixedWidth(80);
    narrow.show();
    ASSERT_FALSE(showsWhole(narrow)) << "the measure must see a cut value";

    TPayConfirmation batch;
    batch.AccNo = u"6222000000000000001"_s;
    batch.AccName = u"東方誠信国际贸易（集团）有限公司南京分公司"_s;
    batch.Bank = u"中国澄岚银行股份有限公司南京江宁经济技术开发区支行"_s;
    batch.PayNum = u"800"_s;
    batch.PayTime = u"2026-12-01 09:30:00"_s;
    batch.Amount = u"壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元壹角贰分"_s;
    batch.AmtNum = u"1234567890.12"_s;
    batch.Use = u"代发工资及年终奖金"_s;
    batch.Maker = u"张制单"_s;
    batch.SELECTOPER = u"0"_s;
    batch.Checkers = {{u"王复核"_s, u"01"_s}};
    for (const QSize& size : kScreens) {
        QWidget mainWindow;
        mainWindow.resize(size);
        mainWindow.show();
        TfmDfdkqr dialog(batch, &mainWindow);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_LE(dialog.frameGeometry().width(), size.width());
        EXPECT_LE(dialog.frameGeometry().height(), size.height());
        for (const char* name : {"edtAccName", "edtAccNo", "edtBank", "edtPayNum", "edtPayTime", "edtMount",
                                 "edtMtNum", "edtUse", "edtMaker"}) {
            auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_NE(edit, nullptr) << name;
            EXPECT_TRUE(showsWhole(*edit))
                << name << " \"" << qPrintable(edit->text()) << "\" at " << size.width();
        }
    }
}

TEST_F(WholeText, RecordAndResultGridsFitAccountsAndTitles)
{
    for (const QSize& size : kScreens) {
        TfmPayFile records;
        records.resize(size);
        records.show();
        openTemplate(records);
        expectColumnsWhole(*grid(records, u"sgtemp"_s), size);

        TfmPayoutcomefile results;
        results.resize(size);
        results.show();
        openTemplate(results);
        const TZurevGrid& resultGrid = *grid(results, u"sgDLtemp"_s);
        EXPECT_EQ(titles(resultGrid).mid(5), (QStringList{u"处理结果"_s, u"失败原因"_s}));
        expectColumnsWhole(resultGrid, size);
    }
}

// The batch list of the result download: every title shows whole, with room for the sort marker,
// and 可下载内容 holds its longest text.
TEST_F(WholeText, ResultDownloadTitlesAndDownloadableContentFit)
{
    for (const QSize& size : kScreens) {
        TFormSubstPayRetDownLoad screen; // not shown: it would log on
        screen.resize(size);
        auto* list = screen.findChild<TQueryGrid*>(u"DBGrid1"_s);
        ASSERT_NE(list, nullptr);
        const QHeaderView* header = list->horizontalHeader();
        const int headerMargins = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < list->Model().columnCount(); ++column) {
            const QString title = u"▲"_s + list->Title(column);
            EXPECT_LE(header->fontMetrics().horizontalAdvance(title) + headerMargins,
                      list->columnWidth(column))
                << qPrintable(title) << " at " << size.width();
        }
        const int downloadable = int(list->Model().Columns().size()) - 1;
        ASSERT_EQ(list->Title(downloadable), u"可下载内容");
        const int cellMargins =
            2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        EXPECT_LE(list->fontMetrics().horizontalAdvance(u"全部，成功，失败"_s) + cellMargins,
                  list->columnWidth(downloadable))
            << size.width();
    }
}
