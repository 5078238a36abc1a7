#pragma once

#include <QByteArray>

// The lines of the reference XML files: each element on a line of its own, ended by CR LF.
// Values are escaped (references in attributes, CDATA split around "]]>" and CR in texts), so
// every value reads back as it was written. Everything is GBK bytes: values are copied as they
// come, read a character at a time so that a trail byte is never taken for markup.

// The length of the GBK character at the start of bytes (1 or 2; 0 for no bytes).
qsizetype GbkCharLength(QByteArrayView bytes);

// <name attribute="value"><![CDATA[text]]></name>
void AppendElement(QByteArray& out, QByteArrayView name, QByteArrayView attribute,
                   QByteArrayView attributeValue, QByteArrayView text);
// <name attribute="value">
void AppendOpening(QByteArray& out, QByteArrayView name, QByteArrayView attribute,
                   QByteArrayView attributeValue);
void AppendLine(QByteArray& out, QByteArrayView line);
