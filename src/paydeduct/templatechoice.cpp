#include "paydeduct/templatechoice.h"

#include "platform/dialogs.h"
#include "shell/datamain.h"

namespace {

QString pointerFile()
{
    return DataMain().DfdkFile(QStringLiteral("templet.xml"));
}

} // namespace

std::optional<TPayTemplate> RememberedTemplate()
{
    const QString path = ReadTemplatePointer(pointerFile());
    if (path.isEmpty())
        return std::nullopt;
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
    if (!SaveTemplatePointer(pointerFile(), path, &message))
        Warn(message, Caption::system());
    return payTemplate;
}
