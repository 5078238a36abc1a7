#pragma once

#include <QString>

// The lines of the reference XML files: each element on a line of its own, ended by CR LF.
// Values are escaped (references in attributes, CDATA split around "]]>" and CR in texts), so
// every value reads back as it was written.

// <name attribute="value"><![CDATA[text]]></name>
void AppendElement(QString& out, QStringView name, QStringView attribute, QStringView attributeValue,
                   QStringView text);
// <name attribute="value">
void AppendOpening(QString& out, QStringView name, QStringView attribute, QStringView attributeValue);
void AppendLine(QString& out, QStringView line);
