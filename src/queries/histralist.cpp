/*
 * Fills a copy of the template's first sheet with the account header and one row per record, then
 * writes it as a workbook. It can also make that template from scratch. Both paths write through
 * setCell, which grows the row list, so any 1-based cell can be set even on a short or sparse
 * sheet. The two account helpers read their field from the last record of the set.
 */
#include "queries/histralist.h"

#include "platform/savefile.h"
#include "platform/spreadsheet.h"
#include "shell/recordset.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kNoTemplate = QStringLiteral("系统文件损坏,请重新安装系统");
const QString kNoRecords = QStringLiteral("当前系统没有历史交易明细数据,请先更新数据!");
const QString kWriteFailed = QStringLiteral("连接到EXCEL文件失败!");

// Row 2 holds the account captions that the template puts in columns 1 and 7, with the values
// beside them in columns 3 and 9. Records start at row 4, under the header row 3.
constexpr int kAccountRow = 2;
constexpr int kAccNoColumn = 3;
constexpr int kAccNameColumn = 9;
constexpr int kFirstRecordRow = 4;

// The record fields of the table's columns 1-10.
const char16_t* const kColumnFields[] = {u"日期",         u"凭证号",         u"用途", u"摘要",
                                         u"借贷标志",     u"借(贷)方发生额", u"余额", u"对方帐号",
                                         u"对方账户名称", u"对方开户行名称"};

// Sets a 1-based cell, growing the rows as needed.
void setCell(QList<QStringList>& rows, int row, int column, const QString& text)
{
    // Row and column are 1-based. For example, setCell(rows, 4, 3, x) on an empty list appends
    // four rows, pads row 4 to three cells and sets cells[2]. Rows it skips stay empty lists.
    while (rows.size() < row)
        rows.append(QStringList());
    QStringList& cells = rows[row - 1];
    while (cells.size() < column)
        cells.append(QString());
    cells[column - 1] = text;
}

THisTraListExport failed(const QString& message)
{
    return {false, message};
}

QString lastText(const TRecordSet& set, const char16_t* field)
{
    const int count = set.RecordCount();
    // An empty set gives an empty string instead of reading record -1.
    return count == 0 ? QString() : set.RecordText(count - 1, set.FieldIndex(QString::fromUtf16(field)));
}

} // namespace

QString LastOwnAccount(const TRecordSet& set)
{
    return lastText(set, u"本方帐号");
}

QString LastOwnAccountName(const TRecordSet& set)
{
    return lastText(set, u"本方帐户名称");
}

THisTraListExport ExportHisTraList(const TRecordSet& set, const QString& accNo, const QString& accName,
                                   const QString& templatePath, const QString& outPath)
{
    // The checks run in this order, so a missing template is reported even when there are no
    // records as well.
    if (!QFileInfo(templatePath).isFile())
        return failed(kNoTemplate);
    if (set.RecordCount() == 0)
        return failed(kNoRecords);
    QString error;
    // Only sheet 1 of the template is read; its rows are the base that the export then overwrites.
    const std::optional<SheetData> sheet = ReadSheet(templatePath, 1, &error);
    if (!sheet)
        return failed(kWriteFailed + u'\n' + error);

    QList<QStringList> rows = sheet->rows;
    setCell(rows, kAccountRow, kAccNoColumn, accNo);
    setCell(rows, kAccountRow, kAccNameColumn, accName);
    // Field indices are looked up once here rather than for every record.
    int fields[std::size(kColumnFields)];
    for (size_t c = 0; c < std::size(kColumnFields); ++c)
        fields[c] = set.FieldIndex(QString::fromUtf16(kColumnFields[c]));
    // Room for the rows above the first record plus one per record. For example, 10 records
    // reserve 13 rows.
    rows.reserve(kFirstRecordRow - 1 + set.RecordCount());
    for (int record = 0; record < set.RecordCount(); ++record) {
        for (size_t c = 0; c < std::size(kColumnFields); ++c)
            setCell(rows, kFirstRecordRow + record, int(c) + 1, set.RecordText(record, fields[c]));
    }
    // The workbook format follows outPath's name, so the template's own format does not carry
    // over.
    if (!WriteWorkbook(outPath, rows, &error))
        return failed(kWriteFailed + u'\n' + error);
    return {true, {}};
}

bool WriteHisTraListTemplate(const QString& path, QString* error)
{
    QList<QStringList> rows;
    // The captions leave columns 3 and 9 of row 2 free, and the header goes in row 3, so the
    // export's constants line up with this layout.
    setCell(rows, 1, 1, QStringLiteral("历史交易明细"));
    setCell(rows, kAccountRow, 1, QStringLiteral("账号："));
    setCell(rows, kAccountRow, 7, QStringLiteral("账户名称："));
    const QStringList header = {QStringLiteral("日期"),         QStringLiteral("凭证号"),
                                QStringLiteral("用途"),         QStringLiteral("摘要"),
                                QStringLiteral("借贷标志"),     QStringLiteral("发生额"),
                                QStringLiteral("余额"),         QStringLiteral("对方账号"),
                                QStringLiteral("对方账户名称"), QStringLiteral("对方开户行名称")};
    for (int c = 0; c < header.size(); ++c)
        setCell(rows, 3, c + 1, header[c]);

    // Our writer picks BIFF by the name, so the workbook is made as .xls and stored under path.
    QTemporaryDir dir;
    // The temporary directory and the file made in it are removed when dir goes out of scope,
    // which is after the bytes have been read.
    const QString made = dir.filePath(QStringLiteral("template.xls"));
    // A temporary directory that could not be created returns false before anything is written.
    if (!dir.isValid() || !WriteWorkbook(made, rows, error))
        return false;
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The BIFF bytes are stored under path whatever its extension, through the atomic save.
    return SaveFileAtomically(path, file.readAll(), error);
}
