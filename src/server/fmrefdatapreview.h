#pragma once

#include <QDialog>
#include <QStringList>

// "联行号文件更新预览": what an update of the reference set changes, file by file, with 确定 to
// apply it and 取消 to leave the files as they are. The lines are shown whole and can be read and
// selected from the keyboard.
class TFormRefDataPreview final : public QDialog
{
    Q_OBJECT

public:
    TFormRefDataPreview(const QStringList& lines, QWidget* owner);

    // Shows lines modally; true when the clerk pressed 确定.
    static bool Confirm(const QStringList& lines, QWidget* owner);
};
