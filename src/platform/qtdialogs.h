#pragma once

#include "platform/dialogs.h"

// The real boxes and file dialogs, parented to the active window.
class QtDialogService final : public DialogService
{
public:
    DialogAnswer message(const MessageRequest& request) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const SaveFileRequest& request) override;
    bool openExternal(const QUrl& url) override;
};
