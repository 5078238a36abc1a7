/*
 * Takes the place of the dialog service while it exists and puts the previous one back when it
 * ends. It records every box, file dialog and external open, and answers questions from queues in
 * order. When it ends, the test fails if any queued answer went unused or a save went to a
 * different file name.
 */
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Files written as "path.suffix" where the dialog said "path".
QStringList suffixedAfter(const QString& path)
{
    // Reports nothing if the returned path was written. Otherwise it lists files named like
    // "path.*", for example "out.csv" when the dialog returned "out".
    const QFileInfo chosen(path);
    if (chosen.exists())
        return {};
    return chosen.dir().entryList({chosen.fileName() + QStringLiteral(".*")}, QDir::Files);
}

} // namespace

ScriptedDialogs::ScriptedDialogs() : m_previous(&Dialogs())
{
    SetDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // An answer queued for a box that never came means the test did not see what it scripted.
    if (!allAnswered())
        ADD_FAILURE() << "scripted answers were never used: " << m_answers.size() << " answers, "
                      << m_inputs.size() << " inputs, " << m_openNames.size() << " open and "
                      << m_saveNames.size() << " save file names";
    for (const QString& path : m_savedPaths) {
        for (const QString& written : suffixedAfter(path))
            ADD_FAILURE() << "the save dialog returned " << qUtf8Printable(path) << " but "
                          << qUtf8Printable(written) << " was written";
    }
    SetDialogService(m_previous);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList all;
    for (const Shown& s : m_shown)
        all.append(s.text);
    return all;
}

// The queued answers are kept, so the check in the destructor still covers them.
void ScriptedDialogs::clear()
{
    m_shown.clear();
    m_fileDialogs.clear();
    m_opened.clear();
}

bool ScriptedDialogs::allAnswered() const
{
    return m_answers.empty() && m_inputs.empty() && m_openNames.empty() && m_saveNames.empty();
}

DialogAnswer ScriptedDialogs::message(const MessageRequest& request)
{
    m_shown.append({request.caption, request.text, request.icon, request.buttons});
    // A box with only OK needs no answer and uses up no queued answer.
    if (request.buttons == DialogButtons::Ok)
        return DialogAnswer::Ok;
    if (m_answers.empty()) {
        ADD_FAILURE() << "unanswered question: " << qUtf8Printable(request.text);
        // With no answer queued the test fails, and the box is answered with Cancel or No so that
        // nothing goes ahead.
        return request.buttons == DialogButtons::OkCancel ? DialogAnswer::Cancel : DialogAnswer::No;
    }
    const DialogAnswer next = m_answers.front();
    m_answers.pop_front();
    return next;
}

std::optional<QString> ScriptedDialogs::inputText(const QString& caption, const QString& prompt,
                                                  const QString&)
{
    // The prompt is recorded as the box text, with no icon.
    m_shown.append({caption, prompt, DialogIcon::None, DialogButtons::OkCancel});
    if (m_inputs.empty()) {
        ADD_FAILURE() << "unanswered input box: " << qUtf8Printable(prompt);
        return std::nullopt;
    }
    const auto [confirmed, text] = m_inputs.front();
    m_inputs.pop_front();
    // An unconfirmed entry acts as Cancel, even if it has text.
    if (!confirmed)
        return std::nullopt;
    return text;
}

static QString takeName(std::deque<QString>& names, const FileDialogRequest& request)
{
    if (names.empty()) {
        ADD_FAILURE() << "unanswered file dialog: " << qUtf8Printable(request.caption);
        // Returns an empty name, which acts as a cancelled dialog, and saveFileName does not
        // record it.
        return {};
    }
    QString next = names.front();
    names.pop_front();
    return next;
}

QString ScriptedDialogs::openFileName(const FileDialogRequest& request)
{
    m_fileDialogs.append(request);
    return takeName(m_openNames, request);
}

QString ScriptedDialogs::saveFileName(const SaveFileRequest& request)
{
    m_fileDialogs.append(request);
    QString path = takeName(m_saveNames, request);
    // Kept so that the destructor can check that a file was written under exactly this name.
    if (!path.isEmpty())
        m_savedPaths.append(path);
    return path;
}

bool ScriptedDialogs::openExternal(const QUrl& url)
{
    m_opened.append(url);
    // The URL is recorded whether or not the open is reported as a success.
    return m_canOpen;
}
