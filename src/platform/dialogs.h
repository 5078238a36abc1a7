#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// Every message box, question, input box and file dialog goes through the one DialogService, so
// that tests answer them in advance and check the exact texts; the program never opens a modal
// box of its own.

// clang-format off
enum class DialogIcon { None, Information, Warning, Error, Question };
enum class DialogButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class DialogAnswer { Ok, Cancel, Yes, No };

// The captions that say what kind of box it is.
namespace Caption {
inline QString hint() { return QStringLiteral("提示"); }       // a dialog's own checks
inline QString system() { return QStringLiteral("系统提示"); } // confirmations and notices
inline QString warning() { return QStringLiteral("警告"); }    // partial failures
inline QString error() { return QStringLiteral("错误"); }      // exceptions
inline QString question() { return QStringLiteral("询问"); }   // questions
// clang-format on
// The plain box (ShowMessage) carries the application title.
QString application();
} // namespace Caption

struct MessageRequest
{
    QString caption;
    QString text;
    DialogIcon icon = DialogIcon::None;
    DialogButtons buttons = DialogButtons::Ok;
};

struct FileDialogRequest
{
    QString caption;
    QString directory; // where the dialog starts; empty = the current directory
    QString fileName;  // proposed name (save) or preselected file (open)
    QString filter;    // Qt filter text, "描述 (*.xml);;所有文件 (*)"
    // Save dialogs: added to a name typed without a suffix before the dialog asks whether to
    // replace an existing file, so that the question is about the file that will be written.
    QString defaultSuffix = {};
};

// A save dialog names its default suffix in every request: the dialog adds it before its
// overwrite question, and nobody adds one after the dialog returns (that would replace a file
// the question never named). An empty suffix is a choice stated, for names that carry their own.
struct SaveFileRequest : FileDialogRequest
{
    SaveFileRequest(QString title, QString startIn, QString proposed, QString types, QString suffix)
        : FileDialogRequest{std::move(title), std::move(startIn), std::move(proposed), std::move(types),
                            std::move(suffix)}
    {}
};

class DialogService
{
public:
    virtual ~DialogService() = default;
    virtual DialogAnswer message(const MessageRequest& request) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial) = 0;
    // Empty when cancelled.
    virtual QString openFileName(const FileDialogRequest& request) = 0;
    virtual QString saveFileName(const SaveFileRequest& request) = 0;
    // Opens an address or a document in the user's own program (browser, viewer).
    virtual bool openExternal(const QUrl& url) = 0;
};

// The service in use. The GUI installs its Qt service at start, tests a scripted one; the
// default answers nothing interactively (OK / cancel) and writes the texts to stderr.
DialogService& Dialogs();
void SetDialogService(DialogService* service); // not owned; nullptr restores the default

// Shorthands with the icons and buttons the screens use.
void ShowMessage(const QString& text);                                      // plain box, OK
void Inform(const QString& text, const QString& caption = Caption::hint()); // information, OK
void Warn(const QString& text, const QString& caption = Caption::warning());
void ShowError(const QString& text, const QString& caption = Caption::error());
// A yes/no question with the question icon; true for yes.
bool AskYesNo(const QString& text, const QString& caption = Caption::question());
