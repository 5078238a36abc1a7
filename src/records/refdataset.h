#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The three other-bank reference files in param (AreaPeov.xml, OtherBank.xml, UBank.xml) depend
// on one another: a bank's outlets are found by the codes of the other two. An update from the
// bank's package replaces them as one set and keeps the set it replaced, so that it can be put
// back. The set goes in through a journal in param: the new files and copies of the old ones are
// written first, a marker says the set is complete, and only then are the files renamed into
// place. A crash before the marker leaves the old set; after it, the next reader or writer of the
// files finishes the renames.

// The file names, in the order of every set below.
const std::array<QString, 3>& RefDataSetNames();

using TRefDataSet = std::array<QByteArray, 3>;

// The files in param now; a missing file is empty.
TRefDataSet CurrentRefDataSet(const QString& paramDir);
// The set the last replacement replaced; nullopt unless all three were there.
std::optional<TRefDataSet> PreviousRefDataSet(const QString& paramDir);
bool HasPreviousRefDataSet(const QString& paramDir);

// Puts files in place of the current set, which becomes the previous one. False with *error set
// when it could not: before the set was complete nothing has changed; after it, the renames are
// finished at the next access.
bool ReplaceRefDataSet(const QString& paramDir, const TRefDataSet& files, QString* error);

// Finishes or drops a replacement a crash interrupted. Every reader and writer of the three
// files calls it first; it costs one look at the folder when nothing was interrupted.
void FinishInterruptedRefDataUpdate(const QString& paramDir);
