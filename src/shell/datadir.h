#pragma once

#include <QString>
#include <QStringList>

// The data directory: the program's own directory unless "--data-dir DIR" names another.
// Returned without a trailing separator. *rest (when given) gets the arguments that remain.
QString DataDirFromArguments(const QStringList& arguments, QStringList* rest = nullptr);
