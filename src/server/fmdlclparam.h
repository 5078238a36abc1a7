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
    explicit TfrmDlClParam(QWidget* owner = nullptr);

    const QList<TModeItem>& Choices() const { return m_choices; }

protected:
    // The template choices are asked for when the dialog first shows, so that a failure is shown
    // over it and the dialog stays open.
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void rbClick();
    void btnOkClick();
    ParamFile checkedFile() const;

    QList<TModeItem> m_choices;
    bool m_created = false;
    QRadioButton* rbPayer = nullptr;
    QRadioButton* rbPayee = nullptr;
    QRadioButton* rbBank = nullptr;
    QRadioButton* rbMode = nullptr;
    QComboBox* cmbMode = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};
