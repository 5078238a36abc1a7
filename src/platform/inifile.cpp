/*
 * Parses GBK-encoded INI text into sections of entries kept in file order. Values are looked up by
 * section and key without regard to case, and the first match wins when names repeat.
 */
#include "platform/inifile.h"

#include "platform/gbk.h"

#include <QFile>

IniFile IniFile::fromBytes(QByteArrayView gbkBytes)
{
    IniFile ini;
    ini.m_loaded = true;
    const QString text = Gbk::decode(gbkBytes);
    Section* current = nullptr;
    // Trimming each line also strips the carriage return from CRLF lines.
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A header with no closing bracket takes the rest of the line as its name.
            ini.m_sections.append(
                {(close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed().toString(), {}});
            // current is taken again after each append, since appending may move the earlier
            // sections.
            current = &ini.m_sections.last();
            continue;
        }
        // Lines before the first section header are dropped.
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            current->entries.append({line.toString(), {}, false});
        else
            current->entries.append(
                {line.left(eq).trimmed().toString(), line.mid(eq + 1).trimmed().toString(), true});
    }
    return ini;
}

IniFile IniFile::load(const QString& path)
{
    QFile file(path);
    // An unreadable file gives a default IniFile, without the m_loaded that fromBytes sets.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromBytes(file.readAll());
}

const IniFile::Section* IniFile::section(QStringView name) const
{
    for (const Section& s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

QString IniFile::readString(QStringView sectionName, QStringView key, const QString& fallback) const
{
    if (const Section* s = section(sectionName)) {
        for (const Entry& e : s->entries) {
            if (e.hasValue && e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
        }
    }
    return fallback;
}

// Parses base 10 after trimming: " 42 " gives 42, while "", "4x" or a number beyond int's range
// give fallback.
int ParseIniInteger(QStringView text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}
