#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Wraps one stream as the only stream of a compound document (the OLE2 container of Excel
// 97-2003 files), version 3 with 512-byte sectors. The stream is padded to 4,096 bytes so that
// it always lives in ordinary sectors and the container needs no mini stream.
QByteArray BuildCompoundFile(const QString& streamName, QByteArray stream);

// The stream of that name (compared without case) in a compound document, or nullopt with
// *reason set when the container is damaged or has no such stream. Every sector number and size
// is checked against the file before it is followed or allocated.
std::optional<QByteArray> ReadCompoundStream(const QByteArray& file, const QString& streamName,
                                             QString* reason);
