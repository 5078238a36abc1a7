#pragma once

#include "records/currency.h"

#include <QString>

#include <pugixml.hpp>

#include <functional>
#include <vector>

// Helpers over the XML DOM that every local XML file (books, batch, grid layouts) is read and
// written with. A helper given a whole document works on its document element.

pugi::xml_node SelectElement(pugi::xml_node parent, QStringView name);
pugi::xml_node AddElement(pugi::xml_node parent, QStringView name);
pugi::xml_node EnsureElement(pugi::xml_node parent, QStringView name);

// The first text child of the named element, trimmed of blanks and control characters;
// fallback when the element is missing or has no text.
QString ChildText(pugi::xml_node parent, QStringView name, const QString& fallback = {});
double ChildReal(pugi::xml_node parent, QStringView name, double fallback);
int ChildInt(pugi::xml_node parent, QStringView name, int fallback);
// An amount stored in general format, read exactly.
Currency ChildCurr(QStringView text, Currency fallback);
Currency ChildCurrency(pugi::xml_node parent, QStringView name, Currency fallback = {});

pugi::xml_node SetChildText(pugi::xml_node parent, QStringView name, const QString& text);
// General floating format: up to 15 significant digits, no exponent, no trailing zeros, ".".
void SetChildReal(pugi::xml_node parent, QStringView name, double value);
// The same format for an amount, written exactly.
void SetChildCurrency(pugi::xml_node parent, QStringView name, Currency value);
void SetChildInt(pugi::xml_node parent, QStringView name, int value);

// The first child element named name (when not empty) whose trimmed text equals text (when not
// empty).
pugi::xml_node FindElement(pugi::xml_node parent, QStringView name, QStringView text);

// The text of a node as the DOM holds it, trimmed as ChildText trims.
QString NodeText(pugi::xml_node node);
QString FormatGeneral(double value);

// The store file format: a GB2312 declaration line, then the document, in GBK bytes on disk.
// Characters GBK cannot hold are written as character references, so they read back too.
QByteArray GbXmlBytes(const pugi::xml_document& document);
bool SaveGbXml(const pugi::xml_document& document, const QString& path, QString* error = nullptr);
// Reads a store file as GBK text whatever it declares. False when it is missing or does not parse.
bool LoadGbXml(pugi::xml_document& document, const QString& path);
bool ParseGbXml(pugi::xml_document& document, QByteArrayView bytes);

// Base of every record kept in an XML list store.
class TPayInfoBase
{
public:
    virtual ~TPayInfoBase() = default;
    // Fills the record from its own element.
    virtual void LoadFromXML(pugi::xml_node element) = 0;
    // Appends the record's element under parent and writes the fields into it.
    virtual void SaveToXML(pugi::xml_node parent) const = 0;

protected:
    TPayInfoBase() = default;
    TPayInfoBase(const TPayInfoBase&) = default;
    TPayInfoBase& operator=(const TPayInfoBase&) = default;
};

// Describes one list store; the record class is the list's element type.
struct TInfoConfig
{
    bool InParamDir = true; // FileName is a bare name inside the parameter directory
    QString FileName;
    QString RootName;
    QString ItemName;

    QString path(const QString& paramDir) const;
};

// The item elements of a store file, in document order; false when the file is missing or damaged.
bool ForEachStoredItem(const QString& path, const TInfoConfig& config,
                       const std::function<void(pugi::xml_node)>& visit);
// The same for a list a clerk brings (the bank's account list, a book moved from another machine):
// decoded by the text-file reader, so a copy saved as UTF-8 reads too. False with *problem set
// when a line of it cannot be read, and when it cannot be opened or does not parse (empty
// *problem then).
bool ForEachImportedItem(const QString& path, const TInfoConfig& config,
                         const std::function<void(pugi::xml_node)>& visit, QString* problem);
bool SaveStoredItems(const QString& path, const TInfoConfig& config,
                     const std::function<void(pugi::xml_node root)>& writeItems, QString* error);

// Empties list and fills it from the store; a missing or damaged file leaves it empty and gives false.
template <class Record>
bool LoadList(std::vector<Record>& list, const TInfoConfig& config, const QString& paramDir)
{
    list.clear();
    std::vector<Record> loaded;
    const bool ok = ForEachStoredItem(config.path(paramDir), config, [&](pugi::xml_node item) {
        Record& record = loaded.emplace_back();
        record.LoadFromXML(item);
    });
    if (ok)
        list = std::move(loaded);
    return ok;
}

// The same for an imported list (ForEachImportedItem).
template <class Record>
bool LoadImportedList(std::vector<Record>& list, const TInfoConfig& config, QString* problem)
{
    list.clear();
    return ForEachImportedItem(
        config.path(QString()), config, [&](pugi::xml_node item) { list.emplace_back().LoadFromXML(item); },
        problem);
}

template <class Record>
bool SaveList(const std::vector<Record>& list, const TInfoConfig& config, const QString& paramDir,
              QString* error = nullptr)
{
    return SaveStoredItems(
        config.path(paramDir), config,
        [&](pugi::xml_node root) {
            for (const Record& record : list)
                record.SaveToXML(root);
        },
        error);
}
