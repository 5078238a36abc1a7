#pragma once

#include "records/fiscal.h"

#include <QDialog>

#include <functional>
#include <optional>

class TZurevGrid;

// The frame of the three fiscal choosers: a toolbar and a grid over one of the fiscal books.
// "选中", a double click or Enter closes with OK; "退出" or Escape cancels.
class TFormSelectCert : public QDialog
{
    Q_OBJECT
public:
    using CellTextFn = std::function<QString(int column, int index)>;

    TFormSelectCert(const QString& name, const QString& caption, const QStringList& columnTitles,
                    int rowCount, CellTextFn cellText, QWidget* parent = nullptr);
    TZurevGrid* Grid() const { return m_grid; }
    // The row under the cursor (0-based), or -1.
    int CurrentIndex() const;

    // Shows the chooser modally; the index of the chosen row, when closed with OK over a
    // non-empty book.
    std::optional<std::size_t> Choose();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TZurevGrid* m_grid;
    int m_rowCount;
    CellTextFn m_cellText;
};

// 选择中央财政支付付款人信息, 选择中央财政支付收款人信息 and the additional-info chooser, each over
// its book in the data service.
std::optional<TCertPayer> SelectCertPayer(QWidget* parent = nullptr);
std::optional<TCertPayee> SelectCertPayee(QWidget* parent = nullptr);
std::optional<TCertAddInfo> SelectCertPayAddInfo(QWidget* parent = nullptr);
