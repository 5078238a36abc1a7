/*
 * Builds every query request body of the V6 and V5 families from fixed criteria and compares the
 * bytes with a golden file. In update mode it writes those bytes instead. The fixture gives the
 * session a fixed key, customer and user before each case and resets it afterwards, so bodies that
 * carry session fields come out the same on every run. kCases pairs each golden file with a
 * builder. The suite is instantiated over it, with the file name minus its extension as the test
 * name.
 */
#include "queries/querybodies.h"
#include "shell/session.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

// Every query body of both families against its golden file in bodies/, byte for byte. The
// files are the bytes on the wire: GBK values, UTF-8 where the newer family wants it.
// CHENGLAN_UPDATE_GOLDEN=1 rewrites them from the code; read the diff before committing it.

namespace {

using namespace Qt::StringLiterals;

// file is both the golden file name and, with ".txt" dropped, the gtest name. So it must be unique
// and made only of letters, digits and underscores.
struct BodyCase
{
    const char* file;
    std::function<FormBody()> build;
};

// Criteria with what tends to break bodies: month-end dates, a Chinese name, "&" and "+" in
// values, a continuation key holding a space and a "+".
TDealSelItem dealCriteria(QueryFamily family)
{
    TDealSelItem sel;
    // Only Status and DateType differ between the families. Every other field is the same for V6
    // and V5.
    const bool v6 = family == QueryFamily::V6;
    sel.Status = v6 ? u"a"_s : u"3"_s;
    sel.DateType = v6 ? u"2"_s : u"1"_s;
    sel.BeginDate = u"20240131"_s;
    sel.EndDate = u"20240229"_s;
    sel.StartMoney = u"100"_s;
    sel.EndMoney = u"99999.99"_s;
    sel.CreditNo = u"B62024013100012"_s;
    sel.RevName = u"杭州A&B 茶叶有限公司"_s;
    sel.RevAcc = u"4000021309200088123"_s;
    sel.PayAccNo = u"6222320100000011"_s;
    // Page 3 of 5, so the body carries a page that is neither the first nor the last.
    sel.Page = 3;
    sel.Pages = 5;
    return sel;
}

TDetailSelItem detailCriteria(QueryFamily family)
{
    TDetailSelItem sel;
    const bool v6 = family == QueryFamily::V6;
    sel.AccNo = u"6222320100000029"_s;
    sel.AccName = u"澄岚示范贸易有限公司南京分公司"_s;
    sel.AccBank = u"中国澄岚银行南京江宁支行"_s;
    sel.BeginDate = u"20260831"_s;
    sel.EndDate = u"20261130"_s;
    sel.StartMoney = u"0.01"_s;
    // An empty end amount shows how the body writes a value left blank.
    sel.EndMoney = u""_s;
    sel.Direction = v6 ? u"2"_s : u"1"_s; // 转入
    sel.RevName = u"東方誠信贸易有限公司"_s;
    sel.RevAcc = u"110060576018010012345"_s;
    sel.Remark = u"货款+运费"_s;
    sel.PostStr = u"20261130 235959+0000123"_s;
    sel.BatchOid = u"Q85D2F84CA9C47A59"_s;
    sel.DetailOid = u"0000109"_s;
    sel.DownloadFlag = u"0"_s;
    sel.AccountStatus = u"0"_s;
    sel.Page = 2;
    sel.Pages = 4;
    return sel;
}

// Short names keep the case table readable.
const QueryFamily V6 = QueryFamily::V6;
const QueryFamily V5 = QueryFamily::V5;

const BodyCase kCases[] = {
    {"deal_accounts_v6.txt", [] { return DealAccountsBody(V6); }},
    {"deal_accounts_v5.txt", [] { return DealAccountsBody(V5); }},
    {"deal_page_v6.txt", [] { return DealPageBody(V6, dealCriteria(V6)); }},
    {"deal_page_v5.txt", [] { return DealPageBody(V5, dealCriteria(V5)); }},
    {"deal_page_v6_all_open.txt",
     [] {
         TDealSelItem sel; // "全部", no dates, amounts or accounts: every value empty
         // Only DateType is given a value. Every other criterion keeps the default of
         // TDealSelItem.
         sel.DateType = u"1"_s;
         return DealPageBody(V6, sel);
     }},
    {"deal_download_v6.txt", [] { return DealDownloadBody(V6, dealCriteria(V6)); }},
    {"deal_download_v5.txt", [] { return DealDownloadBody(V5, dealCriteria(V5)); }},
    {"deal_receipt_v6.txt",
     [] {
         return DealReceiptBody(V6, {u"B62026121000167"_s, u"澄岚示范贸易有限公司"_s,
                                     u"中国澄岚银行南京分行营业部"_s, u"WF202612101450000166"_s});
     }},
    {"deal_receipt_v5.txt",
     [] {
         // The V5 receipt and print-count cases pass an empty QString as the last value, where V6
         // passes a serial.
         return DealReceiptBody(V5, {u"B52026120100133"_s, u"澄岚示范制造有限公司"_s,
                                     u"中国澄岚银行苏州分行营业部"_s, QString()});
     }},
    {"deal_printcount_v6.txt",
     [] { return DealPrintCountBody(V6, u"B62026121000167"_s, u"WF202612101450000166"_s); }},
    {"deal_printcount_v5.txt", [] { return DealPrintCountBody(V5, u"B52026120100133"_s, QString()); }},
    {"detail_accounts_v6.txt", [] { return DetailAccountsBody(V6); }},
    {"detail_accounts_v5.txt", [] { return DetailAccountsBody(V5); }},
    {"detail_page_v6.txt", [] { return DetailPageBody(V6, detailCriteria(V6)); }},
    {"detail_page_v5.txt", [] { return DetailPageBody(V5, detailCriteria(V5)); }},
    {"detail_page_v6_first.txt",
     [] {
         TDetailSelItem sel = detailCriteria(V6); // the first page: no key yet
         sel.PostStr.clear();
         sel.Page = 1;
         // Direction "0" differs from both family values used in detailCriteria.
         sel.Direction = u"0"_s;
         return DetailPageBody(V6, sel);
     }},
    {"detail_download_v6.txt", [] { return DetailDownloadBody(V6, detailCriteria(V6)); }},
    {"detail_download_v5.txt", [] { return DetailDownloadBody(V5, detailCriteria(V5)); }},
    {"detail_printcount_preview.txt",
     [] { return DetailPrintCountBody(u"110060576018010012345"_s, u"0000123"_s, std::nullopt); }},
    {"detail_printcount_print.txt",
     [] {
         return DetailPrintCountBody(u"6222320100000029"_s, u"0000123"_s,
                                     TDetailPrintFacts{u"1234.50"_s, u"20261130"_s});
     }},
};

QString goldenPath(const char* file)
{
    // CHENGLAN_SOURCE_DIR is a string literal joined at compile time, so golden files are read and
    // written in the source tree, not the build directory.
    return QStringLiteral(CHENGLAN_SOURCE_DIR "/tests/queries/bodies/") + QString::fromLatin1(file);
}

class QueryBodies : public ::testing::TestWithParam<BodyCase>
{
protected:
    void SetUp() override
    {
        // The session is reset to a default TUSER first, so no field set by another test reaches
        // the bodies.
        Session() = TUSER();
        Session().SKEY = u"5f3a09c1d2e4b6a8"_s;
        Session().CUSTOMERID = u"3201000001"_s;
        Session().USERID = u"000001"_s;
        Session().Online = true;
    }
    // Restoring a default TUSER keeps these fixed values from leaking into later tests.
    void TearDown() override { Session() = TUSER(); }
};

} // namespace

TEST_P(QueryBodies, MatchGoldenFileByteForByte)
{
    const BodyCase& c = GetParam();
    const QByteArray built = c.build().bytes();
    QFile golden(goldenPath(c.file));
    // In update mode the directory is created and the built bytes are written. The test then
    // returns without comparing, so it passes whatever the code produced.
    if (qEnvironmentVariableIntValue("CHENGLAN_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(golden).absolutePath());
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(built);
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << c.file;
    // Comparing as std::string makes gtest print both bodies in full when they differ.
    EXPECT_EQ(built.toStdString(), golden.readAll().toStdString()) << c.file;
}

INSTANTIATE_TEST_SUITE_P(AllTransactions, QueryBodies, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BodyCase>& param) {
                             // chop(4) removes ".txt": "deal_page_v6.txt" becomes the test name
                             // "deal_page_v6".
                             QString name = QString::fromLatin1(param.param.file);
                             name.chop(4);
                             return name.toStdString();
                         });
