/*
 * Edits a pay and deduct template. The grid shows m_columns, each column's name with its position
 * in the file, and the group below holds the separator, amount column, worksheet, bank-number
 * column and end-sign settings. Insert, modify and delete change m_columns and redraw through
 * Changed, which also enables the actions. Open loads an XML template into both grid and settings.
 * Saving checks the template, may save the pay file's records first, clears them, writes the XML,
 * applies the template to the pay file, stores it in the work data and points templet.xml at it.
 * m_saved marks whether the last change was saved, and reject asks before closing when it was not.
 */
#include "paydeduct/fmconstmp.h"

#include "paydeduct/fmcolinfoinput.h"
#include "paydeduct/fmpayfile.h"
#include "paydeduct/templatecolumns.h"
#include "platform/dialogs.h"
#include "records/amounts.h"
#include "shell/accessiblevalue.h"
#include "shell/datamain.h"
#include "shell/namedaction.h"
#include "shell/toolbar.h"
#include "shell/zurevgrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

void warnSystem(const QString& text)
{
    Warn(text, Caption::system());
}

QWidget* withNote(QWidget* edit, const QString& note)
{
    // The edit moves into a new box under its old parent, with the note stretched beside it; the
    // edit is returned inside that box.
    auto* box = new QWidget(edit->parentWidget());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    edit->setParent(box);
    row->addWidget(edit);
    row->addWidget(new QLabel(note, box), 1);
    return box;
}

} // namespace

TFormconstmp::TFormconstmp(TfmPayFile* payFile) : QDialog(payFile), m_payFile(payFile)
{
    setObjectName(QStringLiteral("Formconstmp"));
    setWindowTitle(QStringLiteral("制定代发代扣模板"));

    auto* bar = new TToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AddNamedAction(bar, QStringLiteral("acOpen"), QStringLiteral("打开模板"), this,
                   &TFormconstmp::acOpenExecute);
    // Insert is never disabled, since an empty template must be able to gain its first column.
    QAction* acInsert = AddNamedAction(bar, QStringLiteral("acInsert"), QStringLiteral("新增列"), this,
                                       &TFormconstmp::acInsertExecute);
    acModify = AddNamedAction(bar, QStringLiteral("acModify"), QStringLiteral("修改列"), this,
                              &TFormconstmp::acModifyExecute);
    acDelete = AddNamedAction(bar, QStringLiteral("acDelete"), QStringLiteral("删除列"), this,
                              &TFormconstmp::acDeleteExecute);
    acexport = AddNamedAction(bar, QStringLiteral("acexport"), QStringLiteral("保存模板"), this,
                              &TFormconstmp::acexportExecute);
    AddNamedAction(bar, QStringLiteral("acExit"), QStringLiteral("退出"), this, &TFormconstmp::reject);

    sgcontmp = new TZurevGrid(this);
    sgcontmp->setObjectName(QStringLiteral("sgcontmp"));
    sgcontmp->setAccessibleName(QStringLiteral("模板列"));
    sgcontmp->setToolTip(QStringLiteral("请点击新增或修改按钮来新增和修改相应的模板数据"));
    sgcontmp->SetFixedCols(0);
    sgcontmp->SetRowSelect(true);
    sgcontmp->Columns().Clear();
    sgcontmp->Columns().Add(QStringLiteral("列名称"), 220);
    sgcontmp->Columns().Add(QStringLiteral("文件中列位置"), 120);
    // Row 0 is the header, so grid row 1 shows m_columns[0].
    sgcontmp->OnGetCellText = [this](int col, int row, QString& text) {
        const int index = row - 1;
        if (index >= 0 && index < m_columns.size())
            text = col == 0 ? m_columns[index].ColName : m_columns[index].ColPosition;
    };
    // A double click edits only when modifying is allowed, the same rule as the action.
    connect(sgcontmp, &TZurevGrid::CellDoubleClicked, this, [this] {
        if (acModify->isEnabled())
            acModifyExecute();
    });
    sgcontmp->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction* action : {acInsert, acModify, acDelete})
        sgcontmp->addAction(action);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(sgcontmp, 1);
    layout->addWidget(buildSettings());
    setFixedSize(520, 330);
    // Run once with no columns, so modify, delete and save start disabled.
    Changed(0);
}

// Digits only; the amount column and the worksheet fall back to 1 as soon as they are empty or 0.
QLineEdit* TFormconstmp::numberEdit(const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QString::fromLatin1(name));
    // Up to six digits, none included, so an edit may be empty while typing; the largest value is
    // 999999.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edit));
    return edit;
}

QWidget* TFormconstmp::buildSettings()
{
    auto* group = new QGroupBox(QStringLiteral("设置模板相关参数"), this);
    edtsep = new QLineEdit(QStringLiteral("|"), group);
    edtsep->setObjectName(QStringLiteral("edtsep"));
    // A separator left blank goes back to "|" when editing ends.
    connect(edtsep, &QLineEdit::editingFinished, this, [this] {
        if (TrimBlanks(edtsep->text()).isEmpty())
            edtsep->setText(QStringLiteral("|"));
    });
    edtMoney = numberEdit("edtMoney", QStringLiteral("1"));
    edtWordAround = numberEdit("edtWordAround", QStringLiteral("1"));
    for (QLineEdit* edit : {edtMoney, edtWordAround}) {
        // Setting "1" from inside the handler raises textChanged again, but "1" is neither empty
        // nor 0, so the handler runs only once more. Example: "00" converts to 0 and becomes "1".
        connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
            if (text.isEmpty() || text.toInt() == 0)
                edit->setText(QStringLiteral("1"));
        });
    }
    // Starts empty, which means no bank-number column.
    edtUBankAcol = numberEdit("edtUBankAcol", QString());
    cbxAddEndSign = new QCheckBox(QStringLiteral("在代发代扣文本记录末尾添加结束符"), group);
    cbxAddEndSign->setObjectName(QStringLiteral("cbxAddEndSign"));

    auto* form = new QFormLayout(group);
    const auto addRow = [&](const QString& label, QLineEdit* edit, const QString& note) {
        auto* caption = new QLabel(label, group);
        caption->setBuddy(edit);
        edit->setAccessibleName(SpokenCaption(label)); // the caption sits outside the edit's row
        form->addRow(caption, withNote(edit, note));
    };
    addRow(QStringLiteral("分割符："), edtsep, QStringLiteral("注：也可不输，默认为‘|’"));
    addRow(QStringLiteral("金额列："), edtMoney, QStringLiteral("注：金额必须指定"));
    addRow(QStringLiteral("工作区："), edtWordAround, QStringLiteral("注：针对Excel文件中的工作区"));
    addRow(QStringLiteral("联合号列："), edtUBankAcol,
           QStringLiteral("注：也可不输，默认为空，表示没有联行号。"));
    form->addRow(cbxAddEndSign);
    return group;
}

TPayTemplate TFormconstmp::CurrentTemplate() const
{
    TPayTemplate result;
    // A separator with text is kept untrimmed, so its blanks are part of it; only the number
    // settings are trimmed.
    result.ListSeparator = TrimBlanks(edtsep->text()).isEmpty() ? QStringLiteral("|") : edtsep->text();
    result.Money = TrimBlanks(edtMoney->text());
    result.UbankNo = TrimBlanks(edtUBankAcol->text());
    result.WorkAround = TrimBlanks(edtWordAround->text());
    result.IfAddEndSign = cbxAddEndSign->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    result.Columns = m_columns;
    return result;
}

int TFormconstmp::CurrentIndex() const
{
    // Can be -1 on the header row, or past the end once the grid has more rows than the list.
    return sgcontmp->Row() - sgcontmp->FixedRows();
}

void TFormconstmp::Changed(int selectIndex)
{
    SetGridRows(*sgcontmp, int(m_columns.size()));
    if (!m_columns.isEmpty())
        sgcontmp->FocusCell(0, std::clamp(selectIndex, 0, int(m_columns.size()) - 1) + 1);
    RefreshActions();
}

void TFormconstmp::RefreshActions()
{
    // Only the first column's name is checked, so a list whose first name is blank disables
    // modify, delete and save.
    const bool hasColumn = !m_columns.isEmpty() && !TrimBlanks(m_columns[0].ColName).isEmpty();
    for (QAction* action : {acModify, acDelete, acexport})
        action->setEnabled(hasColumn);
}

// Only reports: the change that was just made stays in m_columns, and the cursor moves to the row
// named, shifted by one for the header.
bool TFormconstmp::acSaveExecute()
{
    int row = 0;
    const QString problem = ColumnListProblem(m_columns, &row);
    if (!problem.isEmpty()) {
        warnSystem(problem);
        sgcontmp->FocusCell(0, row + 1);
        return false;
    }
    return true;
}

void TFormconstmp::acInsertExecute()
{
    // Inserts below the cursor. Example: 3 columns and the cursor on index 1 insert at index 2,
    // shown as position 3; on the header or an empty list it inserts at index 0.
    const int index = m_columns.isEmpty() ? 0 : std::clamp(CurrentIndex() + 1, 0, int(m_columns.size()));
    const QString name = TFormColInfoInput::Execute(QString::number(index + 1), QString(), this);
    // An empty name means the input dialog was cancelled.
    if (name.isEmpty())
        return;
    m_columns.insert(index, {name, QString()});
    RenumberColumns(m_columns);
    Changed(index);
    acSaveExecute();
    // Any column change makes the template unsaved, even when the list check above failed.
    m_saved = false;
}

void TFormconstmp::acModifyExecute()
{
    const int index = CurrentIndex();
    if (index < 0 || index >= m_columns.size())
        return;
    const QString name =
        TFormColInfoInput::Execute(QString::number(index + 1), m_columns[index].ColName, this);
    if (name.isEmpty())
        return;
    // The column's position is set straight from its place in the list.
    m_columns[index] = {name, QString::number(index + 1)};
    Changed(index);
    acSaveExecute();
    m_saved = false;
}

void TFormconstmp::acDeleteExecute()
{
    const int index = CurrentIndex();
    // Reached when the cursor is on the header or past the list.
    if (index < 0 || index >= m_columns.size()) {
        warnSystem(QStringLiteral("不能删除表头"));
        return;
    }
    if (Dialogs().message({Caption::system(), QStringLiteral("确实要删除列吗？"), DialogIcon::Question,
                           DialogButtons::YesNo}) != DialogAnswer::Yes)
        return;
    m_columns.removeAt(index);
    RenumberColumns(m_columns);
    Changed(index);
    acSaveExecute();
    m_saved = false;
}

void TFormconstmp::acOpenExecute()
{
    const QString path = Dialogs().openFileName(
        {QStringLiteral("打开模板"), DataMain().DfdkDir(), {}, QStringLiteral("XML文件 (*.xml)")});
    if (path.isEmpty())
        return;
    QFile file(path);
    // The default message covers a file that cannot be opened; ParsePayTemplate may replace it
    // with its own reason.
    QString message = PayTemplateText::notXml();
    const std::optional<TPayTemplate> opened =
        file.open(QIODevice::ReadOnly) ? ParsePayTemplate(file.readAll(), &message) : std::nullopt;
    if (!opened) {
        warnSystem(message);
        return;
    }
    // Opening replaces the columns and every setting but leaves m_saved as it was.
    m_columns = opened->Columns;
    edtsep->setText(opened->ListSeparator);
    edtMoney->setText(opened->Money);
    edtUBankAcol->setText(opened->UbankNo);
    edtWordAround->setText(opened->WorkAround);
    cbxAddEndSign->setChecked(opened->addsEndSign());
    Changed(0);
}

void TFormconstmp::acexportExecute()
{
    const TPayTemplate payTemplate = CurrentTemplate();
    const QString problem = TemplateSaveProblem(payTemplate);
    if (!problem.isEmpty()) {
        warnSystem(problem);
        // The focus goes to the amount column whatever the problem was.
        edtMoney->setFocus();
        return;
    }
    // The records are emptied for the new template: on the clerk's word they go to a file first,
    // and stay, with the editor open, when they could not.
    if (m_payFile->HasFirstRecord() &&
        AskYesNo(QStringLiteral("是否保存模板中已有的数据？"), Caption::system()) &&
        !(m_payFile->acSaveExecute() && m_payFile->acOutportExecute()))
        return;
    // The template's end-sign setting goes to the pay file together with the clearing of its
    // records.
    m_payFile->ClearRecords();
    m_payFile->SetEndSign(cbxAddEndSign->isChecked());
    const QString dfdk = DataMain().DfdkDir();
    // The template folder is created if it is missing, before the save dialog opens in it.
    if (!QDir().mkpath(dfdk)) {
        warnSystem(QStringLiteral("模板保存错误，请检查磁盘！"));
        return;
    }
    const QString path = Dialogs().saveFileName(
        {QStringLiteral("保存模板"), dfdk, {}, QStringLiteral("XML文件 (*.xml)"), QStringLiteral("xml")});
    if (path.isEmpty())
        return;
    QString error;
    if (!SavePayTemplate(payTemplate, path, &error)) {
        warnSystem(error);
        return;
    }
    // Applied only after the XML file is written.
    m_payFile->ApplyTemplate(payTemplate);
    TPayDeductWork& work = DataMain().Work.PayDeduct;
    work.SavedTemplate = payTemplate;
    // Counts the templates saved in the work data, alongside the latest one.
    ++work.SavedTemplates;
    Changed(CurrentIndex());
    Inform(QStringLiteral("模板文件导出成功！"), Caption::system());
    // A pointer file that cannot be written only warns; the template still counts as saved.
    if (!SaveTemplatePointer(DataMain().DfdkFile(QStringLiteral("templet.xml")), path, &error))
        warnSystem(error);
    m_saved = true;
}

void TFormconstmp::reject()
{
    // Runs for the exit action and for Escape; with unsaved changes, anything but Ok keeps the
    // editor open.
    if (!m_saved && Dialogs().message({Caption::system(), QStringLiteral("当前模板尚未保存，是否退出？"),
                                       DialogIcon::Question, DialogButtons::OkCancel}) != DialogAnswer::Ok)
        return;
    QDialog::reject();
}

void TFormconstmp::Execute(TfmPayFile* payFile)
{
    TFormconstmp dialog(payFile);
    // The result is not used; the work is done by the actions while the dialog is open.
    dialog.exec();
}
