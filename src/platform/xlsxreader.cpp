/*
 * Reads one worksheet of an .xlsx zip package into its cell texts by following relationship parts.
 * The package relationships lead to the workbook, with xl/workbook.xml as the fallback. The
 * workbook supplies the sheet ids in tab order and the 1904 date flag. The workbook's own
 * relationships lead to the sheet, the shared strings and the styles, which fill a Book that
 * SheetCellTexts reads the sheet with. Each part is read with the kMaxPartBytes cap, and the first
 * failed read returns nullopt.
 */
#include "platform/spreadsheet_formats.h"
#include "platform/spreadsheet_zip.h"
#include "platform/xlsxcells.h"

#include <QHash>
#include <QXmlStreamReader>

// An .xlsx workbook's cell texts: the package relationships lead to the workbook, whose sheet
// list and relationships lead to the worksheet, the shared strings and the styles.
namespace {

// An XML part unpacks to at most this: far more than a sheet of a million cells needs.
constexpr qint64 kMaxPartBytes = 256 << 20;

struct Relationship
{
    QString type; // the last segment of the relationship type: officeDocument, worksheet, ...
    QString target;
};

// Resolves target against the folder of the part that names it ("xl/" for "xl/workbook.xml").
QString resolvePath(const QString& fromPart, const QString& target)
{
    // A relative target starts from the naming part's folder: "xl/workbook.xml" with
    // "../media/a.png" pops "xl" and gives "media/a.png". A leading "/" starts from the package
    // root, and ".." at the root is dropped.
    QStringList segments;
    if (!target.startsWith(u'/'))
        segments = fromPart.section(u'/', 0, -2, QString::SectionSkipEmpty).split(u'/', Qt::SkipEmptyParts);
    for (const QString& segment : target.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u"..") {
            if (!segments.isEmpty())
                segments.removeLast();
        } else if (segment != u".") {
            segments.append(segment);
        }
    }
    return segments.join(u'/');
}

// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString relationshipsOf(const QString& part)
{
    // For the package itself (part empty), slash is -1, so the result is "_rels/.rels".
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + u"_rels/" + part.mid(slash + 1) + u".rels";
}

QHash<QString, Relationship> relationships(const ZipArchive& zip, const QString& part)
{
    QHash<QString, Relationship> found;
    QString ignored;
    // A missing or unreadable relationships part gives an empty map, so the callers fall to their
    // fallbacks; the reason is discarded.
    const std::optional<QByteArray> xml = zip.read(relationshipsOf(part), kMaxPartBytes, &ignored);
    if (!xml)
        return found;
    QXmlStreamReader reader(*xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        // Links that point outside the package are skipped, so every kept target is a path within
        // the zip.
        if (attributes.value(QLatin1String("TargetMode")) == u"External")
            continue;
        // Only the last segment of the type is kept ("…/relationships/worksheet" gives
        // "worksheet"); a repeated Id replaces the earlier entry.
        found.insert(attributes.value(QLatin1String("Id")).toString(),
                     {attributes.value(QLatin1String("Type")).toString().section(u'/', -1),
                      resolvePath(part, attributes.value(QLatin1String("Target")).toString())});
    }
    return found;
}

QString targetOfType(const QHash<QString, Relationship>& links, const QString& type, const QString& fallback)
{
    // QHash order is unspecified, so with several links of one type, any one of them may be
    // returned.
    for (const Relationship& link : links) {
        if (link.type == type)
            return link.target;
    }
    return fallback;
}

struct SheetList
{
    QStringList relationshipIds; // in tab order
    bool date1904 = false;
};

SheetList sheetList(const QByteArray& xml)
{
    SheetList list;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == u"workbookPr") {
            const QStringView value = attributes.value(QLatin1String("date1904"));
            list.date1904 = value == u"1" || value == u"true";
        } else if (reader.name() == u"sheet") {
            // The id attribute is matched by local name, whatever its namespace prefix; a sheet
            // element without one adds no entry.
            for (const QXmlStreamAttribute& attribute : attributes) {
                if (attribute.name() == u"id")
                    list.relationshipIds.append(attribute.value().toString());
            }
        }
    }
    return list;
}

} // namespace

std::optional<SheetCells> ReadXlsxCells(const QByteArray& file, int sheetNumber, QString* reason)
{
    const std::optional<ZipArchive> zip = ZipArchive::open(file, reason);
    if (!zip)
        return std::nullopt;
    const QString workbookPath = targetOfType(
        relationships(*zip, QString()), QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> workbookXml = zip->read(workbookPath, kMaxPartBytes, reason);
    if (!workbookXml)
        return std::nullopt;
    const SheetList sheets = sheetList(*workbookXml);
    const QHash<QString, Relationship> links = relationships(*zip, workbookPath);
    // sheetNumber is 1-based in tab order; reason must not be null here, as the refusal writes
    // through it.
    if (sheetNumber < 1 || sheetNumber > sheets.relationshipIds.size() ||
        !links.contains(sheets.relationshipIds[sheetNumber - 1])) {
        *reason = QStringLiteral("没有第 %1 个工作表").arg(sheetNumber);
        return std::nullopt;
    }
    Xlsx::Book book;
    book.date1904 = sheets.date1904;
    const QString stringsPath = targetOfType(links, QStringLiteral("sharedStrings"), QString());
    // Shared strings and styles are read only when their part is in the archive; otherwise the
    // Book keeps no strings or no date formats.
    if (zip->contains(stringsPath)) {
        const std::optional<QByteArray> xml = zip->read(stringsPath, kMaxPartBytes, reason);
        // A failed read and malformed strings both end the load, each setting reason.
        std::optional<QList<QString>> strings = xml ? Xlsx::SharedStrings(*xml, reason) : std::nullopt;
        if (!strings)
            return std::nullopt;
        book.strings = std::move(*strings);
    }
    const QString stylesPath = targetOfType(links, QStringLiteral("styles"), QString());
    if (zip->contains(stylesPath)) {
        const std::optional<QByteArray> xml = zip->read(stylesPath, kMaxPartBytes, reason);
        if (!xml)
            return std::nullopt;
        book.xfDates = Xlsx::CellFormatDates(*xml);
    }
    // The check above guarantees this id has a relationship, so value() never yields an empty
    // target here.
    const std::optional<QByteArray> sheetXml =
        zip->read(links.value(sheets.relationshipIds[sheetNumber - 1]).target, kMaxPartBytes, reason);
    if (!sheetXml)
        return std::nullopt;
    return Xlsx::SheetCellTexts(*sheetXml, book, reason);
}
