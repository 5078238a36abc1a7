/*
 * When condition holds, shows the box and refocuses control; a null control only shows the box.
 */
#include "shell/prompt.h"

#include "platform/dialogs.h"

#include <QWidget>

bool PromptIf(QWidget* control, bool condition, const QString& text, bool asIs)
{
    if (!condition)
        return false;
    Inform(asIs ? text : QStringLiteral("请输入") + text + u'!', Caption::system());
    if (control)
        control->setFocus();
    return true;
}
