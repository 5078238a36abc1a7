#pragma once

#include "books/accountbookscreen.h"

// 收款人名册: the receiving accounts from the bank's list and from payment entry.
class TfmPayeeBook : public TAccountBookScreen<TPayeeInfo>
{
    Q_OBJECT
public:
    explicit TfmPayeeBook(QWidget* parent = nullptr);

protected:
    PayeeList& TheBook() const override;
    bool SaveTheBook(QString* error) const override;

private:
    void ImportPayees();
    void ExportPayees();
};
