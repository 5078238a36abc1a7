#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes goes through here: the bytes land in a temporary file that is
// renamed over the old one, so a crash or a full disk never leaves a half-written file.
// Returns false and fills *error (when given) with a text fit to show the clerk.
bool SaveFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
