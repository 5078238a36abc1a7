/*
 * Tests the voucher and history-export queries. Deal and detail file lines are parsed into a
 * TRecordSet, and records are picked by index. BuildVoucherBands fills TVoucherBand values, and
 * VoucherDocument lays those bands out on A4 pages. The helpers build the pipe-separated transfer
 * lines and the quoted, comma-separated detail lines that the parsers read. The HisTraListExport
 * fixture copies the shipped Excel template into a temporary data folder before each test, and
 * parses two detail records that ExportHisTraList writes beneath the template's rows.
 */
#include "platform/spreadsheet.h"
#include "queries/browsefiles.h"
#include "queries/browsevouchers.h"
#include "queries/histralist.h"
#include "queries/voucherlayout.h"
#include "shell/recordset.h"
#include "support/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A transfer line numbered n: amount n*10.5, voucher PZn, made at the given time.
QString transferLine(int n, const QString& madeAt = u"2007-04-05 10:20:30"_s,
                     const QString& state = u"成功"_s)
{
    // There are 22 fields joined by '|'. The state is at index 16, the made-at time at index 17,
    // and the batch number PC1 is last. The amount is n*10.5 to two decimals, so n=2 gives
    // "21.00".
    return QStringList({u"LS%1"_s.arg(n),
                        u"付款方%1"_s.arg(n),
                        u"62220000%1"_s.arg(n),
                        u"付款行"_s,
                        QString::number(n * 10.5, 'f', 2),
                        u"PZ%1"_s.arg(n),
                        u"张三"_s,
                        u"李四"_s,
                        u"王五"_s,
                        u"备注一"_s,
                        u"备注二"_s,
                        u"转账"_s,
                        u"收款方"_s,
                        u"62229999"_s,
                        u"收款行"_s,
                        u"货款"_s,
                        state,
                        madeAt,
                        u"复核时间"_s,
                        u"审批时间"_s,
                        u"人民币"_s,
                        u"PC1"_s})
        .join(u'|');
}

// There are 18 fields: the first 17 are quoted and the last is bare. The direction is the fifth
// field, the amount is 100 and the balance is 2000.5.
QString detailLine(const QString& direction)
{
    return QStringList({u"\"20070405\""_s, u"\"x\""_s, u"\"y\""_s, u"\"A001\""_s, u'"' + direction + u'"',
                        u"\"100\""_s, u"\"2000.5\""_s, u"\"z\""_s, u"\"对方户名\""_s, u"\"对方账号\""_s,
                        u"\"摘要\""_s, u"\"用途\""_s, u"\"m\""_s, u"\"n\""_s, u"\"本方账号\""_s,
                        u"\"本方户名\""_s, u"\"本方行\""_s, u"正常"_s})
        .join(u',');
}

// SortedVoucherRecords sorts the chosen indexes and drops duplicates, so {5, 5, 1} becomes {1, 5}.
TEST(BrowseVouchers, SelectedRecordsPrintInAscendingOrder)
{
    EXPECT_EQ(SortedVoucherRecords({11, 2, 6}), QList<int>({2, 6, 11}));
    EXPECT_EQ(SortedVoucherRecords({5, 5, 1}), QList<int>({1, 5}));

    QStringList lines;
    // Line n becomes record n-1, so record i carries voucher PZ(i+1).
    for (int n = 1; n <= 12; ++n)
        lines.append(transferLine(n));
    TRecordSet set;
    ASSERT_TRUE(ParseDealFileLines(lines, set).Ok);
    const TVoucherBuild build =
        BuildVoucherBands(TVoucherMode::Transfer, set, SortedVoucherRecords({11, 2, 6}), true);
    ASSERT_TRUE(build.Ok());
    QStringList numbers;
    for (const TVoucherBand& band : build.Bands)
        numbers.append(band.qrlblpzno);
    EXPECT_EQ(numbers, QStringList({u"PZ3"_s, u"PZ7"_s, u"PZ12"_s}));
}

TEST(BrowseVouchers, TransferBandFromTheCollectedValues)
{
    TRecordSet set;
    ASSERT_TRUE(ParseDealFileLines({transferLine(2)}, set).Ok);
    // The values keep the line's field order without the trailing batch number, so index 17 is
    // still the made-at time.
    const QStringList values = TransferVoucherValues(set, 0);
    ASSERT_EQ(values.size(), 21) << "every field but 批次号";
    EXPECT_EQ(values[17], u"2007-04-05 10:20:30"_s);

    TVoucherBand band;
    QString error;
    // The second argument says whether the panel shows a voucher number. The status line and
    // StatusVisible depend on it.
    ASSERT_TRUE(TransferVoucherBand(values, true, band, &error));
    EXPECT_EQ(band.qrlbltradeDate, u"2007-04-05"_s);
    // 2 * 10.5 is printed as ￥21.00, and rtmoney spells the same amount in capital numerals.
    EXPECT_EQ(band.qrlbl1, u"￥21.00"_s);
    EXPECT_EQ(band.rtmoney, u"人民币贰拾壹元整"_s);
    EXPECT_EQ(band.rtfzhName, u"付款方2"_s);
    EXPECT_EQ(band.qrlblbfNo, u"622200002"_s);
    EXPECT_EQ(band.rtdfzhName, u"收款方"_s);
    EXPECT_EQ(band.QRLblsta, u"凭证状态[成功]"_s);
    EXPECT_TRUE(band.StatusVisible());
    // The labels pair with the line's 9th, 8th and 7th fields for the three operator roles.
    EXPECT_EQ(QStringList({band.QRLabel22, band.QRLblzg, band.QRLabel23, band.QRLblfhy, band.QRLabel24,
                           band.QRLblzdy}),
              QStringList({u"主管："_s, u"王五"_s, u"复核："_s, u"李四"_s, u"制单："_s, u"张三"_s}));

    ASSERT_TRUE(TransferVoucherBand(values, false, band, &error));
    EXPECT_TRUE(band.QRLblsta.isEmpty()) << "no status line unless the panel shows a voucher number";
    EXPECT_FALSE(band.StatusVisible());
}

TEST(BrowseVouchers, MadeAtReadAsADateTime)
{
    struct Case
    {
        QString text;
        // An empty string means blank input reads as an empty date. nullopt means the text is
        // unreadable.
        std::optional<QString> date;
    };
    // Slashes, compact digits, a missing time and surrounding spaces are all read. An impossible
    // day or hour is refused.
    const Case cases[] = {
        {u"2007-04-05 10:20:30"_s, u"2007-04-05"_s},
        {u"2007/4/5 9:05:00"_s, u"2007-04-05"_s},
        {u"20070405 10:20:30"_s, u"2007-04-05"_s},
        {u"20070405102030"_s, u"2007-04-05"_s},
        {u"2007-04-05"_s, u"2007-04-05"_s},
        {u" 2007-04-05 10:20 "_s, u"2007-04-05"_s},
        {QString(), QString()},
        {u"abc"_s, std::nullopt},
        {u"2007-02-30 10:00:00"_s, std::nullopt},
        {u"2007-04-05 25:00:00"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VoucherDate(c.text), c.date) << c.text.toStdString();
}

TEST(BrowseVouchers, UnreadableDateNamesTheRecordAndPrintsNothing)
{
    TRecordSet set;
    // The third line's made-at text cannot be read as a date.
    ASSERT_TRUE(ParseDealFileLines({transferLine(1), transferLine(2), transferLine(3, u"昨天"_s)}, set).Ok);
    // Record 0 is fine, but record 2 fails, so the whole build returns no bands at all. The error
    // counts records from 1 and quotes the bad text.
    const TVoucherBuild build = BuildVoucherBands(TVoucherMode::Transfer, set, {0, 2}, true);
    EXPECT_FALSE(build.Ok());
    EXPECT_TRUE(build.Bands.isEmpty());
    EXPECT_TRUE(build.Error.contains(u"第3条记录"_s)) << build.Error.toStdString();
    EXPECT_TRUE(build.Error.contains(u"昨天"_s));
}

TEST(BrowseVouchers, DetailSidesFollowTheDirection)
{
    TRecordSet set;
    // The header line is not a record, so three lines give two records, indexes 0 and 1.
    ASSERT_TRUE(ParseDetailFileLines({u"header"_s, detailLine(u"借方"_s), detailLine(u"1"_s)}, set).Ok);
    const TVoucherBuild build = BuildVoucherBands(TVoucherMode::Detail, set, {0, 1}, true);
    ASSERT_TRUE(build.Ok());
    // 借方 puts the own account on the payer side. The direction "1" is read as the credit side,
    // where the counterparty pays and the own account receives.
    const TVoucherBand& debit = build.Bands[0];
    const TVoucherBand& credit = build.Bands[1];
    EXPECT_EQ(QStringList({debit.rtfzhName, debit.qrlblbfNo, debit.rtcounterName}),
              QStringList({u"本方户名"_s, u"本方账号"_s, u"本方行"_s}));
    EXPECT_EQ(QStringList({debit.rtdfzhName, debit.qrlbldfNo, debit.rtdfcounterName}),
              QStringList({u"对方户名"_s, u"对方账号"_s, QString()}));
    EXPECT_EQ(QStringList({credit.rtfzhName, credit.qrlblbfNo, credit.rtcounterName}),
              QStringList({u"对方户名"_s, u"对方账号"_s, QString()}));
    EXPECT_EQ(credit.rtdfzhName, u"本方户名"_s);
    // The detail trade date is printed as the raw "20070405". Transfer dates are reformatted to
    // "2007-04-05".
    EXPECT_EQ(credit.qrlbltradeDate, u"20070405"_s);
    EXPECT_EQ(credit.qrlbl1, u"￥100.00"_s);
    EXPECT_EQ(credit.rtmoney, u"人民币壹佰元整"_s);
    EXPECT_EQ(credit.qrlblUse, u"用途"_s);
    for (const QString& emptied : {credit.QRLblsta, credit.QRLabel22, credit.QRLblzg, credit.QRLabel23,
                                   credit.QRLblfhy, credit.QRLabel24, credit.QRLblzdy})
        EXPECT_TRUE(emptied.isEmpty()) << "detail vouchers print no status and no operators";
}

// Where a named item of the n-th band sits, in mm from the paper's corner.
QList<QRectF> boxesOf(const PrintDocument& document, const QString& name)
{
    QList<QRectF> boxes;
    // texts() spans every page, so the boxes come in page order and then band order.
    for (const PrintText& text : document.texts()) {
        if (text.name == name)
            boxes.append(text.boxMm);
    }
    return boxes;
}

TEST(BrowseVouchers, BandsStackThreeToAnA4Page)
{
    // Three bands fit on a page, so four bands need two pages.
    QList<TVoucherBand> bands(4);
    for (int i = 0; i < bands.size(); ++i) {
        bands[i].qrlblpzno = u"PZ%1"_s.arg(i);
        // Only band 0 has a status. The others hold spaces, which must be dropped rather than
        // printed.
        bands[i].QRLblsta = i == 0 ? u"凭证状态[成功]"_s : u"  "_s;
    }
    const PrintDocument document = VoucherDocument(bands);
    EXPECT_EQ(document.title, u"电子转账凭证打印"_s);
    EXPECT_EQ(document.pageSizeMm, QSizeF(210.0, 297.0));
    ASSERT_EQ(document.pages.size(), 2);
    const QList<QRectF> numbers = boxesOf(document, u"qrlblpzno"_s);
    ASSERT_EQ(numbers.size(), 4);
    // Positions are the 10 mm margin plus the item's offset within its band.
    EXPECT_DOUBLE_EQ(numbers[0].left(), 10.0 + 131.8);
    EXPECT_DOUBLE_EQ(numbers[0].top(), 10.0 + 14.8);
    // Each band is 89.7 mm tall, and three of them end at 10 + 3 * 89.7 = 279.1 mm, inside the 287
    // mm limit.
    EXPECT_DOUBLE_EQ(numbers[1].top(), 10.0 + 89.7 + 14.8);
    EXPECT_DOUBLE_EQ(numbers[2].top(), 10.0 + 2 * 89.7 + 14.8);
    EXPECT_DOUBLE_EQ(numbers[3].top(), 10.0 + 14.8) << "the fourth band starts the next page";
    EXPECT_EQ(boxesOf(document, u"QRLblsta"_s).size(), 1) << "a blank status line is not printed";

    // Every band, its rulings included, stays inside the page's margins.
    for (const PrintPage& page : document.pages) {
        for (const PrintItem& item : page.items) {
            if (const auto* line = std::get_if<PrintLine>(&item)) {
                for (const QPointF& point : {line->fromMm, line->toMm}) {
                    EXPECT_GE(point.x(), 10.0);
                    EXPECT_LE(point.x(), 200.0);
                    // 287 is the 297 mm page height less the 10 mm bottom margin.
                    EXPECT_LE(point.y(), 287.0);
                }
            }
        }
    }
    // With no bands there are no pages, not one blank page.
    EXPECT_TRUE(VoucherDocument({}).pages.isEmpty());
}

TEST(BrowseVouchers, HeadingInKaiTi)
{
    // A single default band is enough, because the heading and footnote are fixed texts.
    const PrintDocument document = VoucherDocument(QList<TVoucherBand>(1));
    const QList<PrintText> texts = document.texts();
    const auto heading = std::find_if(texts.begin(), texts.end(), [](const PrintText& t) {
        return t.text == u"中国澄岚银行电子转账凭证"_s;
    });
    ASSERT_NE(heading, texts.end());
    EXPECT_EQ(heading->font.family, u"楷体_GB2312"_s);
    EXPECT_EQ(heading->font.pointSize, 14);
    EXPECT_EQ(document.findText(u"QRLabel25"_s)->text, u"此凭证仅供参考，不做正式入账依据。"_s);
    EXPECT_EQ(document.findText(u"QRLabel25"_s)->font.family, u"宋体"_s);
}

class HisTraListExport : public ::testing::Test
{
protected:
    // The path is taken first and the shipped bytes are then written there. The detail directions
    // "0" and 贷方 give one debit record and one credit record.
    void SetUp() override
    {
        templatePath = dir.file(u"param/HisTraList.xlt"_s);
        dir.write(u"param/HisTraList.xlt"_s, readShipped());
        ASSERT_TRUE(ParseDetailFileLines({u"header"_s, detailLine(u"0"_s), detailLine(u"贷方"_s)}, set).Ok);
    }
    static QByteArray readShipped()
    {
        // CHENGLAN_SOURCE_DIR points at the source tree. A missing file yields an empty array,
        // which fails the template comparison.
        QFile file(QStringLiteral(CHENGLAN_SOURCE_DIR "/demo/param/HisTraList.xlt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempDataDir dir;
    QString templatePath;
    TRecordSet set;
};

TEST_F(HisTraListExport, FillsTheTemplateInEitherFormat)
{
    // The same export runs for each extension, and the bytes checked at the end show the format
    // follows the extension.
    for (const QString& name : {u"out.xls"_s, u"out.xlsx"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString out = dir.file(name);
        const THisTraListExport result =
            ExportHisTraList(set, LastOwnAccount(set), LastOwnAccountName(set), templatePath, out);
        ASSERT_TRUE(result.Ok) << result.Message.toStdString();
        QString error;
        const std::optional<SheetData> sheet = ReadSheet(out, 1, &error);
        ASSERT_TRUE(sheet) << error.toStdString();
        EXPECT_EQ(sheet->cell(1, 1), u"历史交易明细"_s) << "the template's title stays";
        EXPECT_EQ(sheet->cell(3, 1), u"日期"_s) << "the template's header stays";
        EXPECT_EQ(sheet->cell(2, 3), u"本方账号"_s);
        EXPECT_EQ(sheet->cell(2, 9), u"本方户名"_s);
        // Row 4 is the first data row, after the title row, the account row and the header row.
        const QStringList first = {sheet->cell(4, 1), sheet->cell(4, 2), sheet->cell(4, 3), sheet->cell(4, 4),
                                   sheet->cell(4, 5), sheet->cell(4, 6), sheet->cell(4, 7), sheet->cell(4, 8),
                                   sheet->cell(4, 9), sheet->cell(4, 10)};
        // Direction "0" is written as 借方. Amounts are written to two decimals, so 2000.5 becomes
        // 2000.50. The counterparty bank column stays empty.
        EXPECT_EQ(first, QStringList({u"20070405"_s, u"A001"_s, u"用途"_s, u"摘要"_s, u"借方"_s, u"100.00"_s,
                                      u"2000.50"_s, u"对方账号"_s, u"对方户名"_s, QString()}));
        EXPECT_EQ(sheet->cell(5, 5), u"贷方"_s);
        // The three template rows plus two records give five rows.
        EXPECT_EQ(sheet->rowCount, 5);
    }
    const QByteArray xls = dir.read(u"out.xls"_s);
    const QByteArray xlsx = dir.read(u"out.xlsx"_s);
    EXPECT_TRUE(xls.startsWith("\xd0\xcf\x11\xe0")) << "an .xls is a BIFF workbook";
    EXPECT_TRUE(xlsx.startsWith("PK")) << "an .xlsx is a zip";
}

TEST_F(HisTraListExport, RefusalsInTheirOrder)
{
    const QString out = dir.file(u"out.xlsx"_s);
    EXPECT_EQ(ExportHisTraList(set, {}, {}, dir.file(u"param/none.xlt"_s), out).Message,
              u"系统文件损坏,请重新安装系统"_s);
    TRecordSet empty;
    DefineDetailFileFields(empty);
    EXPECT_EQ(ExportHisTraList(empty, {}, {}, dir.file(u"param/none.xlt"_s), out).Message,
              u"系统文件损坏,请重新安装系统"_s)
        << "the template is looked for first";
    // Only with a template present is the empty data refused, and no output file is created.
    EXPECT_EQ(ExportHisTraList(empty, {}, {}, templatePath, out).Message,
              u"当前系统没有历史交易明细数据,请先更新数据!"_s);
    EXPECT_FALSE(QFile::exists(out));

    // A folder where the file should go: the clerk is told why after the system's words.
    const THisTraListExport blocked = ExportHisTraList(set, {}, {}, templatePath, dir.path());
    EXPECT_FALSE(blocked.Ok);
    EXPECT_TRUE(blocked.Message.startsWith(u"连接到EXCEL文件失败!\n"_s)) << blocked.Message.toStdString();
    EXPECT_GT(blocked.Message.size(), u"连接到EXCEL文件失败!\n"_s.size());

    // A template that is not a workbook fails with the same prefix as an unwritable output.
    dir.write(u"param/broken.xlt"_s, "not a workbook");
    const THisTraListExport broken = ExportHisTraList(set, {}, {}, dir.file(u"param/broken.xlt"_s), out);
    EXPECT_TRUE(broken.Message.startsWith(u"连接到EXCEL文件失败!\n"_s)) << broken.Message.toStdString();
}

TEST_F(HisTraListExport, ShippedTemplateIsWhatTheGeneratorMakes)
{
    const QString made = dir.file(u"made.xlt"_s);
    // The generator must reproduce the shipped template byte for byte, so any change to it has to
    // be shipped with a regenerated file.
    ASSERT_TRUE(WriteHisTraListTemplate(made));
    EXPECT_EQ(dir.read(u"made.xlt"_s), readShipped());
    const std::optional<SheetData> sheet = ReadSheet(made);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->cell(2, 1), u"账号："_s);
    EXPECT_EQ(sheet->cell(2, 7), u"账户名称："_s);
    EXPECT_EQ(sheet->cell(3, 10), u"对方开户行名称"_s);
}

} // namespace
