#pragma once

#include "platform/gbk.h"
#include "platform/textfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

struct SheetData;

// A line of an import file with its 1-based number in the file.
struct NumberedLine
{
    int number = 0;
    QString text;
};

// The lines an import reads: decoded by the text-file reader (GBK or UTF-8), trimmed, up to the
// first empty line. When a line before that cannot be read, the lines before it, with
// *unreadable (when given) naming it; a caller refuses such a file.
std::vector<NumberedLine> ImportLines(QByteArrayView bytes, QString* unreadable = nullptr,
                                      TextEncoding encoding = TextEncoding::Guess);

// A payment text file: each payment's record line (numbered from 1) ended by CR LF, in GBK.
template <class Payments> QByteArray PaymentLinesBytes(const Payments& payments)
{
    QString text;
    for (std::size_t i = 0; i < payments.size(); ++i)
        text += payments[i].ToLine(int(i) + 1) + QStringLiteral("\r\n");
    return Gbk::encode(text);
}

// What a payment screen does with the content of an import file; each gives how many payments
// it added.
struct PaymentFileImport
{
    std::function<int(const std::vector<NumberedLine>& lines)> takeLines;
    std::function<int(const SheetData& sheet)> takeSheet;
};

// Asks the clerk for a text or spreadsheet file and hands its lines or its first sheet on; a
// file that cannot be read is told. True when any payment was added.
bool ImportPaymentFile(const PaymentFileImport& import);

// The save dialogs of a payment list's text and spreadsheet exports; the dialog adds the suffix
// before its overwrite question, so the question names the file that is written. Empty when
// cancelled.
QString AskTextExportPath();
QString AskSheetExportPath();
