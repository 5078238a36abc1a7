#pragma once

#include "books/accountbookscreen.h"

// 本地名册: the customer's own list of receiving accounts, kept beside the bank's payee book and
// moved between machines as an XML file or a spreadsheet.
class TfmpaylocalBook : public TAccountBookScreen<TPayeeInfo>
{
    Q_OBJECT
public:
    explicit TfmpaylocalBook(QWidget* parent = nullptr);

protected:
    PayeeList& TheBook() const override;
    bool SaveTheBook(QString* error) const override;

private:
    void NewPayee();
    void ImportPayees();
    void ExportPayees();
};
