#pragma once

#include "paydeduct/payconvert.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QTableWidget;

// "文件转换": the rows of a customer file to convert and, for a text file, the separator of its
// fields. Below them the first rows of the file as they will become records, with the rows that
// would stop the conversion or be left out marked and the reason, so the clerk sees before
// anything is converted.
class TFormFileChange final : public QDialog
{
    Q_OBJECT
public:
    TFormFileChange(const TPaySource& source, const TPayTemplate& payTemplate, QWidget* owner = nullptr);

    TConvertRange Range() const;
    // Refuses a start row beyond the end row.
    void accept() override;

    // Shows the dialog modally; nothing when cancelled.
    static std::optional<TConvertRange> Execute(const TPaySource& source, const TPayTemplate& payTemplate,
                                                QWidget* owner = nullptr);

private:
    QWidget* buildRangeGroup();
    void beginEdited();
    void refreshPreview();

    const TPaySource& m_source;
    const TPayTemplate& m_template;
    QLineEdit* edtBegin;
    QLineEdit* edtEnd;
    QLineEdit* Edit1;
    QTableWidget* grdPreview;
};
