/*
 * Helpers over pugixml for the program's GBK-encoded XML files. Lookups treat a document node as
 * its first element, so callers may pass the document or an element and may name either the root
 * itself or a child of it. Reads trim the text and return the fallback when an element, its text
 * or its number is missing. Writes replace only an element's text children. Saving writes a GB2312
 * declaration, then streams pugixml's UTF-8 output through GbkWriter into GBK, with characters GBK
 * lacks written as references. Loading decodes GBK into UTF-8 for pugixml. The item functions walk
 * the list files whose root and item names a TInfoConfig gives.
 */
#include "records/xmlstore.h"

#include "platform/gbk.h"
#include "platform/savefile.h"
#include "platform/textfile.h"
#include "records/amounts.h"

#include <QFile>

#include <cstring>
#include <string>

namespace {

pugi::xml_node startNode(pugi::xml_node parent)
{
    // An element is returned as is; a document gives its first element, or a null node when it has
    // none.
    if (parent.type() != pugi::node_document)
        return parent;
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element)
            return child;
    }
    return {};
}

pugi::xml_node firstTextChild(pugi::xml_node element)
{
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata)
            return child;
    }
    return {};
}

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>\r\n";

// GBK bytes of text; a character GBK has no code for becomes a character reference. Only
// element text can hold such characters, since the names are ASCII.
QByteArray encodeWithReferences(const QString& text)
{
    qsizetype badIndex = 0;
    // When the whole text is encodable, a single encode suffices. Otherwise badIndex receives the
    // first position GBK cannot encode.
    if (Gbk::canEncode(text, &badIndex))
        return Gbk::encode(text);
    QByteArray bytes;
    QStringView rest(text);
    while (!rest.isEmpty()) {
        if (Gbk::canEncode(rest, &badIndex)) {
            bytes += Gbk::encode(rest);
            break;
        }
        bytes += Gbk::encode(rest.left(badIndex));
        // For example, if code point 0x1F600 cannot be encoded, it is written as "&#x1f600;" and
        // rest moves past both of its UTF-16 units.
        const char32_t codePoint = QStringView(rest.mid(badIndex)).toUcs4().value(0);
        bytes += "&#x" + QByteArray::number(uint(codePoint), 16) + ';';
        rest = rest.mid(badIndex + (QChar::requiresSurrogates(codePoint) ? 2 : 1));
    }
    return bytes;
}

// Converts the document to GBK piece by piece as the DOM writes it: a whole-document UTF-8
// copy and its UTF-16 copy cost more in fresh memory pages than the conversion itself.
class GbkWriter final : public pugi::xml_writer
{
public:
    QByteArray out;

    void write(const void* data, size_t size) override
    {
        // pugixml may pass a buffer that ends inside a multibyte character; those trailing bytes
        // wait in m_pending for the next call.
        m_pending.append(static_cast<const char*>(data), qsizetype(size));
        const qsizetype complete = completeUtf8Length(m_pending);
        out += encodeWithReferences(QString::fromUtf8(m_pending.constData(), complete));
        m_pending.remove(0, complete);
    }

private:
    // The length of bytes without a character cut off at its end.
    static qsizetype completeUtf8Length(const QByteArray& bytes)
    {
        // Only the last three bytes are examined. For example, a buffer ending E4 B8 has lead E4
        // at back 2 and needs 3 bytes, so the length is size - 2 and both bytes wait.
        for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
            const auto byte = uchar(bytes[bytes.size() - back]);
            if ((byte & 0xC0) == 0x80)
                continue; // a continuation byte: look further back for the lead
            const qsizetype needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return needed > back ? bytes.size() - back : bytes.size();
        }
        // This is reached when the buffer is empty or ends in three continuation bytes; everything
        // is then taken as complete.
        return bytes.size();
    }

    QByteArray m_pending;
};

} // namespace

pugi::xml_node SelectElement(pugi::xml_node parent, QStringView name)
{
    const pugi::xml_node start = startNode(parent);
    if (name.isEmpty())
        return start;
    const QByteArray utf8 = name.toUtf8();
    // The start element matches its own name, so SelectElement(document, "Root") finds the root.
    // Otherwise the first child with that name is returned.
    if (std::strcmp(start.name(), utf8.constData()) == 0)
        return start;
    return start.child(utf8.constData());
}

pugi::xml_node AddElement(pugi::xml_node parent, QStringView name)
{
    return startNode(parent).append_child(name.toUtf8().constData());
}

pugi::xml_node EnsureElement(pugi::xml_node parent, QStringView name)
{
    pugi::xml_node element = SelectElement(parent, name);
    return element ? element : AddElement(parent, name);
}

QString NodeText(pugi::xml_node node)
{
    // A null node has an empty value, so this gives "".
    return TrimBlanks(QString::fromUtf8(node.value()));
}

QString ChildText(pugi::xml_node parent, QStringView name, const QString& fallback)
{
    const pugi::xml_node text = firstTextChild(SelectElement(parent, name));
    // An element with no text child, such as <a/>, also yields the fallback, not "".
    return text ? NodeText(text) : fallback;
}

double ChildReal(pugi::xml_node parent, QStringView name, double fallback)
{
    const pugi::xml_node text = firstTextChild(SelectElement(parent, name));
    if (!text)
        return fallback;
    bool ok = false;
    const double value = NodeText(text).toDouble(&ok);
    return ok ? value : fallback;
}

int ChildInt(pugi::xml_node parent, QStringView name, int fallback)
{
    const pugi::xml_node text = firstTextChild(SelectElement(parent, name));
    if (!text)
        return fallback;
    bool ok = false;
    // Base 10 is fixed, so "010" gives 10 and "0x10" gives the fallback.
    const int value = NodeText(text).toInt(&ok, 10);
    return ok ? value : fallback;
}

Currency ChildCurr(QStringView text, Currency fallback)
{
    return Currency::parse(text).value_or(fallback);
}

Currency ChildCurrency(pugi::xml_node parent, QStringView name, Currency fallback)
{
    const pugi::xml_node text = firstTextChild(SelectElement(parent, name));
    return text ? ChildCurr(NodeText(text), fallback) : fallback;
}

pugi::xml_node SetChildText(pugi::xml_node parent, QStringView name, const QString& text)
{
    pugi::xml_node element = EnsureElement(parent, name);
    // Only text children are removed; child elements stay. next is taken before a removal because
    // the removed node can no longer lead to its sibling.
    for (pugi::xml_node child = element.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_pcdata)
            element.remove_child(child);
        child = next;
    }
    element.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
    return element;
}

QString FormatGeneral(double value)
{
    // Zero of either sign is written as "0", so -0.0 never appears as "-0".
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits: 0.1 is written as "0.1" and 1234567.891 as "1234567.891".
    return QString::number(value, 'g', 15);
}

void SetChildReal(pugi::xml_node parent, QStringView name, double value)
{
    SetChildText(parent, name, FormatGeneral(value));
}

void SetChildCurrency(pugi::xml_node parent, QStringView name, Currency value)
{
    SetChildText(parent, name, value.toGeneral());
}

void SetChildInt(pugi::xml_node parent, QStringView name, int value)
{
    SetChildText(parent, name, QString::number(value));
}

pugi::xml_node FindElement(pugi::xml_node parent, QStringView name, QStringView text)
{
    const QByteArray utf8 = name.toUtf8();
    for (pugi::xml_node child : startNode(parent).children()) {
        if (child.type() != pugi::node_element)
            continue;
        // An empty name matches any element and empty text matches any text. Text is compared
        // after trimming, so an element without text matches only an empty text.
        if (!name.isEmpty() && std::strcmp(child.name(), utf8.constData()) != 0)
            continue;
        if (!text.isEmpty() && NodeText(firstTextChild(child)) != text)
            continue;
        return child;
    }
    return {};
}

QByteArray GbXmlBytes(const pugi::xml_document& document)
{
    GbkWriter writer;
    // The declaration is written by hand because pugixml's own is switched off. It names GB2312
    // while the bytes that follow are GBK.
    writer.out = kDeclaration;
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    writer.out += "\r\n";
    return writer.out;
}

bool SaveGbXml(const pugi::xml_document& document, const QString& path, QString* error)
{
    return SaveFileAtomically(path, GbXmlBytes(document), error);
}

bool ParseGbXml(pugi::xml_document& document, QByteArrayView bytes)
{
    // The bytes are always decoded as GBK, whatever the declaration says. parse_ws_pcdata_single
    // keeps whitespace-only text that is an element's only child, so a blank value survives a
    // load.
    const QByteArray utf8 = Gbk::decode(bytes).toUtf8();
    return document.load_buffer(utf8.constData(), size_t(utf8.size()),
                                pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
}

bool LoadGbXml(pugi::xml_document& document, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ParseGbXml(document, file.readAll());
}

QString TInfoConfig::path(const QString& paramDir) const
{
    // When InParamDir is false, FileName is used exactly as given.
    return InParamDir ? paramDir + u'/' + FileName : FileName;
}

namespace {

void forEachItem(const pugi::xml_document& document, const TInfoConfig& config,
                 const std::function<void(pugi::xml_node)>& visit)
{
    const pugi::xml_node root = document.document_element();
    const QByteArray rootName = config.RootName.toUtf8();
    const QByteArray itemName = config.ItemName.toUtf8();
    // A document with a different root name visits nothing, yet the callers still return true.
    if (!root || std::strcmp(root.name(), rootName.constData()) != 0)
        return;
    for (pugi::xml_node item : root.children()) {
        if (item.type() == pugi::node_element && std::strcmp(item.name(), itemName.constData()) == 0)
            visit(item);
    }
}

} // namespace

bool ForEachStoredItem(const QString& path, const TInfoConfig& config,
                       const std::function<void(pugi::xml_node)>& visit)
{
    pugi::xml_document document;
    if (!LoadGbXml(document, path))
        return false;
    forEachItem(document, config, visit);
    return true;
}

bool ForEachImportedItem(const QString& path, const TInfoConfig& config,
                         const std::function<void(pugi::xml_node)>& visit, QString* problem)
{
    // problem must not be null. It is cleared so that a false return without a damaged line leaves
    // it empty.
    problem->clear();
    const std::optional<TextLines> text = ReadTextFile(path);
    if (!text)
        return false;
    if (!text->whole()) {
        // Only a list that begins as XML has a damaged line to name; anything else (a workbook
        // named like a text file) is no list at all.
        if (!text->lines.isEmpty() && BlankTrimmed(text->lines.first()).startsWith(u'<'))
            *problem = text->problem();
        return false;
    }
    // The lines are already decoded text, so they are rejoined with LF and parsed as UTF-8
    // directly, not through ParseGbXml.
    const QByteArray utf8 = text->lines.join(u'\n').toUtf8();
    pugi::xml_document document;
    if (!document.load_buffer(utf8.constData(), size_t(utf8.size()),
                              pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8))
        return false;
    forEachItem(document, config, visit);
    return true;
}

bool SaveStoredItems(const QString& path, const TInfoConfig& config,
                     const std::function<void(pugi::xml_node root)>& writeItems, QString* error)
{
    pugi::xml_document document;
    // The document is built from scratch, so any items left out by writeItems are gone from the
    // file once it is saved.
    pugi::xml_node root = document.append_child(config.RootName.toUtf8().constData());
    writeItems(root);
    return SaveGbXml(document, path, error);
}
