/*
 * Implements the dialog service with Qt widgets: message boxes, a text prompt, open and save file
 * dialogs, and opening a URL with the desktop's handler. The service's enums are turned into Qt
 * values on the way in, and the pressed button is turned back on the way out. Each dialog gets its
 * parent from parentWindow at the moment of the call. Open and save share runFileDialog and differ
 * only in accept mode, file mode and the save-only suffix handling.
 */
#include "platform/qtdialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

// Any value outside the five listed falls through the switch to a box without an icon.
QMessageBox::Icon toQt(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::None:
        return QMessageBox::NoIcon;
    case DialogIcon::Information:
        return QMessageBox::Information;
    case DialogIcon::Warning:
        return QMessageBox::Warning;
    case DialogIcon::Error:
        return QMessageBox::Critical;
    case DialogIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(DialogButtons buttons)
{
    switch (buttons) {
    case DialogButtons::Ok:
        return QMessageBox::Ok;
    case DialogButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case DialogButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case DialogButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Ok, Yes and No map directly; every other button value, Cancel included, reads as Cancel.
DialogAnswer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return DialogAnswer::Ok;
    case QMessageBox::Yes:
        return DialogAnswer::Yes;
    case QMessageBox::No:
        return DialogAnswer::No;
    default:
        return DialogAnswer::Cancel;
    }
}

// The active modal dialog comes first, so a box opened from inside another dialog stacks above it;
// with no active window the result is null and the dialog has no parent.
QWidget* parentWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

DialogAnswer QtDialogService::message(const MessageRequest& request)
{
    QMessageBox box(toQt(request.icon), request.caption, request.text, toQt(request.buttons), parentWindow());
    return fromQt(box.exec());
}

std::optional<QString> QtDialogService::inputText(const QString& caption, const QString& prompt,
                                                  const QString& initial)
{
    bool ok = false;
    QString text = QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Normal, initial, &ok);
    // ok is false when the prompt was cancelled; an accepted empty text is still returned, as an
    // empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

// Joins the parts with '/': directory "C:/out" and name "a.xlsx" give "C:/out/a.xlsx"; one part
// alone is used as it is, and with neither the start path is empty.
static QString startPath(const FileDialogRequest& request)
{
    if (request.fileName.isEmpty())
        return request.directory;
    if (request.directory.isEmpty())
        return request.fileName;
    return request.directory + u'/' + request.fileName;
}

// A file dialog named by its caption, so a screen reader says which file is asked for.
static QString runFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parentWindow(), request.caption, startPath(request), request.filter);
    dialog.setAccessibleName(request.caption);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave && !request.defaultSuffix.isEmpty()) {
        // Qt's own dialog adds the suffix before its overwrite question, so the question names the
        // file that is written; a desktop's dialog may ask before the suffix is added.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDefaultSuffix(request.defaultSuffix);
        // Choosing "*.xlsx" in the type list makes "name" a "name.xlsx".
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
            // Takes the first extension in the chosen filter: "Excel (*.xlsx)" gives xlsx, "Excel
            // (*.xls *.xlsx)" gives xls, and "All files (*)" restores the request's own suffix.
            static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
            const QRegularExpressionMatch match = pattern.match(filter);
            dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : request.defaultSuffix);
        });
    }
    // A cancelled dialog yields an empty string, meaning no file was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString QtDialogService::openFileName(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

QString QtDialogService::saveFileName(const SaveFileRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

bool QtDialogService::openExternal(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
