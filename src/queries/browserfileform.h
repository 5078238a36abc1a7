#pragma once

#include "queries/browsefiles.h"
#include "queries/browsevouchers.h"
#include "queries/receiptpanel.h"
#include "shell/formoriginal.h"
#include "shell/querygrid.h"
#include "shell/recordset.h"

#include <QList>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// What the two offline browsing screens share: the tool buttons, the grid over the records of
// the opened file beside the receipt panel of the clicked row, the totals line under them, and
// the opening of a file with its refusals. No server is asked.
class TBrowserFileForm : public TFormOriginal
{
    Q_OBJECT
public:
    TRecordSet& DataSet() { return m_dataSet; }
    TQueryGrid* Grid() const { return m_grid; }
    QString PanelText(const QString& name) const { return m_panel->Text(name); }

protected:
    TBrowserFileForm(TBrowseKind kind, const QString& caption, QWidget* parent);

    QPushButton* AddTool(const QString& name, const QString& caption, const QString& hint);
    // Lays the screen out once the subclass made its tools and panel; above goes over the grid.
    // The grid's widths and order are kept in Grid.xml under the screen's object name.
    void Build(const QString& gridName, const QList<TQueryColumn>& columns, TReceiptPanel* panel,
               QWidget* above = nullptr);

    // Screen readers read the texts of one side of the receipt with the side's name: 收款人全称.
    static void NameSide(TReceiptPanel* panel, const QStringList& names, const QString& side);

    // The open button: asks for a file, reads it into the data set and the shared line list,
    // shows the first record and the totals. A refused file leaves the grid empty.
    void OpenFile();
    // The selected records as vouchers, in the order they were read, previewed or printed; a
    // warning when no row is selected.
    void ShowVouchers(bool print);

    // The subclass's parts.
    virtual QStringList& SharedLines() = 0;
    virtual int TotalsContext() const = 0;
    virtual void ShowTotals(const TBrowseTotals& totals) = 0;
    // Fills the panel from the row (the grid has exactly that row selected).
    virtual void ShowRow(int row) = 0;
    // After a file was read or refused: what sits above the grid.
    virtual void FileChanged() {}
    // Whether the vouchers carry the status line of the transfer.
    virtual bool VoucherStatusShown() const { return false; }

    const TBrowseKind m_kind;
    TRecordSet m_dataSet;
    TQueryGrid* m_grid = nullptr;
    TReceiptPanel* m_panel = nullptr;
    // The totals line: 借方合计 Label1 / Label5, 贷方合计 Label2 / Label6, 总记录 lblcount.
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblcount = nullptr;
    // After a file refused at a line: that the file was read only up to it.
    QLabel* lblReadUpTo = nullptr;

private:
    void rowClicked(int row);
    void showTotals();
    void showFirstRecord();

    QVBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_tools = nullptr;
};

// The value shown in place of a sum that could not be made: some amount of the file is no number.
QString NoTotalText();
