#pragma once

#include "records/paytemplate.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLineEdit;
class TZurevGrid;
class TfmPayFile;

// 制定代发代扣模板: the column template editor, opened from the file-making screen, to which it
// hands every template it saves.
class TFormconstmp final : public QDialog
{
    Q_OBJECT
public:
    explicit TFormconstmp(TfmPayFile* payFile);

    const QList<TPayColumn>& Columns() const { return m_columns; }
    bool Saved() const { return m_saved; }
    // The template the settings and the columns make now.
    TPayTemplate CurrentTemplate() const;

    void acOpenExecute();
    void acInsertExecute();
    void acModifyExecute();
    void acDeleteExecute();
    void acexportExecute();

    // Asks before a template not saved is left.
    void reject() override;

    static void Execute(TfmPayFile* payFile);

private:
    QWidget* buildSettings();
    QLineEdit* numberEdit(const char* name, const QString& text);
    int CurrentIndex() const;
    // The grid after a change of the list; false with the message shown when the list is unfit.
    bool acSaveExecute();
    void Changed(int selectIndex);
    void RefreshActions();

    TfmPayFile* m_payFile;
    QList<TPayColumn> m_columns;
    bool m_saved = true;
    TZurevGrid* sgcontmp;
    QLineEdit* edtsep;
    QLineEdit* edtMoney;
    QLineEdit* edtWordAround;
    QLineEdit* edtUBankAcol;
    QCheckBox* cbxAddEndSign;
    QAction* acModify;
    QAction* acDelete;
    QAction* acexport;
};
