/*
 * Builds the form bodies for the result query screen's three requests: the account and project
 * lists (661504), one page of the batch list (661501) and the result file download (660702). It
 * also reads their replies into the structs of payretquery.h. The list and query bodies both start
 * from sessionBody's fields, while the download body lists its own fields and sets TXCODE last.
 * Reading a page derives each batch's status text and downloadable content from STATUS, ISDOWNLOAD
 * and ISECTIP. DownloadProblem, DownloadName and PayRetDownloadFailure then use those fields
 * around the download.
 */
#include "paydeduct/payretquery.h"

#include "server/request.h"
#include "shell/session.h"

namespace {

// The fields go in the order TXCODE, SKEY, CUSTOMERID, USERID, then the common tail; callers add
// their own fields after the tail.
FormBody sessionBody(const QString& txCode, const TUSER& session)
{
    FormBody body;
    body.add(QStringLiteral("TXCODE"), txCode)
        .add(QStringLiteral("SKEY"), session.SKEY)
        .add(QStringLiteral("CUSTOMERID"), session.CUSTOMERID)
        .add(QStringLiteral("USERID"), session.USERID)
        .addCommonTail();
    return body;
}

// Every field is required and trimmed, so a missing one raises from RequiredReplyText. FILETYPE
// comes from the page rather than the batch, so all batches of one page share it. StatusText and
// Downloadable are filled last because they read the trimmed STATUS, ISDOWNLOAD and ISECTIP.
TPayRetBatch readBatch(pugi::xml_node node, const QString& fileType)
{
    TPayRetBatch b;
    b.CREDIT_NO = RequiredReplyText(node, "CREDIT_NO").trimmed();
    b.BILLDESC = RequiredReplyText(node, "BILLDESC").trimmed();
    b.USEOFDESC = RequiredReplyText(node, "USEOFDESC").trimmed();
    b.FILENAME = RequiredReplyText(node, "FILENAME").trimmed();
    b.TOTALAMOUNT = RequiredReplyText(node, "TOTALAMOUNT").trimmed();
    b.TOTALNUM = RequiredReplyText(node, "TOTALNUM").trimmed();
    b.SUCCAMOUNT = RequiredReplyText(node, "SUCCAMOUNT").trimmed();
    b.SUCCNUM = RequiredReplyText(node, "SUCCNUM").trimmed();
    b.STATUS = RequiredReplyText(node, "STATUS").trimmed();
    b.MAKDATE = RequiredReplyText(node, "MAKDATE").trimmed();
    b.ISECTIP = RequiredReplyText(node, "ISECTIP").trimmed();
    b.ISDOWNLOAD = RequiredReplyText(node, "ISDOWNLOAD").trimmed();
    b.FILETYPE = fileType;
    b.StatusText = PayStatusText(b.STATUS);
    b.Downloadable = DownloadableContent(b.STATUS, b.ISDOWNLOAD, b.ISECTIP);
    return b;
}

// The name, number, currency and bank are joined by two blanks each, then the kind. Any ACCTYPE
// other than "0", an empty one included, reads "授权".
QString accountCaption(const TACCItem& a)
{
    const QString gap = QStringLiteral("  ");
    return a.AccName + gap + a.AccNo + gap + a.AccCur + gap + a.BankName + gap +
           (a.AccType == u"0" ? QStringLiteral("签约") : QStringLiteral("授权"));
}

} // namespace

QByteArray PayRetListsBody(const TUSER& session)
{
    return sessionBody(QStringLiteral("661504"), session).bytes();
}

QByteArray PayRetQueryBody(const TPayRetConditions& c, const TUSER& session)
{
    FormBody body = sessionBody(QStringLiteral("661501"), session);
    // Page is sent as a decimal number; every other condition goes as the struct holds it.
    body.add(QStringLiteral("TRANTYPE"), c.TranType)
        .add(QStringLiteral("EITEM"), c.EItem)
        .add(QStringLiteral("COMPLETED"), c.Completed)
        .add(QStringLiteral("STARTDATE"), c.StartDate)
        .add(QStringLiteral("ENDDATE"), c.EndDate)
        .add(QStringLiteral("FROMAMMOUNT"), c.FromAmount)
        .add(QStringLiteral("TOAMMOUNT"), c.ToAmount)
        .add(QStringLiteral("CREDITNO"), c.CreditNo)
        .add(QStringLiteral("ACCNO"), c.AccNo)
        .add(QStringLiteral("PAGE"), QString::number(c.Page));
    return body.bytes();
}

QByteArray PayRetDownloadBody(const QString& source, const TUSER& session)
{
    // Unlike the other bodies, this one does not start from sessionBody and never adds the common
    // tail. The session fields come first and TXCODE last, FILENAME goes empty, and source carries
    // the choice.
    FormBody body;
    body.add(QStringLiteral("SKEY"), session.SKEY)
        .add(QStringLiteral("CUSTOMERID"), session.CUSTOMERID)
        .add(QStringLiteral("USERID"), session.USERID)
        .add(QStringLiteral("FILEPATH"), QStringLiteral("B2B.customer.bill"))
        .add(QStringLiteral("FILENAME"), QString())
        .add(QStringLiteral("SOURCE"), source)
        .add(QStringLiteral("NAMEFLAG"), QStringLiteral("1"))
        .add(QStringLiteral("LOCAL_REMOTE"), QStringLiteral("0"))
        .add(QStringLiteral("IS_VERIFY"), QStringLiteral("0"))
        .add(QStringLiteral("TXCODE"), QStringLiteral("660702"));
    return body.bytes();
}

QString PayRetDownloadPath()
{
    return QStringLiteral("/NQRB/NECV5FileDownload");
}

QString PayStatusText(const QString& status)
{
    static const std::pair<const char16_t*, const char16_t*> table[] = {
        {u"0", u"已记账未复核"},
        {u"1", u"复核中"},
        {u"2", u"复核完毕，等待账务系统处理"},
        {u"3", u"账务系统处理成功"},
        {u"4", u"账务系统处理失败"},
        {u"5", u"处理交易不确定"},
        {u"9", u"复核完毕,等待发送"},
        {u"A", u"废单"},
    };
    // The match is exact and case-sensitive: " 3" or "a" gives empty text, so STATUS must be
    // trimmed first, as readBatch does.
    for (const auto& [code, text] : table) {
        if (status == QStringView(code))
            return QString::fromUtf16(text);
    }
    return {};
}

QString DownloadableContent(const QString& status, const QString& isDownload, const QString& isEctip)
{
    // Example: ISDOWNLOAD "1" and STATUS "3" give "全部，成功，失败" with ISECTIP "1" and "全部" with any
    // other ISECTIP. STATUS "4" gives empty whatever the rest.
    if (isDownload != u"1" || status != u"3")
        return {};
    return isEctip == u"1" ? QStringLiteral("全部，成功，失败") : QStringLiteral("全部");
}

TPayRetPage ReadPayRetPage(pugi::xml_node root)
{
    TPayRetPage page;
    // PAGE and PAGES read as 0 when they are not numbers, since toInt gives 0 on failure.
    page.page = RequiredReplyText(root, "PAGE").trimmed().toInt();
    page.pages = RequiredReplyText(root, "PAGES").trimmed().toInt();
    const QString fileType = RequiredReplyText(root, "FILETYPE").trimmed();
    // Only element children count, so text or comment nodes inside BILLLIST are skipped; a missing
    // BILLLIST gives no batches.
    for (pugi::xml_node node : root.child("BILLLIST").children()) {
        if (node.type() == pugi::node_element)
            page.batches.append(readBatch(node, fileType));
    }
    return page;
}

TPayRetLists ReadPayRetLists(pugi::xml_node root)
{
    TPayRetLists lists;
    // Both lists keep reply order. A missing ACCLIST or EPAYLIST gives an empty list, while an
    // entry lacking any of its fields raises.
    for (pugi::xml_node node : root.child("ACCLIST").children()) {
        if (node.type() != pugi::node_element)
            continue;
        TACCItem account;
        account.AccNo = RequiredReplyText(node, "ACCNO").trimmed();
        account.AccType = RequiredReplyText(node, "ACCTYPE").trimmed();
        account.AccCur = RequiredReplyText(node, "CURTYPE").trimmed();
        account.BankName = RequiredReplyText(node, "OPENDEPT").trimmed();
        account.AccName = RequiredReplyText(node, "ACCNAME").trimmed();
        account.Caption = accountCaption(account);
        lists.accounts.append(account);
    }
    for (pugi::xml_node node : root.child("EPAYLIST").children()) {
        if (node.type() != pugi::node_element)
            continue;
        TEPAY project;
        project.BILLCODE = RequiredReplyText(node, "BILLCODE").trimmed();
        project.BILLDESC = RequiredReplyText(node, "BILLDESC").trimmed();
        project.Caption = project.BILLDESC + QStringLiteral("  ") + project.BILLCODE;
        lists.projects.append(project);
    }
    return lists;
}

std::optional<QString> DownloadProblem(int selectedRows, const TPayRetBatch* batch)
{
    // This first test covers no selection or several, a null batch, a blank CREDIT_NO and a batch
    // without a file. Only after it is STATUS checked, so a batch with a file that is not yet
    // processed gets the more specific second message.
    if (selectedRows != 1 || !batch || batch->CREDIT_NO.trimmed().isEmpty() || batch->ISDOWNLOAD != u"1")
        return QStringLiteral("没有可下载内容！");
    if (batch->STATUS != u"3")
        return QStringLiteral("只有账务系统处理成功的单据才能下载结果文件。");
    return std::nullopt;
}

QString DownloadName(const TPayRetBatch& batch)
{
    const QString name = batch.FILENAME.trimmed();
    // Example: FILENAME " R01.txt " with ISECTIP "1" and FILETYPE "false" gives "R01.txt.zip";
    // with any other ISECTIP or FILETYPE it stays "R01.txt".
    return ChoosesResultKind(batch) && batch.FILETYPE == u"false" ? name + QStringLiteral(".zip") : name;
}

std::optional<QString> PayRetDownloadFailure(const QString& replyText, bool fileSeen)
{
    // The order matters. A seen file wins over any text, and a page holding 提示信息 is shown whole.
    // Next, a reply failing CheckReply gives its error, and even a reply that passes yields a
    // message, so nullopt comes only with a file.
    if (fileSeen)
        return std::nullopt;
    if (replyText.contains(QStringLiteral("提示信息")))
        return replyText;
    try {
        CheckReply(ReplyDocument(replyText));
    } catch (const EResponseError& error) {
        return error.Message();
    }
    // A well-formed reply that is no file is no result file either.
    return ResponseErrorFor(replyText).Message();
}
