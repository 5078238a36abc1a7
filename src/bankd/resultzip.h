#pragma once

#include <QByteArray>
#include <QString>

// A zip archive holding one deflated file, as the bank packs the result files of large batches.
QByteArray ZipOneFile(const QString& name, const QByteArray& bytes);
