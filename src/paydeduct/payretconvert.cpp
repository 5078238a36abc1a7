/*
 * Helpers for turning a downloaded result text into a spreadsheet: the question asked when the
 * separator is missing, the lines cut into rows exactly as RecordFields cuts a record line, and
 * the workbook path beside the text file. The functions share no state and can be called in any
 * order.
 */
#include "paydeduct/payretconvert.h"

#include "paydeduct/recordline.h"

#include <QDir>
#include <QFileInfo>

QString SeparatorMissingQuestion(const QString& separator)
{
    const QString q = QStringLiteral("\"");
    return QStringLiteral("没有找到文件分隔符") + q + separator + q +
           QStringLiteral("，是否重新设置文件分隔符？\r\n") + q + QStringLiteral("确定") + q +
           QStringLiteral("，则重新设置文件分隔符再转换。\r\n") + q + QStringLiteral("取消") + q +
           QStringLiteral("，则继续按照原分隔符进行转换。");
}

// Row i is line i. An empty line still gives a row, holding one empty field, because RecordFields
// hands on the whole remaining text as the last field.
QList<QStringList> ResultTextRows(const QStringList& lines, const QString& separator)
{
    QList<QStringList> rows;
    rows.reserve(lines.size());
    for (const QString& line : lines)
        rows.append(RecordFields(line, separator));
    return rows;
}

std::optional<QString> ConvertedWorkbookPath(const QString& path)
{
    const QFileInfo file(path);
    // Only the file's own name counts: a dot in a folder name is no extension.
    const qsizetype dot = file.fileName().lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    // Example: "C:/out/ret.v1.txt" gives "C:/out/ret.v1.xls", since only the last dot counts.
    const QString converted = file.dir().filePath(file.fileName().left(dot) + QStringLiteral(".xls"));
    // A chosen file already named "ret.xls" would map to itself and be overwritten, so it gives
    // nullopt.
    if (QFileInfo(converted).absoluteFilePath() == file.absoluteFilePath())
        return std::nullopt;
    return converted;
}
