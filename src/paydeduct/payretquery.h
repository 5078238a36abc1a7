#pragma once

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

// Reads ROOT/PAGE, PAGES, FILETYPE and BILLLIST; raises EResponseError when an element is missing.
TPayRetPage ReadPayRetPage(pugi::xml_node root);

// Why the selection cannot be downloaded: the message, or nullopt.
std::optional<QString> DownloadProblem(int selectedRows, const TPayRetBatch* batch);
// The file name sent: a zipped result of a split batch carries ".zip".
QString DownloadName(const TPayRetBatch& batch);
// Whether the clerk chooses 全部/成功/失败 first; otherwise the choice is "C".
inline bool ChoosesResultKind(const TPayRetBatch& batch)
{
    return batch.ISECTIP == u"1";
}
