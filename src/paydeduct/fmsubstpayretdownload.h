#pragma once

#include "paydeduct/payretquery.h"
#include "shell/formoriginal.h"
#include "shell/recordset.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TQueryGrid;

// 代发代扣批量结果文件下载 (screen code 14): the customer's batches page by page, the result file of
// a processed one saved where the clerk chooses, and a downloaded text file made a spreadsheet.
class TFormSubstPayRetDownLoad : public TFormOriginal
{
    Q_OBJECT
public:
    explicit TFormSubstPayRetDownLoad(QWidget* parent = nullptr);

    void SpeedButton2Click(); // 查询
    void SpeedButton1Click(); // 下载结果
    void btn1Click();         // 上一页
    void btn2Click();         // 下一页
    void btn3Click();         // 转换excel
    void btn4Click();         // 设置分隔符
    void RzShapeButton2Click();

    TRecordSet& DataSet() { return m_dataSet; }
    const QString& Separator() const { return m_separator; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildConditions(QGroupBox* group);
    void Reset();
    void LoadLists();
    bool EnsureOnline();
    // Sends the query of these conditions; the screen takes them, with the rows and the page,
    // only from a reply read whole: after a failure it still shows, and pages, the query before.
    void QueryPage(const TPayRetConditions& conditions);
    void ShowPage(const TPayRetPage& page);
    void UpdatePaging();
    void cbbTRANTYPEChange();
    TPayRetConditions TakeConditions() const;
    const TPayRetBatch* SelectedBatch(int* selectedRows) const;
    // The clerk's choice of result kind; empty when cancelled.
    QString ChooseKind(const TPayRetBatch& batch);
    void Download(const QString& source);
    void ConvertFile(const QString& path);

    TRecordSet m_dataSet;
    QList<TPayRetBatch> m_batches; // by record number
    QList<TACCItem> m_accounts;
    QList<TEPAY> m_projects;
    TPayRetConditions m_conditions;
    QString m_separator = QStringLiteral("|");

    QComboBox* cbbACCNO;
    QComboBox* cbbTRANTYPE;
    QComboBox* cbbCOMPLETED;
    QComboBox* cbbEITEM;
    QLabel* lblEITEM;
    QLineEdit* edtSTARTDATE;
    QLineEdit* edtENDDATE;
    QLineEdit* edtFROMAMMOUNT;
    QLineEdit* edtTOAMMOUNT;
    QLineEdit* edtCREDITNO;
    QGroupBox* grbSel;
    QToolButton* RzShapeButton2;
    TQueryGrid* DBGrid1;
    QPushButton* btn1;
    QPushButton* btn2;
    QLabel* lblPage;
};

// 代发代扣结果下载: which records of a split batch to fetch.
class TFormSubstPayRetSelect : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSubstPayRetSelect(QWidget* parent = nullptr);
    // "A", "S" or "F" after 下 载.
    QString Choice() const;

private:
    QRadioButton* rbAll;
    QRadioButton* rbSucc;
    QRadioButton* rbFail;
};

// 设置文件分隔符.
class TFormSplitSelect : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSplitSelect(const QString& separator, QWidget* parent = nullptr);
    // The edit's text, "|" when it was left empty.
    QString Separator() const;

private:
    QLineEdit* edt1;
};
