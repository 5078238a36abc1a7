#pragma once

#include "shell/formoriginal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;
class TZurevGrid;

// Sets the columns of a list grid: the first, the row number, centred.
void SetListColumns(TZurevGrid* grid, const QStringList& titles, const QList<int>& widths);

// The frame of the payment list screens: the toolbar of list actions, the list grid with its
// numbered rows, and the status bar with the count and the total. The list itself, its work
// file and its entry dialog are the screen's own, reached through the hooks below.
class TFormPaymentList : public TFormOriginal
{
    Q_OBJECT
public:
    // workFileName: the file in the parameter directory that keeps the list between runs.
    TFormPaymentList(const QString& workFileName, QWidget* parent);

    // Writes the list to its work file once the screen has read it; a failure is told.
    void SaveWork();

    virtual void actNewExecute() = 0;
    virtual void actModifyExecute() = 0;
    void actDelExecute();
    virtual void actClearExecute() = 0;
    virtual void actExportExecute() = 0;
    virtual void ExportExcel() = 0;
    virtual void actImportExecute() = 0;

protected:
    void showEvent(QShowEvent* event) override;

    // The screen's list.
    virtual int PaymentCount() const = 0;
    virtual bool ListFull() const = 0;
    virtual QString CellText(int index, int column) const = 0;
    virtual QString CountText() const = 0;
    virtual QString TotalText() const = 0;
    virtual void RemovePayments(int first, int count) = 0;
    // Reads the work file; a notice for the clerk, or empty.
    virtual QString LoadList() = 0;
    virtual bool SaveList(QString* error) const = 0;

    QString WorkFile() const;

    // The toolbar with the list actions, in their order; the screen may add more to it.
    QToolBar* BuildListToolBar();
    // The list grid: one column a title, the amount column right-aligned.
    void BuildListGrid(const QStringList& titles, const QList<int>& widths, int amountColumn);
    QStatusBar* BuildListStatusBar();

    // After any change of the list: grid, enabled actions, status bar, work file.
    virtual void Changed();
    void RefreshActions();
    int CurrentIndex() const;
    void SelectIndex(int index);
    // Asks before the whole list goes; true when the clerk agrees.
    bool ConfirmClear(const QString& question);

    QAction* actNew = nullptr;
    QAction* actModify = nullptr;
    QAction* actDel = nullptr;
    QAction* actClear = nullptr;
    QAction* actExport = nullptr;
    QAction* actExportExcel = nullptr;
    QAction* actImport = nullptr;
    TZurevGrid* Grid = nullptr;

private:
    QString m_workFileName;
    QLabel* m_countPanel = nullptr;
    QLabel* m_totalPanel = nullptr;
    bool m_loaded = false;
};

// What a list screen shows of its list: a cell (index 0-based) and the status bar's panels.
template <class List> struct PaymentListTexts
{
    QString (*cell)(const List& list, int index, int column);
    QString (*count)(const List& list);
    QString (*total)(const List& list);
};

// The hooks that only pass to the list, written once for every list type with count(), isFull()
// and save().
template <class List> class TFormPaymentListOf : public TFormPaymentList
{
protected:
    TFormPaymentListOf(const QString& workFileName, const PaymentListTexts<List>& texts, QWidget* parent)
        : TFormPaymentList(workFileName, parent), m_texts(texts)
    {}

    int PaymentCount() const final { return m_list.count(); }
    bool ListFull() const final { return m_list.isFull(); }
    QString CellText(int index, int column) const final { return m_texts.cell(m_list, index, column); }
    QString CountText() const final { return m_texts.count(m_list); }
    QString TotalText() const final { return m_texts.total(m_list); }
    bool SaveList(QString* error) const final { return m_list.save(WorkFile(), error); }

    List m_list;

private:
    PaymentListTexts<List> m_texts;
};
