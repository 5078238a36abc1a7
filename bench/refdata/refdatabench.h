#pragma once

// What the reference-data benchmarks share: generated outlet names and the figures they print.

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// An outlet name of 10 to 30 characters drawn from the words of bank names.
inline QString RandomOutletName(QRandomGenerator& random)
{
    static const QString characters = QStringLiteral(
        "中国工商农业建设交通招商浦发民生兴业光大华夏平安广发邮政储蓄银行股份有限公司分行支行营业部"
        "北京上海天津重庆广州深圳杭州南京武汉成都西安沈阳长春哈尔滨济南青岛郑州合肥福州厦门南昌长沙"
        "东西南北中路街道新区开发高新技术园区经济城市花园大厦广场国际金融贸易科技人民解放建国和平");
    QString name;
    const int length = int(random.bounded(10, 31));
    for (int i = 0; i < length; ++i)
        name += characters[qsizetype(random.bounded(int(characters.size())))];
    return name;
}

// Processor time (user + system) of this process or of its finished children, in ms. The
// machine is shared, so wall times swing with the load; processor times hardly do.
inline double ProcessorMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The largest resident size of this process or of its finished children, in kB. A child started
// by a large parent takes the parent's peak into its own at exec: a process measuring itself asks
// OwnPeakRssKb instead.
inline long PeakRssKb(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

// The largest resident size of this process since it started its program, in kB (VmHWM).
inline long OwnPeakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return PeakRssKb(RUSAGE_SELF);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return PeakRssKb(RUSAGE_SELF);
}

inline double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + qsizetype(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Prints a figure beside its limit; true when it is within.
inline bool Report(const char* what, double value, double limit, const char* unit)
{
    const bool ok = value < limit;
    std::printf("%-44s %10.1f %s  (limit %.1f) %s\n", what, value, unit, limit, ok ? "PASS" : "FAIL");
    return ok;
}
