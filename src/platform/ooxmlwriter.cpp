#include "platform/spreadsheet_formats.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

// libxlsxwriter writes to a file of its own choosing, so it writes into a private temporary
// directory and the caller saves the bytes where they belong.
namespace {

QString writerError(lxw_error code)
{
    return QStringLiteral("无法生成 .xlsx 文件：%1").arg(QString::fromUtf8(lxw_strerror(code)));
}

lxw_error writeCells(lxw_workbook* book, const QList<QStringList>& rows)
{
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* text = workbook_add_format(book);
    if (!sheet || !text)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    format_set_num_format(text, "@");
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c].isEmpty())
                continue;
            const lxw_error result = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                                                            rows[r][c].toUtf8().constData(), text);
            if (result != LXW_NO_ERROR)
                return result;
        }
    }
    return LXW_NO_ERROR;
}

} // namespace

std::optional<QByteArray> BuildXlsxWorkbook(const QList<QStringList>& rows, QString* error)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = QStringLiteral("无法生成 .xlsx 文件：无法创建临时目录");
        return std::nullopt;
    }
    const QByteArray dirPath = QFile::encodeName(dir.path());
    const QString filePath = dir.filePath(QStringLiteral("book.xlsx"));
    const QByteArray path = QFile::encodeName(filePath);
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(dirPath.constData());
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book) {
        *error = writerError(LXW_ERROR_CREATING_XLSX_FILE);
        return std::nullopt;
    }
    const lxw_error written = writeCells(book, rows);
    const lxw_error closed = workbook_close(book); // frees the workbook whatever happened
    if (written != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        *error = writerError(written != LXW_NO_ERROR ? written : closed);
        return std::nullopt;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = writerError(LXW_ERROR_CREATING_XLSX_FILE);
        return std::nullopt;
    }
    return file.readAll();
}
