/*
 * Builds two screens that show only a caption: TFormPlaceholder, a TFormOriginal that can sit in
 * the main window or stand as its own window, and TDialogPlaceholder, a dialog with a close
 * button. Both use one centred label from captionLabel, which shows the caption with a note two
 * lines below it.
 */
#include "shell/formplaceholder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* captionLabel(const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption + QStringLiteral("\n\n（此功能尚在建设中）"), parent);
    label->setObjectName(QStringLiteral("lblCaption"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(20);
    label->setFont(font);
    return label;
}

} // namespace

TFormPlaceholder::TFormPlaceholder(const QString& caption, QWidget* parent) : TFormOriginal(parent)
{
    setWindowTitle(caption);
    // As a child widget it would otherwise let its parent show through; with this set it fills
    // itself with its palette background.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionLabel(caption, this));
}

TDialogPlaceholder::TDialogPlaceholder(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionLabel(caption, this));
    auto* btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Close rejects, so exec() on this dialog returns Rejected however it is closed.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    resize(420, 240);
}
