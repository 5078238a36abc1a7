#pragma once

#include "platform/spreadsheet.h"
#include "platform/textfile.h"
#include "records/paytemplate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Turning a customer's own text file or spreadsheet into record lines through a column template.

enum class PayFileKind
{
    Unknown,
    Text,
    Sheet
};

// By the name's extension in any letter case: .txt text, .xls and .xlsx spreadsheets.
PayFileKind PayFileKindOf(const QString& path);

// A customer file read whole: the lines of a text file or the cells of the template's worksheet.
struct TPaySource
{
    PayFileKind kind = PayFileKind::Unknown;
    // Blank lines at the end of a text file are no records and are left out.
    QStringList lines;
    SheetData sheet;
    // Why a text file cannot be read whole (a line neither GBK nor UTF-8 reads); lines then holds
    // the lines before it. Empty when it was read whole.
    QString unreadable;

    int rowCount() const;
};

// nullopt with *error set to the text to show: an unknown kind, a file that cannot be read (a text
// line that neither GBK nor UTF-8 reads is named), or a spreadsheet without the template's
// worksheet ("转换文件失败，请检查文件格式").
std::optional<TPaySource> ReadPaySource(const QString& path, const TPayTemplate& payTemplate,
                                        QString* error = nullptr,
                                        TextEncoding encoding = TextEncoding::Guess);
TPaySource TextSource(QByteArrayView bytes, TextEncoding encoding = TextEncoding::Guess);

// An existing record file as 导入文本文件 takes it: its lines as they are, without the blank lines
// at its end. nullopt with *error set when it cannot be opened, when a line cannot be read, or
// when a blank line stands between records ("第N行是空行，请检查文件格式").
std::optional<QStringList> ReadRecordFile(const QString& path, QString* error,
                                          TextEncoding encoding = TextEncoding::Guess);
std::optional<QStringList> RecordFileLines(QByteArrayView bytes, QString* error,
                                           TextEncoding encoding = TextEncoding::Guess);

// The rows to convert (1-based, inclusive) and, for text files, the separator of the file's fields.
struct TConvertRange
{
    int first = 1;
    int last = 0;
    QString fileSeparator = QStringLiteral("|");
};

// The range the row-range dialog starts with: every row, the template's separator.
TConvertRange FullRange(const TPaySource& source, const TPayTemplate& payTemplate);

enum class RowVerdict
{
    Kept,    // becomes a record
    Dropped, // left out: a spreadsheet row with an empty cell
    Stop,    // refused: the whole conversion stops and adds nothing
    Skipped, // outside the range, or a spreadsheet row without any text
};

struct TRowOutcome
{
    int row = 0; // 1-based row of the file
    RowVerdict verdict = RowVerdict::Skipped;
    QStringList fields; // the record's fields in template order, as far as they were taken
    QString record;     // the record line when kept
    QString reason;     // why it stops or is dropped
};

TRowOutcome ConvertRow(const TPaySource& source, int row, const TPayTemplate& payTemplate,
                       const TConvertRange& range);

struct TConvertResult
{
    QStringList records; // empty when stopped or cancelled
    QString stopMessage; // the message of the row that stopped it
    int stopRow = 0;
    QList<int> droppedRows; // rows left out for an empty cell
    bool cancelled = false;

    bool ok() const { return stopMessage.isEmpty() && !cancelled; }
};

// Reports rows done out of the total now and then; returning false cancels.
using ConvertProgress = std::function<bool(int done, int total)>;

TConvertResult ConvertSource(const TPaySource& source, const TPayTemplate& payTemplate,
                             const TConvertRange& range, const ConvertProgress& progress = {});

// A text file converted as it is read, keeping neither its lines nor its records: for files of any
// size. Each record goes to take as it is made. The rows, records and messages are those that
// ReadPaySource and ConvertSource give for the file; a range.last past the end means to the end.
struct TTextConversion
{
    QString unreadable;  // why the file cannot be read whole, as ReadPaySource says it
    QString stopMessage; // the message of the row that stopped it (the records taken are then void)
    int stopRow = 0;
    int rowCount = 0; // as TPaySource::rowCount: without the blank lines at the end

    bool ok() const { return unreadable.isEmpty() && stopMessage.isEmpty(); }
};
TTextConversion ConvertTextBytes(QByteArrayView bytes, const TPayTemplate& payTemplate,
                                 const TConvertRange& range, TextEncoding encoding,
                                 const std::function<void(QStringView record)>& take);
TTextConversion ConvertTextFile(const QString& path, const TPayTemplate& payTemplate,
                                const TConvertRange& range, TextEncoding encoding,
                                const std::function<void(QStringView record)>& take);

// The first rows of the file as they would become records, with what would stop or drop each.
QList<TRowOutcome> PreviewRows(const TPaySource& source, const TPayTemplate& payTemplate,
                               const TConvertRange& range, int count = 20);

// One message naming the rows left out, empty when none were.
QString DroppedRowsMessage(const QList<int>& rows);
