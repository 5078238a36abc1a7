/*
 * Keeps the pay-and-deduct template choice in the dfdk directory's pointer file and picks names
 * there for the XML copies of exports. ChooseTemplate loads the picked file and stores its path
 * only once it loads; RememberedTemplate reads that path back later. RecordsCopyPath tests each
 * candidate name with freeForCopy.
 */
#include "paydeduct/templatechoice.h"

#include "paydeduct/recordline.h"
#include "platform/dialogs.h"
#include "shell/datamain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <string_view>

namespace {

QString pointerFile()
{
    return DataMain().DfdkFile(QStringLiteral("templet.xml"));
}

// A file the copy may replace: none there yet, or an earlier copy (records and nothing else).
bool freeForCopy(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return true;
    // A file that cannot be opened or parsed counts as taken, so it is never replaced.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    pugi::xml_document document;
    if (!document.load_buffer(bytes.constData(), size_t(bytes.size())))
        return false;
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "Templates")
        return false;
    // A Templates root with no children passes; any child node not named Record makes the file
    // taken.
    for (pugi::xml_node child : root.children()) {
        if (std::string_view(child.name()) != "Record")
            return false;
    }
    return true;
}

} // namespace

QString RecordsCopyPath(const QString& dfdkDir, const QString& exportedPath)
{
    const QDir dir(dfdkDir);
    const QString name = RecordsXmlName(exportedPath);
    const QString base = QFileInfo(name).completeBaseName();
    const auto reserved = [](const QString& candidate) {
        return candidate.compare(QStringLiteral("templet.xml"), Qt::CaseInsensitive) == 0;
    };
    if (!reserved(name) && freeForCopy(dir.filePath(name)))
        return dir.filePath(name);
    // Exporting "D:/out/pay.txt" gives "pay.xml"; if that holds a template, "pay(2).xml", then
    // "pay(3).xml", and so on. The loop returns only on a free name.
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1(%2).xml").arg(base).arg(n);
        if (freeForCopy(dir.filePath(candidate)))
            return dir.filePath(candidate);
    }
}

std::optional<TPayTemplate> RememberedTemplate()
{
    const QString path = ReadTemplatePointer(pointerFile());
    if (path.isEmpty())
        return std::nullopt;
    // A pointer whose file no longer loads gives an empty template rather than none.
    return LoadPayTemplateForUse(path).value_or(TPayTemplate{});
}

std::optional<TPayTemplate> ChooseTemplate()
{
    const QString path = Dialogs().openFileName(
        {QStringLiteral("打开模板"), DataMain().DfdkDir(), {}, QStringLiteral("XML文件(*.xml)")});
    if (path.isEmpty())
        return std::nullopt;
    QString message;
    std::optional<TPayTemplate> payTemplate = LoadPayTemplateForUse(path, &message);
    if (!payTemplate) {
        Warn(message, Caption::system());
        return std::nullopt;
    }
    // A failed pointer save is only reported, and the loaded template is still used.
    if (!SaveTemplatePointer(pointerFile(), path, &message))
        Warn(message, Caption::system());
    return payTemplate;
}
