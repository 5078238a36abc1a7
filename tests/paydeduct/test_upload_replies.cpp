/*
 * Checks the readers that turn the bank's XML replies into the project and use lists, the upload
 * confirmation, the confirmed message and result-list pages. Each test parses literal XML into a
 * ReplyDocument and reads from its Root(). The readers that also take over the session are checked
 * to throw EResponseError on a missing element, with the session's SKEY left as it was.
 */
#include "paydeduct/payconfirm.h"
#include "paydeduct/payretquery.h"
#include "paydeduct/payupload.h"
#include "server/request.h"
#include "shell/session.h"

#include <gtest/gtest.h>

// The readers of the project-list, upload and confirmation replies.

using namespace Qt::StringLiterals;

namespace {

// Entries are read whatever their tag (A, B, U). p01 has two uses, P09 belongs to no project, and
// only the first project carries FILESIZE.
const char16_t kProjects[] = uR"(<ROOT><ITEMLIST>
<A><ITEMNO>p01</ITEMNO><ITEMID>DF1</ITEMID><ITEMECTIP>0</ITEMECTIP><ITEMNAME>工资</ITEMNAME><FILESIZE>9</FILESIZE></A>
<B><ITEMNO>P02</ITEMNO><ITEMID>DF2</ITEMID><ITEMECTIP>1</ITEMECTIP><ITEMNAME>奖金</ITEMNAME></B>
</ITEMLIST><USELIST>
<U><USENO>P01</USENO><USENAME>月薪</USENAME><USEID>U1</USEID><MODEID>T1</MODEID><LOCKED>0</LOCKED></U>
<U><USENO>P09</USENO><USENAME>别的</USENAME><USEID>U9</USEID><MODEID>T1</MODEID><LOCKED>0</LOCKED></U>
<U><USENO>P01</USENO><USENAME>年终</USENAME><USEID>U2</USEID><MODEID>T2</MODEID><LOCKED>1</LOCKED></U>
</USELIST><CUST_ID>C9</CUST_ID><USERID>U9</USERID><SKEY>NEWKEY</SKEY><TX_CODE>661201</TX_CODE></ROOT>)";

TEST(PayChoicesReply, ReadsProjectsAndTheirUses)
{
    const ReplyDocument reply(QString::fromUtf16(kProjects));
    const TPayChoices choices = ReadPayChoices(reply.Root());
    ASSERT_EQ(choices.Items.size(), 2);
    EXPECT_EQ(choices.Items[0].FILESIZE, u"9");
    EXPECT_TRUE(choices.Items[1].FILESIZE.isEmpty());
    const QList<TPayUse> uses = choices.usesOf(choices.Items[0]); // "p01" matches "P01"
    ASSERT_EQ(uses.size(), 2);
    EXPECT_EQ(uses[0].USENAME, u"月薪");
    // 年终 has LOCKED 1.
    EXPECT_TRUE(uses[1].locked());
    // P02 has no uses, so its list is empty.
    EXPECT_TRUE(choices.usesOf(choices.Items[1]).isEmpty());

    TUSER session;
    session.SKEY = u"OLD"_s;
    // Takes SKEY, CUST_ID and TX_CODE from the reply into the session, replacing OLD.
    TakeOverSession(reply.Root(), session);
    EXPECT_EQ(session.SKEY, u"NEWKEY");
    EXPECT_EQ(session.CUSTOMERID, u"C9");
    EXPECT_EQ(session.TXCODE, u"661201");
}

TEST(PayChoicesReply, MissingFieldEndsTheLoad)
{
    QString text = QString::fromUtf16(kProjects);
    // Dropping MODEID from a single use fails the whole read.
    text.replace(u"<MODEID>T2</MODEID>"_s, QString());
    const ReplyDocument reply(text);
    EXPECT_THROW(ReadPayChoices(reply.Root()), EResponseError);
    const ReplyDocument noKey(u"<ROOT><CUST_ID>1</CUST_ID><USERID>2</USERID><TX_CODE>3</TX_CODE></ROOT>"_s);
    TUSER session;
    session.SKEY = u"OLD"_s;
    // Without SKEY the take-over throws and the old key survives.
    EXPECT_THROW(TakeOverSession(noKey.Root(), session), EResponseError);
    EXPECT_EQ(session.SKEY, u"OLD");
}

// A full upload reply with every field once, in the order listed, plus two reviewers in CHECKLIST;
// accNo varies only the account.
QString uploadReply(const QString& accNo)
{
    QString fields;
    const std::pair<const char16_t*, QString> values[] = {
        {u"PAYNUM", u"2"_s},
        {u"PAYTIME", u"20070415093000"_s},
        {u"AMOUNT", u"贰仟元伍角"_s},
        {u"AMTNUM", u"2000.50"_s},
        {u"USE", u"工资"_s},
        {u"MAKER", u"林制单"_s},
        {u"CUST_ID", u"C2"_s},
        {u"USERID", u"U2"_s},
        {u"SKEY", u"K2"_s},
        {u"TX_CODE", u"661202"_s},
        {u"ACCNO", accNo},
        {u"ACCNAME", u"澄岚"_s},
        {u"BANK", u"南京"_s},
        {u"CREDITNO", u"CR1"_s},
        {u"PROCESSIDX", u"1"_s},
        {u"ISENCRYPT", u"0"_s},
        {u"TXFLAG", u"1"_s},
        {u"USEOFCODE", u"U01"_s},
        {u"ISMANAGER", u"0"_s},
        {u"BILLDESC", u"工资代发"_s},
        {u"BILLCODE", u"DF1"_s},
        {u"ISCHECKACC", u"0"_s},
        {u"SENDFILE", u"f.txt"_s},
        {u"MD5", u"abc"_s},
        {u"SELECTOPER", u"1"_s},
    };
    // Each pair becomes <NAME>value</NAME>.
    for (const auto& [name, value] : values)
        fields += u'<' + QString::fromUtf16(name) + u'>' + value + u"</"_s + QString::fromUtf16(name) + u'>';
    return u"<ROOT>"_s + fields +
           u"<CHECKLIST><C><CHECKNAME>王复核</CHECKNAME><CHECKID>2</CHECKID></C>"
           u"<C><CHECKNAME>赵复核</CHECKNAME><CHECKID>3</CHECKID></C></CHECKLIST></ROOT>"_s;
}

TEST(ConfirmationReply, FillsTheBatchAndTakesOverTheSession)
{
    const ReplyDocument reply(uploadReply(u"6222"_s));
    TUSER session;
    const TPayConfirmation b = ReadConfirmation(reply.Root(), true, u"1"_s, session);
    // PAYTIME 20070415093000 is shown as 2007-04-15 09:30:00.
    EXPECT_EQ(b.PayTime, u"2007-04-15 09:30:00");
    EXPECT_EQ(b.IS_PAY, u"1");
    EXPECT_EQ(b.ECTIPFLAG, u"1");
    EXPECT_EQ(b.MD5, u"abc");
    // No reviewer choice is offered, though two reviewers are listed.
    EXPECT_FALSE(b.choosesChecker());
    ASSERT_EQ(b.Checkers.size(), 2);
    EXPECT_EQ(b.Checkers[1].id, u"3");
    EXPECT_EQ(session.SKEY, u"K2");
    EXPECT_EQ(session.TXCODE, u"661202");
}

TEST(ConfirmationReply, MissingElementLeavesTheSessionAlone)
{
    QString text = uploadReply(u"6222"_s);
    // Without MD5 the read throws and the session keeps KEEP.
    text.replace(u"<MD5>abc</MD5>"_s, QString());
    const ReplyDocument reply(text);
    TUSER session;
    session.SKEY = u"KEEP"_s;
    EXPECT_THROW(ReadConfirmation(reply.Root(), false, u"0"_s, session), EResponseError);
    EXPECT_EQ(session.SKEY, u"KEEP");
}

TEST(ConfirmationReply, MessageListsTheReviewers)
{
    // The message takes the voucher number from CREDITNO and each N under CHECKNAMELIST, one per
    // line indented by two spaces, with every line ending in CRLF.
    const ReplyDocument reply(
        u"<ROOT><CREDITNO>CR1</CREDITNO><CHECKNAMELIST><N>王复核</N><N>赵复核</N></CHECKNAMELIST></ROOT>"_s);
    EXPECT_EQ(
        ConfirmedMessage(reply.Root()),
        u"制单成功！请尽快复核！\r\n凭证号：CR1\r\n请等待下一级复核员复核：\r\n  王复核\r\n  赵复核\r\n");
}

TEST(PayRetPageReply, ReadsBatchesAndNeedsEveryElement)
{
    // CREDIT_NO comes padded and is read trimmed; STATUS 3 and these flags give the status text
    // and the downloadable content checked below.
    const QString item =
        u"<B><CREDIT_NO> DF1 </CREDIT_NO><BILLDESC>工资</BILLDESC><USEOFDESC>月薪</USEOFDESC>"
        u"<FILENAME>DF1.txt</FILENAME><TOTALAMOUNT>10.00</TOTALAMOUNT><TOTALNUM>1</TOTALNUM>"
        u"<SUCCAMOUNT>10.00</SUCCAMOUNT><SUCCNUM>1</SUCCNUM><STATUS>3</STATUS>"
        u"<MAKDATE>20261213</MAKDATE><ISECTIP>1</ISECTIP><ISDOWNLOAD>1</ISDOWNLOAD></B>"_s;
    // FILETYPE sits on the root and is copied into each batch.
    const ReplyDocument reply(u"<ROOT><PAGE>2</PAGE><PAGES>3</PAGES><FILETYPE>false</FILETYPE><BILLLIST>"_s +
                              item + u"</BILLLIST></ROOT>"_s);
    const TPayRetPage page = ReadPayRetPage(reply.Root());
    EXPECT_EQ(page.page, 2);
    EXPECT_EQ(page.pages, 3);
    ASSERT_EQ(page.batches.size(), 1);
    EXPECT_EQ(page.batches[0].CREDIT_NO, u"DF1");
    EXPECT_EQ(page.batches[0].StatusText, u"账务系统处理成功");
    EXPECT_EQ(page.batches[0].Downloadable, u"全部，成功，失败");
    EXPECT_EQ(page.batches[0].FILETYPE, u"false");

    QString broken = reply.text();
    // Every batch element is required: dropping ISECTIP throws.
    broken.replace(u"<ISECTIP>1</ISECTIP>"_s, QString());
    EXPECT_THROW(ReadPayRetPage(ReplyDocument(broken).Root()), EResponseError);
}

} // namespace
