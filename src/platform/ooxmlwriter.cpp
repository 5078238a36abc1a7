#include "platform/savefile.h"
#include "platform/spreadsheet_formats.h"

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <xlsxwriter.h>

// libxlsxwriter writes to a file of its own choosing, so it writes into a private temporary
// directory and the file is then copied into place through the atomic save. Its constant-memory
// mode writes each row as it comes (text as inline strings), so a sheet of any size costs no more
// memory than one row.
namespace {

constexpr int kMaxColumns = 16384;
constexpr qsizetype kMaxRows = 1048576;
constexpr qsizetype kMaxCellChars = 32767;

// The library, and the crypto library it brings, is loaded when the first workbook is written:
// most runs of the client and the command line write none, and loading it at start would cost
// every start a few milliseconds.
struct XlsxWriter
{
    decltype(&::workbook_new_opt) newWorkbook = nullptr;
    decltype(&::workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&::workbook_add_format) addFormat = nullptr;
    decltype(&::format_set_num_format) setNumberFormat = nullptr;
    decltype(&::worksheet_write_string) writeString = nullptr;
    decltype(&::workbook_close) closeWorkbook = nullptr;
    decltype(&::lxw_strerror) errorText = nullptr;
    QString loadError;

    XlsxWriter()
    {
        QLibrary library(QStringLiteral("xlsxwriter"), CHENGLAN_XLSXWRITER_MAJOR);
        const bool resolved = resolve(library, "workbook_new_opt", newWorkbook) &&
                              resolve(library, "workbook_add_worksheet", addWorksheet) &&
                              resolve(library, "workbook_add_format", addFormat) &&
                              resolve(library, "format_set_num_format", setNumberFormat) &&
                              resolve(library, "worksheet_write_string", writeString) &&
                              resolve(library, "workbook_close", closeWorkbook) &&
                              resolve(library, "lxw_strerror", errorText);
        if (!resolved)
            loadError = QStringLiteral("无法生成 .xlsx 文件：%1").arg(library.errorString());
    }

    template <typename Function> static bool resolve(QLibrary& library, const char* name, Function& function)
    {
        function = reinterpret_cast<Function>(library.resolve(name)); // loads it on first use
        return function != nullptr;
    }
};

const XlsxWriter& xlsxWriter()
{
    static const XlsxWriter library; // stays loaded: QLibrary does not unload on destruction
    return library;
}

QString writerError(lxw_error code)
{
    return QStringLiteral("无法生成 .xlsx 文件：%1").arg(QString::fromUtf8(xlsxWriter().errorText(code)));
}

struct Book
{
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* text = nullptr;
};

bool writeRows(const Book& book, qsizetype rowCount, const std::function<QStringList(qsizetype)>& rowAt,
               QString* error)
{
    if (rowCount > kMaxRows) {
        *error = QStringLiteral("数据有 %1 行，超出 Excel (.xlsx) 格式的容量（最多 %2 行）")
                     .arg(rowCount)
                     .arg(kMaxRows);
        return false;
    }
    for (qsizetype r = 0; r < rowCount; ++r) {
        const QStringList row = rowAt(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (row[c].isEmpty())
                continue;
            if (c >= kMaxColumns || row[c].size() > kMaxCellChars) {
                *error = c >= kMaxColumns
                             ? QStringLiteral("第 %1 行超出 Excel (.xlsx) 格式的 %2 列")
                                   .arg(r + 1)
                                   .arg(kMaxColumns)
                             : QStringLiteral(
                                   "第 %1 行第 %2 列的内容超过 %3 个字符，Excel (.xlsx) 格式的单元格放不下")
                                   .arg(r + 1)
                                   .arg(c + 1)
                                   .arg(kMaxCellChars);
                return false;
            }
            const lxw_error result = xlsxWriter().writeString(book.sheet, lxw_row_t(r), lxw_col_t(c),
                                                              row[c].toUtf8().constData(), book.text);
            if (result != LXW_NO_ERROR) {
                *error = writerError(result);
                return false;
            }
        }
    }
    return true;
}

bool copyInto(QIODevice& target, const QString& sourcePath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (target.write(chunk) != chunk.size())
            return false;
    }
    return source.error() == QFileDevice::NoError;
}

} // namespace

bool WriteXlsxWorkbook(const QString& path, qsizetype rowCount,
                       const std::function<QStringList(qsizetype)>& rowAt, QString* error)
{
    const XlsxWriter& library = xlsxWriter();
    if (!library.loadError.isEmpty()) {
        *error = library.loadError;
        return false;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = QStringLiteral("无法生成 .xlsx 文件：无法创建临时目录");
        return false;
    }
    const QByteArray dirPath = QFile::encodeName(dir.path());
    const QString filePath = dir.filePath(QStringLiteral("book.xlsx"));
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(dirPath.constData());
    Book book;
    book.book = library.newWorkbook(QFile::encodeName(filePath).constData(), &options);
    if (!book.book) {
        *error = writerError(LXW_ERROR_CREATING_XLSX_FILE);
        return false;
    }
    book.sheet = library.addWorksheet(book.book, nullptr);
    book.text = library.addFormat(book.book);
    bool written = book.sheet && book.text;
    if (!written)
        *error = writerError(LXW_ERROR_MEMORY_MALLOC_FAILED);
    else
        library.setNumberFormat(book.text, "@");
    written = written && writeRows(book, rowCount, rowAt, error);
    const lxw_error closed = library.closeWorkbook(book.book); // frees the workbook whatever happened
    if (!written)
        return false;
    if (closed != LXW_NO_ERROR) {
        *error = writerError(closed);
        return false;
    }
    return SaveFileAtomically(
        path, [&filePath](QIODevice& file) { return copyInto(file, filePath); }, error);
}
