#pragma once

// The 100,000-line transfer-flow file the browsing benchmarks open, and their peer: awk -F'|'
// summing its amount column. (awk splits GBK bytes: the trail byte of 東 is "|", so on these names
// it sums another column; it is the peer for the work done, not for the answer.)
#include "platform/gbk.h"
#include "platform/savefile.h"

#include <QProcess>
#include <QString>

#include <benchmark/benchmark.h>

constexpr int kFlowLines = 100'000;

inline QString FlowLine(int i)
{
    return QStringLiteral("LS%1|東方誠信貿易有限公司%2|6222%3|中国澄岚银行北京分行|%4.%5|PZ%1|张三|李四|王五|"
                          "备注一||转账|上海澄岚物资有限公司|6222999988887777|中国澄岚银行上海分行|货款|成功|"
                          "2007-04-05 10:20:30|2007-04-05 11:00:00|2007-04-05 12:00:00|人民币|PC%6")
        .arg(i, 8, 10, QLatin1Char('0'))
        .arg(i % 977)
        .arg(i, 12, 10, QLatin1Char('0'))
        .arg(i % 5000 + 1)
        .arg(i % 100, 2, 10, QLatin1Char('0'))
        .arg(i % 300);
}

inline bool WriteFlowFile(const QString& path)
{
    QString content;
    for (int i = 1; i <= kFlowLines; ++i)
        content += FlowLine(i) + QStringLiteral("\r\n");
    return SaveFileAtomically(path, Gbk::encode(content));
}

inline void RunAwkAmountSum(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        QProcess awk;
        awk.start(QStringLiteral("awk"),
                  {QStringLiteral("-F|"), QStringLiteral("{s+=$5} END{print s}"), path});
        if (!awk.waitForFinished(60000) || awk.exitCode() != 0)
            state.SkipWithError("awk failed");
    }
}
