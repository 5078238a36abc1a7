#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

// The input as bytes without a copy, and as a file for parsers that read from a path.
inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// One file per process in a folder the fuzzer owns; rewritten for every input.
inline QString FuzzFile(const QByteArray& bytes, const QString& name)
{
    static const QString dir = [] {
        const QString path =
            QDir::temp().filePath(QStringLiteral("chenglan-fuzz-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(path);
        return path;
    }();
    const QString path = dir + u'/' + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}
