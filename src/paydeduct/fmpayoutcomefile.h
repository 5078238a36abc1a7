#pragma once

#include "paydeduct/payresults.h"
#include "shell/formoriginal.h"

class QAction;
class QLabel;
class TZurevGrid;

// 批量代发代扣交易结果浏览 (screen code 2): a downloaded result file shown through its template,
// with the total of the amount column. A viewer: only the template pointer is ever written.
class TfmPayoutcomefile : public TFormOriginal
{
    Q_OBJECT
public:
    explicit TfmPayoutcomefile(QWidget* parent = nullptr);

    void acImportTemplateExecute();
    void acOpenTemplateExecute();
    // 导出失败记录: the failed records as a file to convert and submit again.
    void acExportFailedExecute();
    QString TotalsText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void UseTemplate(const TPayTemplate& payTemplate);
    void ShowResults(QByteArrayView bytes);

    TPayTemplate m_template;
    // The result rows are the screen's own: browsing never replaces the records in work.
    TPayResults m_results;
    int m_templatesSeen = 0; // of the templates the editor saved
    TZurevGrid* sgDLtemp;
    QLabel* lblTotal;
};
