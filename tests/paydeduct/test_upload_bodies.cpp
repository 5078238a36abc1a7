/*
 * Checks every request body of the online pay exchanges byte for byte against stored files under
 * bodies/. Each body is built from GoldenSession and fixed inputs. Each BodyCase pairs a name with
 * a builder, and INSTANTIATE_TEST_SUITE_P makes one MatchGoldenBytes test per case. The remaining
 * tests cover the plain checks around those bodies: how a project item picks the upload route, the
 * order of the upload and confirm checks, how record lines are prepared for sending, and the
 * status, download and file-name rules of the result query.
 */
#include "paydeduct/payconfirm.h"
#include "paydeduct/payretquery.h"
#include "paydeduct/payupload.h"
#include "support/goldenbody.h"

#include <gtest/gtest.h>

#include <functional>

// Every request body of the online pay-and-deduct exchanges, byte for byte against bodies/<case>.txt.

using namespace Qt::StringLiterals;

namespace {

// Golden files are read from the source tree through CHENGLAN_SOURCE_DIR, not from the build
// directory.
const QString kBodiesDir = QStringLiteral(CHENGLAN_SOURCE_DIR "/tests/paydeduct/bodies/");

// The three items differ in their third field: "0", "1", and a padded value that is neither.
// PayUploadRoute below shows how that field picks the path and code.
const TPayItem kPlainItem{u"P01"_s, u"DF0001"_s, u"0"_s, u"员工工资代发"_s, u"2048"_s};
const TPayItem kVipItem{u"P02"_s, u"DF0002"_s, u"1"_s, u"劳务费代发"_s, {}};
const TPayItem kOtherItem{u"P03"_s, u"DF0003"_s, u" x2 "_s, u"差旅报销代发"_s, {}};
// The last field marks a use as locked; uploadBody passes use.locked() as the choice's
// totalsShown.
const TPayUse kOpenUse{u"P01"_s, u"工资"_s, u"U01"_s, u"T3"_s, u"0"_s};
const TPayUse kLockedUse{u"P02"_s, u"绩效奖金"_s, u"U02"_s, u"T3"_s, u"1"_s};
// The first record ends with "|" and the third is blank-only, so PreparedFileLines changes the
// lines in every upload case.
const QStringList kRecords{u"6222000011112222|张三|1200.00|"_s, u"6222000033334444|李四|800.5"_s, u"  "_s};

QByteArray uploadBody(PayMode mode, const TPayItem& item, const TPayUse& use, bool endSign)
{
    // Count "2" and amount "2000.50" are the declared totals sent with the upload.
    PayUploadChoice choice{mode, item, use, use.locked(), u"2"_s, u"2000.50"_s};
    return PayUploadBody(PreparedFileLines(kRecords, endSign, u"|"_s), choice, GoldenSession());
}

// A fixed confirmation answer. deduct switches TXFLAG and IS_PAY together, and selectOper is the
// field the reviewer cases vary.
TPayConfirmation confirmation(const QString& selectOper, bool deduct)
{
    TPayConfirmation b;
    b.CREDITNO = u"DF20261213000001"_s;
    b.PROCESSIDX = u"1"_s;
    b.ISENCRYPT = u"0"_s;
    b.TXFLAG = deduct ? u"1"_s : u"0"_s;
    b.USEOFCODE = u"U01"_s;
    b.ISMANAGER = u"0"_s;
    b.BILLDESC = u"员工工资代发"_s;
    b.BILLCODE = u"DF0001"_s;
    b.ISCHECKACC = u"0"_s;
    b.SENDFILE = u"DF20261213000001.txt"_s;
    b.MD5 = u"9f86d081884c7d65"_s;
    b.SELECTOPER = selectOper;
    b.IS_PAY = deduct ? u"1"_s : u"0"_s;
    b.ECTIPFLAG = u"0"_s;
    b.Checkers = {{u"王复核"_s, u"000002"_s}, {u"赵复核"_s, u"000003"_s}, {u"钱复核"_s, u"000004"_s}};
    return b;
}

QByteArray confirmBody(const QString& selectOper, bool deduct, const QString& password)
{
    // The deduct case sends an empty account; the credit case sends an account number.
    const ConfirmInput input{
        password, deduct ? QString() : u"6222320100000011"_s, u"2000.50"_s, u"工资"_s, u"2"_s, 1};
    return ConfirmBody(confirmation(selectOper, deduct), input, GoldenSession());
}

// The name is both the golden file name and, once "-" becomes "_", the test name. build runs only
// when its test runs.
struct BodyCase
{
    const char* name;
    std::function<QByteArray()> build;
};

// The cases cover the project list in both modes, and three uploads that differ in item kind, lock
// and end sign. They also cover confirmation with one or all reviewers, and the list, query and
// download bodies.
const BodyCase kCases[] = {
    {"661201-credit", [] { return ProjectListBody(PayMode::Credit, GoldenSession()); }},
    {"661201-deduct", [] { return ProjectListBody(PayMode::Deduct, GoldenSession()); }},
    {"upload-plain-open-no-endsign", [] { return uploadBody(PayMode::Credit, kPlainItem, kOpenUse, false); }},
    {"upload-vip-locked-endsign", [] { return uploadBody(PayMode::Credit, kVipItem, kLockedUse, true); }},
    {"upload-other-deduct-locked", [] { return uploadBody(PayMode::Deduct, kOtherItem, kLockedUse, false); }},
    {"661223-choose-one", [] { return confirmBody(u"0"_s, false, u"pay12345"_s); }},
    {"661223-all-reviewers-deduct", [] { return confirmBody(u"1"_s, true, u"pay12345"_s); }},
    // A password is a value like any other: "&" or "=" in it cannot make a field of its own.
    {"661223-password-with-separators", [] { return confirmBody(u"0"_s, false, u"a&b=c%+d"_s); }},
    {"661504", [] { return PayRetListsBody(GoldenSession()); }},
    {"661501-credit-page1", [] { return PayRetQueryBody({}, GoldenSession()); }},
    {"661501-deduct-all-conditions",
     [] {
         // Every condition is filled in, so each one must appear in the body.
         const TPayRetConditions c{u"3"_s,
                                   u"DK0002"_s,
                                   u"0"_s,
                                   u"20261201"_s,
                                   u"20261213"_s,
                                   u"100"_s,
                                   u"5000.5"_s,
                                   u"DF20261213000001"_s,
                                   u"6222320100000011"_s,
                                   3};
         return PayRetQueryBody(c, GoldenSession());
     }},
    {"661501-unfinished-page2-account",
     [] {
         // Only these fields are set; the rest keep the defaults of TPayRetConditions.
         TPayRetConditions c;
         c.Completed = u"1"_s;
         c.AccNo = u"6222320100000029"_s;
         c.Page = 2;
         return PayRetQueryBody(c, GoldenSession());
     }},
    // A voucher number typed with "&" and "=" stays one value: no PAGE of its own.
    {"661501-voucher-with-separators",
     [] {
         TPayRetConditions c;
         c.CreditNo = u"DF1&PAGE=9"_s;
         return PayRetQueryBody(c, GoldenSession());
     }},
    {"660702-all", [] { return PayRetDownloadBody(u"CDF20261213000001.txt"_s, GoldenSession()); }},
    {"660702-success-zip",
     [] { return PayRetDownloadBody(u"SDF20261213000002.txt.zip"_s, GoldenSession()); }},
    {"660702-failed-zip", [] { return PayRetDownloadBody(u"FDF20261213000002.txt.zip"_s, GoldenSession()); }},
};

class RequestBodies : public ::testing::TestWithParam<BodyCase>
{
};

TEST_P(RequestBodies, MatchGoldenBytes)
{
    // ExpectGoldenBody compares the built bytes with the file named after the case.
    ExpectGoldenBody(kBodiesDir + QString::fromLatin1(GetParam().name) + u".txt"_s, GetParam().build());
}

// GoogleTest parameter names may hold only letters, digits and underscores, so each "-" is
// replaced.
INSTANTIATE_TEST_SUITE_P(Golden, RequestBodies, ::testing::ValuesIn(kCases), [](const auto& testCase) {
    std::string name = testCase.param.name;
    for (char& c : name) {
        if (c == '-')
            c = '_';
    }
    return name;
});

TEST(PayUploadRoute, FollowsTheProjectKind)
{
    // Kind "0" takes the plain path and code, and "1" takes the VIP path with its own code. Any
    // other value also takes the VIP path but keeps the plain code.
    EXPECT_EQ(PayUploadRouteFor(kPlainItem).path, u"/NQRB/NECV5B2BFile");
    EXPECT_EQ(PayUploadRouteFor(kPlainItem).txCode, u"661202");
    EXPECT_EQ(PayUploadRouteFor(kVipItem).path, u"/NQRB/NECV5B2BFile4VIP");
    EXPECT_EQ(PayUploadRouteFor(kVipItem).txCode, u"661802");
    EXPECT_EQ(PayUploadRouteFor(kOtherItem).path, u"/NQRB/NECV5B2BFile4VIP");
    EXPECT_EQ(PayUploadRouteFor(kOtherItem).txCode, u"661202");
    // Trimmed and without regard to case for the path only.
    EXPECT_EQ(PayUploadRouteFor({{}, {}, u" 0 "_s, {}, {}}).path, u"/NQRB/NECV5B2BFile");
    // The code does not follow the trimmed value: " 1" still gets the plain code.
    EXPECT_EQ(PayUploadRouteFor({{}, {}, u" 1"_s, {}, {}}).txCode, u"661202");
}

TEST(PayUploadCheck, StopsAtTheFirstMissingChoice)
{
    // complete passes every check. Each case breaks one field of a copy, so the expected message
    // shows the order: data first, then mode, item, use, count and amount.
    const PayUploadChoice complete{PayMode::Credit, kVipItem, kLockedUse, true, u"2"_s, u"2000.50"_s};
    struct Case
    {
        bool hasData;
        std::function<void(PayUploadChoice&)> change;
        const char16_t* message;
    };
    const Case cases[] = {
        {false, [](PayUploadChoice&) {}, u"当前没有数据可以提交！"},
        {true, [](PayUploadChoice& c) { c.mode.reset(); }, u"请选择批量代发或批量代扣选项。"},
        {true, [](PayUploadChoice& c) { c.item.reset(); }, u"请选择项目名称。"},
        {true, [](PayUploadChoice& c) { c.use.reset(); }, u"请选择用途。"},
        {true, [](PayUploadChoice& c) { c.count = u"1.5"_s; }, u"请输入正确的总笔数。"},
        {true, [](PayUploadChoice& c) { c.count.clear(); }, u"请输入正确的总笔数。"},
        {true, [](PayUploadChoice& c) { c.amount = u"1..2"_s; }, u"请输入正确的总金额。"},
        {true, [](PayUploadChoice& c) { c.amount.clear(); }, u"请输入正确的总金额。"},
    };
    for (const Case& c : cases) {
        PayUploadChoice choice = complete;
        c.change(choice);
        const auto problem = CheckPayUpload(c.hasData, choice);
        ASSERT_TRUE(problem.has_value()) << QString::fromUtf16(c.message).toStdString();
        EXPECT_EQ(problem->text, QString::fromUtf16(c.message));
    }
    // The no-data message has its own caption, and the other refusals share another.
    EXPECT_EQ(CheckPayUpload(false, complete)->caption, u"系统提示");
    // A default choice has no mode, so it is refused at the mode check.
    EXPECT_EQ(CheckPayUpload(true, {})->caption, u"提示");
    EXPECT_FALSE(CheckPayUpload(true, complete));
    PayUploadChoice unlocked = complete;
    unlocked.totalsShown = false;
    unlocked.count = u"abc"_s;
    EXPECT_FALSE(CheckPayUpload(true, unlocked)); // the totals count only while shown
}

TEST(PayUploadLines, EndMarkerAndTrailingBar)
{
    // Blank-only lines are dropped and a trailing "|" is removed. With the end sign the separator,
    // blanks included, is appended instead: "a;b;" plus " ;" gives "a;b; ;".
    EXPECT_EQ(PreparedFileLines({u"a|b|"_s, u"c|d"_s, u" "_s}, false, u";"_s),
              (QStringList{u"a|b"_s, u"c|d"_s}));
    EXPECT_EQ(PreparedFileLines({u"a;b;"_s, u""_s}, true, u" ;"_s), (QStringList{u"a;b; ;"_s}));
    // Only "|" goes, whatever the separator.
    EXPECT_EQ(PreparedFileLines({u"a;b;"_s}, false, u";"_s), (QStringList{u"a;b;"_s}));
}

TEST(PayRetQuery, StatusDownloadableAndTheChoiceOfFile)
{
    // Status codes without a text give an empty string.
    EXPECT_EQ(PayStatusText(u"3"_s), u"账务系统处理成功");
    EXPECT_EQ(PayStatusText(u"9"_s), u"复核完毕,等待发送");
    EXPECT_EQ(PayStatusText(u"A"_s), u"废单");
    EXPECT_TRUE(PayStatusText(u"7"_s).isEmpty());
    // Content needs status "3" and ISDOWNLOAD "1". ISECTIP then chooses between listing all three
    // kinds and listing only the whole file.
    EXPECT_EQ(DownloadableContent(u"3"_s, u"1"_s, u"1"_s), u"全部，成功，失败");
    EXPECT_EQ(DownloadableContent(u"3"_s, u"1"_s, u"0"_s), u"全部");
    EXPECT_TRUE(DownloadableContent(u"4"_s, u"1"_s, u"1"_s).isEmpty());
    EXPECT_TRUE(DownloadableContent(u"3"_s, u"0"_s, u"1"_s).isEmpty());

    TPayRetBatch batch;
    batch.CREDIT_NO = u"DF1"_s;
    batch.STATUS = u"4"_s;
    batch.ISDOWNLOAD = u"1"_s;
    batch.ISECTIP = u"1"_s;
    batch.FILETYPE = u"false"_s;
    batch.FILENAME = u" r.txt "_s;
    // With status 4, check 1 gives the status message and check 2 the no-content message.
    EXPECT_EQ(DownloadProblem(1, &batch), u"只有账务系统处理成功的单据才能下载结果文件。");
    EXPECT_EQ(DownloadProblem(2, &batch), u"没有可下载内容！");
    batch.STATUS = u"3"_s;
    EXPECT_FALSE(DownloadProblem(1, &batch));
    // When the kind can be chosen, the name is the trimmed FILENAME plus ".zip".
    EXPECT_EQ(DownloadName(batch), u"r.txt.zip");
    batch.ISECTIP = u"0"_s; // no choice: the plain name with "C"
    EXPECT_FALSE(ChoosesResultKind(batch));
    EXPECT_EQ(DownloadName(batch), u"r.txt");
    batch.ISDOWNLOAD = u"0"_s;
    // Without ISDOWNLOAD even status 3 has nothing to download.
    EXPECT_EQ(DownloadProblem(1, &batch), u"没有可下载内容！");
}

TEST(PayConfirm, ChecksPasswordAndReviewer)
{
    // The reviewer is checked before the password, and blank-only text counts as missing in both.
    // Lengths 6 and 12 pass, while 5 and 13 are refused.
    EXPECT_EQ(CheckConfirm(u" "_s, u"pay12345"_s)->text, u"请选择下级复核员。");
    EXPECT_EQ(CheckConfirm(u"王复核"_s, u"  "_s)->text, u"请输入交易密码。");
    EXPECT_EQ(CheckConfirm(u"王复核"_s, u"12345"_s)->text, u"交易密码必须大于6位小于12位。");
    EXPECT_EQ(CheckConfirm(u"王复核"_s, u"1234567890123"_s)->text, u"交易密码必须大于6位小于12位。");
    EXPECT_FALSE(CheckConfirm(u"王复核"_s, u"123456"_s));
    EXPECT_FALSE(CheckConfirm(u"王复核"_s, u"123456789012"_s));
    // FormatPayTime splits a 14-digit timestamp into a dashed date and a colon-separated time.
    EXPECT_EQ(FormatPayTime(u"20070415093000"_s), u"2007-04-15 09:30:00");
}

} // namespace
