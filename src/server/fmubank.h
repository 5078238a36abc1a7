#pragma once

#include "server/refdata.h"

#include <QDialog>

class QRadioButton;

// "他行信息文件更新": converts one of the bank's reference text files, chosen by the clerk, into
// the parameter directory. Stays open for further updates until closed.
class TFormUBank final : public QDialog
{
    Q_OBJECT

public:
    explicit TFormUBank(const QString& paramDir, QWidget* owner = nullptr);

    // The last conversion run in this dialog wrote its file.
    bool UpdateDone() const { return m_updateDone; }

private:
    void btnOKClick();
    RefDataKind selectedKind() const;

    QString m_paramDir;
    bool m_updateDone = false;
    QRadioButton* m_areaFile = nullptr;
    QRadioButton* m_bankFile = nullptr;
};
