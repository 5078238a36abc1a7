/*
 * Turns a JSON object of field values into a receipt PDF from the command line. RunReceipt checks
 * the four arguments, readRow loads the file into a text-per-field hash, receiptDocument builds
 * either a transfer or a detail receipt from it, and SavePdfFile writes the result. Every step
 * reports into one shared error string, which is printed on failure. A bad command line, an
 * unreadable file or a row that makes no receipt exits with 2, and a failed save exits with 1.
 */
#include "cli/commands.h"
#include "platform/printpainter.h"
#include "queries/receiptlayout.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

int usage()
{
    PrintErr(QStringLiteral("用法: chenglan-cli receipt --flow|--detail 字段.json -o 输出.pdf"));
    return 2;
}

// The row's fields from a JSON object; numbers are taken as their text.
std::optional<QHash<QString, QString>> readRow(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取文件 ") + path;
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A JSON array or plain value is refused here along with text that does not parse at all.
    if (!json.isObject()) {
        *error = path + QStringLiteral(" 不是 JSON 对象：") + parseError.errorString();
        return std::nullopt;
    }
    QHash<QString, QString> row;
    const QJsonObject object = json.object();
    // 'f' with precision -1 gives the shortest text that reads back as the same double, e.g. 12.5
    // becomes "12.5" and 100 becomes "100". Booleans, null, arrays and objects are not strings, so
    // toString gives them an empty field.
    for (auto it = object.begin(); it != object.end(); ++it)
        row.insert(it.key(), it.value().isDouble() ? QString::number(it.value().toDouble(), 'f', -1)
                                                   : it.value().toString());
    return row;
}

std::optional<PrintDocument> receiptDocument(bool flow, const QHash<QString, QString>& row, QString* error)
{
    if (flow) {
        const std::optional<TTransferReceipt> receipt = TransferReceiptFromRow(row, error);
        return receipt ? std::optional(TransferReceiptDocument(*receipt)) : std::nullopt;
    }
    const std::optional<TDetailReceipt> receipt = DetailReceiptFromRow(row, error);
    return receipt ? std::optional(DetailReceiptDocument(*receipt)) : std::nullopt;
}

} // namespace

int RunReceipt(const QStringList& arguments)
{
    if (arguments.size() != 4 || (arguments[0] != u"--flow" && arguments[0] != u"--detail") ||
        arguments[2] != u"-o")
        return usage();
    QString error;
    const std::optional<QHash<QString, QString>> row = readRow(arguments[1], &error);
    // A failed read has already set error in readRow, so receiptDocument is skipped and that
    // message is printed below.
    const std::optional<PrintDocument> document =
        row ? receiptDocument(arguments[0] == u"--flow", *row, &error) : std::nullopt;
    if (!document) {
        PrintErr(error);
        return 2;
    }
    if (!SavePdfFile(*document, arguments[3], &error)) {
        PrintErr(error);
        return 1;
    }
    return 0;
}
