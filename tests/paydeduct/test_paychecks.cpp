/*
 * Checks the rules applied to pay records before they go to the bank: single amounts, whole record
 * lists against a template, the name given to the XML copy written beside an export, and failed
 * records written out from a result file and converted back. The helper template reads 姓名, 账号 and
 * 金额 from file columns 1 to 3, with the amount in column 3.
 */
#include "paydeduct/failedrecords.h"
#include "paydeduct/paychecks.h"
#include "paydeduct/payconvert.h"
#include "paydeduct/templatechoice.h"
#include "platform/gbk.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TPayTemplate nameAccountAmount()
{
    TPayTemplate t;
    t.Money = u"3"_s;
    t.Columns = {{u"姓名"_s, u"1"_s}, {u"账号"_s, u"2"_s}, {u"金额"_s, u"3"_s}};
    return t;
}

} // namespace

TEST(PayChecks, EveryRecordAmountIsCheckedAsTheBankWillReadIt)
{
    // An empty reason means the amount passes; where several rules could apply, "-100" gets the
    // negative message and " 7 " the spaces message, not the general format one.
    const struct
    {
        const char16_t* amount;
        QString reason;
    } cases[] = {
        {u"100", {}},
        {u"100.5", {}},
        {u"0.01", {}},
        {u"-100", u"金额不能为负数！"_s},
        {u"0", u"金额不能为零！"_s},
        {u"0.00", u"金额不能为零！"_s},
        {u"1.005", u"金额不能超过两位小数！"_s},
        {u"+5", u"金额列是金额列,请输入正确的数值"_s},
        {u" 7 ", u"金额前后不能有空格！"_s},
        {u"7 ", u"金额前后不能有空格！"_s},
        {u".5", u"金额列是金额列,请输入正确的数值"_s},
        {u"5.", u"金额列是金额列,请输入正确的数值"_s},
        {u"1,000", u"金额列是金额列,请输入正确的数值"_s},
        {u"", u"金额列是金额列,请输入正确的数值"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordAmountProblem(QStringView(c.amount), u"金额"_s), c.reason)
            << QString::fromUtf16(c.amount).toStdString();
}

TEST(PayChecks, ProblemsAreListedByRecordAndBlankRecordsArePassedOver)
{
    // Issue numbers are 1-based positions in the list with the blank record still counted, so 丙|3,
    // which has no amount cell at all, is reported as record 4.
    const std::vector<RowIssue> issues = CheckPayRecords(
        {u"甲|1|10"_s, u"乙|2|-3"_s, u"  "_s, u"丙|3"_s, u"丁|4|+5"_s}, nameAccountAmount(), u"|");
    const std::vector<RowIssue> expected{
        {2, u"金额"_s, u"金额不能为负数！"_s},
        {4, u"金额"_s, u"金额列是金额列,请输入正确的数值"_s},
        {5, u"金额"_s, u"金额列是金额列,请输入正确的数值"_s},
    };
    EXPECT_EQ(issues, expected);
}

// The XML copy of an export once replaced a template of the same name, or the pointer file.
TEST(PayChecks, TheExportCopyNeverReplacesATemplate)
{
    TempDataDir dir;
    const QString dfdk = dir.file(u"dfdk"_s);
    dir.write(u"dfdk/templet.xml"_s, Gbk::encode(QString(dir.file(u"dfdk/工资.xml"_s) + u"\r\n")));
    ASSERT_TRUE(SavePayTemplate(nameAccountAmount(), dir.file(u"dfdk/工资.xml"_s)));
    dir.write(u"dfdk/上月.xml"_s, "<Templates><Record><姓名>甲</姓名></Record></Templates>");

    // A name already taken by a template or by templet.xml gets (2) added; 上月.xml holds only
    // records, so its name is reused.
    EXPECT_EQ(RecordsCopyPath(dfdk, dir.file(u"out/工资.txt"_s)), dir.file(u"dfdk/工资(2).xml"_s));
    EXPECT_EQ(RecordsCopyPath(dfdk, dir.file(u"out/templet.txt"_s)), dir.file(u"dfdk/templet(2).xml"_s));
    EXPECT_EQ(RecordsCopyPath(dfdk, dir.file(u"out/上月.txt"_s)), dir.file(u"dfdk/上月.xml"_s))
        << "an earlier copy is replaced, as before";
    EXPECT_EQ(RecordsCopyPath(dfdk, dir.file(u"out/新.txt"_s)), dir.file(u"dfdk/新.xml"_s));
}

// Failed records written in the customer file's layout convert back into exactly themselves,
// whatever order the template takes the file's columns in.
TEST(PayChecks, FailedRecordsRoundTripThroughTheirTemplate)
{
    TPayTemplate t = nameAccountAmount();
    t.Columns = {{u"姓名"_s, u"3"_s}, {u"账号"_s, u"1"_s}, {u"金额"_s, u"4"_s}};
    const QString results = u"東方|6222001|10|成功|\r\n李四|6222002|20.5|失败|账户已销户\r\n"
                            u"王五|6222003|30|处理中|\r\n\r\n赵六| |40|失败|户名不符\r\n"_s;
    const TPayResults read = ReadPayResults(Gbk::encode(results), t);
    // Only the rows marked 失败 come out, each laid out by file column: 李四's row gives 账号 in column
    // 1, an empty column 2, 姓名 in 3 and 金额 in 4, then a closing separator.
    const QStringList lines = FailedRecordLines(read.rows, t);
    EXPECT_EQ(lines, (QStringList{u"6222002||李四|20.5|"_s, u" ||赵六|40|"_s}));

    const TPaySource source = TextSource(FailedRecordsBytes(lines));
    // Converting maps the file columns back into template order, 姓名|账号|金额.
    const TConvertResult converted = ConvertSource(source, t, FullRange(source, t));
    ASSERT_TRUE(converted.ok()) << converted.stopMessage.toStdString();
    EXPECT_EQ(converted.records, (QStringList{u"李四|6222002|20.5"_s, u"赵六||40"_s}))
        << "a blank cell the bank echoes as \" \" comes back blank: the line is trimmed";
}
