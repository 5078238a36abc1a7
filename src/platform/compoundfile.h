#pragma once

#include <QByteArray>

// Wraps one stream as the only stream of a compound document (the OLE2 container of Excel
// 97-2003 files), version 3 with 512-byte sectors. The stream is padded to 4,096 bytes so that
// it always lives in ordinary sectors and the container needs no mini stream.
QByteArray BuildCompoundFile(const QString& streamName, QByteArray stream);
