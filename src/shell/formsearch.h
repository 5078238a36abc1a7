#pragma once

#include "shell/zurevgridlogic.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QButtonGroup;
class QComboBox;
class QLineEdit;

// The find dialog of the callback grid: the text, the column to look in and how to match.
class TFormSearch final : public QDialog
{
    Q_OBJECT
public:
    // Offers the column titles; starts with the text, mode and column (index into titles) of
    // start.
    TFormSearch(QWidget* owner, const QStringList& titles, const TZurevGridSearchData& start);

    TZurevGridSearchData Chosen() const;
    // Refuses an empty text and stays open.
    void accept() override;

    // Shows the dialog modally; nothing when cancelled.
    static std::optional<TZurevGridSearchData> Execute(QWidget* owner, const QStringList& titles,
                                                       const TZurevGridSearchData& start);

private:
    QLineEdit* m_input;
    QComboBox* m_column;
    QButtonGroup* m_mode;
};
