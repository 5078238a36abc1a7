#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QStringList>

#include <deque>

// The dialog service of the tests: answers from queues filled in advance, records every box.
// A box that needs an answer (anything but a plain OK box) with nothing queued fails the test, and
// so does an answer still queued when the script ends. It is installed while it lives and puts
// back the service it replaced. When it goes, it fails the test if a file was written beside a path
// a save dialog returned, under that path plus a suffix: the screen added a suffix after the dialog,
// so the dialog's overwrite question was about another file.
class ScriptedDialogs final : public DialogService
{
public:
    struct Shown
    {
        QString caption;
        QString text;
        DialogIcon icon;
        DialogButtons buttons;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answer(DialogAnswer next) { m_answers.push_back(next); }
    // The text typed into the next input box; nullopt cancels it.
    void input(const std::optional<QString>& next)
    {
        m_inputs.push_back({next.has_value(), next.value_or(QString())});
    }
    void openFile(const QString& path) { m_openNames.push_back(path); }
    void saveFile(const QString& path) { m_saveNames.push_back(path); }
    // From now on openExternal fails, as on a machine without a browser.
    void refuseOpening() { m_canOpen = false; }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    const QList<FileDialogRequest>& fileDialogs() const { return m_fileDialogs; }
    const QList<QUrl>& opened() const { return m_opened; }
    void clear();
    // True when every queued answer was used.
    bool allAnswered() const;

    DialogAnswer message(const MessageRequest& request) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const SaveFileRequest& request) override;
    bool openExternal(const QUrl& url) override;

private:
    DialogService* m_previous;
    std::deque<DialogAnswer> m_answers;
    std::deque<std::pair<bool, QString>> m_inputs; // (confirmed, text)
    std::deque<QString> m_openNames;
    std::deque<QString> m_saveNames;
    QList<Shown> m_shown;
    QList<FileDialogRequest> m_fileDialogs;
    QStringList m_savedPaths;
    QList<QUrl> m_opened;
    bool m_canOpen = true;
};
