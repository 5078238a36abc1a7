#pragma once

#include "books/accountbookscreen.h"

// 付款人名册: the customer's own accounts as the bank lists them, with a local group and alias.
class TfmPayerBook : public TAccountBookScreen<TPayerInfo>
{
    Q_OBJECT
public:
    explicit TfmPayerBook(QWidget* parent = nullptr);

protected:
    PayerList& TheBook() const override;
    bool SaveTheBook(QString* error) const override;

private:
    void ImportPayers();
    void ExportPayers();
};
