#include "books/paymentfiles.h"

#include "records/amounts.h"

std::vector<NumberedLine> ImportLines(QByteArrayView gbkBytes)
{
    std::vector<NumberedLine> lines;
    const QString text = Gbk::decode(gbkBytes);
    int number = 0;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        ++number;
        QString line = TrimBlanks(raw);
        if (line.isEmpty())
            break;
        lines.push_back({number, std::move(line)});
    }
    return lines;
}
