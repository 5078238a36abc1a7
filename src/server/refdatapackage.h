#pragma once

#include "server/refdatadiff.h"

#include <optional>

// The whole reference set in one step: from the bank's package zhlhh_unload.tar.gz, or back to
// the set the last update replaced. Each is prepared first (read, converted, checked and compared
// with the set in param), shown, and applied only when the clerk agrees.
struct TRefDataUpdate
{
    TRefDataSet files;       // the new set
    TRefDataChanges changes; // against the set in param when prepared
};

// An update to show, or the message saying why there is none.
struct TRefDataPrepared
{
    std::optional<TRefDataUpdate> update;
    QString refusal;
};

// The package's three text files, every line checked. A package that lacks one, holds a damaged
// one or would empty a list is refused with a message naming the file.
TRefDataPrepared PrepareRefDataPackage(const QString& packagePath, const QString& paramDir);
// The set the last update replaced.
TRefDataPrepared PrepareRefDataRestore(const QString& paramDir);
// One text file converted as the single-file update does it, in place of its own file.
TRefDataPrepared PrepareRefDataFile(RefDataKind kind, const QString& sourcePath, const QString& paramDir);

// The preview: a title line, then the changes of each file.
QStringList RefDataPreviewLines(const TRefDataUpdate& update);

// Replaces the set, keeping the current one to go back to. Returns the message to show; *done is
// set when the new set is in place.
QString ApplyRefDataUpdate(const TRefDataUpdate& update, const QString& paramDir, bool* done);

// The package's files converted: the new set, or the message refusing the package (named
// packageName in it).
struct TRefDataPackage
{
    std::optional<TRefDataSet> files;
    QString refusal;
};
TRefDataPackage ReadRefDataPackage(QByteArrayView archive, const QString& packageName);
