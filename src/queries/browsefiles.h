#pragma once

#include "platform/textfile.h"
#include "records/currency.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TRecordSet;

// Offline browsing of files saved from online banking: the transfer-flow file ("|"-separated, 22
// fields, no header) and the account-detail file (","-separated, quoted fields, a header line).
// Everything here is logic over bytes, lines and a record set; the two screens open the file,
// show what comes back and keep the status bar.
//
// The screens' flow, for either kind:
//   TBrowseLoad load = LoadDealFile(path, recordSet);           // or LoadDetailFile
//   DataMain().Work.DealFileLines = load.Lines;                 // the screen keeps the shared lines
//   if (!load.Ok) { warning box "系统提示" with load.ShownText(); status: load.ReadUpToText(); }
//   TBrowseTotals totals = DealFileTotals(recordSet);           // or DetailFileTotals
//   if (totals.AmountsValid) { Label6 = totals.TotalText(); lblcount = totals.CountText(); }
//
// A file refused at a line keeps the records read before it (and Lines the lines before it): the
// grid shows what was loaded, and the screen says the file was read only up to that line. A file
// is decoded by the text-file reader: GBK or UTF-8, and a line that neither reads (a damaged
// character, a lone GBK lead byte) stops it as a line that breaks a rule does.

enum class TBrowseKind
{
    Deal,   // transfer flows, "|"-separated
    Detail, // account details, quoted and ","-separated
};

// The field names of the two record sets, in their order (22 and 17 names).
const QStringList& DealFileFieldNames();
const QStringList& DetailFileFieldNames();
// Defines those fields (text fields of 50) on an empty record set with no fields yet.
void DefineDealFileFields(TRecordSet& set);
void DefineDetailFileFields(TRecordSet& set);

struct TBrowseLoad
{
    bool Ok = false;
    // When refused: the message as the system words it, and the 1-based line of the file that
    // broke a rule (empty lines counted), or 0 when the file itself could not be read.
    QString Message;
    int Line = 0;
    // The file's lines as read (for DataMain().Work.DealFileLines / DetailFileLines); when refused
    // at a line, the lines before it.
    QStringList Lines;
    TextEncoding Encoding = TextEncoding::Gbk;

    // What the warning box shows: the message, and on its own line "第N行" when a line broke a
    // rule.
    QString ShownText() const;
    // What the status bar adds for a file refused at a line: "文件只读到第N行之前"; empty otherwise.
    QString ReadUpToText() const;
};

// Parses the lines into the record set, which is emptied first; its fields are defined when it
// has none (the set must otherwise have exactly the fields of its kind). Returns Ok, or the
// refusal with the records before the refused line kept. Lines is not filled by these two (the
// caller has the lines).
//   Deal: empty lines skipped, no header; a line needs 22 "|"-separated fields, more are ignored;
//   each field trimmed, 金额 through FixTwoDecimals. Fewer fields:
//   "导入的文件有误,请检查是否是网银流水数据！". Detail: empty lines skipped, the first other line is the
//   header; a line needs 18
//   ","-separated fields; every field but the last loses its first and last characters (its
//   quotes), the last is kept as it stands; values trimmed. Column 5 must be "0"/"借方" (stored
//   as 借方) or "1"/"贷方" (贷方), else "导入文件出错，该文件中不包含历史明细数据！"; fewer fields:
//   "导入文件出错，请检查数据格式是否正确". The two amounts go through FixTwoDecimals.
TBrowseLoad ParseDealFileLines(const QStringList& lines, TRecordSet& into);
TBrowseLoad ParseDetailFileLines(const QStringList& lines, TRecordSet& into);
TBrowseLoad ParseBrowseLines(TBrowseKind kind, const QStringList& lines, TRecordSet& into);

// The same from the file's bytes, decoded by the text-file reader; Lines holds the lines. A line
// that cannot be decoded gives the message of a file that cannot be read, with its Line.
TBrowseLoad ParseBrowseBytes(TBrowseKind kind, QByteArrayView bytes, TRecordSet& into,
                             TextEncoding encoding = TextEncoding::Guess);

// Reads the file at path and parses it. A file that cannot be read gives "导入的文件数据格式有误！"
// (deal) or "导入文件出错，请检查数据格式是否正确" (detail) with Line 0.
TBrowseLoad LoadBrowseFile(TBrowseKind kind, const QString& path, TRecordSet& into,
                           TextEncoding encoding = TextEncoding::Guess);
inline TBrowseLoad LoadDealFile(const QString& path, TRecordSet& into)
{
    return LoadBrowseFile(TBrowseKind::Deal, path, into);
}
inline TBrowseLoad LoadDetailFile(const QString& path, TRecordSet& into)
{
    return LoadBrowseFile(TBrowseKind::Detail, path, into);
}

// The status bar's figures, summed exactly. Deal: Total is the sum of 金额. Detail: Debit over
// 借方 records, Credit over 贷方 records, Total = Debit + Credit. When some amount is not a
// number (an empty amount counts as not a number), AmountsValid is false and the bar is left as
// it was: no figure of it, the count included, is updated, and no message is shown.
struct TBrowseTotals
{
    bool AmountsValid = true;
    Currency Debit;
    Currency Credit;
    Currency Total;
    int Count = 0;

    // "￥" + grouped with two decimals: ￥1,234.50
    QString DebitText() const;
    QString CreditText() const;
    QString TotalText() const;
    QString CountText() const { return QString::number(Count); }
};
QString YuanText(Currency value); // "￥" + 1,234.50

TBrowseTotals DealFileTotals(const TRecordSet& set);
TBrowseTotals DetailFileTotals(const TRecordSet& set);
TBrowseTotals BrowseTotals(TBrowseKind kind, const TRecordSet& set);

// What chenglan-cli browse prints, without keeping the records: one line per record, its fields as
// the set stores them joined by "|", then the totals line ("合计金额：￥… 总记录：N", "借方合计：￥…
// 贷方合计：￥… 总记录：N", or a line saying the amounts could not be totalled); each line ends in LF.
// The lines go to write a block of many at a time. The bytes are read twice: once to check every
// line and total the amounts, once to write, so that a refused file writes nothing. Returns what
// loading the file returns, without Lines.
TBrowseLoad ListBrowseBytes(TBrowseKind kind, QByteArrayView bytes, TextEncoding encoding,
                            const std::function<void(QStringView block)>& write);
TBrowseLoad ListBrowseFile(TBrowseKind kind, const QString& path, TextEncoding encoding,
                           const std::function<void(QStringView block)>& write);
