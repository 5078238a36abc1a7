#include "paydeduct/payresults.h"

#include "platform/gbk.h"
#include "server/htmltext.h"

QStringList ResultTitles(const TPayTemplate& payTemplate)
{
    return payTemplate.columnNames() << QStringLiteral("处理结果") << QStringLiteral("失败原因");
}

QStringList ResultFileLines(QByteArrayView bytes)
{
    QStringList lines = Gbk::decode(bytes).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QString> RefusedDownloadText(QByteArrayView bytes)
{
    const QString text = Gbk::decode(bytes);
    if (!text.contains(QStringLiteral("提示信息")))
        return std::nullopt;
    return HtmlVisibleText(text).trimmed();
}

TPayResults ReadPayResults(const QStringList& lines, const TPayTemplate& payTemplate)
{
    TPayResults results;
    results.rows = RecordsToRows(lines, payTemplate.separator());
    results.totals = RowTotals(results.rows, payTemplate.moneyColumn());
    return results;
}

QString PayTotalsLine(const TPayTotals& totals)
{
    return QStringLiteral("合计金额：￥%1    总记录：%2").arg(totals.sumText()).arg(totals.count);
}
