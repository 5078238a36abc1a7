#include "platform/gbk.h"
#include "platform/savefile.h"
#include "shell/datamain.h"

#include <QCollator>
#include <QFile>

#include <algorithm>

namespace {

bool isHan(QChar c)
{
    return c.script() == QChar::Script_Han;
}

// Purposes are ordered as a Chinese Windows orders them: letter case ignored, digits and Latin
// letters before Chinese characters, Chinese by pinyin. ICU's Chinese collation puts Chinese
// first, so that one decision is taken here at the first character that differs.
int compareUsage(const QString& a, const QString& b)
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i].toCaseFolded() == b[i].toCaseFolded())
        ++i;
    if (i < a.size() && i < b.size() && isHan(a[i]) != isHan(b[i]))
        return isHan(a[i]) ? 1 : -1;
    return collator.compare(QStringView(a).mid(i), QStringView(b).mid(i));
}

// Texts that collate alike still get a fixed order.
bool usageLess(const QString& a, const QString& b)
{
    if (const int order = compareUsage(a, b))
        return order < 0;
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

bool sameUsage(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList linesOf(const QString& text)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return normalized.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

void TDataMain::LoadUsage()
{
    UsageLines.clear();
    QFile file(ParamFile(QStringLiteral("Usage.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    UsageLines = linesOf(Gbk::decode(file.readAll()));
    SortUsage();
}

bool TDataMain::AddUsage(const QString& usage)
{
    if (std::any_of(UsageLines.cbegin(), UsageLines.cend(),
                    [&](const QString& u) { return sameUsage(u, usage); }))
        return false;
    UsageLines.insert(std::upper_bound(UsageLines.cbegin(), UsageLines.cend(), usage, usageLess), usage);
    return true;
}

// A stable sort keeps the first of several equal texts in front, so it is the one kept.
void TDataMain::SortUsage()
{
    std::stable_sort(UsageLines.begin(), UsageLines.end(), usageLess);
    UsageLines.erase(std::unique(UsageLines.begin(), UsageLines.end(), sameUsage), UsageLines.end());
}

bool TDataMain::SaveUsage(QString* error)
{
    QString text;
    for (const QString& usage : std::as_const(UsageLines)) {
        if (!Gbk::canEncode(usage)) {
            if (error)
                *error = QStringLiteral("用途“%1”含有无法保存的字符").arg(usage);
            return false;
        }
        text += usage + u"\r\n";
    }
    return SaveFileAtomically(ParamFile(QStringLiteral("Usage.txt")), Gbk::encode(text), error);
}
