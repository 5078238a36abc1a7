#pragma once

#include "paydeduct/payupload.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The bottom panel of the file-making screen: mode, project and use from the bank, the typed
// totals of a locked use, and the submission of the records as one pay-and-deduct batch.
class TfmPayFileUpload : public QWidget
{
    Q_OBJECT
public:
    explicit TfmPayFileUpload(QWidget* parent = nullptr);
    ~TfmPayFileUpload() override;

    // Whether the screen holds a template and a first record to send.
    std::function<bool()> HasData;
    // Asked last before sending: whether the records in work are fit to go.
    std::function<bool()> ReadyToSend;

    void rgIsPayModeClick();
    void cmItemNameChange();
    void cmUseChange();
    void BitBtn2Click();
    // Logoff: the lists are fetched again after the next logon.
    void ResetOnLogoff();

private:
    std::optional<PayMode> selectedMode() const;
    void clearMode();
    void loadLists();
    const TPayChoices& choicesOf(PayMode mode) const;
    PayUploadChoice currentChoice() const;
    void submit(const PayUploadChoice& choice);

    TPayChoices m_credit;
    TPayChoices m_deduct;
    bool m_loaded = false;
    QButtonGroup* m_modes;
    QRadioButton* rbCredit;
    QRadioButton* rbDeduct;
    QComboBox* cmItemName;
    QComboBox* cmUse;
    QWidget* pnlJiami;
    QLineEdit* edtCnt;
    QLineEdit* edtJin;
    QPushButton* BitBtn2;
};
