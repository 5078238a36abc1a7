#pragma once

#include <QByteArray>
#include <QString>

// The secret every control request carries in the header "X-Control-Token": a control call can
// switch faults and read what clerks sent, so only whoever can read the bank's token file may.

// A fresh token: 32 bytes of the system's random source, in hex.
QByteArray NewControlToken();

// Where the token goes when no --token-file is given: the user's runtime folder, one file per port.
QString DefaultControlTokenFile(int port);

// Writes token to path, readable and writable by its owner only; false with *error otherwise.
bool WriteControlToken(const QString& path, const QByteArray& token, QString* error);

// Compares in time that does not depend on where the two differ.
bool SameControlToken(const QByteArray& given, const QByteArray& token);
