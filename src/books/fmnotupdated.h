#pragma once

#include "records/payinfo.h"

#include <QDialog>

class QStackedWidget;
class TZurevGrid;

enum class NotUpdatedPage
{
    Payer,
    Payee,
    LocalPayee
};

// The report after an import: the existing accounts the import did not update.
class TFormShowNotUpdatedAccountList : public QDialog
{
    Q_OBJECT
public:
    // Shows the report modally; the list must outlive the call.
    static void ShowNotUpdated(const PayerList& payers, const QString& caption, QWidget* parent = nullptr);
    static void ShowNotUpdated(const PayeeList& payees, NotUpdatedPage page, const QString& caption,
                               QWidget* parent = nullptr);

    TFormShowNotUpdatedAccountList(const QString& caption, QWidget* parent);
    TZurevGrid* Page(NotUpdatedPage page) const;
    void ShowPayers(const PayerList& payers);
    void ShowPayees(const PayeeList& payees, NotUpdatedPage page);

private:
    TZurevGrid* AddPage(const QString& name, const QStringList& titles);

    QStackedWidget* m_pages;
};
