/*
 * Drives the result download screen against the fixture's scripted bank. The tests see the bank
 * side through bank->received(code), whose count and fields describe the requests sent with that
 * code and the last of them. They steer it per code with setFault and clearFault: 661504 is the
 * list request made on each showing, 661501 the paged query and 660702 the download. Message boxes
 * and file dialogs are recorded by the dialogs helper, answered or given a path ahead of the
 * action, and cleared between steps, while choice dialogs are driven by ModalScript objects alive
 * while the action runs. SpeedButton2 queries, SpeedButton1 downloads, btn1 and btn2 page back and
 * forward, and btn3 converts a text into a workbook.
 */
#include "payrettest.h"

#include "paydeduct/fmdfdkqr.h"
#include "paydeduct/fmpayoutcomefile.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/spreadsheet.h"
#include "platform/spreadsheet_zip.h"
#include "records/paytemplate.h"
#include "server/transport.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>

// The result download screen: conditions, pages, the download with its choice and its faults, and
// the conversion of a downloaded text into a workbook.

namespace {

// Adds lookups of the screen's widgets to the shared fixture, and starts the bank after the base
// setup, before any test opens the screen.
class PayRetScreen : public PayRetScreenTest
{
protected:
    void SetUp() override
    {
        PayRetScreenTest::SetUp();
        startBank();
    }
    // Returns every item text of the named combo box in order, the placeholder entry included.
    QStringList items(const char* combo)
    {
        QStringList texts;
        auto* box = ret<QComboBox>(combo);
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
        return texts;
    }
    QString pageLabel() { return ret<QLabel>("lblPage")->text(); }
    // btn1 is the previous-page button and btn2 the next-page button.
    void expectPaging(bool previous, bool next)
    {
        EXPECT_EQ(ret<QPushButton>("btn1")->isEnabled(), previous);
        EXPECT_EQ(ret<QPushButton>("btn2")->isEnabled(), next);
    }
    // Picks a kind in the choice dialog and downloads.
    static void choose(TFormSubstPayRetSelect& d, const char* kind)
    {
        // The choice dialog opens with rbAll already checked, so choosing rbAll clicks a button
        // that is already checked.
        EXPECT_EQ(d.windowTitle(), u"代发代扣结果下载");
        EXPECT_TRUE(d.findChild<QRadioButton*>(u"rbAll"_s)->isChecked());
        d.findChild<QRadioButton*>(QString::fromLatin1(kind))->click();
        d.findChild<QPushButton*>(u"btnOk"_s)->click();
    }
};

TEST_F(PayRetScreen, ShowingLoadsTheListsAndResetsTheConditions)
{
    openScreen();
    EXPECT_EQ(items("cbbACCNO"),
              (QStringList{
                  u"***请选择***"_s, u"澄岚示范贸易有限公司  6222320100000011  人民币  中国澄岚银行  签约"_s,
                  u"澄岚示范贸易有限公司南京分公司  6222320100000029  人民币  中国澄岚银行  签约"_s}));
    EXPECT_EQ(items("cbbEITEM"),
              (QStringList{u"***请选择***"_s, u"物业费代扣  DK0001"_s, u"水电费代扣  DK0002"_s}));
    const QDate today = Today();
    // The start date defaults to the first day of the current month and the end date to today,
    // both as yyyyMMdd.
    EXPECT_EQ(edit("edtSTARTDATE")->text(), QDate(today.year(), today.month(), 1).toString(u"yyyyMMdd"_s));
    EXPECT_EQ(edit("edtENDDATE")->text(), today.toString(u"yyyyMMdd"_s));
    EXPECT_EQ(ret<QComboBox>("cbbCOMPLETED")->currentText(), u"全部单据");
    EXPECT_EQ(rows(), 1); // one blank row
    expectPaging(false, false);
    // The project box is hidden for the first transaction type and shown, with its label, for the
    // second.
    EXPECT_FALSE(ret<QWidget>("cbbEITEM")->isVisibleTo(retScreen.get()));
    ret<QComboBox>("cbbTRANTYPE")->setCurrentIndex(1);
    EXPECT_TRUE(ret<QWidget>("cbbEITEM")->isVisibleTo(retScreen.get()));
    EXPECT_TRUE(ret<QWidget>("lblEITEM")->isVisibleTo(retScreen.get()));

    // A second showing resets what the clerk typed and asks for the lists again.
    edit("edtCREDITNO")->setText(u"DF1"_s);
    retScreen->hide();
    retScreen->show();
    EXPECT_TRUE(edit("edtCREDITNO")->text().isEmpty());
    EXPECT_EQ(ret<QComboBox>("cbbTRANTYPE")->currentIndex(), 0);
    // Each showing sends its own list request, so the count reaches 2. The count is polled with
    // waitFor rather than read at once.
    waitFor([this] { return bank->received(u"661504"_s).count == 2; });
}

TEST_F(PayRetScreen, PagesThroughBatchesInEveryStatus)
{
    openScreen();
    queryAll();
    // The bank's batches fill three pages of three rows.
    EXPECT_EQ(pageLabel(), u"共3页 第1页");
    expectPaging(false, true);
    EXPECT_EQ(column(u"票据状态"_s),
              (QStringList{u"账务系统处理成功"_s, u"账务系统处理成功"_s, u"账务系统处理失败"_s}));
    // The split batch offers all, success and fail, the other successful batch offers only all,
    // and the failed batch offers nothing.
    EXPECT_EQ(column(u"可下载内容"_s), (QStringList{u"全部，成功，失败"_s, u"全部"_s, QString()}));
    EXPECT_EQ(column(u"总金额（元）"_s), (QStringList{u"3000.00"_s, u"1200.00"_s, u"800.00"_s}));
    const auto sent = bank->received(u"661501"_s);
    // With the default 全部单据, the query carries COMPLETED 2, no start date and today's end date.
    EXPECT_EQ(sent.field(u"STARTDATE"_s), QString());
    EXPECT_EQ(sent.field(u"ENDDATE"_s), Today().toString(u"yyyyMMdd"_s));
    EXPECT_EQ(sent.field(u"COMPLETED"_s), u"2");

    click("btn2");
    EXPECT_EQ(pageLabel(), u"共3页 第2页");
    expectPaging(true, true);
    EXPECT_EQ(column(u"票据状态"_s),
              (QStringList{u"已记账未复核"_s, u"复核中"_s, u"复核完毕，等待账务系统处理"_s}));
    click("btn2");
    EXPECT_EQ(pageLabel(), u"共3页 第3页");
    expectPaging(true, false);
    EXPECT_EQ(column(u"票据状态"_s), (QStringList{u"处理交易不确定"_s, u"复核完毕,等待发送"_s, u"废单"_s}));
    click("btn1");
    // Stepping back from page 3 asks the bank for PAGE 2.
    EXPECT_EQ(bank->received(u"661501"_s).field(u"PAGE"_s), u"2");
    EXPECT_EQ(pageLabel(), u"共3页 第2页");

    // A page that fails leaves the list where it was: the next 下一页 asks for the page after it.
    bank->setFault(u"661501"_s, u"error"_s, u"0130Z0009999"_s, u"系统繁忙，请稍后再试"_s);
    click("btn2");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
    EXPECT_TRUE(dialogs.shown()[0].text.contains(u"系统繁忙，请稍后再试"_s));
    dialogs.clear();
    EXPECT_EQ(pageLabel(), u"共3页 第2页") << "the label keeps naming the page shown";
    // The buttons are enabled again after the failed page.
    expectEnabled();
    bank->clearFault(u"661501"_s);
    click("btn2");
    // The failed request did not move the page counter, so the next request asks for page 3.
    EXPECT_EQ(bank->received(u"661501"_s).field(u"PAGE"_s), u"3");
    EXPECT_EQ(pageLabel(), u"共3页 第3页");

    // A failed 查询 with new conditions kept them over the old page, so 上一页 paged another query.
    click("btn1");
    edit("edtCREDITNO")->setText(u"DF-NONE"_s);
    bank->setFault(u"661501"_s, u"error"_s, u"0130Z0009999"_s, u"系统繁忙，请稍后再试"_s);
    click("SpeedButton2");
    dialogs.clear();
    bank->clearFault(u"661501"_s);
    click("btn1");
    const auto paged = bank->received(u"661501"_s);
    // From page 2, the previous page is 1. It is asked for with the conditions of the rows shown,
    // so the unsent DF-NONE does not appear.
    EXPECT_EQ(paged.field(u"PAGE"_s), u"1");
    EXPECT_EQ(paged.field(u"CREDITNO"_s), QString()) << "the conditions of the rows shown";
    EXPECT_EQ(pageLabel(), u"共3页 第1页");
}

TEST_F(PayRetScreen, DeductConditionsSendTheProjectAndTheAccount)
{
    openScreen();
    ret<QComboBox>("cbbTRANTYPE")->setCurrentIndex(1);
    ret<QComboBox>("cbbEITEM")->setCurrentIndex(2);
    ret<QComboBox>("cbbACCNO")->setCurrentIndex(1);
    ret<QComboBox>("cbbCOMPLETED")->setCurrentIndex(0);
    queryAll();
    const auto sent = bank->received(u"661501"_s);
    // Transaction type index 1 sends 3. Project index 2 is DK0002 because index 0 is the
    // placeholder, and account index 1 is the first account.
    EXPECT_EQ(sent.field(u"TRANTYPE"_s), u"3");
    EXPECT_EQ(sent.field(u"EITEM"_s), u"DK0002");
    EXPECT_EQ(sent.field(u"ACCNO"_s), u"6222320100000011");
    // Status index 0 sends 0, against 2 for the default.
    EXPECT_EQ(sent.field(u"COMPLETED"_s), u"0");
    EXPECT_EQ(column(u"凭证号码"_s), QStringList{u"DK20261121000001"_s});

    // Back to 批量代发: the project chosen before is not sent.
    ret<QComboBox>("cbbTRANTYPE")->setCurrentIndex(0);
    click("SpeedButton2");
    // The project box keeps its selection, but the project is left out of the query for the first
    // transaction type.
    EXPECT_EQ(bank->received(u"661501"_s).field(u"EITEM"_s), QString());
}

TEST_F(PayRetScreen, InputChecksStopTheQueryAndFocusTheField)
{
    openScreen();
    struct Case
    {
        const char16_t *start, *end, *from, *to;
        const char16_t* message;
        const char* focus;
    };
    // The cases follow the order of the checks: dates first, then amounts, with the amount range
    // last. A short start date, an impossible month or day, and a non-digit each give their own
    // text, which is compared in full.
    const Case cases[] = {
        {u"2026", u"", u"", u"", u"起止日期输入格式不合法！正确输入应为YYYYMMDD格式！", "edtSTARTDATE"},
        {u"", u"202612", u"", u"", u"截止日期输入格式不合法！正确输入应为YYYYMMDD格式！", "edtENDDATE"},
        {u"20261332", u"", u"", u"", u"起始日期输入格式不合法！正确输入应为YYYYMMDD格式！", "edtSTARTDATE"},
        {u"2026120a", u"", u"", u"", u"起始日期输入项应为整数！", "edtSTARTDATE"},
        {u"", u"20260230", u"", u"", u"截止日期输入格式不合法！正确输入应为YYYYMMDD格式！", "edtENDDATE"},
        {u"", u"", u"abc", u"", u"交易金额格式不合法！标准格式为100表示100.00。", "edtFROMAMMOUNT"},
        {u"", u"", u"", u"1.5.0", u"交易金额格式不合法！标准格式为100表示100.00。", "edtTOAMMOUNT"},
        {u"", u"", u"500", u"100", u"交易金额下限大于金额上限，请重新输入！", "edtFROMAMMOUNT"},
    };
    for (const Case& c : cases) {
        edit("edtSTARTDATE")->setText(QString::fromUtf16(c.start));
        edit("edtENDDATE")->setText(QString::fromUtf16(c.end));
        edit("edtFROMAMMOUNT")->setText(QString::fromUtf16(c.from));
        edit("edtTOAMMOUNT")->setText(QString::fromUtf16(c.to));
        // Focus is put on the credit-number field first, so the check must move it to the field
        // the case names.
        ret<QWidget>("edtCREDITNO")->setFocus();
        click("SpeedButton2");
        ASSERT_EQ(dialogs.shown().size(), 1) << c.focus;
        EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf16(c.message));
        EXPECT_EQ(dialogs.shown()[0].caption, Caption::application());
        dialogs.clear();
        EXPECT_EQ(retScreen->focusWidget(), ret<QWidget>(c.focus)) << c.focus;
    }
    // No case reached the bank.
    EXPECT_EQ(bank->received(u"661501"_s).count, 0);
}

TEST_F(PayRetScreen, DownloadAsksForTheKindOfASplitBatchAndSavesWhereTheClerkSays)
{
    openScreen();
    queryAll();
    // This batch is split, so the download opens the choice dialog.
    select({u"DF20261101000001"_s});
    dialogs.saveFile(dir.file(u"fail.txt"_s));
    {
        ModalScript<TFormSubstPayRetSelect> clerk([](TFormSubstPayRetSelect& d) { choose(d, "rbFail"); });
        click("SpeedButton1");
    }
    // The source sent follows the chosen kind: rbFail gives FP1101.txt here, while rbSucc on the
    // same batch gives SP1101.txt in the sorted-list test.
    EXPECT_EQ(bank->received(u"660702"_s).field(u"SOURCE"_s), u"FP1101.txt");
    // No file name is sent with the source.
    EXPECT_EQ(bank->received(u"660702"_s).field(u"FILENAME"_s), QString());
    // Exactly one save dialog opens, captioned 文件下载.
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].caption, u"文件下载");
    // The saved bytes are the GBK text exactly as downloaded.
    EXPECT_EQ(dir.read(u"fail.txt"_s), Gbk::encode(u"6222000033334444|李四|500.00|失败|账户已销户\r\n"_s));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    expectEnabled();

    // 取 消 in the choice sends nothing.
    {
        ModalScript<TFormSubstPayRetSelect> clerk(
            [](TFormSubstPayRetSelect& d) { d.findChild<QPushButton*>(u"btnCancel"_s)->click(); });
        click("SpeedButton1");
    }
    // Cancelling sends no second download, so the count stays 1.
    EXPECT_EQ(bank->received(u"660702"_s).count, 1);

    // A batch that is not split downloads at once, also by a double click on its row.
    select({u"DF20261102000002"_s});
    dialogs.saveFile(dir.file(u"all.txt"_s));
    // The double click is aimed at the centre of column 1 of the selected row.
    const QModelIndex cell = grid()->model()->index(grid()->SelectedRows().first(), 1);
    const QPoint middle = grid()->visualRect(cell).center();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, middle); // as a real double click begins
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, middle);
    // The release ends the press that the double click began.
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, middle);
    // A batch that is not split skips the choice dialog and sends CP1102.txt at once.
    EXPECT_EQ(bank->received(u"660702"_s).field(u"SOURCE"_s), u"CP1102.txt");
    EXPECT_EQ(dir.read(u"all.txt"_s),
              Gbk::encode(u"6222000011112222|张三|700.00|成功|\r\n6222000055556666|王五|500.00|成功|\r\n"_s));
}

TEST_F(PayRetScreen, OnlyOneProcessedBatchWithAFileCanBeDownloaded)
{
    openScreen();
    queryAll();
    struct Case
    {
        QStringList creditNos;
        const char16_t* message;
    };
    // A failed batch is refused even with a file flag, and two selected batches give the
    // no-content message.
    const Case cases[] = {
        {{u"DF20261105000003"_s},
         u"只有账务系统处理成功的单据才能下载结果文件。"}, // failed, with a file flag
        {{u"DF20261101000001"_s, u"DF20261102000002"_s}, u"没有可下载内容！"},
    };
    for (const Case& c : cases) {
        select(c.creditNos);
        click("SpeedButton1");
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf16(c.message));
        EXPECT_EQ(dialogs.shown()[0].caption, Caption::application());
        dialogs.clear();
    }
    click("btn2"); // a batch waiting for review has no file
    select({u"DF20261108000004"_s});
    click("SpeedButton1");
    EXPECT_EQ(lastShown(), u"没有可下载内容！");
    // None of the refusals sends a download.
    EXPECT_EQ(bank->received(u"660702"_s).count, 0);
}

TEST_F(PayRetScreen, PackedResultsArriveAsAZipHoldingTheTextFile)
{
    // The customer from making() lists a batch whose result is packed into a zip and one whose
    // file is gone.
    customer = making();
    openScreen();
    queryAll();
    select({u"DF20261125000101"_s});
    dialogs.saveFile(dir.file(u"packed.zip"_s));
    {
        ModalScript<TFormSubstPayRetSelect> clerk([](TFormSubstPayRetSelect& d) { choose(d, "rbAll"); });
        click("SpeedButton1");
    }
    EXPECT_EQ(bank->received(u"660702"_s).field(u"SOURCE"_s), u"AZ1125.txt.zip");
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    // The save dialog proposes the source name without its leading A.
    EXPECT_EQ(dialogs.fileDialogs()[0].fileName, u"Z1125.txt.zip");
    const QByteArray bytes = dir.read(u"packed.zip"_s);
    QString reason;
    const auto zip = ZipArchive::open(bytes, &reason);
    ASSERT_TRUE(zip) << reason.toStdString();
    // The text entry is read with a limit of 1 << 20 bytes, which is 1,048,576.
    const auto text = zip->read(u"Z1125.txt"_s, 1 << 20, &reason);
    ASSERT_TRUE(text) << reason.toStdString();
    EXPECT_EQ(
        *text,
        Gbk::encode(
            u"6222000011112222|张三|1000.00|成功|\r\n6222000033334444|李四|500.00|失败|户名不符\r\n"_s));
}

TEST_F(PayRetScreen, ARefusedDownloadShowsTheBanksPage)
{
    customer = making();
    openScreen();
    queryAll();
    select({u"DF20261126000102"_s}); // processed, but its file is gone
    click("SpeedButton1");
    // No save dialog opens, and the bank's page is shown in an error box.
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
    EXPECT_EQ(dialogs.shown()[0].icon, DialogIcon::Error);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(u"提示信息"_s));
    EXPECT_TRUE(dialogs.shown()[0].text.contains(u"您要下载的文件不存在或已过期。"_s));
    expectEnabled();
}

TEST_F(PayRetScreen, LinkFaultsOnTheDownloadAreShownAndTheScreenComesBack)
{
    // The transport limits are shortened so the slow case finishes quickly. Its delay is the
    // midpoint of the download and post limits.
    TestWorld::shortenTransportLimits();
    openScreen();
    queryAll();
    select({u"DF20261102000002"_s});
    struct Case
    {
        const char16_t* kind;
        const char16_t* message;
        int delayMs;
    };
    const Case cases[] = {
        // Past the download limit, within that of other requests: the download's own limit holds.
        {u"slow", u"网络通讯故障，请稍后再试！", (TestWorld::kDownloadLimitMs + TestWorld::kPostLimitMs) / 2},
        {u"empty", u"网络通讯故障，请稍后再试！", 0},
        {u"error", u"系统维护中", 0},
        {u"unavailable", u"服务器暂时不能访问", 0},
    };
    for (const Case& c : cases) {
        const QString kind = QString::fromUtf16(c.kind);
        // Each case makes the download request fail its own way. Every one must end in a single
        // non-empty error box, no save dialog and enabled buttons.
        bank->setFault(u"660702"_s, kind, u"0130Z0009999"_s, u"系统维护中"_s, c.delayMs);
        click("SpeedButton1");
        ASSERT_EQ(dialogs.shown().size(), 1) << kind.toStdString();
        EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QString::fromUtf16(c.message)))
            << dialogs.shown()[0].text.toStdString();
        EXPECT_FALSE(dialogs.shown()[0].text.isEmpty());
        dialogs.clear();
        EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
        expectEnabled();
    }
}

TEST_F(PayRetScreen, AFileNameFromTheBankCannotLeaveTheChosenFolder)
{
    openScreen();
    queryAll();
    select({u"DF20261102000002"_s});
    // The bank names its attachment ../../x.txt and sends the bytes "result".
    bank->setFault(u"660702"_s, u"attachment"_s, u"../../x.txt"_s, u"result"_s);
    QDir(dir.path()).mkpath(u"a/b"_s);
    dialogs.saveFile(dir.file(u"a/b/chosen.txt"_s));
    click("SpeedButton1");
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    // Only the last component of the bank's name is proposed. The bytes go to the path the clerk
    // chose, and no x.txt is written in that folder or above it.
    EXPECT_EQ(dialogs.fileDialogs()[0].fileName, u"x.txt");
    EXPECT_EQ(dir.read(u"a/b/chosen.txt"_s), "result");
    EXPECT_FALSE(QFile::exists(dir.file(u"x.txt"_s)));
    EXPECT_FALSE(QFile::exists(dir.file(u"a/x.txt"_s)));
    EXPECT_FALSE(QFile::exists(dir.file(u"a/b/x.txt"_s)));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PayRetScreen, ConvertsADownloadedTextIntoAWorkbook)
{
    openScreen();
    dir.write(u"res.txt"_s, Gbk::encode(u"a|b|c\r\n|e|f\r\n"_s));
    dialogs.openFile(dir.file(u"res.txt"_s));
    // btn3 writes the workbook beside the text with its extension replaced, and an empty first
    // field becomes a single space.
    click("btn3");
    const auto sheet = ReadSheet(dir.file(u"res.xls"_s));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rows, (QList<QStringList>{{u"a"_s, u"b"_s, u"c"_s}, {u" "_s, u"e"_s, u"f"_s}}));
    dialogs.clear();

    // Converting again asks before the workbook made the first time is replaced.
    dialogs.openFile(dir.file(u"res.txt"_s));
    // Answering No to the replace question leaves the existing workbook as it was.
    dialogs.answer(DialogAnswer::No);
    dir.write(u"res.xls"_s, "kept");
    click("btn3");
    EXPECT_EQ(lastShown(), dir.file(u"res.xls"_s) + u"已存在，是否替换？");
    EXPECT_EQ(dir.read(u"res.xls"_s), "kept");

    // No "|" in the first line: the clerk is asked and may set another separator first.
    dir.write(u"semi.txt"_s, Gbk::encode(u"1;张三;2.50\r\n"_s));
    dialogs.openFile(dir.file(u"semi.txt"_s));
    // Ok to the missing-separator question opens the separator dialog, which starts at |.
    dialogs.answer(DialogAnswer::Ok);
    {
        ModalScript<TFormSplitSelect> clerk([](TFormSplitSelect& d) {
            EXPECT_EQ(d.windowTitle(), u"设置文件分隔符");
            auto* separator = d.findChild<QLineEdit*>(u"edt1"_s);
            EXPECT_EQ(separator->text(), u"|");
            separator->setText(u";"_s);
            d.findChild<QPushButton*>(u"btnOk"_s)->click();
        });
        click("btn3");
    }
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown()[0].caption, u"系统提示");
    EXPECT_EQ(dialogs.shown()[0].buttons, DialogButtons::OkCancel);
    EXPECT_EQ(dialogs.shown()[0].text,
              u"没有找到文件分隔符\"|\"，是否重新设置文件分隔符？\r\n\"确定\"，则重新设置文件分隔符再转换。"
              u"\r\n\"取消\"，则继续按照原分隔符进行转换。"_s);
    // The separator set in the dialog stays on the screen and is used for this conversion.
    EXPECT_EQ(retScreen->Separator(), u";");
    EXPECT_EQ(ReadSheet(dir.file(u"semi.xls"_s))->rows, (QList<QStringList>{{u"1"_s, u"张三"_s, u"2.50"_s}}));
    dialogs.clear();

    // A damaged line refuses the file: a workbook of the lines before it would pass for the whole.
    dir.write(u"damaged.txt"_s, Gbk::encode(u"a|b|c\r\n"_s) + "\xB0\r\n" + Gbk::encode(u"d|e|f\r\n"_s));
    dialogs.openFile(dir.file(u"damaged.txt"_s));
    click("btn3");
    EXPECT_EQ(lastShown(), u"第2行含有无法识别的字符（既不是GBK也不是UTF-8编码），文件未转换。");
    EXPECT_FALSE(QFile::exists(dir.file(u"damaged.xls"_s)));
    dialogs.clear();

    // A name without an extension gives no workbook.
    dir.write(u"noext"_s, Gbk::encode(u"a;b\r\n"_s));
    dialogs.openFile(dir.file(u"noext"_s));
    click("btn3");
    // A file without an extension is refused before anything is written.
    EXPECT_EQ(lastShown(), u"文件名有错误!");
    EXPECT_FALSE(QFile::exists(dir.file(u"noext.xls"_s)));
}

// The whole path: a file made and submitted, confirmed, found in the list, its result fetched and
// browsed with the template it was made with.
TEST_F(PayRetScreen, AnUploadedBatchIsListedDownloadedAndBrowsed)
{
    TPayTemplate t;
    t.Money = u"3"_s;
    t.Columns = {{u"账号"_s, u"1"_s}, {u"户名"_s, u"2"_s}, {u"金额"_s, u"3"_s}};
    // The template is saved under dfdk so the browse screen can open it later.
    ASSERT_TRUE(SavePayTemplate(t, dir.file(u"dfdk/t3.xml"_s)));
    TfmPayFile payFile;
    payFile.ApplyTemplate(t);
    dir.write(u"pay.txt"_s,
              Gbk::encode(u"6222000011112222|张三|1200.00|\r\n6222000033334444|李四|800.5\r\n"_s));
    dialogs.openFile(dir.file(u"pay.txt"_s));
    payFile.show();
    trigger(payFile, u"acImport"_s);
    payFile.findChild<QRadioButton*>(u"rbPayMode0"_s)->click(); // logs on and loads the projects
    dialogs.clear();
    // Picks the entry by its text and emits activated, which setCurrentIndex alone does not emit.
    // A text that is not found is reported as a failure.
    const auto choose = [&payFile](const char* name, const QString& text) {
        auto* box = payFile.findChild<QComboBox*>(QString::fromLatin1(name));
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    };
    choose("cmItemName", u"员工工资代发"_s);
    choose("cmUse", u"工资"_s);
    {
        ModalScript<TfmDfdkqr> clerk([](TfmDfdkqr& d) {
            // The confirmation takes the first checker and a password before OK submits.
            d.findChild<QComboBox*>(u"cmbChecker"_s)->setCurrentIndex(0);
            d.findChild<QLineEdit*>(u"edtPwd"_s)->setText(u"pay12345"_s);
            d.findChild<QPushButton*>(u"btnOk"_s)->click();
        });
        payFile.findChild<QPushButton*>(u"BitBtn2"_s)->click();
    }
    // The credit number comes from the 661223 submit request and must appear in the final message.
    const QString creditNo = bank->received(u"661223"_s).field(u"CREDIT_NO"_s);
    ASSERT_FALSE(creditNo.isEmpty());
    ASSERT_TRUE(lastShown().contains(creditNo));

    openScreen();
    queryAll();
    // The submitted batch adds a fourth page, and paging forward until btn2 is disabled reaches
    // it.
    while (ret<QPushButton>("btn2")->isEnabled())
        click("btn2");
    EXPECT_EQ(pageLabel(), u"共4页 第4页");
    ASSERT_EQ(column(u"凭证号码"_s), QStringList{creditNo});
    EXPECT_EQ(cell(0, u"票据状态"_s), u"账务系统处理成功");
    EXPECT_EQ(cell(0, u"总金额（元）"_s), u"2000.50");
    EXPECT_EQ(cell(0, u"总笔数"_s), u"2");
    EXPECT_EQ(cell(0, u"可下载内容"_s), u"全部");
    select({creditNo});
    dialogs.saveFile(dir.file(u"result.txt"_s));
    click("SpeedButton1");
    // Its source is C, the credit number and .txt, and no message follows a good download.
    EXPECT_EQ(bank->received(u"660702"_s).field(u"SOURCE"_s), u"C" + creditNo + u".txt");
    EXPECT_TRUE(dialogs.shown().isEmpty());

    TfmPayoutcomefile browse;
    browse.show();
    dialogs.openFile(dir.file(u"dfdk/t3.xml"_s));
    trigger(browse, u"acOpenTemplate"_s);
    dialogs.openFile(dir.file(u"result.txt"_s));
    // The browse screen loads the saved template first, then the downloaded result with it.
    trigger(browse, u"acImportTemplate"_s);
    TZurevGrid* rowsShown = PayFileTest::grid(browse, u"sgDLtemp"_s);
    // Column comes first, then row. Column 3 lies after the template's three columns and holds
    // each record's status, and column 1 of the second row is its name.
    EXPECT_EQ(rowsShown->GetCellText(3, 1), u"成功");
    EXPECT_EQ(rowsShown->GetCellText(3, 2), u"成功");
    EXPECT_EQ(rowsShown->GetCellText(1, 2), u"李四");
    // The totals use thousands separators and count successes and failures apart.
    EXPECT_EQ(browse.findChild<QLabel*>(u"lblTotal"_s)->text(),
              u"合计金额：￥2,000.50    总记录：2    成功：2笔 ￥2,000.50    失败：0笔 ￥0.00");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PayRetScreen, ASortedListDownloadsTheBatchOfTheSelectedRow)
{
    openScreen();
    queryAll();
    grid()->SortByTitle(4); // 总金额（元）, ascending: the split batch of 3000.00 comes last
    EXPECT_EQ(column(u"总金额（元）"_s), (QStringList{u"800.00"_s, u"1200.00"_s, u"3000.00"_s}));
    // Row 2 after the sort is the split batch, and the download goes to that batch, as the SP1101
    // source shows, so the selection follows the sorted rows.
    grid()->selectRow(2);
    dialogs.saveFile(dir.file(u"succ.txt"_s));
    {
        ModalScript<TFormSubstPayRetSelect> clerk([](TFormSubstPayRetSelect& d) { choose(d, "rbSucc"); });
        click("SpeedButton1");
    }
    EXPECT_EQ(bank->received(u"660702"_s).field(u"SOURCE"_s), u"SP1101.txt");
    EXPECT_EQ(dir.read(u"succ.txt"_s), Gbk::encode(u"6222000011112222|张三|2500.00|成功|\r\n"_s));
}

TEST_F(PayRetScreen, OfflineButtonsLogOnAndLoadTheListsWithoutSending)
{
    openScreen();
    queryAll();
    select({u"DF20261102000002"_s});
    // Each button is clicked with the session marked offline.
    for (const char* button : {"SpeedButton2", "SpeedButton1"}) {
        const int lists = bank->received(u"661504"_s).count;
        Session().Online = false;
        click(button);
        dialogs.clear(); // the logon's announcement
        EXPECT_TRUE(Session().Online) << button;
        // Both buttons log on and load the lists once more, but neither sends its own request:
        // there is one query, from queryAll, and no download.
        EXPECT_EQ(bank->received(u"661504"_s).count, lists + 1) << button;
    }
    EXPECT_EQ(bank->received(u"661501"_s).count, 1);
    EXPECT_EQ(bank->received(u"660702"_s).count, 0);
}

TEST_F(PayRetScreen, AFailedListLoadIsShownAndTheScreenComesBack)
{
    // The list request fails before the screen exists, so the failure comes from its first
    // showing.
    bank->setFault(u"661504"_s, u"error"_s, u"0130Z0009999"_s, u"系统繁忙，请稍后再试"_s);
    retScreen = std::make_unique<TFormSubstPayRetDownLoad>();
    retScreen->show();
    // Any recorded box may carry the failure, so all of them are searched.
    const auto faultShown = [this] {
        for (const auto& box : dialogs.shown()) {
            if (box.caption == u"错误" && box.text.contains(u"系统繁忙，请稍后再试"_s))
                return true;
        }
        return false;
    };
    waitFor(faultShown);
    dialogs.clear();
    // Only the placeholder is left in the account box.
    EXPECT_EQ(items("cbbACCNO"), QStringList{u"***请选择***"_s});
    expectEnabled();
}

} // namespace
