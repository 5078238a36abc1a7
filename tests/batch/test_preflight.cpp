#include "batchfixture.h"

#include "batch/batchtext.h"
#include "batch/preflight.h"
#include "platform/clock.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class PreflightTest : public BatchFixture
{
protected:
    // A batch log exported on the given day.
    void writeLog(const QString& name, const PaymentList& batch, QDate day)
    {
        BatchModel model;
        model.Batch = batch;
        const QString path = data->BatchLogFile(name);
        ASSERT_TRUE(model.save(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(day, QTime(9, 30)), QFileDevice::FileModificationTime));
    }

    const FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
};

QStringList lines(const std::vector<PreflightIssue>& issues)
{
    QStringList out;
    for (const PreflightIssue& issue : issues)
        out << PreflightLine(issue.row, issue);
    return out;
}

} // namespace

// Every broken rule of every payment in one list, by row: what used to surface one box at a
// time, or not at all (a "|" in a book entry, a line break in a purpose, a fraction of a cent).
TEST_F(PreflightTest, ListsEveryBrokenRuleOfTheWholeBatch)
{
    PaymentList batch{payment(0, 0, "100", u"货款"_s), payment(0, 1, "200", u"用途|竖线"_s),
                      payment(0, 0, "0.001", u"货款\r\n002|伪造的一笔"_s), payment(0, 1, "300", u"货款😀"_s)};
    batch[0].Payee.RcvAccName = u"上海|物流"_s;
    batch[1].Payer.PayAccNo.clear();
    batch[3].Money = Currency();

    const std::vector<PreflightIssue> issues = PreflightCheck(batch, data->PayerBook, {});
    EXPECT_EQ(lines(issues),
              QStringList({u"1: 收款账户名称含有分隔符“|”"_s, u"2: 付款账号不能为空"_s,
                           u"2: 用途含有分隔符“|”"_s, u"3: 用途含有换行符"_s, u"3: 金额最多只能有两位小数"_s,
                           u"4: 用途含有无法用GBK编码表示的字符“😀”"_s, u"4: 金额必须大于0"_s}));
    EXPECT_TRUE(HasBlockingIssue(issues));
    EXPECT_EQ(issues[0].field, u"收款账户名称");
    EXPECT_EQ(PreflightCells(issues[0]),
              QStringList({u"1"_s, u"错误"_s, u"收款账户名称"_s, u"含有分隔符“|”"_s}));

    // Past the limit: one entry names the first payment that cannot go.
    PaymentList full(std::size_t(BatchModel::Limit + 2), payment(0, 0, "1", u"x"_s));
    for (std::size_t i = 0; i < full.size(); ++i)
        full[i].Payee.RcvAccNo += QString::number(i); // no duplicates
    EXPECT_EQ(lines(BlockingIssues(PreflightCheck(full, data->PayerBook, {}))),
              QStringList({u"801: 每批最多800笔，第801笔起无法提交"_s}));
}

TEST_F(PreflightTest, WarnsOfDuplicatesAndPayersMissingFromTheBook)
{
    PaymentList batch{payment(0, 0, "100", u"货款"_s), payment(0, 1, "100", u"货款"_s),
                      payment(0, 0, "100", u"另一用途"_s), payment(0, 0, "100.01", u"货款"_s)};
    batch[1].Payer.PayAccNo = u"6222999900000000"_s;
    const std::vector<PreflightIssue> issues = PreflightCheck(batch, data->PayerBook, {});
    EXPECT_FALSE(HasBlockingIssue(issues));
    EXPECT_EQ(lines(issues), QStringList({u"2: 警告: 付款账号不在付款账户名册中"_s,
                                          u"3: 警告: 收款账号、金额与第1笔相同"_s}));
}

TEST_F(PreflightTest, ComparesWithTheBatchLogsOfTheLastSevenDays)
{
    const TPayMoneyInfo paidMonday = payment(0, 0, "500", u"货款"_s);
    const TPayMoneyInfo paidLongAgo = payment(0, 1, "600", u"货款"_s);
    writeLog(u"周一.xml"_s, {paidMonday, payment(0, 1, "1", u"x"_s)}, QDate(2026, 12, 7));
    writeLog(u"上月.xml"_s, {paidLongAgo}, QDate(2026, 12, 6));

    const PaymentList batch{payment(0, 1, "600", u"货款"_s), payment(0, 0, "500", u"再付一次"_s)};
    EXPECT_EQ(lines(PreflightCheck(batch, *data)),
              QStringList({u"2: 警告: 收款账号、金额与7天内的批次记录“周一.xml”中的一笔相同"_s}));

    // The batch's own export is no earlier payment.
    writeLog(u"本批.xml"_s, batch, QDate(2026, 12, 13));
    EXPECT_EQ(PreflightCheck(batch, *data).size(), 1u);

    // A log written in GBK is read by its bytes: a name whose trail byte is "|" changes nothing.
    const std::vector<RecentBatchLog> logs = ReadRecentBatchLogs(data->BatchLogFile({}), QDate(2026, 12, 7));
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].name, u"周一.xml");
    EXPECT_EQ(logs[0].keys[0], (PaymentKey{u"6222111100001111"_s, 5000000}));
}
