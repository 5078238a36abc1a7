#pragma once

#include <QDialog>

class QLineEdit;

// "自定义模板": the name of one template column, at a position shown read-only.
class TFormColInfoInput final : public QDialog
{
    Q_OBJECT
public:
    TFormColInfoInput(const QString& position, const QString& name, QWidget* owner = nullptr);

    // Refuses a name that is blank and stays open.
    void accept() override;

    // The name as typed, or empty when cancelled.
    static QString Execute(const QString& position, const QString& name, QWidget* owner = nullptr);

private:
    QLineEdit* edtName;
};
