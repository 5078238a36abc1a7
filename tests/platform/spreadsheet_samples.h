#pragma once

#include "platform/spreadsheet.h"

#include <QList>
#include <QStringList>

#include <utility>

// Rows that stress both writers: Chinese text, 20-digit account numbers and leading zeros that
// must stay text, empty cells inside and at the end of rows, an empty row, a text longer than one
// BIFF record (so the string table needs CONTINUE records) and a few thousand distinct strings.
inline QList<QStringList> SampleRows()
{
    QList<QStringList> rows = {
        {QStringLiteral("收款账号"), QStringLiteral("收款户名"), QStringLiteral("金额"),
         QStringLiteral("备注")},
        {QStringLiteral("62220212345678901234"), QStringLiteral("北京澄岚科技有限公司"),
         QStringLiteral("100.50"), QString()},
        {QStringLiteral("001234"), QString(), QStringLiteral(" 两端有空格 "), QStringLiteral("=1+1")},
        {},
        {QStringLiteral("长") + QString(5000, QChar(u'文')), QStringLiteral("é ü ß"),
         QStringLiteral("𠀀 surrogate")},
    };
    for (int i = 0; i < 3000; ++i)
        rows.append({QStringLiteral("%1").arg(i, 20, 10, QChar(u'0')), QStringLiteral("户名%1").arg(i)});
    return rows;
}

// rows as the reader returns them: every row as wide as the widest.
inline QList<QStringList> PaddedRows(QList<QStringList> rows, int columns)
{
    for (QStringList& row : rows) {
        while (row.size() < columns)
            row.append(QString());
    }
    return rows;
}

// RFC 4180 as LibreOffice writes it: fields quoted when they hold the separator, a quote or a
// line break, quotes doubled inside.
inline QList<QStringList> ParseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else if (ch == u'"')
                quoted = false;
            else
                field += ch;
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            row.append(std::exchange(field, QString()));
        } else if (ch == u'\n') {
            row.append(std::exchange(field, QString()));
            rows.append(std::exchange(row, QStringList()));
        } else if (ch != u'\r') {
            field += ch;
        }
    }
    return rows;
}
