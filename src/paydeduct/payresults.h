#pragma once

#include "paydeduct/recordline.h"
#include "records/paytemplate.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A downloaded result file read through the template its batch was made with: each record as
// submitted, then the bank's processing result and failure reason.

// The template's column titles followed by "处理结果" and "失败原因".
QStringList ResultTitles(const TPayTemplate& payTemplate);

// The lines of a result file (GBK; CR LF or LF); the empty text after a last line break is no line.
QStringList ResultFileLines(QByteArrayView bytes);

// The bank's page in place of a file: its visible text when the bytes are such a page.
std::optional<QString> RefusedDownloadText(QByteArrayView bytes);

struct TPayResults
{
    QList<QStringList> rows;
    TPayTotals totals;
};

// Rows split on the template's separator, and the total of its amount column.
TPayResults ReadPayResults(const QStringList& lines, const TPayTemplate& payTemplate);

// "合计金额：￥1,234.50    总记录：3"
QString PayTotalsLine(const TPayTotals& totals);
