/*
 * Makes, stores and checks the control token. The token is random hex, written atomically to a
 * file only its owner can read and write. It is compared over its whole length, without stopping
 * at the first difference.
 */
#include "bankd/controltoken.h"

#include "platform/savefile.h"

#include <QDir>
#include <QFileDevice>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <array>

QByteArray NewControlToken()
{
    std::array<quint32, 8> words{};
    // Eight 32-bit words give 32 bytes, which become 64 hex characters.
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof words).toHex();
}

QString DefaultControlTokenFile(int port)
{
    // With no runtime folder the temp folder is used; the port in the name keeps two servers'
    // files apart.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder.isEmpty() ? QDir::tempPath() : folder)
        .filePath(QStringLiteral("chenglan-bankd-%1.token").arg(port));
}

bool WriteControlToken(const QString& path, const QByteArray& token, QString* error)
{
    return SaveFileAtomically(
        path,
        [&token](QIODevice& file) {
            // Before the token is in it: the file is never readable by others with the token inside.
            auto& device = static_cast<QFileDevice&>(file);
            return device.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                   device.write(token) == token.size();
        },
        error);
}

bool SameControlToken(const QByteArray& given, const QByteArray& token)
{
    // An empty token matches nothing, and a length mismatch returns at once; only the bytes
    // themselves are compared in constant time.
    if (token.isEmpty() || given.size() != token.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < token.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ token[i]);
    return difference == 0;
}
