#pragma once

#include "server/refdata.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
struct TRefDataPrepared;

// "他行信息文件更新": converts one of the bank's reference text files, chosen by the clerk, into
// the parameter directory; or all three at once from the bank's package, after a preview of what
// changes; or puts back the three files the last package replaced. Stays open for further updates
// until closed.
class TFormUBank final : public QDialog
{
    Q_OBJECT

public:
    explicit TFormUBank(const QString& paramDir, QWidget* owner = nullptr);

    // The last conversion run in this dialog wrote its file.
    bool UpdateDone() const { return m_updateDone; }

private:
    void btnOKClick();
    void btnRestoreClick();
    RefDataKind selectedKind() const;
    void updateFromPackage();
    void previewAndApply(const TRefDataPrepared& prepared);
    void updateRestoreButton();

    QString m_paramDir;
    bool m_updateDone = false;
    QRadioButton* m_areaFile = nullptr;
    QRadioButton* m_bankFile = nullptr;
    QRadioButton* m_package = nullptr;
    QPushButton* m_restore = nullptr;
};
