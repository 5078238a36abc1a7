/*
 * Drives the account-detail browser through the shared fixture. CSV files of a header line and
 * 18-column records (17 quoted, the status unquoted) are built from DetailRecord values, encoded
 * as GBK and opened through the scripted dialog. Tests check the grid, the two-sided panel, the
 * debit and credit totals and the lines kept in DataMain. They also cover refusals that keep the
 * records before the bad line, voucher printing in reading order, and export into the spreadsheet
 * template, which must be written to the parameter directory first.
 */
#include "browserfilefixture.h"

#include "platform/spreadsheet.h"
#include "queries/fmdetailbrowserfile.h"
#include "queries/hisdetailrep.h"
#include "queries/histralist.h"
#include "shell/datamain.h"

#include <QAccessible>
#include <QFileInfo>
#include <QUrl>

// 浏览交易明细 driven as the clerk drives it: a saved account-detail file opened, its records
// looked at, totalled, printed as vouchers and exported into the spreadsheet template.

namespace {

using namespace browserfile;

// Holds only the fields the tests vary; balance, counterparty and use have defaults, so a record
// needs just a date, voucher, direction and amount.
struct DetailRecord
{
    QString date;
    QString voucher;
    QString direction; // column 5 as the file has it
    QString amount;
    QString balance = u"1000"_s;
    QString counterName = u"上海物流有限公司"_s;
    QString counterNo = u"6222111100001111"_s;
    QString use = u"货款"_s;
};

// One line of 18 columns: all but the last in quotes.
QString detailLine(const DetailRecord& r)
{
    // Field order follows the header: date, two fixed fields, voucher, direction, amount, balance,
    // a filler, counterparty name and number, a summary built from the voucher, use, two fillers,
    // then the own account, name and bank.
    const QStringList quoted{r.date,
                             u"x"_s,
                             u"y"_s,
                             r.voucher,
                             r.direction,
                             r.amount,
                             r.balance,
                             u"z"_s,
                             r.counterName,
                             r.counterNo,
                             u"摘要"_s + r.voucher,
                             r.use,
                             u"m"_s,
                             u"n"_s,
                             u"6222000011112222"_s,
                             u"東方誠信贸易有限公司"_s,
                             u"中国澄岚银行南京分行营业部"_s};
    QStringList fields;
    for (const QString& field : quoted)
        fields.append(u'"' + field + u'"');
    fields.append(u"正常"_s);
    return fields.join(u',');
}
// The header's last title is unquoted, matching the status column of each line.
const QString kHeader =
    u"\"日期\",\"时间\",\"类型\",\"凭证号\",\"借贷\",\"发生额\",\"余额\",\"-\",\"对方户名\",\"对方账号\",\"摘要\",\"用途\",\"-\",\"-\",\"本方账号\",\"本方户名\",\"开户行\",状态"_s;

QByteArray detailFile(const QList<DetailRecord>& records)
{
    QStringList lines{kHeader};
    for (const DetailRecord& record : records)
        lines.append(detailLine(record));
    // Lines end in CRLF, the last one too, and then the text is encoded as GBK.
    return Gbk::encode(QString(lines.join(u"\r\n"_s) + u"\r\n"_s));
}

// Two debits of 10.00 and 20.00 and a credit of 5.00.
QList<DetailRecord> threeRecords()
{
    // Directions "0" and "借方" read as debits and "1" as a credit; the third record overrides the
    // balance and the counterparty name and number.
    return {{u"20261201"_s, u"D001"_s, u"0"_s, u"10"_s},
            {u"20261202"_s, u"D002"_s, u"借方"_s, u"20.00"_s},
            {u"20261203"_s, u"D003"_s, u"1"_s, u"5"_s, u"1005"_s, u"杭州茶叶有限公司"_s,
             u"4000021309200088123"_s}};
}

class DetailBrowser : public BrowserFileTest<TfmDetailBrowserFile>
{
protected:
    QString openButton() const override { return u"FlatButton1"_s; }
    QString gridName() const override { return u"DBGrid1"_s; }
    // The template is looked up by name in the parameter directory of DataMain.
    QString templatePath() { return DataMain().ParamFile(HisTraListTemplateName); }
    // ASSERT_TRUE may only sit in a function returning void, so the write is checked inside this
    // helper.
    void writeTemplate() { ASSERT_TRUE(WriteHisTraListTemplate(templatePath())); }
};

} // namespace

TEST_F(DetailBrowser, OpensADetailFileWithoutItsHeaderAndShowsACreditPaidByTheCounterparty)
{
    // A credit with its balance given as 2000.5; the second record is a debit with the default
    // balance of 1000.
    const DetailRecord credit{u"20070405"_s, u"A001"_s, u"贷方"_s, u"100"_s, u"2000.5"_s};
    const QByteArray bytes = detailFile({credit, {u"20070406"_s, u"A002"_s, u"0"_s, u"3"_s}});
    open(u"detail.csv"_s, bytes);
    // The header line is skipped, not refused: no box comes up.
    EXPECT_TRUE(world.dialogs.shown().isEmpty()) << qPrintable(world.dialogs.texts().join(u'|'));
    EXPECT_EQ(world.dialogs.fileDialogs().first().filter, u"所有文件(*.*)");

    const QStringList titles{u"日期"_s,           u"凭证号"_s, u"摘要"_s,     u"借贷标志"_s,
                             u"借(贷)方发生额"_s, u"余额"_s,   u"对方帐号"_s, u"对方账户名称"_s};
    const QList<int> widths{100, 100, 200, 100, 100, 100, 140, 140};
    for (int c = 0; c < titles.size(); ++c) {
        EXPECT_EQ(grid()->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_EQ(grid()->columnWidth(c), widths[c]) << c;
    }
    EXPECT_EQ(column(0), QStringList({u"20070405"_s, u"20070406"_s}));
    EXPECT_EQ(column(2), QStringList({u"货款"_s, u"货款"_s})); // titled 摘要, shows 用途
    EXPECT_EQ(column(3), QStringList({u"贷方"_s, u"借方"_s}));
    // Amounts and balances show with two decimals: 100 → 100.00, 2000.5 → 2000.50.
    EXPECT_EQ(column(4), QStringList({u"100.00"_s, u"3.00"_s}));
    EXPECT_EQ(column(5), QStringList({u"2000.50"_s, u"1000.00"_s}));

    // For a credit, the counterparty is the payer on stxt1–stxt3 and the own account is the payee
    // on stxt5–stxt7; stxt3 and stxt9 stay empty.
    const QList<std::pair<QString, QString>> panel{
        {u"lbldate"_s, u"20070405"_s},
        {u"lblpzNo"_s, u"A001"_s},
        {u"stxt1"_s, u"上海物流有限公司"_s},
        {u"stxt2"_s, u"6222111100001111"_s},
        {u"stxt3"_s, QString()},
        {u"stxt5"_s, u"東方誠信贸易有限公司"_s},
        {u"stxt6"_s, u"6222000011112222"_s},
        {u"stxt7"_s, u"中国澄岚银行南京分行营业部"_s},
        {u"stxt4"_s, u"100.00"_s},
        {u"stxtChineseMoney"_s, u"壹佰元整"_s},
        {u"stxt8"_s, u"货款"_s},
        {u"stxt9"_s, QString()},
    };
    for (const auto& [name, expected] : panel)
        EXPECT_EQ(text(name), expected) << qPrintable(name);

    // A debit: the own account pays.
    clickRow(1);
    EXPECT_EQ(text(u"stxt1"_s), u"東方誠信贸易有限公司");
    EXPECT_EQ(text(u"stxt5"_s), u"上海物流有限公司");
    EXPECT_EQ(text(u"stxtChineseMoney"_s), u"叁元整");

    // The own account and name come from the file.
    EXPECT_EQ(text(u"statxtbfNo"_s), u"6222000011112222");
    EXPECT_EQ(text(u"statxtbfName"_s), u"東方誠信贸易有限公司");
    // Header plus two records: the header is kept as the first line.
    EXPECT_EQ(DataMain().Work.DetailFileLines.size(), 3);
    EXPECT_EQ(DataMain().Work.DetailFileLines.first(), kHeader);
    // This browser leaves the totals context at 0, where the flow browser sets 1.
    EXPECT_EQ(DataMain().Work.TotalsContext, 0);
}

TEST_F(DetailBrowser, TotalsDebitsAndCreditsApart)
{
    // Before any file is opened, Label2 carries the credit-total caption; opening changes it to
    // 贷方金额.
    EXPECT_EQ(text(u"Label1"_s), u"借方合计：");
    EXPECT_EQ(text(u"Label2"_s), u"贷方合计：");
    open(u"detail.csv"_s, detailFile(threeRecords()));
    EXPECT_TRUE(shown(u"Label1"_s));
    EXPECT_TRUE(shown(u"Label5"_s));
    EXPECT_EQ(text(u"Label2"_s), u"贷方金额");
    // The debits, 10 + 20 = 30, go to Label5, and the credit of 5 goes to Label6.
    EXPECT_EQ(text(u"Label5"_s), u"￥30.00");
    EXPECT_EQ(text(u"Label6"_s), u"￥5.00");
    EXPECT_EQ(text(u"lblcount"_s), u"3");

    QList<DetailRecord> large = threeRecords();
    large[0].amount = u"1234567.8"_s;
    open(u"large.csv"_s, detailFile(large));
    // 1234567.8 + 20 = 1234587.8, shown with thousands separators and two decimals.
    EXPECT_EQ(text(u"Label5"_s), u"￥1,234,587.80");
}

// The records before the refused line stay, with the line named and the status bar saying where
// reading stopped.
TEST_F(DetailBrowser, ARefusedFileKeepsWhatWasReadBeforeTheBadLine)
{
    QList<DetailRecord> badDirection = threeRecords();
    badDirection[1].direction = u"2"_s;
    QStringList shortLines{kHeader, detailLine(threeRecords()[0])};
    shortLines.append(detailLine(threeRecords()[1]).section(u',', 0, 16)); // 17 columns
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString message;
        QString line;
        int rows;
    };
    const QList<Case> cases{
        {"direction", detailFile(badDirection), u"导入文件出错，该文件中不包含历史明细数据！"_s, u"第3行"_s,
         1},
        {"too few columns", Gbk::encode(shortLines.join(u"\n"_s)), u"导入文件出错，请检查数据格式是否正确"_s,
         u"第3行"_s, 1},
        {"unreadable", {}, u"导入文件出错，请检查数据格式是否正确"_s, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(u"good.csv"_s, detailFile(threeRecords()));
        ASSERT_EQ(grid()->model()->rowCount(), 3);
        if (c.bytes.isEmpty())
            openPath(world.dir.path());
        else
            open(u"bad.csv"_s, c.bytes);
        EXPECT_TRUE(WarnedWith(world.dialogs, c.message));
        EXPECT_TRUE(c.line.isEmpty() || world.dialogs.shown().last().text.contains(c.line))
            << qPrintable(world.dialogs.shown().last().text);
        EXPECT_EQ(grid()->model()->rowCount(), c.rows);
        EXPECT_EQ(text(u"lblcount"_s), QString::number(c.rows));
        // The own account and date show whenever a record was kept, and clear when none was.
        EXPECT_EQ(text(u"statxtbfNo"_s).isEmpty(), c.rows == 0);
        EXPECT_EQ(text(u"lbldate"_s).isEmpty(), c.rows == 0);
        EXPECT_EQ(text(u"lblReadUpTo"_s),
                  c.line.isEmpty() ? QString() : u"文件只读到"_s + c.line + u"之前"_s);
        // The kept lines are the header and D001, or nothing when the file can't be read.
        EXPECT_EQ(DataMain().Work.DetailFileLines.size(), c.rows ? 2 : 0);
    }
    open(u"good.csv"_s, detailFile(threeRecords()));
    EXPECT_EQ(grid()->model()->rowCount(), 3);
}

TEST_F(DetailBrowser, VouchersCarryTheSidesOfEachRecordAndNoOperators)
{
    open(u"detail.csv"_s, detailFile(threeRecords()));
    CapturingPrintService printing;
    CapturingPrintService::Scope scope(printing);
    clickRow(2);
    // Rows 2 then 0 are selected, and the vouchers come out D001, D003.
    clickRow(0, Qt::ControlModifier);
    click(u"FlatButton3"_s);
    ASSERT_EQ(printing.previewed().size(), 1);
    const PrintDocument document = printing.previewed().first();
    EXPECT_EQ(document.title, u"电子转账凭证打印");
    EXPECT_EQ(voucherItems(document, u"qrlblpzno"_s), QStringList({u"D001"_s, u"D003"_s}));
    EXPECT_EQ(voucherItems(document, u"qrlbltradeDate"_s), QStringList({u"20261201"_s, u"20261203"_s}));
    // The payer follows the direction: the own company on debit D001, the counterparty on credit
    // D003.
    EXPECT_EQ(voucherItems(document, u"rtfzhName"_s),
              QStringList({u"東方誠信贸易有限公司"_s, u"杭州茶叶有限公司"_s}));
    // qrlbldfNo holds the other side's account, so it swaps the same way.
    EXPECT_EQ(voucherItems(document, u"qrlbldfNo"_s),
              QStringList({u"6222111100001111"_s, u"6222000011112222"_s}));
    EXPECT_EQ(voucherItems(document, u"qrlbl1"_s), QStringList({u"￥10.00"_s, u"￥5.00"_s}));
    // The amount in words carries the 人民币 prefix on the voucher.
    EXPECT_EQ(voucherItems(document, u"rtmoney"_s), QStringList({u"人民币壹拾元整"_s, u"人民币伍元整"_s}));
    // Any operator or status items the voucher carries are empty for detail records.
    for (const QString& item : {u"QRLblzg"_s, u"QRLblfhy"_s, u"QRLblzdy"_s, u"QRLabel22"_s, u"QRLblsta"_s}) {
        for (const QString& value : voucherItems(document, item))
            EXPECT_TRUE(value.isEmpty()) << qPrintable(item);
    }
    EXPECT_TRUE(FormHisDetailRep().Values().isEmpty()); // let go when the preview closed

    // Adding row 1 makes three selected rows, still printed D001, D002, D003.
    clickRow(1, Qt::ControlModifier);
    click(u"FlatButton4"_s);
    ASSERT_EQ(printing.printed().size(), 1);
    EXPECT_EQ(voucherItems(printing.printed().first(), u"qrlblpzno"_s),
              QStringList({u"D001"_s, u"D002"_s, u"D003"_s}));
    // The report kept for the run was set to this screen's mode, its values rebuilt: 17 a record.
    EXPECT_EQ(FormHisDetailRep().Mode(), TVoucherMode::Detail);
    ASSERT_EQ(FormHisDetailRep().Values().size(), 3);
    // Values[2] is D003 in reading order.
    EXPECT_EQ(FormHisDetailRep().Values()[2].size(), 17);
    EXPECT_EQ(FormHisDetailRep().Values()[2][6], u"4000021309200088123"); // the counterparty pays
}

TEST_F(DetailBrowser, PrintsVouchersToAPdfFile)
{
    open(u"detail.csv"_s, detailFile(threeRecords()));
    const QString pdf = world.dir.file(u"vouchers.pdf"_s);
    PdfPrinterService printing(pdf);
    CapturingPrintService::Scope scope(printing);
    clickRow(2);
    clickRow(1, Qt::ControlModifier);
    // Rows 2 then 1 are D003 and D002, printed D002 first, so ￥20.00 comes before ￥5.00.
    click(u"FlatButton4"_s);
    // The amounts tell the vouchers apart in the text of the PDF.
    const QString printed = pdfText(pdf);
    EXPECT_GE(printed.indexOf(u"￥20.00"_s), 0) << qPrintable(printed);
    EXPECT_LT(printed.indexOf(u"￥20.00"_s), printed.indexOf(u"￥5.00"_s));
    // D001 was not selected, so ￥10.00 is absent.
    EXPECT_EQ(printed.indexOf(u"￥10.00"_s), -1);
}

TEST_F(DetailBrowser, NothingSelectedNothingPrinted)
{
    CapturingPrintService printing;
    CapturingPrintService::Scope scope(printing);
    open(u"detail.csv"_s, detailFile(threeRecords()));
    // Ctrl+click releases the row selected on opening.
    clickRow(0, Qt::ControlModifier);
    for (const QString& button : {u"FlatButton3"_s, u"FlatButton4"_s}) {
        click(button);
        EXPECT_TRUE(WarnedWith(world.dialogs, u"请选择要打印的数据!"_s)) << qPrintable(button);
    }
    EXPECT_TRUE(printing.previewed().isEmpty());
    EXPECT_TRUE(printing.printed().isEmpty());
}

TEST_F(DetailBrowser, ExportsIntoTheTemplateAndOpensTheWorkbook)
{
    // The template must be in the parameter directory before export, or export is refused with the
    // reinstall message.
    writeTemplate();
    open(u"detail.csv"_s, detailFile(threeRecords()));
    // Each file name is paired with the leading bytes its format must start with, one pair for
    // each extension.
    const QList<std::pair<QString, QByteArray>> formats{{u"明细.xls"_s, QByteArray("\xD0\xCF\x11\xE0", 4)},
                                                        {u"明细.xlsx"_s, QByteArray("PK\x03\x04", 4)}};
    for (const auto& [name, magic] : formats) {
        SCOPED_TRACE(qPrintable(name));
        const QString path = world.dir.file(name);
        // The scripted save dialog answers with this path.
        world.dialogs.saveFile(path);
        click(u"FlatButton2"_s);
        EXPECT_TRUE(world.dialogs.shown().isEmpty()) << qPrintable(world.dialogs.texts().join(u'|'));
        EXPECT_TRUE(world.dir.read(name).startsWith(magic));
        // After writing, the workbook is handed on to be opened, which the scripted dialogs
        // record.
        ASSERT_FALSE(world.dialogs.opened().isEmpty());
        EXPECT_EQ(world.dialogs.opened().last(), QUrl::fromLocalFile(path));

        QString error;
        const std::optional<SheetData> sheet = ReadSheet(path, 1, &error);
        ASSERT_TRUE(sheet) << qPrintable(error);
        // Row 2 carries the own account in column 3 and the own name in column 9.
        EXPECT_EQ(sheet->cell(2, 3), u"6222000011112222");
        EXPECT_EQ(sheet->cell(2, 9), u"東方誠信贸易有限公司");
        const QStringList expectedRows[] = {
            {u"20261201"_s, u"D001"_s, u"货款"_s, u"摘要D001"_s, u"借方"_s, u"10.00"_s, u"1000.00"_s,
             u"6222111100001111"_s, u"上海物流有限公司"_s},
            {u"20261203"_s, u"D003"_s, u"货款"_s, u"摘要D003"_s, u"贷方"_s, u"5.00"_s, u"1005.00"_s,
             u"4000021309200088123"_s, u"杭州茶叶有限公司"_s},
        };
        // Records land on sheet rows 4 and 6 for D001 and D003, nine columns each; cells are
        // trimmed before comparing.
        for (int c = 0; c < expectedRows[0].size(); ++c) {
            EXPECT_EQ(sheet->cell(4, c + 1).trimmed(), expectedRows[0][c]) << c;
            EXPECT_EQ(sheet->cell(6, c + 1).trimmed(), expectedRows[1][c]) << c;
        }
        // Nothing follows the last record.
        EXPECT_EQ(sheet->cell(7, 1), QString());
    }
    const FileDialogRequest& asked = world.dialogs.fileDialogs().last();
    // The save dialog's filter offers both extensions.
    EXPECT_TRUE(asked.filter.contains(u"*.xls)"_s));
    EXPECT_TRUE(asked.filter.contains(u"*.xlsx)"_s));
}

TEST_F(DetailBrowser, ExportRefusalsAskForNoFileName)
{
    open(u"detail.csv"_s, detailFile(threeRecords()));
    click(u"FlatButton2"_s); // no template in the parameter directory
    EXPECT_TRUE(WarnedWith(world.dialogs, u"系统文件损坏,请重新安装系统"_s));

    writeTemplate();
    // A header and a one-column line load no records, so export has no data to write.
    open(u"bad.csv"_s, QByteArray("header\r\n\"x\"\r\n"));
    click(u"FlatButton2"_s);
    EXPECT_TRUE(WarnedWith(world.dialogs, u"当前系统没有历史交易明细数据,请先更新数据!"_s));
    EXPECT_TRUE(world.dialogs.fileDialogs().isEmpty()); // no save dialog
    EXPECT_TRUE(world.dialogs.opened().isEmpty());
}

TEST_F(DetailBrowser, AWorkbookThatCannotBeWrittenIsSaidSoAndNotOpened)
{
    writeTemplate();
    open(u"detail.csv"_s, detailFile(threeRecords()));
    // The folder doesn't exist, so writing fails and nothing is opened.
    world.dialogs.saveFile(world.dir.file(u"no such folder/明细.xls"_s));
    click(u"FlatButton2"_s);
    EXPECT_TRUE(WarnedWith(world.dialogs, u"连接到EXCEL文件失败!"_s));
    EXPECT_TRUE(world.dialogs.opened().isEmpty());

    // Written, but nothing on this machine opens it: the clerk learns where it is.
    world.dialogs.refuseOpening();
    const QString path = world.dir.file(u"明细.xlsx"_s);
    world.dialogs.saveFile(path);
    click(u"FlatButton2"_s);
    ASSERT_EQ(world.dialogs.shown().size(), 1);
    EXPECT_TRUE(world.dialogs.shown().first().text.contains(path));
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(DetailBrowser, EveryControlIsReachableByKeyboardAndReadByName)
{
    open(u"detail.csv"_s, detailFile(threeRecords()));
    for (const QString& name : {u"FlatButton1"_s, u"FlatButton2"_s, u"FlatButton3"_s, u"FlatButton4"_s})
        EXPECT_TRUE(find<QPushButton>(name)->focusPolicy() & Qt::TabFocus) << qPrintable(name);
    EXPECT_EQ(find<QPushButton>(u"FlatButton2"_s)->toolTip(), u"导出历史交易数据到Excel");
    QAccessibleInterface* account = QAccessible::queryAccessibleInterface(find<QLabel>(u"statxtbfNo"_s));
    EXPECT_EQ(account->text(QAccessible::Name), u"账号");
    // The account label reports its text as its accessible value.
    EXPECT_EQ(account->text(QAccessible::Value), find<QLabel>(u"statxtbfNo"_s)->text());
    EXPECT_EQ(find<QLabel>(u"stxt1"_s)->accessibleName(), u"付款人全称");
    EXPECT_EQ(find<QLabel>(u"stxt5"_s)->accessibleName(), u"收款人全称");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid());
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 3);
}
