#pragma once

#include "shell/formoriginal.h"

#include <QDialog>

// Stand-ins for screens that are not built yet: an empty screen with the screen's caption.
class TFormPlaceholder : public TFormOriginal
{
    Q_OBJECT
public:
    explicit TFormPlaceholder(const QString& caption, QWidget* parent = nullptr);
};

class TDialogPlaceholder : public QDialog
{
    Q_OBJECT
public:
    explicit TDialogPlaceholder(const QString& caption, QWidget* parent = nullptr);
};
