#include "platform/printpainter.h"
#include "queries/receiptlayout.h"
#include "queries/voucherlayout.h"
#include "support/tempdir.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

// The receipts and the vouchers filled with the longest value each field takes, written as PDF
// and read back with pdftotext: every text reads back as the characters drawn (行, 角 and 户
// included), lies inside its box, and no ruling crosses it.

namespace {

using namespace Qt::StringLiterals;

// Names of 30 characters and bank names of 30, as the bank's forms allow; 行, 角 and 户, which the
// fonts draw with the glyphs of radicals, in each.
const QString kPayName = u"澄岚行角户国际贸易集团有限公司南京江宁开发区第一分公司"_s;
const QString kRevName = u"杭州西湖龙井茶叶进出口贸易有限责任公司户名第二营业部门"_s;
const QString kPayBank = u"中国澄岚银行股份有限公司南京江宁经济技术开发区支行营业部"_s;
const QString kRevBank = u"中国工商银行股份有限公司杭州西湖风景名胜区龙井路支行营业部"_s;
const QString kAccount = u"62220000111122223333444455556666"_s; // 32 digits
const QString kCapitals = u"负玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"_s;
const QString kFigures = u"￥-999999999999.99元"_s;
const QString kPurpose = u"货款及运费服务费合计银行代收代付角分户行"_s;
const QString kSerial = u"202611302359590123"_s; // the detail's 18 digits

TTransferReceipt longestTransfer()
{
    return TTransferReceipt{u"澳大利亚元"_s,
                            u"2026-12-01 09:30:00"_s,
                            u"20261201000000012345"_s,
                            kPayName,
                            kAccount,
                            kPayBank,
                            kRevName,
                            kAccount,
                            kRevBank,
                            kCapitals,
                            kFigures,
                            kPurpose,
                            u"5821655D5821655D5821655D5821655D"_s,
                            u"凭证已提交，等待银行处理"_s,
                            u"张制单员户名行"_s,
                            u"王复核员户名行"_s,
                            u"赵主管员户名行"_s,
                            u"第9次补打。"_s};
}

TDetailReceipt longestDetail()
{
    TDetailReceipt r;
    r.Cur = u"澳大利亚元"_s;
    r.Date = u"20261130"_s;
    r.CreditNo = u"20261130000123"_s;
    r.CerCode = kSerial;
    r.PayName = kPayName;
    r.PayAcc = kAccount;
    r.PayBank = kPayBank;
    r.RevName = kRevName;
    r.RevAcc = kAccount;
    r.RevBank = kRevBank;
    r.DMoney = kCapitals;
    r.Money = kFigures;
    r.UseOf = kPurpose;
    r.MakOper = u"汇户"_s;
    r.PriNum = u"第12次补打。"_s;
    return r;
}

TVoucherBand longestVoucher()
{
    TVoucherBand v;
    v.qrlbltradeDate = u"2026-12-01"_s;
    v.qrlblpzno = u"20261201000000012345"_s;
    v.rtfzhName = kPayName;
    v.qrlblbfNo = kAccount;
    v.rtcounterName = kPayBank;
    v.rtdfzhName = kRevName;
    v.qrlbldfNo = kAccount;
    v.rtdfcounterName = kRevBank;
    v.rtmoney = u"人民币"_s + kCapitals;
    v.qrlbl1 = kFigures;
    v.qrlblUse = kPurpose;
    v.QRLbmem1 = u"备注一：合同号行角户二〇二六年第一二三四五六七八九十号"_s;
    v.QRLbmem2 = u"备注二：发票号行角户二〇二六年第一二三四五六七八九十号"_s;
    v.QRLblsta = u"凭证状态[凭证已提交，等待银行处理]"_s;
    v.QRLabel22 = u"主管："_s;
    v.QRLblzg = u"赵主管员户名行角"_s;
    v.QRLabel23 = u"复核："_s;
    v.QRLblfhy = u"王复核员户名行角"_s;
    v.QRLabel24 = u"制单："_s;
    v.QRLblzdy = u"张制单员户名行角"_s;
    return v;
}

struct PdfWord
{
    QString text;
    QRectF boxMm;
};

// The words of each page, with their boxes in millimetres from the page's top-left corner.
QList<QList<PdfWord>> pdfPages(const QString& pdf, const QString& html)
{
    QProcess process;
    process.start(u"pdftotext"_s, {u"-bbox"_s, pdf, html});
    EXPECT_TRUE(process.waitForFinished(60000));
    QFile file(html);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    static const QRegularExpression item(
        uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    constexpr double mmPerPoint = 25.4 / 72;
    QList<QList<PdfWord>> pages;
    for (const QRegularExpressionMatch& m : item.globalMatch(QString::fromUtf8(file.readAll()))) {
        if (m.captured(1).isEmpty()) {
            pages.append(QList<PdfWord>());
            continue;
        }
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        pages.last().append({m.captured(5), QRectF(topLeft * mmPerPoint, bottomRight * mmPerPoint)});
    }
    return pages;
}

QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(u"\\s"_s));
}

// Whether a ruling runs through the ink of a word: the word's box less the room its font keeps
// above and below the characters.
bool crosses(const PrintLine& ruling, const QRectF& word)
{
    const QRectF ink = word.adjusted(0.1, word.height() * 0.2, -0.1, -word.height() * 0.2);
    const auto [left, right] = std::minmax(ruling.fromMm.x(), ruling.toMm.x());
    const auto [top, bottom] = std::minmax(ruling.fromMm.y(), ruling.toMm.y());
    if (top == bottom)
        return top > ink.top() && top < ink.bottom() && left < ink.right() && right > ink.left();
    return left > ink.left() && left < ink.right() && top < ink.bottom() && bottom > ink.top();
}

// Writes each text of the document's first page on a page of its own, with the page's rulings,
// and checks what pdftotext reads back.
void expectEveryTextReadableInItsBox(const PrintDocument& document)
{
    ASSERT_FALSE(document.pages.isEmpty());
    QList<PrintLine> rulings;
    QList<PrintText> texts;
    for (const PrintItem& item : document.pages[0].items) {
        if (const auto* line = std::get_if<PrintLine>(&item))
            rulings.append(*line);
        else if (const auto* text = std::get_if<PrintText>(&item);
                 text && text->rotationDeg == 0 && !text->text.trimmed().isEmpty())
            texts.append(*text);
    }
    PrintDocument pages;
    for (const PrintText& text : texts) {
        PrintPage page;
        for (const PrintLine& line : rulings)
            page.items.append(line);
        page.items.append(text);
        pages.pages.append(page);
    }
    TempDataDir dir;
    const QString pdf = dir.file(u"texts.pdf"_s);
    QString error;
    ASSERT_TRUE(SavePdfFile(pages, pdf, &error)) << error.toStdString();
    const QList<QList<PdfWord>> read = pdfPages(pdf, dir.file(u"texts.html"_s));
    ASSERT_EQ(read.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const PrintText& text = texts[i];
        const std::string label = (text.name.isEmpty() ? text.text : text.name).toStdString();
        QString readBack;
        for (const PdfWord& word : read[i])
            readBack += word.text;
        EXPECT_EQ(withoutSpaces(readBack), withoutSpaces(text.text)) << label;
        for (const PdfWord& word : read[i]) {
            const QRectF& box = text.boxMm;
            const double descent = word.boxMm.height() * 0.2; // the font's descent below the ink
            EXPECT_GE(word.boxMm.left(), box.left() - 0.2) << label;
            EXPECT_LE(word.boxMm.right(), box.right() + 0.2) << label;
            EXPECT_GE(word.boxMm.top(), box.top() - 0.3) << label;
            EXPECT_LE(word.boxMm.bottom(), box.bottom() + descent + 0.1) << label;
            for (const PrintLine& ruling : rulings)
                EXPECT_FALSE(crosses(ruling, word.boxMm))
                    << label << " crossed by the ruling at " << ruling.fromMm.x() << "," << ruling.fromMm.y();
        }
    }
}

} // namespace

TEST(ReportPdf, TransferReceiptShowsTheLongestValuesWhole)
{
    expectEveryTextReadableInItsBox(TransferReceiptDocument(longestTransfer()));
}

TEST(ReportPdf, DetailReceiptShowsTheLongestValuesWhole)
{
    expectEveryTextReadableInItsBox(DetailReceiptDocument(longestDetail()));
}

TEST(ReportPdf, VoucherShowsTheLongestValuesWhole)
{
    expectEveryTextReadableInItsBox(VoucherDocument({longestVoucher()}));
}
