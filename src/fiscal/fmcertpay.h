#pragma once

#include "fiscal/certpaylist.h"
#include "shell/formoriginal.h"

class QAction;
class QLabel;
class TZurevGrid;

// 中央财政批量支付文件制作 (screen code 13): up to 200 fiscal payments, written as a "|"-separated
// text file or a spreadsheet and read back from either. The list is kept in CertPay.tmp in the
// parameter directory: read when the screen is first shown, written after every change, so a
// closed program or a crash loses no entered payment.
class TFormCertPay : public TFormOriginal
{
    Q_OBJECT
public:
    explicit TFormCertPay(QWidget* parent = nullptr);

    const CertPayList& List() const { return m_list; }

    void actNewExecute();
    void actModifyExecute();
    void actDelExecute();
    void actClearExecute();
    void actExportExecute();
    void ExportExcel();
    void actImportExecute();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAction* addAction(const QString& name, const QString& caption, const std::function<void()>& run);
    // After any change of the list: grid, enabled actions, status bar, work file.
    void Changed();
    void RefreshActions();
    int CurrentIndex() const;
    void SelectIndex(int index);
    // Appends a payment unless the list is full, which it tells the clerk.
    bool Append(const TUserInput& payment);
    void SaveWork();

    CertPayList m_list;
    bool m_loaded = false;

    QAction* actNew;
    QAction* actModify;
    QAction* actDel;
    QAction* actClear;
    QAction* actExport;
    QAction* actExportExcel;
    QAction* actImport;
    TZurevGrid* Grid;
    QLabel* m_countPanel;
    QLabel* m_totalPanel;
};
