#pragma once

#include "server/paramdownload.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QPushButton;
class QRadioButton;

// "更新客户端软件参数": asks the bank for one of the files the local stores are filled from; the
// file arrives through the transport's save dialog.
class TfrmDlClParam final : public QDialog
{
    Q_OBJECT

public:
    // Loads the template choices from the bank; a failure is shown and the dialog opens anyway.
    explicit TfrmDlClParam(QWidget* owner = nullptr);

    const QList<TModeItem>& Choices() const { return m_choices; }

private:
    void FormCreate();
    void rbClick();
    void btnOkClick();
    ParamFile checkedFile() const;

    QList<TModeItem> m_choices;
    QRadioButton* rbPayer = nullptr;
    QRadioButton* rbPayee = nullptr;
    QRadioButton* rbBank = nullptr;
    QRadioButton* rbMode = nullptr;
    QComboBox* cmbMode = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};
