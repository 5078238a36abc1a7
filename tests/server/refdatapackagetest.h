#pragma once

#include "platform/gbk.h"
#include "server/refdata.h"
#include "support/tempdir.h"
#include "tarbuilder.h"

#include <QDir>
#include <QFile>

#include <vector>

// The golden sources of the reference tests (UTF-8 text, converted to GBK as the bank writes it).
inline QString RefDataGoldenDir(const QString& folder)
{
    return QStringLiteral(CHENGLAN_SOURCE_DIR "/tests/server/refdata_preview/") + folder;
}

inline QByteArray GoldenSource(const QString& folder, RefDataKind kind)
{
    QFile file(RefDataGoldenDir(folder) + u'/' + RefDataSourceName(kind));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Gbk::encode(QString::fromUtf8(file.readAll()));
}

// The source of kind from folder, or from the base set where folder has none.
inline QByteArray CaseSource(const QString& folder, RefDataKind kind)
{
    const QByteArray own = GoldenSource(folder, kind);
    return own.isEmpty() && !QFile::exists(RefDataGoldenDir(folder) + u'/' + RefDataSourceName(kind))
               ? GoldenSource(QStringLiteral("base"), kind)
               : own;
}

// The package of a case as the bank packs it: the three files in a folder of the archive.
inline QByteArray CasePackage(const QString& folder)
{
    std::vector<TarMember> members{{"zhlhh_unload/", {}, '5'}};
    for (RefDataKind kind : kRefDataKinds)
        members.push_back({"zhlhh_unload/" + RefDataSourceName(kind).toLatin1(), CaseSource(folder, kind)});
    return TarGz(members);
}

// A data directory whose param holds the base set, converted one file at a time.
struct RefDataParam
{
    TempDataDir data;
    QString param() const { return data.file(QStringLiteral("param")); }

    RefDataParam()
    {
        QDir().mkpath(param());
        for (RefDataKind kind : kRefDataKinds) {
            const QString source = QStringLiteral("base/") + RefDataSourceName(kind);
            data.write(source, GoldenSource(QStringLiteral("base"), kind));
            EXPECT_TRUE(UpdateRefDataFile(kind, data.file(source), param()));
        }
    }

    QString package(const QByteArray& bytes,
                    const QString& name = QStringLiteral("zhlhh_unload.tar.gz")) const
    {
        data.write(name, bytes);
        return data.file(name);
    }

    // The three files in param, and every other entry of it, by name.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDir dir(param());
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            files[name] = data.read(QStringLiteral("param/") + name);
        return files;
    }
};
