#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <functional>

class QIODevice;

// Reads GBK text piece by piece, each piece but the last ending with a line break, so that a
// reference file of tens of MB is never held whole. A LF byte is never part of a GBK character,
// so the pieces split no character. False when reading fails or visit returns false.
bool ForEachGbkPiece(QIODevice& device, const std::function<bool(QStringView piece)>& visit);

// A reference file parsed in the encoding its declaration names, "gb2312" read as GBK (its
// superset, which the bank's data uses). The parsed text stays with the document.
class TReferenceDocument
{
public:
    // False when the file is missing or damaged; a damaged file keeps the part parsed before
    // the fault.
    bool Load(const QString& path);
    bool Parse(QByteArrayView bytes);
    pugi::xml_node Root() const { return m_document.document_element(); }

private:
    bool parseText(pugi::xml_encoding encoding);

    QByteArray m_text; // UTF-8, parsed in place
    pugi::xml_document m_document;
};

// An element's text as written: its text and CDATA children joined, untrimmed.
QString ReferenceText(pugi::xml_node element);
QString ReferenceAttribute(pugi::xml_node element, const char* name);

// Calls visit with every element child of parent, in document order.
template <class Visit> void ForEachChildElement(pugi::xml_node parent, Visit visit)
{
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element)
            visit(child);
    }
}
