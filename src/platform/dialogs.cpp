/*
 * Sends every dialog through one replaceable DialogService. A file-local headless service is in
 * use by default, and SetDialogService swaps the global pointer. The shorthand functions build a
 * MessageRequest with a fixed icon and buttons and hand it to whichever service is current.
 */
#include "platform/dialogs.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

class HeadlessDialogs final : public DialogService
{
public:
    // Prints the caption and text to stderr and gives the answer that commits to nothing: Ok for a
    // lone OK button, otherwise Cancel or No. Without a GUI service, AskYesNo is therefore false.
    DialogAnswer message(const MessageRequest& request) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(request.caption), qUtf8Printable(request.text));
        switch (request.buttons) {
        case DialogButtons::Ok:
            return DialogAnswer::Ok;
        case DialogButtons::OkCancel:
            return DialogAnswer::Cancel;
        case DialogButtons::YesNo:
        case DialogButtons::YesNoCancel:
            return DialogAnswer::No;
        }
        // Reached only for a value outside the enum.
        return DialogAnswer::Cancel;
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    QString saveFileName(const SaveFileRequest&) override { return {}; }
    bool openExternal(const QUrl&) override { return false; }
};

HeadlessDialogs headless;
// Not owned; points at the headless service until another is installed.
DialogService* current = &headless;

} // namespace

QString Caption::application()
{
    return QStringLiteral("中国澄岚银行网银企业客户端");
}

DialogService& Dialogs()
{
    return *current;
}

void SetDialogService(DialogService* service)
{
    current = service ? service : &headless;
}

void ShowMessage(const QString& text)
{
    Dialogs().message({Caption::application(), text, DialogIcon::None, DialogButtons::Ok});
}

void Inform(const QString& text, const QString& caption)
{
    Dialogs().message({caption, text, DialogIcon::Information, DialogButtons::Ok});
}

void Warn(const QString& text, const QString& caption)
{
    Dialogs().message({caption, text, DialogIcon::Warning, DialogButtons::Ok});
}

void ShowError(const QString& text, const QString& caption)
{
    Dialogs().message({caption, text, DialogIcon::Error, DialogButtons::Ok});
}

bool AskYesNo(const QString& text, const QString& caption)
{
    // Only Yes gives true; No, Cancel or Ok give false.
    return Dialogs().message({caption, text, DialogIcon::Question, DialogButtons::YesNo}) ==
           DialogAnswer::Yes;
}
