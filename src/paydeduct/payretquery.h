#pragma once

#include "shell/queryconventions.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include <pugixml.hpp>

struct TUSER;

// The conditions of the batch list, kept between pages.
struct TPayRetConditions
{
    QString TranType = QStringLiteral("1"); // "1" 批量代发, "3" 批量代扣
    QString EItem;                          // 批量代扣 only
    QString Completed = QStringLiteral("2");
    QString StartDate;
    QString EndDate;
    QString FromAmount;
    QString ToAmount;
    QString CreditNo;
    QString AccNo;
    int Page = 1;
};

// One batch of the list, as the reply gives it and as the grid shows it.
struct TPayRetBatch
{
    QString CREDIT_NO, BILLDESC, USEOFDESC, FILENAME, TOTALAMOUNT, TOTALNUM, SUCCAMOUNT, SUCCNUM;
    QString StatusText; // 票据状态
    QString MAKDATE;
    QString Downloadable; // 可下载内容
    QString STATUS, ISECTIP, ISDOWNLOAD, FILETYPE;
};

struct TPayRetPage
{
    int page = 0;
    int pages = 0;
    QList<TPayRetBatch> batches;
};

// An E-pay project of the 批量代扣 condition.
struct TEPAY
{
    QString Caption; // BILLDESC, two blanks, BILLCODE
    QString BILLCODE;
    QString BILLDESC;
};

struct TPayRetLists
{
    QList<TACCItem> accounts;
    QList<TEPAY> projects;
};

// The account and E-pay project lists (661504).
QByteArray PayRetListsBody(const TUSER& session);
// The batch list (661501), one page of it.
QByteArray PayRetQueryBody(const TPayRetConditions& conditions, const TUSER& session);
// The result file download (660702); source is the choice letter and the file name.
QByteArray PayRetDownloadBody(const QString& source, const TUSER& session);
QString PayRetDownloadPath();

// 票据状态 of a STATUS; empty for one the table does not know.
QString PayStatusText(const QString& status);
// 可下载内容: only a processed batch with a file to fetch has any.
QString DownloadableContent(const QString& status, const QString& isDownload, const QString& isEctip);

// Reads ROOT/ACCLIST and ROOT/EPAYLIST; an account's caption ends with "签约" for ACCTYPE "0" and
// "授权" for any other.
TPayRetLists ReadPayRetLists(pugi::xml_node root);

// Reads ROOT/PAGE, PAGES, FILETYPE and BILLLIST; raises EResponseError when an element is missing.
TPayRetPage ReadPayRetPage(pugi::xml_node root);

// Why the selection cannot be downloaded: the message, or nullopt.
std::optional<QString> DownloadProblem(int selectedRows, const TPayRetBatch* batch);
// The file name sent: a zipped result of a split batch carries ".zip".
QString DownloadName(const TPayRetBatch& batch);
// What to tell the clerk after a result download: nothing when a file came (fileSeen), the bank's
// page verbatim when it refused, and the link failure or the server's error otherwise.
std::optional<QString> PayRetDownloadFailure(const QString& replyText, bool fileSeen);

// Whether the clerk chooses 全部/成功/失败 first; otherwise the choice is "C".
inline bool ChoosesResultKind(const TPayRetBatch& batch)
{
    return batch.ISECTIP == u"1";
}
