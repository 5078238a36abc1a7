#pragma once

#include <QString>
#include <QStringList>

// The data directory: "--data-dir DIR" when given, else DefaultDataDir(). Returned without a
// trailing separator. *rest (when given) gets the arguments that remain.
QString DataDirFromArguments(const QStringList& arguments, QStringList* rest = nullptr);

// The files an installed program ships (share/chenglan beside its bin folder), or empty when it
// runs from the build folder. Installed programs are read-only and shared by every user, so they
// keep the clerk's files in the user's data folder instead of beside themselves.
QString InstalledFilesDir();

// Where the clerk's files live without "--data-dir": the user's data folder
// (~/.local/share/chenglan-client) for an installed program, the program's own folder otherwise.
QString DefaultDataDir();

// Fills a data folder from the files an installed client ships (filesDir): the parameter files
// that are missing, on every start, so that a file a newer package adds arrives too; the demo
// books and pay-and-deduct examples only into a new folder (one without param), so that a book the
// clerk removed never comes back. A file that exists is never written. Returns an error text to
// show, empty when all went well.
QString SeedDataDir(const QString& filesDir, const QString& dataDir);

// The client's data directory for its arguments; the user's data folder of an installed client
// is seeded first (*seedError gets what went wrong, empty when nothing did).
QString ClientDataDir(const QStringList& arguments, QString* seedError);
