#pragma once

#include "records/payinfo.h"

#include <QDialog>

#include <optional>
#include <vector>

class QAction;
class QToolBar;
class TZurevGrid;

// The frame of the two account choosers: a toolbar and a grid of book entries. "选中", a double
// click or Enter chooses the current row; "退出" or Escape leaves without choosing.
class TFormSelAccount : public QDialog
{
    Q_OBJECT
public:
    TZurevGrid* Grid() const { return m_grid; }
    // The chosen entry's row (0-based), or -1.
    int CurrentIndex() const;

protected:
    TFormSelAccount(const QString& caption, const QStringList& columnTitles, QWidget* parent);
    QAction* AddAction(const QString& name, const QString& caption, const std::function<void()>& run);
    void AddSelectAndSearch();
    void AddExit();
    void Refresh();
    void SelectIndex(int index);

    virtual int RowCount() const = 0;
    virtual QString CellText(int column, int index) const = 0;

    void keyPressEvent(QKeyEvent* event) override;

private:
    void Choose();

    QToolBar* m_toolBar;
    TZurevGrid* m_grid;
    QList<QAction*> m_rowActions;
};

// 付款账号查询: the payer book, or only its signed accounts.
class TFormSelPayer final : public TFormSelAccount
{
    Q_OBJECT
public:
    // filter "0" lists signed accounts only; the cursor starts on currentAccNo.
    static std::optional<TPayerInfo> SelectPayer(const QString& currentAccNo, const QString& filter,
                                                 QWidget* parent = nullptr);
    TFormSelPayer(const QString& currentAccNo, const QString& filter, QWidget* parent = nullptr);
    const PayerList& Rows() const { return m_rows; }

protected:
    int RowCount() const override { return int(m_rows.size()); }
    QString CellText(int column, int index) const override;

private:
    PayerList m_rows;
};

// 收款账户查询: the payee book followed by the local book (payee-book rows in light blue), or
// only the payee book's signed accounts. New payees join the local book; changes are saved to
// the book the row came from.
class TFormSelPayee final : public TFormSelAccount
{
    Q_OBJECT
public:
    static std::optional<TPayeeInfo> SelectPayee(const QString& currentAccNo, const QString& filter,
                                                 QWidget* parent = nullptr);
    TFormSelPayee(const QString& currentAccNo, const QString& filter, QWidget* parent = nullptr);
    const PayeeList& Rows() const { return m_rows; }
    bool FromPayeeBook(int index) const;

    static QColor PayeeBookColor();

protected:
    int RowCount() const override { return int(m_rows.size()); }
    QString CellText(int column, int index) const override;

private:
    struct Source
    {
        bool payeeBook;
        std::size_t index; // in its book
    };
    void NewPayee();
    void ModifyPayee();

    PayeeList m_rows;
    std::vector<Source> m_sources;
};
