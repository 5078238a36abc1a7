#pragma once

#include "platform/textfile.h"

#include <QString>
#include <QStringList>

#include <optional>

// One headless command: its name, a one-line usage for --help, and the function that runs it
// with the arguments after the name. Functions return the exit code (0 ok, 1 check failed,
// 2 bad input) and write results to stdout, errors to stderr, both in UTF-8.
struct CliCommand
{
    const char* name;
    const char* usage;
    int (*run)(const QStringList& arguments);
};

// Takes "--encoding gbk|utf-8" out of arguments: the encoding of the text files a command reads,
// in place of the reader's guess (Guess when the option is not given). nullopt, with the error
// printed, for a missing or unknown name.
std::optional<TextEncoding> TakeEncodingOption(QStringList& arguments);

// Writes a line in UTF-8.
void PrintOut(const QString& line);
void PrintErr(const QString& line);
// Writes text to stdout in UTF-8 as it stands: for output written a block of lines at a time.
void WriteOut(QStringView text);

// The commands, one source file each.
int RunBatch(const QStringList& arguments);
int RunCapitals(const QStringList& arguments);
int RunFiscal(const QStringList& arguments);
int RunReceipt(const QStringList& arguments);
int RunPayDeduct(const QStringList& arguments);
int RunSheet(const QStringList& arguments);

// chenglan-cli runs the drawing commands (receipt, browse --pdf) as chenglan-cli-draw.
int LaunchReceipt(const QStringList& arguments);
int LaunchBrowse(const QStringList& arguments);

// `browse` lists, exports and, given a writer of vouchers (only chenglan-cli-draw has one: drawing
// needs fonts), draws the vouchers of chosen rows (--pdf).
class TRecordSet;
enum class TBrowseKind;
using BrowseVoucherWriter = int (*)(TBrowseKind kind, const TRecordSet& set, const QString& pdf,
                                    const QString& rows);
int RunBrowse(const QStringList& arguments, BrowseVoucherWriter writeVouchers);
int WriteBrowseVouchers(TBrowseKind kind, const TRecordSet& set, const QString& pdf, const QString& rows);
