#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The bank publishes its other-bank reference data as three "|"-separated GBK text files; each
// is converted into the XML file in param that the bank-code lists read. In the order of the
// reference set (records/refdataset.h).
enum class RefDataKind
{
    Area,
    Bank,
    Outlet
};
inline constexpr RefDataKind kRefDataKinds[] = {RefDataKind::Area, RefDataKind::Bank, RefDataKind::Outlet};

// The name a chosen source file must end with (in any letter case), and the file it replaces.
QString RefDataSourceName(RefDataKind kind);
QString RefDataTargetName(RefDataKind kind);
// What the clerk calls the file: "省市地区文件", "他行信息文件", "他行网点信息文件".
QString RefDataFileTitle(RefDataKind kind);
bool RefDataSourceNameFits(RefDataKind kind, const QString& sourcePath);

QString RefDataFormatMessage(); // wrong file, malformed line, unreadable source, unwritable target
QString RefDataDoneMessage();

// How strictly the fields of a line are counted. A single file converts as the bank has always
// published it: an outlet line's extra separators end up in its inter-bank number, a missing field
// is empty. The package, which replaces all three files at once, takes only whole lines.
enum class RefDataLineCheck
{
    AsPublished,
    EveryField
};

// Why a source was refused, and on which line (1-based).
struct TRefDataFault
{
    enum class Reason
    {
        None,
        FieldCount,
        ControlCharacter, // a NUL or another control character, which XML cannot hold
        Unreadable,       // a character neither GBK nor UTF-8 reads
    };
    Reason reason = Reason::None;
    int line = 0;
};

// What is wrong with the line: "含有控制字符", "字段个数不对"...; empty for no fault.
QString RefDataLineText(const TRefDataFault& fault);
// The single-file update's message: a control character or an unreadable character by its line
// ("第 3 行含有控制字符，文件格式有误，请重新下载更新文件！"), anything else as a wrong file.
QString RefDataFaultMessage(const TRefDataFault& fault);

// The target file's bytes for a source file's bytes; nullopt when an area or bank line has more
// fields than its format allows, or a line holds a control character or an unreadable one (told
// in *fault). Every value is escaped, so the file reads back to the same text. The bank writes
// GBK; a source saved again as UTF-8 is read as such, as every text file a clerk brings.
std::optional<QByteArray> ConvertRefData(RefDataKind kind, const QByteArray& source,
                                         TRefDataFault* fault = nullptr);
std::optional<QByteArray> ConvertRefData(RefDataKind kind, const QByteArray& source, RefDataLineCheck check,
                                         TRefDataFault* fault);

// Each reads sourcePath whole and replaces its target in paramDir; true when the target was
// written. A refused or failed conversion leaves the old target as it was.
bool UpdateAreaFile(const QString& sourcePath, const QString& paramDir);
bool UpdateBankFile(const QString& sourcePath, const QString& paramDir);
bool UpdateOutletFile(const QString& sourcePath, const QString& paramDir);
bool UpdateRefDataFile(RefDataKind kind, const QString& sourcePath, const QString& paramDir,
                       TRefDataFault* fault = nullptr);

// The name check and then the conversion, as the update dialog and the command line run them.
// Returns the message to show; *done is set when the conversion ran (true when it wrote the target).
QString RunRefDataUpdate(RefDataKind kind, const QString& sourcePath, const QString& paramDir, bool* done);
