#pragma once

#include "books/accountcolumns.h"
#include "shell/bookscreen.h"

// A book screen over one of the shared account books: the grid shows the book, and every change
// is saved at once.
template <class Record> class TAccountBookScreen : public TBookScreen
{
protected:
    using Book = std::vector<Record>;
    using TBookScreen::TBookScreen;

    virtual Book& TheBook() const = 0;
    virtual bool SaveTheBook(QString* error) const = 0;

    int RecordCount() const override { return int(TheBook().size()); }
    QString CellText(int column, int index) const override
    {
        return AccountCellText(TheBook(), column, index);
    }

    bool SaveBook() const
    {
        QString error;
        return ReportSave(SaveTheBook(&error), error);
    }

    // edit(record) returns true when it changed the record.
    template <class Edit> void ModifyCurrent(Edit edit)
    {
        const int index = CurrentIndex();
        if (index < 0 || !edit(TheBook()[size_t(index)]))
            return;
        Refresh();
        SaveBook();
    }

    void DeleteRecords(const QString& question)
    {
        Book& book = TheBook();
        if (DeleteSelected(question, [&book](int first, int last) {
                book.erase(book.begin() + first, book.begin() + last + 1);
            }))
            SaveBook();
    }

    void DeleteAllRecords(const QString& question)
    {
        if (ClearAll(question, [this] { TheBook().clear(); }))
            SaveBook();
    }
};
