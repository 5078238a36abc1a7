#pragma once

#include "platform/gbk.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// A line of an import file with its 1-based number in the file.
struct NumberedLine
{
    int number = 0;
    QString text;
};

// The lines an import reads: decoded from GBK, trimmed, up to the first empty line.
std::vector<NumberedLine> ImportLines(QByteArrayView gbkBytes);

// A payment text file: each payment's record line (numbered from 1) ended by CR LF, in GBK.
template <class Payments> QByteArray PaymentLinesBytes(const Payments& payments)
{
    QString text;
    for (std::size_t i = 0; i < payments.size(); ++i)
        text += payments[i].ToLine(int(i) + 1) + QStringLiteral("\r\n");
    return Gbk::encode(text);
}
