/*
 * Keeps each grid's column widths, column order and splitter sizes in Grid.xml, under one element
 * per grid found by key. Each Load reads the whole file and returns zeros or an empty list when
 * the file, the element or the stored values do not fit. Each Save rereads the file and changes
 * only its own grid's element through updateGridElement. It then writes the whole document back in
 * one atomic save, so several grids share one file without overwriting each other.
 */
#include "platform/savefile.h"
#include "shell/datamain.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <string>

namespace {

QString gridFile(const TDataMain& data)
{
    return data.ParamFile(QStringLiteral("Grid.xml"));
}

// The file is taken byte for byte so that other grids' elements are written back unchanged;
// anything that does not parse counts as no file.
bool loadGridDocument(pugi::xml_document& document, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A failed parse resets the document, so callers see an empty one. updateGridElement then
    // starts from a fresh Grids root.
    if (document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default,
                             pugi::encoding_utf8))
        return true;
    document.reset();
    return false;
}

QString columnName(int column)
{
    // Columns are numbered from 1, e.g. 3 becomes "Col3". Column 0 is never stored.
    return QStringLiteral("Col") + QString::number(column);
}

// Collects the saved document in memory so it can be passed to SaveFileAtomically as a single byte
// array.
struct ByteWriter final : pugi::xml_writer
{
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

QString orderName()
{
    return QStringLiteral("Order");
}

QString splitName()
{
    return QStringLiteral("Split");
}

// A comma-separated list of whole numbers of Grid.xml; empty when any part is no number.
QList<int> numberList(pugi::xml_node grid, const QString& name)
{
    QList<int> numbers;
    // Empty parts are skipped, so "2,,0" reads as [2, 0] and a trailing comma adds nothing. "2,x"
    // gives an empty list.
    for (const QString& part : ChildText(grid, name).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        numbers.append(part.toInt(&ok));
        if (!ok)
            return {};
    }
    return numbers;
}

QString numberText(const QList<int>& numbers)
{
    QStringList parts;
    for (const int number : numbers)
        parts.append(QString::number(number));
    return parts.join(u',');
}

} // namespace

QList<int> TDataMain::LoadGridWidths(const QString& key, int columnCount) const
{
    // Widths cover columns 1 to columnCount-1. A grid of 4 columns yields three entries, each 0
    // when nothing is stored, and a count of 0 or 1 yields an empty list.
    QList<int> widths(qMax(columnCount - 1, 0), 0);
    pugi::xml_document document;
    if (!loadGridDocument(document, gridFile(*this)))
        return widths;
    const pugi::xml_node grid = FindElement(document.document_element(), key, {});
    if (!grid)
        return widths;
    for (int column = 1; column < columnCount; ++column)
        widths[column - 1] = ChildInt(grid, columnName(column), 0);
    return widths;
}

namespace {

// Rewrites the grid's element of Grid.xml through change, keeping every other grid's element.
void updateGridElement(const TDataMain& data, const QString& key,
                       const std::function<void(pugi::xml_node)>& change)
{
    pugi::xml_document document;
    // The result is ignored. A missing or unparsable file starts from an empty document, so what
    // gets written holds a Grids root with just this grid.
    loadGridDocument(document, gridFile(data));
    pugi::xml_node root = document.document_element();
    if (!root)
        root = document.append_child("Grids");
    pugi::xml_node grid = FindElement(root, key, {});
    if (!grid)
        grid = AddElement(root, key);
    change(grid);
    ByteWriter writer;
    // Written without indentation and without an XML declaration.
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    SaveFileAtomically(gridFile(data), writer.bytes);
}

} // namespace

void TDataMain::SaveGridWidths(const QString& key, const QList<int>& widths) const
{
    updateGridElement(*this, key, [&](pugi::xml_node grid) {
        // widths[0] goes to Col1, the same shift LoadGridWidths reads back.
        for (int column = 1; column <= widths.size(); ++column)
            SetChildInt(grid, columnName(column), widths[column - 1]);
    });
}

QList<int> TDataMain::LoadGridOrder(const QString& key, int columnCount) const
{
    pugi::xml_document document;
    if (!loadGridDocument(document, gridFile(*this)))
        return {};
    const pugi::xml_node grid = FindElement(document.document_element(), key, {});
    const QList<int> order = numberList(grid, orderName());
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Order must be a permutation of 0 to columnCount-1. Each value must be in range and found
        // first at its own position. With 3 columns, [2,0,1] is kept, [2,2,1] fails at i=1 because
        // indexOf(2) is 0, and [0,1] fails the length test below.
        if (order[i] < 0 || order[i] >= columnCount || order.indexOf(order[i]) != i)
            return {};
    }
    return order.size() == columnCount ? order : QList<int>();
}

void TDataMain::SaveGridOrder(const QString& key, const QList<int>& order) const
{
    updateGridElement(*this, key,
                      [&](pugi::xml_node grid) { SetChildText(grid, orderName(), numberText(order)); });
}

QList<int> TDataMain::LoadGridSplit(const QString& key, int paneCount) const
{
    pugi::xml_document document;
    if (!loadGridDocument(document, gridFile(*this)))
        return {};
    const QList<int> sizes = numberList(FindElement(document.document_element(), key, {}), splitName());
    // Sizes are kept only when there is exactly one per pane and each is positive. For two panes,
    // "200,0" or "200" gives an empty list.
    const bool fits = sizes.size() == paneCount &&
                      std::all_of(sizes.begin(), sizes.end(), [](int size) { return size > 0; });
    return fits ? sizes : QList<int>();
}

void TDataMain::SaveGridSplit(const QString& key, const QList<int>& sizes) const
{
    updateGridElement(*this, key,
                      [&](pugi::xml_node grid) { SetChildText(grid, splitName(), numberText(sizes)); });
}
