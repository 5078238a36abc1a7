/*
 * Drives the transfer-flow browser form through the shared fixture as a clerk would. Files of
 * '|'-separated records are built in GBK (or UTF-8), written to the data directory and opened
 * through the scripted dialog. Each test then checks the grid, the detail panel, the totals or the
 * work state kept in DataMain. Printing tests install a capturing or PDF print service for their
 * scope, and they compare voucher items in the order the records were read, whatever the grid's
 * sort or selection order. Refused files are opened after a good one, so each check shows what the
 * refusal keeps and what it clears.
 */
#include "browserfilefixture.h"

#include "app/screentable.h"
#include "queries/fmdealbrowserfile.h"
#include "queries/hisdetailrep.h"
#include "shell/datamain.h"

#include <QAccessible>
#include <QAction>
#include <QFileInfo>

// 浏览转账流水 driven as the clerk drives it: a saved transfer-flow file opened, its records
// looked at, totalled and printed as vouchers.

namespace {

using namespace browserfile;

// Record n of a flow file: 22 fields, the payer's name holding 東 (GBK 96 7C, "|" as trail byte).
QStringList flowFields(int n, const QString& amount)
{
    // The record number feeds several fields, zero-padded: record 7 gives voucher PZ0007, payee
    // account 622211110007 and batch P007.
    const QString number = QString::number(n);
    return {u"L00"_s + number,
            u"東方誠信贸易有限公司"_s,
            u"6222000011112222"_s,
            u"中国澄岚银行南京分行营业部"_s,
            amount,
            u"PZ%1"_s.arg(n, 4, 10, QChar(u'0')),
            u"张制单"_s,
            u"王复核"_s,
            u"赵主管"_s,
            u"备注甲"_s + number,
            u"备注乙"_s,
            u"转账"_s,
            u"上海物流有限公司"_s + number,
            u"6222111100%1"_s.arg(n, 2, 10, QChar(u'0')),
            u"中国澄岚银行上海分行"_s,
            u"货款"_s,
            u"交易成功"_s,
            u"2007-04-05 10:20:30"_s,
            u"2007-04-05 11:00:00"_s,
            u"2007-04-05 12:00:00"_s,
            u"人民币"_s,
            u"P%1"_s.arg(n, 3, 10, QChar(u'0'))};
}
QString flowLine(int n, const QString& amount)
{
    return flowFields(n, amount).join(u'|');
}
QByteArray gbkFile(const QStringList& lines)
{
    // Lines end in CRLF, the last one too, before the whole text is encoded as GBK.
    return Gbk::encode(QString(lines.join(u"\r\n"_s) + u"\r\n"_s));
}
// Records 1 to count, record n for n × 10 yuan.
QByteArray flowFile(int count)
{
    QStringList lines;
    // Amounts are whole numbers as text, so record 12 reads "120" and shows as 120.00.
    for (int n = 1; n <= count; ++n)
        lines.append(flowLine(n, QString::number(n * 10)));
    return gbkFile(lines);
}

// Binds the fixture to the transfer-flow form by naming its open button and its grid.
class DealBrowser : public BrowserFileTest<TfmDealBrowserFile>
{
protected:
    QString openButton() const override { return u"SpeedButton1"_s; }
    QString gridName() const override { return u"DBGrid2"_s; }
    // Selects the rows by Ctrl+click after a plain click on the first of them.
    void selectRows(const QList<int>& rows)
    {
        // A plain click comes first, so any selection left from before is replaced.
        clickRow(rows.first());
        for (qsizetype i = 1; i < rows.size(); ++i)
            clickRow(rows[i], Qt::ControlModifier);
    }
};

} // namespace

TEST_F(DealBrowser, OpensAFlowFileShowsItsFirstRecordAndTotals)
{
    // Four lines: an amount padded with spaces, an empty line, and a record with a 23rd field; the
    // grid shows three records.
    const QStringList lines{flowLine(1, u" 1002 "_s), u""_s, flowLine(2, u"300.5"_s),
                            flowLine(3, u"0.5"_s) + u"|第23个字段被略过"_s};
    open(u"flow.txt"_s, gbkFile(lines));

    ASSERT_EQ(world.dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(world.dialogs.fileDialogs().first().filter, u"所有文件(*.*)");
    EXPECT_TRUE(world.dialogs.shown().isEmpty()) << qPrintable(world.dialogs.texts().join(u'|'));
    const QStringList titles{u"付款人账号"_s, u"收款人账户名称"_s, u"收款人账号"_s, u"金额"_s, u"批次号"_s};
    const QList<int> widths{200, 240, 200, 120, 120};
    for (int c = 0; c < titles.size(); ++c) {
        EXPECT_EQ(grid()->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_EQ(grid()->columnWidth(c), widths[c]) << c;
    }
    // The padded " 1002 " is read as 1002.00, and amounts show with two decimals.
    EXPECT_EQ(column(3), QStringList({u"1002.00"_s, u"300.50"_s, u"0.50"_s}));
    EXPECT_EQ(column(4), QStringList({u"P001"_s, u"P002"_s, u"P003"_s}));
    // Opening selects the first row, which is why the panel below shows record 1.
    EXPECT_EQ(grid()->SelectedRows(), QList<int>{0});

    const QList<std::pair<QString, QString>> panel{
        {u"lblMoneySort"_s, u"人民币"_s},
        {u"lblDateTime"_s, u"2007-04-05 10:20:30"_s},
        {u"lblCredNo"_s, u"PZ0001"_s},
        {u"stxt01"_s, u"東方誠信贸易有限公司"_s},
        {u"stxt02"_s, u"6222000011112222"_s},
        {u"stxt03"_s, u"中国澄岚银行南京分行营业部"_s},
        {u"stxt11"_s, u"上海物流有限公司1"_s},
        {u"stxt12"_s, u"622211110001"_s},
        {u"stxt13"_s, u"中国澄岚银行上海分行"_s},
        {u"stxt14"_s, u"1002.00"_s},
        {u"stxt04"_s, u"壹仟零贰元整"_s},
        {u"stxt05"_s, u"货款"_s},
        {u"stxt06"_s, u"备注甲1"_s},
        {u"stxt16"_s, u"备注乙"_s},
        {u"stxt32"_s, u"交易成功"_s},
        {u"lbl01"_s, u"张制单"_s},
        {u"lbl02"_s, u"王复核"_s},
        {u"lbl03"_s, u"赵主管"_s},
    };
    // Record 1's fields land on the panel, and its amount is also spelled out in Chinese on
    // stxt04.
    for (const auto& [name, expected] : panel)
        EXPECT_EQ(text(name), expected) << qPrintable(name);

    EXPECT_EQ(text(u"Label2"_s), u"合计金额");
    // Only one total shows here: Label1 and Label5 stay hidden, and Label6 carries the sum.
    EXPECT_FALSE(shown(u"Label1"_s));
    EXPECT_FALSE(shown(u"Label5"_s));
    // 1002 + 300.5 + 0.5 = 1303, shown with the yuan sign and a thousands separator.
    EXPECT_EQ(text(u"Label6"_s), u"￥1,303.00");
    EXPECT_EQ(text(u"lblcount"_s), u"3");
    // The kept lines are the file's lines as read, the empty one included.
    EXPECT_EQ(DataMain().Work.DealFileLines, lines);
    // This browser sets the totals context to 1, while the detail browser leaves 0.
    EXPECT_EQ(DataMain().Work.TotalsContext, 1);
}

TEST_F(DealBrowser, StartsWithEmptyTotalsAndACancelledDialogChangesNothing)
{
    EXPECT_EQ(text(u"Label5"_s), u"￥0.00");
    EXPECT_EQ(text(u"Label6"_s), u"￥0.00");
    EXPECT_EQ(text(u"lblcount"_s), u"0");
    open(u"flow.txt"_s, flowFile(2));
    openPath(QString()); // the clerk cancels the open dialog
    // The cancel leaves the two records of the earlier file and their count in place.
    EXPECT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_EQ(text(u"lblcount"_s), u"2");
}

TEST_F(DealBrowser, ARowClickShowsThatRecordOnlyWhenItIsTheOneSelected)
{
    open(u"flow.txt"_s, flowFile(3));
    // A plain click on row 2 selects it alone, so the panel switches to record 3: 3 × 10 = 30.00.
    clickRow(2);
    EXPECT_EQ(text(u"stxt11"_s), u"上海物流有限公司3");
    EXPECT_EQ(text(u"stxt14"_s), u"30.00");
    clickRow(0, Qt::ControlModifier); // two rows selected: the panel stays
    EXPECT_EQ(grid()->SelectedRows(), QList<int>({0, 2}));
    EXPECT_EQ(text(u"stxt11"_s), u"上海物流有限公司3");

    // From the keyboard: down to the middle row, Space takes it alone.
    grid()->setFocus();
    // The Ctrl+click left row 0 current, so Down lands on row 1, and Space replaces the two-row
    // selection with it.
    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_Space);
    EXPECT_EQ(grid()->SelectedRows(), QList<int>{1});
    EXPECT_EQ(text(u"stxt11"_s), u"上海物流有限公司2");
}

TEST_F(DealBrowser, SortsByTitleAndKeepsTheDisplayNames)
{
    // Amounts sort by value: as text, 1002.50 would come first.
    open(u"flow.txt"_s, gbkFile({flowLine(1, u"300"_s), flowLine(2, u"1002.5"_s), flowLine(3, u"20"_s)}));
    // The first click sorts ascending and puts ▲ before the title; a second click reverses the
    // order and shows ▼.
    clickTitle(3);
    EXPECT_EQ(column(3), QStringList({u"20.00"_s, u"300.00"_s, u"1002.50"_s}));
    EXPECT_EQ(grid()->Title(3), u"▲金额");
    clickTitle(3);
    EXPECT_EQ(column(3), QStringList({u"1002.50"_s, u"300.00"_s, u"20.00"_s}));
    EXPECT_EQ(grid()->Title(3), u"▼金额");
    // Sorting by another column moves the mark there and gives column 3 back its plain title.
    clickTitle(1);
    EXPECT_EQ(grid()->Title(1), u"▲收款人账户名称");
    EXPECT_EQ(grid()->Title(3), u"金额");
}

TEST_F(DealBrowser, VouchersComeInTheOrderTheRecordsWereReadWhateverTheGridOrder)
{
    open(u"flow.txt"_s, flowFile(12));
    CapturingPrintService printing;
    CapturingPrintService::Scope scope(printing);

    // The selection order is 12, 3, 7, yet the vouchers below come out 3, 7, 12.
    selectRows({11, 2, 6}); // records 12, 3 and 7
    click(u"SpeedButton3"_s);
    ASSERT_EQ(printing.previewed().size(), 1);
    PrintDocument document = printing.previewed().first();
    EXPECT_EQ(document.title, u"电子转账凭证打印");
    EXPECT_EQ(document.pages.size(), 1); // three vouchers to a page
    EXPECT_EQ(voucherItems(document, u"qrlblpzno"_s), QStringList({u"PZ0003"_s, u"PZ0007"_s, u"PZ0012"_s}));
    // Each voucher's amount is its record number × 10, with the yuan sign.
    EXPECT_EQ(voucherItems(document, u"qrlbl1"_s), QStringList({u"￥30.00"_s, u"￥70.00"_s, u"￥120.00"_s}));
    EXPECT_EQ(voucherItems(document, u"qrlbltradeDate"_s), QStringList(3, u"2007-04-05"_s));
    EXPECT_EQ(voucherItems(document, u"QRLblsta"_s), QStringList(3, u"凭证状态[交易成功]"_s));
    EXPECT_EQ(voucherItems(document, u"rtfzhName"_s), QStringList(3, u"東方誠信贸易有限公司"_s));
    EXPECT_EQ(voucherItems(document, u"rtdfzhName"_s),
              QStringList({u"上海物流有限公司3"_s, u"上海物流有限公司7"_s, u"上海物流有限公司12"_s}));
    EXPECT_EQ(voucherItems(document, u"QRLblzdy"_s), QStringList(3, u"张制单"_s));

    // Sorted by 批次号 descending, row r shows record 12 − r: the vouchers keep the reading order.
    clickTitle(4);
    clickTitle(4);
    ASSERT_EQ(column(4).first(), u"P012");
    selectRows({9, 0, 5}); // records 3, 12 and 7
    click(u"SpeedButton4"_s);
    // SpeedButton4 prints, where SpeedButton3 previews.
    ASSERT_EQ(printing.printed().size(), 1);
    EXPECT_EQ(voucherItems(printing.printed().first(), u"qrlblpzno"_s),
              QStringList({u"PZ0003"_s, u"PZ0007"_s, u"PZ0012"_s}));
    // The report keeps what it printed, 21 values a transfer, in the transfer mode.
    EXPECT_EQ(FormHisDetailRep().Mode(), TVoucherMode::Transfer);
    // There is one value list per printed record, and index 5 holds the voucher number of the
    // first record in reading order.
    ASSERT_EQ(FormHisDetailRep().Values().size(), 3);
    EXPECT_EQ(FormHisDetailRep().Values()[0].size(), 21);
    EXPECT_EQ(FormHisDetailRep().Values()[0][5], u"PZ0003");
}

TEST_F(DealBrowser, PrintsVouchersToAPdfFileInTheOrderTheRecordsWereRead)
{
    open(u"flow.txt"_s, flowFile(12));
    const QString pdf = world.dir.file(u"vouchers.pdf"_s);
    PdfPrinterService printing(pdf);
    // The PDF service takes the place of the printer for this scope, so the job lands in the file.
    CapturingPrintService::Scope scope(printing);
    clickRow(11);
    clickRow(2, Qt::ControlModifier);
    clickRow(6, Qt::ControlModifier);
    click(u"SpeedButton4"_s);
    // The printer is chosen once for the whole job.
    EXPECT_EQ(printing.printerChoices(), 1);
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    // Record n is for n × 10 yuan: the amounts tell the vouchers apart in the text of the PDF.
    const QString printed = pdfText(pdf);
    // pdfText drops spaces and line breaks, so amounts are searched for without them.
    const qsizetype third = printed.indexOf(u"￥30.00"_s);
    const qsizetype seventh = printed.indexOf(u"￥70.00"_s);
    const qsizetype twelfth = printed.indexOf(u"￥120.00"_s);
    EXPECT_GE(third, 0) << qPrintable(printed);
    EXPECT_LT(third, seventh);
    EXPECT_LT(seventh, twelfth);
    // Record 1 was not selected, so its amount appears nowhere.
    EXPECT_EQ(printed.indexOf(u"￥10.00"_s), -1);
}

TEST_F(DealBrowser, AllRowsChosenFromTheGridsMenuOrCtrlAPrintInReadingOrder)
{
    open(u"flow.txt"_s, flowFile(4));
    CapturingPrintService printing;
    CapturingPrintService::Scope scope(printing);
    clickTitle(4);
    clickTitle(4); // newest batch first
    // Select-all is an action on the grid, which the actions context menu lists on right click.
    QAction* selectAll = grid()->findChild<QAction*>(u"actSelectAll"_s);
    ASSERT_NE(selectAll, nullptr);
    EXPECT_EQ(grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
    selectAll->trigger();
    click(u"SpeedButton3"_s);
    ASSERT_EQ(printing.previewed().size(), 1);
    EXPECT_EQ(voucherItems(printing.previewed().first(), u"qrlblpzno"_s),
              QStringList({u"PZ0001"_s, u"PZ0002"_s, u"PZ0003"_s, u"PZ0004"_s}));
    // Four vouchers at three to a page make two pages.
    EXPECT_EQ(printing.previewed().first().pages.size(), 2);

    clickRow(1);
    grid()->setFocus();
    // After a plain click leaves one row selected, Ctrl+A selects all four again.
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid()->SelectedRows().size(), 4);
}

TEST_F(DealBrowser, NothingSelectedNothingPrinted)
{
    CapturingPrintService printing;
    CapturingPrintService::Scope scope(printing);
    for (const QString& button : {u"SpeedButton3"_s, u"SpeedButton4"_s}) {
        // click clears earlier boxes, so WarnedWith judges only the box this click raised.
        click(button); // no file yet
        EXPECT_TRUE(WarnedWith(world.dialogs, u"请选择要打印的数据!"_s)) << qPrintable(button);
    }
    open(u"flow.txt"_s, flowFile(2));
    // Ctrl+click toggles that row off, leaving nothing selected.
    clickRow(0, Qt::ControlModifier); // the first row, selected on opening, let go
    ASSERT_TRUE(grid()->SelectedRows().isEmpty());
    for (const QString& button : {u"SpeedButton3"_s, u"SpeedButton4"_s}) {
        click(button);
        EXPECT_TRUE(WarnedWith(world.dialogs, u"请选择要打印的数据!"_s)) << qPrintable(button);
    }
    EXPECT_TRUE(printing.previewed().isEmpty());
    EXPECT_TRUE(printing.printed().isEmpty());
}

// The grid keeps what was read before the refused line, and the status bar says where reading
// stopped; nothing of the file opened before stays.
TEST_F(DealBrowser, ARefusedFileKeepsWhatWasReadBeforeTheBadLine)
{
    struct Case
    {
        const char* name;
        QByteArray bytes; // empty: the path is a folder, which cannot be read as a file
        QString message;
        QString line;
        int rows;        // records kept
        QString total;   // Label6
        qsizetype lines; // DealFileLines kept
    };
    QStringList shortLine = flowFields(3, u"5"_s);
    // Dropping the last field leaves 21, one short of a record.
    shortLine.removeLast();
    const QList<Case> cases{
        {"short third line", gbkFile({flowLine(1, u"1"_s), flowLine(2, u"2"_s), shortLine.join(u'|')}),
         u"导入的文件有误,请检查是否是网银流水数据！"_s, u"第3行"_s, 2, u"￥3.00"_s, 2},
        {"empty lines counted", gbkFile({u""_s, flowLine(1, u"1"_s), u""_s, u"a|b|c"_s}),
         u"导入的文件有误,请检查是否是网银流水数据！"_s, u"第4行"_s, 1, u"￥1.00"_s, 3},
        {"a lone GBK lead byte", Gbk::encode(QString(flowLine(1, u"1"_s) + u"\r\n"_s)) + "\xB0\r\n",
         u"导入的文件数据格式有误！"_s, u"第2行"_s, 1, u"￥1.00"_s, 1},
        {"unreadable", {}, u"导入的文件数据格式有误！"_s, {}, 0, u"￥0.00"_s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a good two-record file, so a cleared or kept grid shows the
        // refusal's effect and not leftovers.
        open(u"good.txt"_s, flowFile(2));
        ASSERT_EQ(grid()->model()->rowCount(), 2);
        EXPECT_EQ(text(u"lblReadUpTo"_s), QString());
        if (c.bytes.isEmpty())
            openPath(world.dir.path());
        else
            open(u"bad.txt"_s, c.bytes);
        EXPECT_TRUE(WarnedWith(world.dialogs, c.message));
        // A folder gives no line to name, so in that case only the start of the message is
        // checked.
        EXPECT_TRUE(c.line.isEmpty() || world.dialogs.shown().last().text.contains(c.line))
            << qPrintable(world.dialogs.shown().last().text);
        EXPECT_EQ(grid()->model()->rowCount(), c.rows);
        EXPECT_EQ(text(u"Label6"_s), c.total);
        EXPECT_EQ(text(u"lblcount"_s), QString::number(c.rows));
        EXPECT_EQ(text(u"stxt01"_s), c.rows ? u"東方誠信贸易有限公司"_s : QString());
        EXPECT_EQ(text(u"lblReadUpTo"_s),
                  c.line.isEmpty() ? QString() : u"文件只读到"_s + c.line + u"之前"_s);
        // The kept lines are those read before the refused one.
        EXPECT_EQ(DataMain().Work.DealFileLines.size(), c.lines);
    }
    // The grid shows what comes next: its updates were resumed after the refusal.
    open(u"good.txt"_s, flowFile(3));
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    // The panel follows the new file's first record.
    EXPECT_EQ(text(u"stxt11"_s), u"上海物流有限公司1");
    EXPECT_EQ(text(u"lblReadUpTo"_s), QString());
}

TEST_F(DealBrowser, AnAmountThatIsNoNumberShowsNoSumButTheCount)
{
    // 十元 is no number, yet the file opens without any box and both records are listed.
    open(u"flow.txt"_s, gbkFile({flowLine(1, u"10"_s), flowLine(2, u"十元"_s)}));
    EXPECT_TRUE(world.dialogs.shown().isEmpty());
    EXPECT_EQ(grid()->model()->rowCount(), 2);
    // Not the sum of the file opened before nor a made-up zero.
    EXPECT_EQ(text(u"Label6"_s), NoTotalText());
    EXPECT_EQ(text(u"lblcount"_s), u"2");
}

TEST_F(DealBrowser, ADateTimeThatCannotBeReadStopsThePrint)
{
    QStringList fields = flowFields(1, u"10"_s);
    // Field 17 is the one the panel shows in lblDateTime; the first record is selected on opening,
    // so printing reaches it.
    fields[17] = u"上午十点"_s;
    open(u"flow.txt"_s, gbkFile({fields.join(u'|')}));
    CapturingPrintService printing;
    CapturingPrintService::Scope scope(printing);
    click(u"SpeedButton4"_s);
    ASSERT_EQ(world.dialogs.shown().size(), 1);
    EXPECT_EQ(world.dialogs.shown().first().caption, u"系统提示");
    // The box names the record by its number and quotes the unreadable value.
    EXPECT_TRUE(world.dialogs.shown().first().text.startsWith(u"第1条记录"_s));
    EXPECT_TRUE(world.dialogs.shown().first().text.contains(u"上午十点"_s));
    EXPECT_TRUE(printing.printed().isEmpty());
}

TEST_F(DealBrowser, ReadsGbkAndUtf8FilesAlike)
{
    const QString text1 = flowLine(1, u"10"_s) + u"\r\n"_s;
    // The same line in GBK, in UTF-8, and in UTF-8 after a byte-order mark; each must read the
    // same.
    const QList<std::pair<const char*, QByteArray>> files{
        {"GBK", Gbk::encode(text1)},
        {"UTF-8", text1.toUtf8()},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + text1.toUtf8()},
    };
    for (const auto& [encoding, bytes] : files) {
        SCOPED_TRACE(encoding);
        open(u"flow.txt"_s, bytes);
        EXPECT_EQ(text(u"lblMoneySort"_s), u"人民币");
        // The payer's name must come through whole in each encoding.
        EXPECT_EQ(text(u"stxt01"_s), u"東方誠信贸易有限公司");
        EXPECT_EQ(text(u"Label6"_s), u"￥10.00");
    }
}

TEST_F(DealBrowser, EveryControlIsReachableByKeyboardAndTheGridIsReadAsATable)
{
    open(u"flow.txt"_s, flowFile(3));
    for (const QString& name : {u"SpeedButton1"_s, u"SpeedButton3"_s, u"SpeedButton4"_s}) {
        QPushButton* button = find<QPushButton>(name);
        // focusPolicy is a set of flags, so the bitwise test accepts any policy that includes Tab.
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << qPrintable(name);
        EXPECT_FALSE(button->toolTip().isEmpty()) << qPrintable(name);
    }
    EXPECT_TRUE(grid()->focusPolicy() & Qt::TabFocus);
    // The grid exposes itself to assistive tools as a table of 3 rows and 5 columns.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid());
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 3);
    EXPECT_EQ(cells->columnCount(), 5);
    // The two sides of the receipt are told apart by their names.
    EXPECT_EQ(find<QLabel>(u"stxt01"_s)->accessibleName(), u"汇款人全称");
    EXPECT_EQ(find<QLabel>(u"stxt11"_s)->accessibleName(), u"收款人全称");
    QAccessibleInterface* count = QAccessible::queryAccessibleInterface(find<QLabel>(u"lblcount"_s));
    EXPECT_EQ(count->text(QAccessible::Name), u"总记录");
    EXPECT_EQ(count->text(QAccessible::Value), u"3");
}

TEST_F(DealBrowser, KeepsTheClerksColumnWidthsForTheNextRun)
{
    // Widen column 1, then destroy the form and build a new one: the width comes back, while
    // column 0 keeps its default of 200.
    grid()->horizontalHeader()->resizeSection(1, 310);
    screen.reset(); // the program ends
    screen = std::make_unique<TfmDealBrowserFile>();
    EXPECT_EQ(grid()->columnWidth(1), 310);
    EXPECT_EQ(grid()->columnWidth(0), 200);
}

TEST_F(DealBrowser, TheMenuOpensBothBrowsers)
{
    // Menu codes 3 and 4, each with the caption its screen must carry.
    const QList<std::pair<int, QString>> screens{{3, u"浏览交易明细"_s}, {4, u"浏览转账流水"_s}};
    for (const auto& [code, caption] : screens) {
        const TScreenEntry* entry = FindScreenEntry(code);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->Create, nullptr) << code;
        std::unique_ptr<QWidget> made(CreateScreen(*entry));
        // Both screens must be the common browser form type, told apart by their captions.
        EXPECT_NE(qobject_cast<TBrowserFileForm*>(made.get()), nullptr) << code;
        EXPECT_EQ(made->windowTitle(), caption);
    }
}
