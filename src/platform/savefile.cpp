/*
 * Writes a file through QSaveFile, which replaces the target only on commit; the byte overload
 * wraps its array in a writer that fails on any short write.
 */
#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool SaveFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    return SaveFileAtomically(
        path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); }, error);
}

bool SaveFileAtomically(const QString& path, const std::function<bool(QIODevice& file)>& write,
                        QString* error)
{
    QSaveFile file(path);
    // Takes the error text before cancelWriting, so it describes the failing open or write, then
    // discards the temporary file.
    const auto fail = [&] {
        if (error)
            *error =
                QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString());
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    if (!write(file))
        return fail();
    if (!file.commit()) {
        if (error)
            *error =
                QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}
