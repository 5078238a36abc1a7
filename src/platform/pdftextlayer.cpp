#include "platform/pdftextlayer.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

// qpdf 11 without its old smart pointer.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>
#include <optional>
#include <set>

// qpdf (a maintained library for rewriting PDF files) reads and writes the file, so that the
// streams, their lengths and the cross-reference table stay sound; this file only decides which
// character each glyph stands for.

namespace {

// A ToUnicode map: character code -> the UTF-16 it stands for.
using CodeMap = std::map<uint, QString>;

QString utf16FromHex(const QString& hex)
{
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text.append(QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16))));
    return text;
}

QString hexOf(const QString& text)
{
    QString hex;
    for (const QChar unit : text)
        hex += QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return hex;
}

// The bfchar and bfrange entries of a CMap as Qt writes them.
CodeMap readCodeMap(const QString& cmap)
{
    CodeMap map;
    static const QRegularExpression chars(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    for (const auto& section : chars.globalMatch(cmap)) {
        for (const auto& entry : pair.globalMatch(section.captured(1)))
            map[entry.captured(1).toUInt(nullptr, 16)] = utf16FromHex(entry.captured(2));
    }
    static const QRegularExpression ranges(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(?:<([0-9A-Fa-f]+)>|\\[([^\\]]*)\\])"));
    static const QRegularExpression item(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (const auto& section : ranges.globalMatch(cmap)) {
        for (const auto& entry : range.globalMatch(section.captured(1))) {
            const uint first = entry.captured(1).toUInt(nullptr, 16);
            const uint last = entry.captured(2).toUInt(nullptr, 16);
            if (!entry.captured(3).isEmpty()) {
                QString target = utf16FromHex(entry.captured(3));
                for (uint code = first; code <= last && !target.isEmpty(); ++code) {
                    map[code] = target;
                    target.back() = QChar(char16_t(target.back().unicode() + 1));
                }
                continue;
            }
            uint code = first;
            for (const auto& target : item.globalMatch(entry.captured(4)))
                map[code++] = utf16FromHex(target.captured(1));
        }
    }
    return map;
}

QByteArray writeCodeMap(const CodeMap& map)
{
    QString cmap = QStringLiteral("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                                  "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                                  "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                                  "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    constexpr int kPerSection = 100; // the most a bfchar section may hold
    auto entry = map.cbegin();
    while (entry != map.cend()) {
        QString section;
        int count = 0;
        for (; entry != map.cend() && count < kPerSection; ++entry, ++count)
            section += QStringLiteral("<%1> <%2>\n")
                           .arg(entry->first, 4, 16, QLatin1Char('0'))
                           .arg(hexOf(entry->second));
        cmap += QString::number(count) + QStringLiteral(" beginbfchar\n") + section +
                QStringLiteral("endbfchar\n");
    }
    cmap += QStringLiteral("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return cmap.toLatin1();
}

QByteArray bytesOf(const std::shared_ptr<Buffer>& buffer)
{
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// One glyph shown by a page's content: the font resource it is shown in and its code.
struct ShownGlyph
{
    QPDFObjGen font;
    uint code;
};

// The glyphs a page shows, in the order shown. Qt's writer shows one glyph per Tj after selecting
// the font with Tf; the copies it draws for a synthesized bold are marked as no text and left out.
QList<ShownGlyph> shownGlyphs(QPDFPageObjectHelper& page, QPDFObjectHandle fonts)
{
    std::string content;
    for (QPDFObjectHandle& stream : page.getPageContents())
        content += bytesOf(stream.getStreamData()).toStdString() + "\n";
    static const QRegularExpression noText(QStringLiteral("/Span << /ActualText <> >> BDC.*?EMC"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression shown(QStringLiteral("/(\\S+)\\s+[\\d.]+\\s+Tf|<([0-9A-Fa-f]+)>\\s*Tj"));
    const QString text = QString::fromLatin1(content).remove(noText);
    QList<ShownGlyph> glyphs;
    QPDFObjGen font;
    for (const QRegularExpressionMatch& match : shown.globalMatch(text)) {
        if (!match.captured(1).isEmpty()) {
            QPDFObjectHandle resource = fonts.getKey("/" + match.captured(1).toStdString());
            font = resource.isDictionary() ? resource.getObjGen() : QPDFObjGen();
        } else {
            glyphs.append({font, match.captured(2).toUInt(nullptr, 16)});
        }
    }
    return glyphs;
}

} // namespace

std::optional<QByteArray> CorrectPdfTextLayer(const QByteArray& pdf, const QList<PdfDrawnText>& drawn,
                                              QString* error)
{
    // What was drawn, character by character, without the blanks that may or may not be shown.
    QList<char32_t> characters;
    for (const PdfDrawnText& text : drawn) {
        for (const char32_t character : text.text.toUcs4()) {
            if (!QChar::isSpace(character))
                characters.append(character);
        }
    }
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("receipt.pdf", pdf.constData(), size_t(pdf.size()));
        std::map<QPDFObjGen, QPDFObjectHandle> fonts;
        std::map<QPDFObjGen, CodeMap> maps;
        QList<ShownGlyph> shown;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
            QPDFObjectHandle resources = page.getAttribute("/Resources", false);
            if (!resources.isDictionary() || !resources.getKey("/Font").isDictionary())
                continue;
            QPDFObjectHandle pageFonts = resources.getKey("/Font");
            for (auto item : pageFonts.ditems()) {
                QPDFObjectHandle toUnicode = item.second.getKey("/ToUnicode");
                if (toUnicode.isStream() && !fonts.count(item.second.getObjGen())) {
                    fonts[item.second.getObjGen()] = item.second;
                    maps[item.second.getObjGen()] =
                        readCodeMap(QString::fromLatin1(bytesOf(toUnicode.getStreamData())));
                }
            }
            shown += shownGlyphs(page, pageFonts);
        }
        // Blanks are known to the maps as they are; every other glyph shown is the next character
        // drawn. Should the two not pair up, the text layer is left as Qt wrote it.
        QList<ShownGlyph> printing;
        for (const ShownGlyph& glyph : shown) {
            const auto map = maps.find(glyph.font);
            const auto known = map == maps.end() ? CodeMap::const_iterator() : map->second.find(glyph.code);
            const bool blank = map != maps.end() && known != map->second.end() && known->second.size() == 1 &&
                               known->second[0].isSpace();
            if (!blank)
                printing.append(glyph);
        }
        if (printing.size() == characters.size()) {
            std::map<QPDFObjGen, CodeMap> corrected;
            for (qsizetype i = 0; i < printing.size(); ++i) {
                if (maps.count(printing[i].font))
                    corrected[printing[i].font].emplace(printing[i].code,
                                                        QString::fromUcs4(&characters[i], 1));
            }
            for (auto& [font, drawnCodes] : corrected) {
                CodeMap& map = maps[font];
                bool changed = false;
                for (const auto& [code, text] : drawnCodes) {
                    changed = changed || map[code] != text;
                    map[code] = text;
                }
                if (changed)
                    fonts[font]
                        .getKey("/ToUnicode")
                        .replaceStreamData(writeCodeMap(map).toStdString(), QPDFObjectHandle::newNull(),
                                           QPDFObjectHandle::newNull());
            }
        } else {
            qWarning("PDF text layer left as written: %lld glyphs shown for %lld characters drawn",
                     qlonglong(printing.size()), qlonglong(characters.size()));
        }
        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.write();
        return bytesOf(writer.getBufferSharedPointer());
    } catch (const std::exception& fault) {
        if (error)
            *error = QStringLiteral("PDF文字层无法校正：") + QString::fromLocal8Bit(fault.what());
        return std::nullopt;
    }
}
