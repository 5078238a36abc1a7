#pragma once

#include <QList>
#include <QString>

// A read-only INI file in GBK, keeping sections and keys in file order (QSettings sorts keys and
// reads UTF-8, so it cannot serve). Section and key names compare without regard to letter case,
// as the Windows profile functions do; the first of two equal names wins on lookup.
class IniFile
{
public:
    struct Entry
    {
        QString key;
        QString value;
        bool hasValue = true; // false for a line without "=" inside a section
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };

    IniFile() = default;
    static IniFile fromBytes(QByteArrayView gbkBytes);
    // A missing or unreadable file gives an empty IniFile and false from isLoaded().
    static IniFile load(const QString& path);

    bool isLoaded() const { return m_loaded; }
    const QList<Section>& sections() const { return m_sections; }
    const Section* section(QStringView name) const;
    QString readString(QStringView section, QStringView key, const QString& fallback = {}) const;

private:
    QList<Section> m_sections;
    bool m_loaded = false;
};

// A decimal integer of 32 bits with optional sign and surrounding blanks; fallback otherwise.
int ParseIniInteger(QStringView text, int fallback);
