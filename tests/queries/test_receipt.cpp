/*
 * Tests the transfer and detail receipts: the reprint-line parser and counter, and the notice
 * bodies sent after a print. It also builds receipts from grid rows and runs both receipt reports
 * against a BankdProcess with a CapturingPrintService in scope. Finally it checks the PDF layout
 * through pdftotext and pdftoppm. SessionFixture sets the session fields the bodies carry and
 * restores the saved session. ReceiptReportTest also points Server().URL at the bank and restores
 * it. The PDF tests start pdftotext and pdftoppm as processes, so both tools must be found on the
 * path.
 */
#include "queries/receipt.h"
#include "queries/receiptlayout.h"
#include "queries/receiptreport.h"
#include "server/serverconfig.h"
#include "shell/session.h"
#include "support/bankdprocess.h"
#include "support/capturingprintservice.h"
#include "support/scripteddialogs.h"
#include "support/tempdir.h"

#include "platform/printpainter.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// toStdString yields UTF-8, so gtest failure messages show the Chinese text readably.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A receipt three times reprinted: ReprintLineFor("3") gives the line "第3次补打。" that the preview
// test expects. The amount goes through ReceiptMoneyText.
TTransferReceipt transferReceipt()
{
    TTransferReceipt r;
    r.Cur = QStringLiteral("人民币");
    r.Date = QStringLiteral("20261213");
    r.CreditNo = QStringLiteral("V1001");
    r.PayAccName = QStringLiteral("上海澄岚贸易有限公司");
    r.PayAcc = QStringLiteral("6222000011112222");
    r.Money = ReceiptMoneyText(QStringLiteral("1234.50"));
    r.DMoney = QStringLiteral("壹仟贰佰叁拾肆元伍角");
    r.PriNum = ReprintLineFor(QStringLiteral("3"));
    return r;
}

class SessionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = Session();
        Session().CUSTOMERID = QStringLiteral("3201000001");
        Session().USERID = QStringLiteral("000001");
        // A key with "+" and a space: in the notice bodies the "+" becomes %2B and the space is
        // kept as is.
        Session().SKEY = QStringLiteral("K+1 2");
    }
    void TearDown() override { Session() = saved; }
    TUSER saved;
};

TEST(TransferReprint, MovesTheLineOnAndSaysWhatToSend)
{
    // Each case gives the input line, whether it parses, whether a notice is sent, the flag it
    // carries and the line afterwards. From 3 to 8 the line moves to n+1 and loses its final "。".
    // At 9 and above it stays as it was, though the notice is still sent with n. Blank or empty
    // parses with no notice. A non-number or a line without the pattern fails with an error and is
    // left unchanged.
    const struct
    {
        const char16_t* line;
        bool ok;
        bool send;
        int flag;
        const char16_t* after;
    } cases[] = {
        {u"第3次补打。", true, true, 3, u"第4次补打"},
        {u"第4次补打", true, true, 4, u"第5次补打"},
        {u"第8次补打。", true, true, 8, u"第9次补打"},
        {u"第9次补打。", true, true, 9, u"第9次补打。"},
        {u"第12次补打。", true, true, 12, u"第12次补打。"},
        {u"  ", true, false, 0, u"  "},
        {u"", true, false, 0, u""},
        {u"第x次补打。", false, false, 0, u"第x次补打。"},
        {u"补打", false, false, 0, u"补打"},
    };
    for (const auto& c : cases) {
        TTransferReceipt receipt;
        receipt.PriNum = QString::fromUtf16(c.line);
        QString error;
        // AdvanceTransferReprint changes receipt.PriNum in place. The check at the end of the loop
        // holds for failed cases too.
        const std::optional<TransferReprint> reprint = AdvanceTransferReprint(receipt, &error);
        ASSERT_EQ(reprint.has_value(), c.ok) << utf8(QString::fromUtf16(c.line));
        if (reprint) {
            EXPECT_EQ(reprint->sendNotice, c.send) << utf8(QString::fromUtf16(c.line));
            EXPECT_EQ(reprint->flag, c.flag) << utf8(QString::fromUtf16(c.line));
        } else {
            EXPECT_FALSE(error.isEmpty());
        }
        EXPECT_EQ(receipt.PriNum, QString::fromUtf16(c.after)) << utf8(QString::fromUtf16(c.line));
    }
}

TEST_F(SessionFixture, NoticeBodiesAreTheBanksFields)
{
    // The credit number " V1001 " is sent trimmed. The session fields precede the transaction's
    // own fields in a fixed order.
    EXPECT_EQ(
        TransferReprintNotice(QStringLiteral(" V1001 "), 3).bytes(),
        "TXCODE=671904&SKEY=K%2B1 2&CUSTOMERID=3201000001&USERID=000001&PT_LANGUAGE=CN&QRB_IBSVersion=V6"
        "&PT_STYLE=8&resType=HTM&CREDITNO=V1001&FLAG=3");
    // The spaces around the account and the detail number are trimmed in the body. SEARCH_TYPE=1
    // is sent for this receipt.
    TDetailReceipt detail;
    detail.PayAcc = QStringLiteral(" 6222000011112222 ");
    detail.DetailNo = QStringLiteral("D77 ");
    detail.AmountText = QStringLiteral("100.50");
    detail.Date = QStringLiteral("20261130");
    EXPECT_EQ(
        DetailReprintNotice(detail).bytes(),
        "TXCODE=610732&SKEY=K%2B1 2&CUSTOMERID=3201000001&USERID=000001&PT_LANGUAGE=CN&QRB_IBSVersion=V6"
        "&PT_STYLE=8&resType=HTM&ACC_NO=6222000011112222&ACC_SEQ_NO=D77&SEARCH_TYPE=1&AMT=100.50"
        "&DATE=20261130");
}

TEST(ReceiptFromRow, FillsTheReceiptAsTheScreensDo)
{
    // From this row: 1002 becomes 壹仟零贰元整 and ￥1002.00元, currency code 33 becomes 欧元, and a print
    // count of 2 becomes "第2次补打。".
    QHash<QString, QString> flow{{u"凭证号"_qs, u"V1001"_qs},  {u"付款单位"_qs, u"東方公司"_qs},
                                 {u"付款账户"_qs, u"6222"_qs}, {u"金额"_qs, u"1002"_qs},
                                 {u"币种"_qs, u"33"_qs},       {u"状态"_qs, u"银行受理成功"_qs},
                                 {u"打印次数"_qs, u"2"_qs}};
    const std::optional<TTransferReceipt> transfer = TransferReceiptFromRow(flow);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->DMoney, QStringLiteral("壹仟零贰元整"));
    EXPECT_EQ(transfer->Money, QStringLiteral("￥1002.00元"));
    EXPECT_EQ(transfer->Cur, QStringLiteral("欧元"));
    EXPECT_EQ(transfer->PayAccName, QStringLiteral("東方公司"));
    EXPECT_EQ(transfer->PriNum, QStringLiteral("第2次补打。"));
    // An amount with a thousands separator is rejected, with an error text.
    flow[u"金额"_qs] = u"1,002"_qs;
    QString error;
    EXPECT_FALSE(TransferReceiptFromRow(flow, &error));
    EXPECT_FALSE(error.isEmpty());

    // With 贷方, the counterparty becomes the payer and the row's own account, name and bank become
    // the receiver's. PayBank stays empty.
    QHash<QString, QString> detail{{u"借贷标志"_qs, u"贷方"_qs},
                                   {u"发生额"_qs, u"100.5"_qs},
                                   {u"对方户名"_qs, u"誠信商行"_qs},
                                   {u"对方账号"_qs, u"955880"_qs},
                                   {u"付款单位"_qs, u"本公司"_qs},
                                   {u"付款账号"_qs, u"6222"_qs},
                                   {u"付款开户行"_qs, u"澄岚银行南京分行"_qs},
                                   {u"账户明细编号"_qs, u"D77"_qs},
                                   {u"币种"_qs, u"人民币"_qs}};
    std::optional<TDetailReceipt> credit = DetailReceiptFromRow(detail);
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->PayName, QStringLiteral("誠信商行"));
    EXPECT_EQ(credit->PayBank, QString());
    EXPECT_EQ(credit->RevAcc, QStringLiteral("6222"));
    EXPECT_EQ(credit->RevBank, QStringLiteral("澄岚银行南京分行"));
    EXPECT_EQ(credit->DMoney, QStringLiteral("壹佰元伍角"));
    EXPECT_EQ(credit->AmountText, QStringLiteral("100.50"));
    EXPECT_EQ(credit->DetailNo, QStringLiteral("D77"));
    detail[u"借贷标志"_qs] = QString(); // an unknown direction reads as a debit
    const std::optional<TDetailReceipt> debit = DetailReceiptFromRow(detail);
    ASSERT_TRUE(debit);
    // As a debit the roles swap: the row's account is the payer's and the counterparty is the
    // receiver.
    EXPECT_EQ(debit->PayAcc, QStringLiteral("6222"));
    EXPECT_EQ(debit->PayBank, QStringLiteral("澄岚银行南京分行"));
    EXPECT_EQ(debit->RevName, QStringLiteral("誠信商行"));
}

// The reports against the stand-in bank: what reaches it after prints, and what a preview sends.
class ReceiptReportTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // The bank must be listening before any report runs. savedUrl is taken before Server().URL
        // is pointed at it.
        ASSERT_TRUE(bank.isListening());
        savedUrl = Server().URL;
        Server().URL = bank.url();
    }
    void TearDown() override
    {
        Server().URL = savedUrl;
        SessionFixture::TearDown();
    }

    BankdProcess bank;
    QString savedUrl;
    CapturingPrintService printing;
    // Declared after printing, so the scope is built after the service and ends before it.
    CapturingPrintService::Scope printScope{printing};
    // Records the message boxes the reports show, read through texts() and shown().
    ScriptedDialogs dialogs;
};

TEST_F(ReceiptReportTest, OlderTransferReceiptCountsItsReprints)
{
    TTransferReceiptReport report;
    report.Receipt = transferReceipt();
    // A preview shows the line as it stands and sends no notice.
    report.Preview();
    ASSERT_EQ(printing.previewed().size(), 1);
    EXPECT_EQ(printing.previewed()[0].findText(QStringLiteral("qrlblPriNum"))->text,
              QStringLiteral("第3次补打。"));
    EXPECT_EQ(bank.received(QStringLiteral("671904")).count, 0) << "a preview sends nothing";

    // The print shows the current line "第3次补打。", then sends FLAG 3 and advances the line to
    // "第4次补打".
    ASSERT_TRUE(report.Print());
    EXPECT_EQ(printing.printed()[0].findText(QStringLiteral("qrlblPriNum"))->text,
              QStringLiteral("第3次补打。"));
    const BankdProcess::Received notice = bank.received(QStringLiteral("671904"));
    EXPECT_EQ(notice.count, 1);
    EXPECT_EQ(notice.path, MainPlatV5Path());
    EXPECT_EQ(notice.field(QStringLiteral("CREDITNO")), QStringLiteral("V1001"));
    EXPECT_EQ(notice.field(QStringLiteral("FLAG")), QStringLiteral("3"));
    EXPECT_EQ(report.Receipt.PriNum, QStringLiteral("第4次补打"));

    // A print made from the preview takes the same path: it shows "第4次补打" and sends FLAG 4.
    printing.printFromNextPreview(1);
    report.Preview();
    EXPECT_EQ(printing.printed()[1].findText(QStringLiteral("qrlblPriNum"))->text,
              QStringLiteral("第4次补打"));
    EXPECT_EQ(bank.received(QStringLiteral("671904")).field(QStringLiteral("FLAG")), QStringLiteral("4"));

    // A cancelled print returns false and sends nothing, so two notices remain.
    printing.cancelNextPrint();
    EXPECT_FALSE(report.Print());
    EXPECT_EQ(bank.received(QStringLiteral("671904")).count, 2) << "a cancelled print sends nothing";
}

// A receipt the bank never printed is the original: no reprint line on either receipt, and its
// print is still told, so that the next one reads 第1次补打.
TEST_F(ReceiptReportTest, AFirstPrintHasNoReprintLineAndIsCounted)
{
    // ReprintLineFor trims its count, so " 0 " gives an empty line like "0".
    EXPECT_TRUE(ReprintLineFor(QStringLiteral(" 0 ")).isEmpty());
    TTransferReceiptReport report;
    report.Receipt = transferReceipt();
    report.Receipt.PriNum = ReprintLineFor(QStringLiteral("0"));
    // With FirstPrint, the first print sends FLAG 0 and sets the line to "第1次补打". The second print
    // then shows it and sends FLAG 1.
    report.Receipt.FirstPrint = true;
    ASSERT_TRUE(report.Print());
    EXPECT_TRUE(printing.printed()[0].findText(QStringLiteral("qrlblPriNum"))->text.isEmpty());
    const BankdProcess::Received notice = bank.received(QStringLiteral("671904"));
    EXPECT_EQ(notice.count, 1);
    EXPECT_EQ(notice.field(QStringLiteral("FLAG")), QStringLiteral("0"));
    EXPECT_EQ(report.Receipt.PriNum, QStringLiteral("第1次补打"));
    ASSERT_TRUE(report.Print());
    EXPECT_EQ(printing.printed()[1].findText(QStringLiteral("qrlblPriNum"))->text,
              QStringLiteral("第1次补打"));
    EXPECT_EQ(bank.received(QStringLiteral("671904")).field(QStringLiteral("FLAG")), QStringLiteral("1"));

    TDetailReceiptReport detail;
    // The detail receipt with a count of 0 also prints no reprint line.
    detail.Receipt.PriNum = ReprintLineFor(QStringLiteral("0"));
    detail.Receipt.PayAcc = QStringLiteral("6222000011112222");
    ASSERT_TRUE(detail.Print());
    EXPECT_TRUE(printing.printed()[2].findText(QStringLiteral("qrlblPriNum"))->text.isEmpty());
}

TEST_F(ReceiptReportTest, NewerTransferReceiptSendsNoNotice)
{
    TTransferReceiptReport report;
    report.Receipt = transferReceipt();
    // An empty line parses with no notice, so nothing reaches the bank and no dialog appears.
    report.Receipt.PriNum.clear();
    ASSERT_TRUE(report.Print());
    EXPECT_EQ(bank.received(QStringLiteral("671904")).count, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ReceiptReportTest, DetailReceiptPrintedTwiceFromOnePreview)
{
    TDetailReceiptReport report;
    report.Receipt.PayAcc = QStringLiteral("6222000011112222");
    report.Receipt.DetailNo = QStringLiteral("D77");
    report.Receipt.AmountText = QStringLiteral("100.50");
    report.Receipt.Date = QStringLiteral("20261130");
    // Counter 2 with the line "第2次补打。": the two prints from one preview show "第2次补打。" and then
    // "第3次补打". Two notices are sent, and the counter ends at 4 with the line "第4次补打".
    report.Receipt.ReprintCounter = 2;
    report.Receipt.PriNum = ReprintLineFor(QStringLiteral("2"));
    printing.printFromNextPreview(2);
    report.Preview();
    ASSERT_EQ(printing.printed().size(), 2);
    EXPECT_EQ(printing.printed()[0].findText(QStringLiteral("qrlblPriNum"))->text,
              QStringLiteral("第2次补打。"));
    EXPECT_EQ(printing.printed()[1].findText(QStringLiteral("qrlblPriNum"))->text,
              QStringLiteral("第3次补打"));
    const BankdProcess::Received notice = bank.received(QStringLiteral("610732"));
    EXPECT_EQ(notice.count, 2);
    EXPECT_EQ(notice.path, MainPlatV5Path());
    EXPECT_EQ(notice.field(QStringLiteral("SEARCH_TYPE")), QStringLiteral("1"));
    EXPECT_EQ(notice.field(QStringLiteral("ACC_SEQ_NO")), QStringLiteral("D77"));
    EXPECT_EQ(report.Receipt.ReprintCounter, 4);
    EXPECT_EQ(report.Receipt.PriNum, QStringLiteral("第4次补打"));
}

TEST_F(ReceiptReportTest, FailuresAfterPrintingAreShownAndThePrintStands)
{
    TTransferReceiptReport report;
    report.Receipt = transferReceipt();
    // A fault on 671904 still counts as a finished print: Print returns true and the network
    // message is shown under 错误.
    bank.setFault(QStringLiteral("671904"), QStringLiteral("empty"));
    EXPECT_TRUE(report.Print());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("网络通讯故障，请稍后再试！")});
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("错误"));

    dialogs.clear();
    // A line that cannot be read shows an error but leaves the print standing. The one notice
    // counted is the faulted one from the first print.
    report.Receipt.PriNum = QStringLiteral("第?次补打。");
    EXPECT_TRUE(report.Print());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(bank.received(QStringLiteral("671904")).count, 1) << "an unreadable line sends nothing";
}

// A word of a PDF's text layer with its box in millimetres from the page's top-left corner.
struct PdfWord
{
    // Millimetres from the left and top edges of the page.
    QString text;
    double left;
    double top;
};

QList<PdfWord> pdfWords(const QString& pdf, const QString& html)
{
    QProcess process;
    // pdftotext -bbox writes an HTML file whose word elements carry xMin and yMin in points. The
    // pattern captures those two and the word's text.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html});
    // EXPECT rather than ASSERT, because this function returns a value. If the tool fails, the
    // list comes back empty and the callers' lookups fail.
    EXPECT_TRUE(process.waitForFinished(30000));
    QFile file(html);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
    // 72 points make an inch, or 25.4 mm: a word at xMin 72 is 25.4 mm from the left.
    constexpr double mmPerPoint = 25.4 / 72;
    QList<PdfWord> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromUtf8(file.readAll())))
        words.append(
            {m.captured(3), m.captured(1).toDouble() * mmPerPoint, m.captured(2).toDouble() * mmPerPoint});
    return words;
}

// The receipt's fields, rendered to PDF, where the bank's form has them: within 0.5 mm of the
// label's corner (band position + 10 mm margins). pdftotext splits letters from digits, so the
// values checked are one or the other.
void expectFieldsAt(const PrintDocument& document, const QList<std::tuple<QString, double, double>>& fields)
{
    TempDataDir dir;
    const QString pdf = dir.file(QStringLiteral("receipt.pdf"));
    QString error;
    ASSERT_TRUE(SavePdfFile(document, pdf, &error)) << utf8(error);
    const QList<PdfWord> words = pdfWords(pdf, dir.file(QStringLiteral("receipt.html")));
    // Takes the first word exactly equal to the text. Expected positions are on the form, so the
    // page margin is added before comparing.
    for (const auto& [text, left, top] : fields) {
        const auto found =
            std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
        ASSERT_NE(found, words.end()) << utf8(text);
        EXPECT_NEAR(found->left, left + ReceiptMarginMm, 0.5) << utf8(text);
        EXPECT_NEAR(found->top, top + ReceiptMarginMm, 0.5) << utf8(text);
    }
}

TEST(ReceiptPdf, TransferFieldsLandAtTheFormsPositions)
{
    TTransferReceipt r = transferReceipt();
    r.Cur = QStringLiteral("CNY");
    r.CreditNo = QStringLiteral("900001");
    r.PayAccName = QStringLiteral("PAYNAME");
    r.RevAcc = QStringLiteral("6228000099998888");
    r.RecAccBank = QStringLiteral("REVBANK");
    r.Money = QStringLiteral("1234.50");
    r.UseOf = QStringLiteral("GOODS");
    r.CerCode = QStringLiteral("CHECKCODE");
    r.Status = QStringLiteral("STATUSOK");
    r.MakOper = QStringLiteral("MAKER");
    r.AppOper = QStringLiteral("BOSS");
    expectFieldsAt(TransferReceiptDocument(r), {{u"CNY"_qs, 29.1, 15.3},
                                                {u"20261213"_qs, 88.1, 15.1},
                                                {u"900001"_qs, 146.6, 14.8},
                                                {u"PAYNAME"_qs, 30.2, 22.2},
                                                {u"6222000011112222"_qs, 30.2, 31.8},
                                                {u"6228000099998888"_qs, 116.9, 32.0},
                                                {u"REVBANK"_qs, 116.9, 37.3},
                                                {u"1234.50"_qs, 116.9, 47.6},
                                                {u"GOODS"_qs, 29.4, 55.6},
                                                {u"CHECKCODE"_qs, 117.2, 55.8},
                                                {u"STATUSOK"_qs, 29.4, 63.6},
                                                {u"MAKER"_qs, 29.6, 71.4},
                                                {u"BOSS"_qs, 29.6, 87.3}});
}

TEST(ReceiptPdf, DetailFieldsLandAtTheFormsPositions)
{
    TDetailReceipt r;
    r.Cur = QStringLiteral("CNY");
    r.Date = QStringLiteral("20261130");
    r.CreditNo = QStringLiteral("55501");
    r.CerCode = QStringLiteral("SERIALNO");
    r.PayName = QStringLiteral("PAYER");
    r.PayAcc = QStringLiteral("6222000011112222");
    r.RevBank = QStringLiteral("REVBANK");
    r.Money = QStringLiteral("100.50");
    r.UseOf = QStringLiteral("REMARK");
    r.MakOper = QStringLiteral("CASH");
    r.PriNum = QStringLiteral("PRINTLINE");
    expectFieldsAt(DetailReceiptDocument(r), {{u"CNY"_qs, 31.2, 15.1},
                                              {u"20261130"_qs, 68.3, 15.1},
                                              {u"55501"_qs, 108.2, 15.1},
                                              {u"SERIALNO"_qs, 152.1, 15.1},
                                              {u"PAYER"_qs, 31.0, 22.0},
                                              {u"6222000011112222"_qs, 31.0, 31.8},
                                              {u"REVBANK"_qs, 117.2, 37.0},
                                              {u"100.50"_qs, 116.9, 47.6},
                                              {u"REMARK"_qs, 30.7, 55.0},
                                              {u"CASH"_qs, 30.7, 62.7},
                                              {u"PRINTLINE"_qs, 12.7, 79.9}});
}

// The rendered page: rulings dark where the form has them, the seal red, Chinese text drawn.
TEST(ReceiptPdf, RendersRulingsSealAndChineseText)
{
    TempDataDir dir;
    const QString pdf = dir.file(QStringLiteral("receipt.pdf"));
    ASSERT_TRUE(SavePdfFile(TransferReceiptDocument(transferReceipt()), pdf));
    QProcess process; // 254 dpi: ten pixels to the millimetre
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), pdf, dir.file(QStringLiteral("page"))});
    ASSERT_TRUE(process.waitForFinished(60000));
    // -singlefile makes pdftoppm write the page as page.png without a page-number suffix.
    const QImage page(dir.file(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    auto pixel = [&](double leftMm, double topMm) {
        // Adds the margin and multiplies by ten pixels per millimetre, truncating. For example, a
        // point 50 mm in lands at pixel (50 + margin) × 10.
        return page.pixelColor(int((leftMm + ReceiptMarginMm) * 10), int((topMm + ReceiptMarginMm) * 10));
    };
    // A pixel counts as dark when its lightness is below 128 of 255.
    auto dark = [&](double leftMm, double topMm) { return pixel(leftMm, topMm).lightness() < 128; };
    EXPECT_TRUE(dark(50, 13.2)) << "header strip's top";
    EXPECT_TRUE(dark(150, 110.3)) << "the last full-width line";
    EXPECT_TRUE(dark(115.9, 80)) << "the vertical beside the operators";
    EXPECT_TRUE(dark(60, 62.0)) << "a page item's line";
    EXPECT_FALSE(dark(50, 17.0)) << "inside the header strip";
    const QColor seal = pixel(137.3 + 0.4, 73.0 + 11.9); // the ring's left edge
    // Red above 150 and green below 100 tell the seal's red from black rulings and the white page.
    EXPECT_GT(seal.red(), 150);
    EXPECT_LT(seal.green(), 100);

    const QList<PdfWord> words = pdfWords(pdf, dir.file(QStringLiteral("receipt.html")));
    const auto hasWord = [&](const QString& text) {
        // Containment rather than equality, so a word that holds the text plus further characters
        // still matches.
        return std::any_of(words.begin(), words.end(),
                           [&](const PdfWord& w) { return w.text.contains(text); });
    };
    EXPECT_TRUE(hasWord(QStringLiteral("上海澄岚贸易有限公司")));
    EXPECT_TRUE(hasWord(QStringLiteral("壹仟贰佰叁拾肆元伍角")));
    EXPECT_TRUE(hasWord(QStringLiteral("6222000011112222")));
    EXPECT_TRUE(hasWord(QStringLiteral("第3次补打。")));
}

} // namespace
