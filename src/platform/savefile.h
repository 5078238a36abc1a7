#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Every file the program writes goes through here: the bytes land in a temporary file that is
// renamed over the old one, so a crash or a full disk never leaves a half-written file.
// Returns false and fills *error (when given) with a text fit to show the clerk.
bool SaveFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The same for a file too large to build in memory first: write streams the content and returns
// false to give up, which leaves the old file as it was.
bool SaveFileAtomically(const QString& path, const std::function<bool(QIODevice& file)>& write,
                        QString* error = nullptr);
