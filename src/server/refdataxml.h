#pragma once

#include <QByteArrayView>

#include <string>
#include <string_view>

// The lines of the reference XML files, in GBK: each element on a line of its own, ended by
// CR LF. Values are whole GBK characters (see GbkCharLength) and are escaped (references in
// attributes, CDATA split around "]]>" and CR in texts), so every value reads back as it was.

// Bytes of the GBK character that starts with byte lead: a lead byte 0x81..0xFE starts a
// two-byte character, whose second byte can equal an ASCII one ("|", "]", "\"); any other byte
// stands alone.
inline int GbkCharLength(uchar lead)
{
    return lead >= 0x81 && lead <= 0xFE ? 2 : 1;
}

// <name attribute="value"><![CDATA[text]]></name>
void AppendElement(std::string& out, std::string_view name, std::string_view attribute,
                   QByteArrayView attributeValue, QByteArrayView text);
// <name attribute="value">
void AppendOpening(std::string& out, std::string_view name, std::string_view attribute,
                   QByteArrayView attributeValue);
void AppendLine(std::string& out, std::string_view line);
