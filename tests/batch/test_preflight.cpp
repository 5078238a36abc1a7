#include "batchfixture.h"

#include "batch/batchlog.h"
#include "batch/batchtext.h"
#include "batch/preflight.h"
#include "fiscal/certpayfiles.h"
#include "paydeduct/recordline.h"
#include "platform/clock.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

QStringList lines(const std::vector<PreflightIssue>& issues)
{
    QStringList out;
    for (const PreflightIssue& issue : issues)
        out << PreflightLine(issue.row, issue);
    return out;
}

class PreflightTest : public BatchFixture
{
protected:
    // A log the batch left at the given time; refused holds positions the bank refused.
    void writeLog(const QString& name, const BatchModel& model, LogKind kind, LogOutcome outcome,
                  const QDateTime& time, const std::vector<int>& refused = {})
    {
        ASSERT_TRUE(WriteBatchLog(data->BatchLogFile(name), model, kind, outcome, time, refused));
    }
    BatchModel batchOf(const PaymentList& payments, const QString& id)
    {
        BatchModel model;
        model.Batch = payments;
        model.BatchId = id;
        return model;
    }
    void emptyLogs()
    {
        QDir logs(data->BatchLogFile({}));
        ASSERT_TRUE(logs.removeRecursively());
        ASSERT_TRUE(QDir().mkpath(logs.path()));
    }
    QStringList check(const BatchModel& model) { return lines(PreflightCheck(model, *data)); }

    // From the signed payer, under a name without a character whose GBK bytes hold "|".
    TPayMoneyInfo pay(int payee, const char* amount, const QString& usage) const
    {
        TPayMoneyInfo p = payment(0, payee, amount, usage);
        p.Payer.PayAccName = u"东方诚信贸易有限公司"_s;
        return p;
    }
    void SetUp() override
    {
        BatchFixture::SetUp();
        a = pay(0, "500", u"货款"_s);
        b = pay(1, "600", u"货款"_s);
        c = pay(0, "700", u"运费"_s);
    }

    const QDateTime now{QDate(2026, 12, 13), QTime(10, 0)};
    const FixedClock clock{now};
    const QDateTime yesterday = now.addDays(-1).addSecs(-1800);
    TPayMoneyInfo a, b, c;
};

} // namespace

// Every broken rule of every payment in one list, by row: what used to surface one box at a
// time, or not at all (a "|" in a book entry, a line break in a purpose, a fraction of a cent).
TEST_F(PreflightTest, ListsEveryBrokenRuleOfTheWholeBatch)
{
    PaymentList batch{pay(0, "100", u"货款"_s), pay(1, "200", u"用途|竖线"_s),
                      pay(0, "0.001", u"货款\r\n002|伪造的一笔"_s), pay(1, "300", u"货款😀"_s)};
    batch[0].Payee.RcvAccName = u"上海|物流"_s;
    batch[1].Payer.PayAccNo.clear();
    batch[3].Money = Currency();

    const std::vector<PreflightIssue> issues = PreflightCheck(batch, data->PayerBook, {});
    EXPECT_EQ(lines(issues),
              QStringList({u"1: 收款账户名称含有分隔符“|”"_s, u"2: 付款账号不能为空"_s,
                           u"2: 用途含有分隔符“|”"_s, u"3: 用途含有换行符"_s, u"3: 金额最多只能有两位小数"_s,
                           u"4: 用途含有无法用GBK编码表示的字符“😀”"_s, u"4: 金额必须大于0"_s}));
    EXPECT_TRUE(AnyBlocking(PreflightRowIssues(issues)));
    EXPECT_EQ(issues[0].field, u"收款账户名称");
    EXPECT_EQ(RowIssueCells(PreflightRowIssues(issues)[0]),
              QStringList({u"1"_s, u"错误"_s, u"收款账户名称"_s, u"含有分隔符“|”"_s}));

    // Past the limit: one entry names the first payment that cannot go.
    PaymentList full(std::size_t(BatchModel::Limit + 2), pay(0, "1", u"x"_s));
    for (std::size_t i = 0; i < full.size(); ++i)
        full[i].Payee.RcvAccNo += QString::number(i); // no duplicates
    EXPECT_EQ(lines(BlockingIssues(PreflightCheck(full, data->PayerBook, {}))),
              QStringList({u"801: 每批最多800笔，第801笔起无法提交"_s}));
}

// The payment dialog refuses these; a payment imported or kept from an earlier run had passed
// no dialog. Each rule, and the cases it must let pass.
TEST_F(PreflightTest, HoldsThePaymentDialogsRulesOfWhoMayPayWhom)
{
    TPayMoneyInfo ownAccount = pay(0, "10", u"货款"_s);
    ownAccount.Payee.RcvAccNo = ownAccount.Payer.PayAccNo;
    TPayMoneyInfo sameNumberElsewhere = ownAccount;
    sameNumberElsewhere.Payee.IsQRB = u"0"_s;
    sameNumberElsewhere.Money = *Currency::parse(u"11");
    TPayMoneyInfo authorisedToUnsigned = payment(1, 1, "12", u"货款"_s);
    authorisedToUnsigned.Payer.RightType = u"1"_s;
    TPayMoneyInfo authorisedToSigned = authorisedToUnsigned;
    authorisedToSigned.Payee.RightType = u"0"_s;
    authorisedToSigned.Money = *Currency::parse(u"13");

    const PaymentList batch{ownAccount, sameNumberElsewhere, authorisedToUnsigned, authorisedToSigned};
    const std::vector<PreflightIssue> issues = PreflightCheck(batch, data->PayerBook, {});
    EXPECT_EQ(lines(issues), QStringList({u"1: 收款账号与付款账号是同一个账户"_s,
                                          u"3: 收款账号不是签约账户，授权付款账户只能付给签约账户"_s}));
    EXPECT_TRUE(AnyBlocking(PreflightRowIssues(issues)));
}

// 東 is 96 7C in GBK: a reader that splits the bytes on "|" sees one more field. Said once per
// value, at its first payment, naming the field and the character.
TEST_F(PreflightTest, WarnsOfCharactersWhoseGbkBytesHoldTheSeparator)
{
    const PaymentList batch{payment(0, 0, "1", u"货款"_s), payment(0, 1, "2", u"遼寧货款"_s),
                            payment(0, 0, "3", u"货款"_s), pay(1, "4", u"誠信"_s)};
    const std::vector<PreflightIssue> issues = PreflightCheck(batch, data->PayerBook, {});
    EXPECT_FALSE(AnyBlocking(PreflightRowIssues(issues)));
    EXPECT_EQ(lines(issues),
              QStringList({u"1: 警告: 付款账户名称含有“東”，其GBK编码96 7C中有分隔符“|”的字节，"
                           u"按字节拆分的程序会读错其后的字段（本批共3笔）"_s,
                           u"2: 警告: 用途含有“遼”，其GBK编码DF 7C中有分隔符“|”的字节，"
                           u"按字节拆分的程序会读错其后的字段"_s}));
}

TEST_F(PreflightTest, WarnsOfDuplicatesAndPayersMissingFromTheBook)
{
    PaymentList batch{pay(0, "100", u"货款"_s), pay(1, "100", u"货款"_s), pay(0, "100", u"另一用途"_s),
                      pay(0, "100.01", u"货款"_s)};
    batch[1].Payer.PayAccNo = u"6222999900000000"_s;
    const std::vector<PreflightIssue> issues = PreflightCheck(batch, data->PayerBook, {});
    EXPECT_FALSE(AnyBlocking(PreflightRowIssues(issues)));
    EXPECT_EQ(lines(issues), QStringList({u"2: 警告: 付款账号不在付款账户名册中"_s,
                                          u"3: 警告: 收款账号、金额与第1笔相同"_s}));
    // A command names the lines of its file.
    EXPECT_EQ(PreflightLine(9, issues[1], [](int row) { return u"第%1行"_s.arg(row + 5); }),
              u"9: 警告: 收款账号、金额与第6行相同");
}

// The guard against paying twice, against the logs kept in BatchLog: each case with the
// warnings it must give, and no others.
TEST_F(PreflightTest, ComparesWithTheLogsOfTheLastSevenDays)
{
    const BatchModel kept = batchOf({a, b}, u"kept"_s);
    struct Case
    {
        const char* name;
        std::function<void()> logs;
        BatchModel batch;
        QStringList warnings;
    };
    const QString earlierA = u"1: 警告: 收款账号、金额与2026-12-12 09:30:00提交（成功）的一笔相同"_s;
    const std::vector<Case> cases{
        {"yesterday's batch submitted again unchanged",
         [&] { writeLog(u"提交1.xml"_s, kept, LogKind::Submission, LogOutcome::Accepted, yesterday); },
         kept,
         {u"警告: 本批与2026-12-12 09:30:00提交的一批完全相同（成功），再次提交将重复付款"_s}},
        {"a never exported batch submitted twice, the first reply lost",
         [&] { writeLog(u"提交1.xml"_s, kept, LogKind::Submission, LogOutcome::Unknown, now.addSecs(-60)); },
         kept,
         {u"警告: 本批与2026-12-13 09:59:00提交的一批完全相同，那次提交结果未知，银行可能已经收到："
          u"请先在“交易流水联机查询”中查看，确认未入账后再提交"_s}},
        {"a payment added after a submission",
         [&] { writeLog(u"提交1.xml"_s, kept, LogKind::Submission, LogOutcome::Accepted, yesterday); },
         batchOf({a, b, c}, u"kept"_s),
         {earlierA, u"2: 警告: 收款账号、金额与2026-12-12 09:30:00提交（成功）的一笔相同"_s}},
        {"one payment changed after the batch's own export",
         [&] { writeLog(u"批量.xml"_s, kept, LogKind::Export, LogOutcome::Unknown, yesterday); },
         batchOf({a, c}, u"kept"_s),
         {}},
        {"another batch's export",
         [&] { writeLog(u"批量.xml"_s, kept, LogKind::Export, LogOutcome::Unknown, yesterday); },
         batchOf({a, c}, u"new"_s),
         {u"1: 警告: 收款账号、金额与2026-12-12 09:30:00导出的批次记录“批量.xml”中的一笔相同"_s}},
        {"a log of twelve days ago copied today",
         [&] {
             writeLog(u"提交1.xml"_s, kept, LogKind::Submission, LogOutcome::Accepted, now.addDays(-12));
             ASSERT_TRUE(QFile::copy(data->BatchLogFile(u"提交1.xml"_s), data->BatchLogFile(u"副本.xml"_s)));
         },
         kept,
         {}},
        {"the last day of the window counts, the day before does not",
         [&] {
             writeLog(u"提交1.xml"_s, batchOf({a}, u"x"_s), LogKind::Submission, LogOutcome::Accepted,
                      QDateTime(QDate(2026, 12, 7), QTime(0, 0)));
             writeLog(u"提交2.xml"_s, batchOf({b}, u"y"_s), LogKind::Submission, LogOutcome::Accepted,
                      QDateTime(QDate(2026, 12, 6), QTime(23, 59)));
         },
         kept,
         {u"1: 警告: 收款账号、金额与2026-12-07 00:00:00提交（成功）的一笔相同"_s}},
        {"a submission the bank refused whole",
         [&] { writeLog(u"提交1.xml"_s, kept, LogKind::Submission, LogOutcome::Refused, yesterday); },
         kept,
         {}},
        {"a submission partly refused counts only what the bank took",
         [&] { writeLog(u"提交1.xml"_s, kept, LogKind::Submission, LogOutcome::Accepted, yesterday, {2}); },
         batchOf({b, a}, u"kept"_s),
         {u"2: 警告: 收款账号、金额与2026-12-12 09:30:00提交（成功）的一笔相同"_s}},
        {"the latest of several logs is named",
         [&] {
             writeLog(u"批量.xml"_s, batchOf({a}, u"x"_s), LogKind::Export, LogOutcome::Unknown, yesterday);
             writeLog(u"提交1.xml"_s, batchOf({a, c}, u"y"_s), LogKind::Submission, LogOutcome::Unknown,
                      now.addSecs(-3600));
         },
         batchOf({a}, u"z"_s),
         {u"1: 警告: 收款账号、金额与2026-12-13 09:00:00提交（结果未知）的一笔相同"_s}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        emptyLogs();
        testCase.logs();
        EXPECT_EQ(check(testCase.batch), testCase.warnings);
    }
}

// A log written before logs carried their time and batch: its file's time is all there is, and
// no batch can call it its own.
TEST_F(PreflightTest, LogsOfAnOlderVersionCountByTheirFileTime)
{
    const auto legacy = [&](const QString& name, const PaymentList& payments, QDate day) {
        BatchModel model;
        model.Batch = payments;
        const QString path = data->BatchLogFile(name);
        ASSERT_TRUE(model.save(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(day, QTime(9, 30)), QFileDevice::FileModificationTime));
    };
    legacy(u"周一.xml"_s, {a}, QDate(2026, 12, 7));
    legacy(u"上月.xml"_s, {b}, QDate(2026, 12, 6));
    EXPECT_EQ(
        check(batchOf({b, a}, u"kept"_s)),
        QStringList({u"2: 警告: 收款账号、金额与2026-12-07 09:30:00导出的批次记录“周一.xml”中的一笔相同"_s}));

    // A log written in GBK is read by its bytes: a name whose trail byte is "|" changes nothing.
    const std::vector<PaymentLog> logs = ReadBatchLogs(data->BatchLogFile({}), Today());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].keys[0], (PaymentKey{u"6222111100001111"_s, 5000000}));
}

// The export and the submission leave logs that name their batch, and a cleared batch is new.
TEST_F(PreflightTest, ExportsAndSubmissionsLeaveTheirLogs)
{
    BatchModel model = batchOf({a, b}, u"kept"_s);
    ASSERT_TRUE(ExportBatchText(model, dir.file(u"批量.txt"_s), *data));
    SubmissionLog submission(model, data->BatchLogFile(SubmissionLogName(now)), now);
    ASSERT_TRUE(submission.Begin());
    std::vector<PaymentLog> logs = ReadBatchLogs(data->BatchLogFile({}), Today());
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].name, u"批量.xml");
    EXPECT_EQ(logs[0].kind, LogKind::Export);
    EXPECT_EQ(logs[0].batchId, u"kept");
    EXPECT_EQ(logs[1].name, u"提交20261213-100000-000.xml");
    EXPECT_EQ(logs[1].kind, LogKind::Submission);
    EXPECT_EQ(logs[1].outcome, LogOutcome::Unknown);
    EXPECT_EQ(logs[1].time, now);

    ASSERT_TRUE(submission.Finish(LogOutcome::Partly, {1}));
    logs = ReadBatchLogs(data->BatchLogFile({}), Today());
    EXPECT_EQ(logs[1].outcome, LogOutcome::Partly);
    EXPECT_EQ(logs[1].keys, (std::vector<PaymentKey>{{b.Payee.RcvAccNo, 6000000}}));

    // The work file keeps the batch's mark; a cleared batch is another.
    ASSERT_TRUE(model.save(data->ParamFile(u"PayInfo.tmp"_s)));
    BatchModel reread;
    LoadWorkFile(reread, data->ParamFile(u"PayInfo.tmp"_s));
    EXPECT_EQ(reread.BatchId, u"kept");
    reread.clear();
    EXPECT_NE(reread.BatchId, u"kept");
    EXPECT_FALSE(reread.BatchId.isEmpty());
}

// The fiscal list and the pay-and-deduct records give the same warning before a file or an
// upload goes out, naming the first row, field and character.
TEST_F(PreflightTest, TheFiscalAndPayAndDeductChecksWarnOfTheSameCharacters)
{
    CertPayments fiscal(2);
    fiscal[1].RcvAccName = u"廣東供应商"_s;
    EXPECT_EQ(
        HiddenSeparatorCertPayWarning(fiscal),
        u"第2笔支付的收款账户名称含有“東”，其GBK编码96 7C中有分隔符“|”的字节，按字节拆分的程序会读错其后的字段"_s);
    fiscal[1].RcvAccName = u"广东供应商"_s;
    EXPECT_EQ(HiddenSeparatorCertPayWarning(fiscal), QString());

    const QStringList records{u"6222|张三|100"_s, u"6223|瑋琪|200"_s};
    EXPECT_EQ(
        HiddenSeparatorRecordsWarning(records, {u"账号"_s, u"户名"_s, u"金额"_s}, u"|"),
        u"第2行的“户名”列含有“瑋”，其GBK编码AC 7C中有分隔符“|”的字节，按字节拆分的程序会读错其后的字段"_s);
    // Another separator is hidden by other characters: 誠 is D5 5C.
    EXPECT_EQ(HiddenSeparatorRecordsWarning({u"誠信,100"_s}, {u"户名"_s, u"金额"_s}, u","), QString());
    EXPECT_TRUE(
        HiddenSeparatorRecordsWarning({u"誠信\\100"_s}, {u"户名"_s, u"金额"_s}, u"\\").contains(u"“誠”"));
}
