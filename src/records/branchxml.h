#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <vector>

// A reference file parsed in the encoding its declaration names, "gb2312" read as GBK (its
// superset, which the bank's data uses). The parsed text stays with the document.
class TReferenceDocument
{
public:
    // False when the file is missing or damaged; a damaged file keeps the part parsed before
    // the fault.
    bool Load(const QString& path);
    bool Parse(QByteArrayView bytes);
    bool ParseUtf8(QByteArray text);
    pugi::xml_node Root() const { return m_document.document_element(); }

private:
    bool parseText();

    QByteArray m_text; // UTF-8, parsed in place
    pugi::xml_document m_document;
};

// True when the file's declaration names GBK or GB2312.
bool DeclaresGbk(QByteArrayView bytes);
// The text of a reference file as UTF-8, decoded from the encoding it declares (or marks with a
// byte-order mark).
QByteArray ReferenceUtf8(QByteArrayView bytes);

// The byte ranges of the document element's child elements, in document order, so that a large
// file can be parsed one child at a time. The text's markup must be ASCII (UTF-8 or GBK; gbk
// says which). A damaged file gives the children before the fault.
struct TByteSpan
{
    qsizetype start = 0;
    qsizetype end = 0;
};
std::vector<TByteSpan> ChildElementSpans(QByteArrayView xml, bool gbk);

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
