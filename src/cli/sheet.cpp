#include "cli/commands.h"

#include "platform/memorytuning.h"
#include "platform/spreadsheet.h"

#include <QFile>

#include <cstdio>

namespace {

int usage()
{
    PrintErr(QStringLiteral("用法: chenglan-cli sheet dump 文件 [--sheet N] | chenglan-cli sheet write "
                            "输出文件 [--encoding gbk|utf-8] < 制表符分隔的行"));
    return 2;
}

// One line a row, cells separated by tabs, written in large blocks: a sheet can have a million rows.
void printRows(const SheetData& sheet)
{
    constexpr qsizetype kBlockChars = 1 << 16;
    QString block;
    block.reserve(2 * kBlockChars);
    const auto flush = [&block] {
        const QByteArray bytes = block.toUtf8();
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
        block.resize(0);
    };
    for (int r = 1; r <= sheet.rowCount; ++r) {
        for (int c = 1; c <= sheet.columnCount; ++c) {
            if (c > 1)
                block += u'\t';
            block += sheet.cell(r, c);
        }
        block += u'\n';
        if (block.size() >= kBlockChars)
            flush();
    }
    flush();
}

int dump(const QStringList& arguments)
{
    int sheetNumber = 1;
    if (arguments.size() == 3 && arguments[1] == u"--sheet") {
        bool ok = false;
        sheetNumber = arguments[2].toInt(&ok);
        if (!ok || sheetNumber < 1)
            return usage();
    } else if (arguments.size() != 1) {
        return usage();
    }
    KeepFreedMemoryForReuse(); // the unpacked sheet's pages then hold the rows
    QString error;
    const std::optional<SheetData> sheet = ReadSheet(arguments[0], sheetNumber, &error);
    if (!sheet) {
        PrintErr(error);
        return 2;
    }
    printRows(*sheet);
    return 0;
}

// The rows of standard input (tab-separated lines, GBK or UTF-8) go to the writer one at a time:
// only the input's bytes are held, never every row as text.
int write(const QStringList& arguments)
{
    QStringList rest = arguments;
    const std::optional<TextEncoding> encoding = TakeEncodingOption(rest);
    if (!encoding)
        return 2;
    if (rest.size() != 1)
        return usage();
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        PrintErr(QStringLiteral("无法读取标准输入"));
        return 2;
    }
    const QByteArray bytes = input.readAll();
    // Checked whole first, so that no workbook is written from a part of the input.
    TextLineReader check(bytes, *encoding);
    QStringView checked; // no string per line: only whether every line reads
    while (check.next(checked)) {
    }
    if (check.badLine()) {
        PrintErr(QStringLiteral("标准输入") + UnreadableLineText(check.badLine()));
        return 2;
    }
    TextLineReader rows(bytes, check.encoding());
    QString error;
    QString line;
    const auto rowAt = [&](qsizetype) {
        rows.next(line);
        return line.split(u'\t');
    };
    if (!WriteWorkbook(rest[0], rows.lineCount(), rowAt, &error)) {
        PrintErr(error);
        return 2;
    }
    return 0;
}

} // namespace

int RunSheet(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return usage();
    if (arguments[0] == u"dump")
        return dump(arguments.mid(1));
    if (arguments[0] == u"write")
        return write(arguments.mid(1));
    return usage();
}
