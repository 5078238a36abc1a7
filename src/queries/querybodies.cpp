/*
 * Builds the request bodies of the flow and detail queries for both families. Each public builder
 * starts from the session head, and usually the common tail, then picks its transaction code and
 * field names by family through code. It then appends fields from the stored criteria or row key
 * in a fixed order. The flow criteria come from one table shared by the page and download bodies.
 * The detail criteria have one helper per family, because the families differ in names, order and
 * encoding. The path each body goes to comes from PathFor with the same family.
 */
#include "queries/querybodies.h"

#include "server/serverconfig.h"

namespace {

bool isV6(QueryFamily family)
{
    return family == QueryFamily::V6;
}

// Chooses the V6 or V5 name and widens it from Latin-1; for example, code(QueryFamily::V5,
// "NN4100", "671902") gives "671902".
QString code(QueryFamily family, const char* v6, const char* v5)
{
    return QString::fromLatin1(isV6(family) ? v6 : v5);
}

// DealDownloadBody is the only builder that starts here alone, so its body has no common tail.
FormBody head(const QString& txCode)
{
    FormBody body;
    body.addSessionHead(txCode);
    return body;
}

// Head and the common tail, the start of nearly every query body.
FormBody headAndTail(const QString& txCode)
{
    FormBody body = head(txCode);
    body.addCommonTail();
    return body;
}

// The flow criteria, shared by the page query and the download: both families send the same
// fields in the same order, each under its family's name.
struct DealCriterion
{
    // A pointer to member, so each table row reads its field from any TDealSelItem through
    // sel.*value.
    QString TDealSelItem::*value;
    const char* v6;
    const char* v5;
    // When set, V6 sends the value through addUtf8. V5 always uses plain add, whatever this flag
    // says.
    bool utf8InV6 = false;
};
// Row order is the order the fields are sent, so moving a row changes both the page body and the
// download body.
const DealCriterion kDealCriteria[] = {
    {&TDealSelItem::Status, "Pcs_St", "DJTYPE"},
    {&TDealSelItem::DateType, "Enqr_Dt_TpCd", "DATE_TYPE"},
    {&TDealSelItem::BeginDate, "Enqr_StDt", "BEGINDATE"},
    {&TDealSelItem::EndDate, "Enqr_CODt", "ENDDATE"},
    {&TDealSelItem::StartMoney, "Enqr_Strt_Amt", "STARTMONEY"},
    {&TDealSelItem::EndMoney, "Tmt_Amt", "ENDMONEY"},
    {&TDealSelItem::CreditNo, "Vchr_No", "CREDITNO"},
    {&TDealSelItem::RevName, "RcvPtAc_Nm", "REVNAME", true},
    {&TDealSelItem::RevAcc, "RcvPrt_Cst_AccNo", "REVACCNO"},
    {&TDealSelItem::PayAccNo, "Pyr_Cst_AccNo", "ACCNO"},
};

// For example, RevName goes as RcvPtAc_Nm through addUtf8 in V6, and as REVNAME through add in V5.
void addDealCriteria(FormBody& body, QueryFamily family, const TDealSelItem& sel)
{
    for (const DealCriterion& criterion : kDealCriteria) {
        const QString name = code(family, criterion.v6, criterion.v5);
        if (isV6(family) && criterion.utf8InV6)
            body.addUtf8(name, sel.*criterion.value);
        else
            body.add(name, sel.*criterion.value);
    }
}

// The account name and bank, the counterpart name and the remark go through addUtf8; the other
// fields are plain. The chain works because add and addUtf8 hand back the body.
void addV6DetailCriteria(FormBody& body, const TDetailSelItem& sel)
{
    body.add(QStringLiteral("AccNo"), sel.AccNo)
        .addUtf8(QStringLiteral("AccName"), sel.AccName)
        .addUtf8(QStringLiteral("AccBank"), sel.AccBank)
        .add(QStringLiteral("StDt"), sel.BeginDate)
        .add(QStringLiteral("EdDt"), sel.EndDate)
        .add(QStringLiteral("Amt_LwrLmt_Val"), sel.StartMoney)
        .add(QStringLiteral("Amt_UpLm_Val"), sel.EndMoney)
        .add(QStringLiteral("DbtCrDrcCd"), sel.Direction)
        .addUtf8(QStringLiteral("Cntrprt_AccNm"), sel.RevName)
        .add(QStringLiteral("CntprtAcc"), sel.RevAcc)
        .addUtf8(QStringLiteral("Rmrk"), sel.Remark);
}

// V5 sends no account name or bank, and it puts the account number last. Every value goes through
// plain add, including the ones V6 sends as UTF-8.
void addV5DetailCriteria(FormBody& body, const TDetailSelItem& sel)
{
    body.add(QStringLiteral("STARTDATE"), sel.BeginDate)
        .add(QStringLiteral("ENDDATE"), sel.EndDate)
        .add(QStringLiteral("LOW_AMT"), sel.StartMoney)
        .add(QStringLiteral("HIGH_AMT"), sel.EndMoney)
        .add(QStringLiteral("BARGAIN_FLAG"), sel.Direction)
        .add(QStringLiteral("CHECK_ACC_NAME"), sel.RevName)
        .add(QStringLiteral("CHECK_ACC_NO"), sel.RevAcc)
        .add(QStringLiteral("REMARK"), sel.Remark)
        .add(QStringLiteral("ACCNO1"), sel.AccNo);
}

// These three fields make a detail body a spreadsheet download under fileName. V6 adds them after
// its criteria, and V5 adds them before.
void addDownloadTarget(FormBody& body, const QString& fileName)
{
    body.add(QStringLiteral("DOWNLOAD_FLAG"), QStringLiteral("1"))
        .add(QStringLiteral("DOWNLOAD_TYPE"), QStringLiteral("ECTIPDOWNLOADEXCEL"))
        .add(QStringLiteral("clientFileName"), fileName);
}

} // namespace

// Only trade type 1 gives V6; every other value, 0 and negatives included, gives V5.
QueryFamily FamilyFor(int tradeType)
{
    return tradeType == 1 ? QueryFamily::V6 : QueryFamily::V5;
}

QString PathFor(QueryFamily family)
{
    return isV6(family) ? MainPlatV6Path() : MainPlatV5Path();
}

FormBody DealAccountsBody(QueryFamily family)
{
    return headAndTail(code(family, "NN4100", "671902"));
}

FormBody DealPageBody(QueryFamily family, const TDealSelItem& sel)
{
    FormBody body = headAndTail(code(family, "NN4101", "671901"));
    addDealCriteria(body, family, sel);
    // The page number goes as decimal text after the criteria. Paging sends the same stored
    // criteria with only Page changed.
    body.add(QStringLiteral("PAGE"), QString::number(sel.Page));
    return body;
}

FormBody DealDownloadBody(QueryFamily family, const TDealSelItem& sel)
{
    // PT_LANGUAGE goes between the head and the criteria; the remaining download fields follow
    // them.
    FormBody body = head(code(family, "NN4102", "671905"));
    body.add(QStringLiteral("PT_LANGUAGE"), QStringLiteral("CN"));
    addDealCriteria(body, family, sel);
    // The suggested file name joins the begin and end dates with "--" and adds ".xls", so empty
    // dates give "--.xls".
    body.add(QStringLiteral("radiobutton"), QStringLiteral("3"))
        .add(QStringLiteral("ISALL"), QStringLiteral("1"))
        .add(QStringLiteral("clientFileName"), sel.BeginDate + QStringLiteral("--") + sel.EndDate + u".xls");
    return body;
}

FormBody DealReceiptBody(QueryFamily family, const TDealRowKey& row)
{
    FormBody body = headAndTail(code(family, "NN410P", "671906"));
    // Both families send ACC_NAME and OPENDEPT1, and only the voucher field's name differs. V6
    // then adds the workflow id and a fixed channel of "1".
    body.add(isV6(family) ? QStringLiteral("Vchr_No") : QStringLiteral("CREDITNO"), row.CreditNo)
        .add(QStringLiteral("ACC_NAME"), row.PayName)
        .add(QStringLiteral("OPENDEPT1"), row.PayBank);
    if (isV6(family))
        body.add(QStringLiteral("WF_BIZ_ID"), row.WfBizId)
            .add(QStringLiteral("Bnk_Chnl"), QStringLiteral("1"));
    return body;
}

FormBody DealPrintCountBody(QueryFamily family, const QString& creditNo, const QString& wfBizId)
{
    // Uses the same code pair as DealReceiptBody but sends no payer name or bank. V5 sends only
    // the voucher number.
    FormBody body = headAndTail(code(family, "NN410P", "671906"));
    if (isV6(family))
        body.add(QStringLiteral("Vchr_No"), creditNo)
            .add(QStringLiteral("WF_BIZ_ID"), wfBizId)
            .add(QStringLiteral("Bnk_Chnl"), QStringLiteral("1"));
    else
        body.add(QStringLiteral("CREDITNO"), creditNo);
    return body;
}

FormBody DetailAccountsBody(QueryFamily family)
{
    return headAndTail(code(family, "N00009", "610112"));
}

FormBody DetailPageBody(QueryFamily family, const TDetailSelItem& sel)
{
    FormBody body = headAndTail(code(family, "N00017", "610721"));
    if (isV6(family))
        addV6DetailCriteria(body, sel);
    else
        addV5DetailCriteria(body, sel);
    // PostStr is the continuation key the last reply handed back. It goes through addUrlEncoded
    // with false, as STS_TRACE_ID in V6 and POSTSTR in V5.
    body.add(QStringLiteral("PAGE"), QString::number(sel.Page))
        .addUrlEncoded(isV6(family) ? QStringLiteral("STS_TRACE_ID") : QStringLiteral("POSTSTR"), sel.PostStr,
                       false);
    return body;
}

FormBody DetailDownloadBody(QueryFamily family, const TDetailSelItem& sel)
{
    FormBody body = headAndTail(code(family, "N00018", "610724"));
    // The file name is the account number plus ".xls", so an empty AccNo gives ".xls".
    const QString fileName = sel.AccNo + u".xls";
    // V6 needs only its criteria and the target, and returns here. V5 below sends the target, then
    // the reply keys, then the criteria, then the key and account status.
    if (isV6(family)) {
        addV6DetailCriteria(body, sel);
        addDownloadTarget(body, fileName);
        return body;
    }
    addDownloadTarget(body, fileName);
    // These are the keys the last ReadDetailPage stored. DownloadFlag changes only when that reply
    // carried RETRUN_ALL.
    body.add(QStringLiteral("RETURN_ALL"), sel.DownloadFlag)
        .add(QStringLiteral("BATCH_OID"), sel.BatchOid)
        .add(QStringLiteral("OID"), sel.DetailOid);
    addV5DetailCriteria(body, sel);
    // The key goes as it came; FormBody still escapes its "+", which the bank would read as a space.
    body.add(QStringLiteral("POSTSTR"), sel.PostStr).add(QStringLiteral("ACCOUNTSTATUS"), sel.AccountStatus);
    return body;
}

FormBody DetailPrintCountBody(const QString& accNo, const QString& accSeqNo,
                              const std::optional<TDetailPrintFacts>& printing)
{
    // There is no family parameter, so every caller gets the same code.
    FormBody body = headAndTail(QStringLiteral("610732"));
    body.add(QStringLiteral("ACC_NO"), accNo)
        .add(QStringLiteral("ACC_SEQ_NO"), accSeqNo)
        .add(QStringLiteral("SEARCH_TYPE"), QStringLiteral("0"));
    // For a preview (nullopt), the body ends at SEARCH_TYPE; when printing, AMT and DATE follow.
    if (printing)
        body.add(QStringLiteral("AMT"), printing->Amount).add(QStringLiteral("DATE"), printing->Date);
    return body;
}
