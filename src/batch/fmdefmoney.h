#pragma once

#include "batch/suggestions.h"
#include "records/payinfo.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// 付款单据: enters or changes one payment. The dialog works on its own copies of the payer and
// payee, chosen from the books by browsing or by type-ahead, and writes them into the payment
// only on OK; typed text that chose nothing never reaches the payment.
class TFormDefMoney : public QDialog
{
    Q_OBJECT
public:
    // True on OK, with the payment filled; a default payer account (when found in the book)
    // replaces the payment's payer.
    static bool EditPayment(TPayMoneyInfo& payment, const QString& defaultPayerAccNo,
                            QWidget* parent = nullptr);

    explicit TFormDefMoney(QWidget* parent = nullptr);
    void Fill(const TPayMoneyInfo& payment, const QString& defaultPayerAccNo);
    // What OK does: the checks in their order; on success the purpose joins the purpose book and
    // the dialog closes accepted.
    bool TryAccept();
    void TakeInto(TPayMoneyInfo& payment) const;

    const TPayerInfo& CurPayer() const { return m_payer; }
    const TPayeeInfo& CurPayee() const { return m_payee; }
    const QString& PayerFilter() const { return m_payerFilter; }
    const QString& PayeeMode() const { return m_payeeMode; }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* buildPayerGroup();
    QGroupBox* buildPayeeGroup();
    QLineEdit* addEntryBox(EntryBox box, const QString& name);
    QLabel* addReadOnly(const QString& name);
    void ShowPayer(const TPayerInfo& payer);
    void ShowPayee(const TPayeeInfo& payee);
    // Hides the suggestions and shows the chosen accounts again, dropping typed text.
    void Resync();
    void Typed(EntryBox box, QLineEdit* edit);
    void SuggestionClicked(QListWidgetItem* item);
    void btnSelPayerClick();
    void btnSelPayeeClick();
    bool PayerAuthorised() const;

    TPayerInfo m_payer;
    TPayeeInfo m_payee;
    QString m_payerFilter;
    QString m_payeeMode;
    EntryBox m_suggestingFor = EntryBox::PayAccNo;
    std::vector<Suggestion> m_suggestions;

    QLineEdit* TextPayAccNo;
    QLineEdit* TextPayAccName;
    QLineEdit* TextAccAlias;
    QLabel* TextBranch;
    QLabel* TextCounterName;
    QLabel* TextRightType;
    QLabel* TextBalance;
    QLabel* TextBalanceDate;
    QLineEdit* TextRcvAccNo;
    QLineEdit* TextRcvAccName;
    QLineEdit* TextRcvAccAlias;
    QLabel* TextIsQRB;
    QLabel* TextRcvCounterName;
    QComboBox* ComUsage;
    QLineEdit* EditMoney;
    QPushButton* btnSelPayer;
    QPushButton* btnSelPayee;
    QListWidget* ListBox1;
};
