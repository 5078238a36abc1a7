#pragma once

#include "platform/dialogs.h"
#include "server/request.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <pugixml.hpp>

struct TUSER;

// A project the bank has set up for the customer.
struct TPayItem
{
    QString ITEMNO;    // links the project to its uses
    QString ITEMID;    // sent as BILL_CODE
    QString ITEMECTIP; // chooses the upload path and transaction code
    QString ITEMNAME;
    QString FILESIZE; // empty when the reply has none
};

// One use of a project.
struct TPayUse
{
    QString USENO; // ITEMNO of its project
    QString USENAME;
    QString USEID;
    QString MODEID; // template code
    QString LOCKED; // "1": the batch totals must be typed

    bool locked() const { return LOCKED == u"1"; }
};

// The projects and uses of one mode, in reply order.
struct TPayChoices
{
    QList<TPayItem> Items;
    QList<TPayUse> Uses;

    QList<TPayUse> usesOf(const TPayItem& item) const;
};

enum class PayMode
{
    Credit = 0, // 批量代发
    Deduct = 1, // 批量代扣
};

// The project list request (661201) of one mode.
QByteArray ProjectListBody(PayMode mode, const TUSER& session);
// Reads ROOT/ITEMLIST and ROOT/USELIST; raises EResponseError when an entry lacks a field.
TPayChoices ReadPayChoices(pugi::xml_node root);
// The reply's CUST_ID, USERID, SKEY and TX_CODE become the session's; raises when one is missing.
void TakeOverSession(pugi::xml_node root, TUSER& session);

struct PayUploadRoute
{
    QString path;
    QString txCode;
};
PayUploadRoute PayUploadRouteFor(const TPayItem& item);
QString PayUploadHeaders();

// What the clerk chose on the upload panel.
struct PayUploadChoice
{
    std::optional<PayMode> mode;
    std::optional<TPayItem> item;
    std::optional<TPayUse> use;
    bool totalsShown = false;
    QString count;  // edtCnt
    QString amount; // edtJin
};

// The checks before anything is sent; the box to show when one fails.
std::optional<MessageRequest> CheckPayUpload(bool hasData, const PayUploadChoice& choice);

// The record lines as the file part carries them: with the end marker every line gets the
// separator once more, without it a trailing "|" goes; blank lines are left out.
QStringList PreparedFileLines(const QStringList& records, bool addEndSign, const QString& separator);

// The multipart body, in GBK. choice must have passed CheckPayUpload.
QByteArray PayUploadBody(const QStringList& fileLines, const PayUploadChoice& choice, const TUSER& session);

// PostRequest for the requests that move money (the upload and the confirmation): when the
// request went out whole and no answer of the bank's came back (no reply, or a page that is not
// its answer), the message says where to look before the clerk sends it again, since the bank may
// have it.
ReplyDocument PostPayDeductMoney(const QString& path, const QString& headers, QByteArray body);
