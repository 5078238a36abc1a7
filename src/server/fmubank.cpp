/*
 * Builds the dialog that updates the bank reference files in the parameter directory. Three ways
 * in are offered. A single-file choice asks for a source file and converts it with
 * RunRefDataUpdate. The package choice and the restore button both go through previewAndApply.
 * That method shows a refusal, or a preview to confirm and then applies it. Both conversion routes
 * record their outcome in m_updateDone. After a confirmed apply, the restore button is re-enabled
 * or disabled to match whether a previous set exists.
 */
#include "server/fmubank.h"

#include "platform/dialogs.h"
#include "server/fmrefdatapreview.h"
#include "server/refdatapackage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The empty QString entries become blank lines when the list is joined with newlines.
QString notice()
{
    return QStringList{
        QStringLiteral("友好提示："),
        QString(),
        QStringLiteral("  ① 更新文件请到澄行企业网银服务管理_更新客户端软"),
        QStringLiteral("       件参数下下载。"),
        QString(),
        QStringLiteral("  ② 下载后的更新文件文件为zhlhh_unload.tar.gz压缩文件，"),
        QStringLiteral("       请先使用WinRar或WinZip等解压缩工具进行解压，以"),
        QStringLiteral("       便更新。"),
        QString(),
        QStringLiteral("  ③ 更新文件时需同时更新以下三个文件。"),
    }
        .join(u'\n');
}

QRadioButton* addChoice(QGroupBox* group, const char* name, const QString& text)
{
    auto* button = new QRadioButton(text, group);
    button->setObjectName(QLatin1StringView(name));
    group->layout()->addWidget(button);
    return button;
}

} // namespace

TFormUBank::TFormUBank(const QString& paramDir, QWidget* owner) : QDialog(owner), m_paramDir(paramDir)
{
    setWindowTitle(QStringLiteral("他行信息文件更新"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* label = new QLabel(notice(), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);

    auto* group = new QGroupBox(QStringLiteral("请选择需要更新的文件"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    group->setLayout(new QVBoxLayout);
    m_areaFile = addChoice(group, "rdbtnAreaFile", QStringLiteral("省市地区文件更新（AREACODE.TXT）"));
    m_bankFile = addChoice(group, "rdbtnUBankFile", QStringLiteral("他行信息文件更新（OTHERBANKCODE.TXT）"));
    // This button is not kept: selectedKind returns Outlet when neither the area button nor the
    // bank button is checked.
    addChoice(group, "rdbtnUBranchFile", QStringLiteral("他行网点信息文件更新（UBANKCODE.TXT）"));
    m_package = addChoice(group, "rdbtnPackage", QStringLiteral("三个文件一次更新（zhlhh_unload.tar.gz）"));
    m_areaFile->setChecked(true);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Neither button is auto-default, so Enter does not press whichever one has focus.
    ok->setAutoDefault(false);
    buttons->addWidget(ok);
    m_restore = new QPushButton(QStringLiteral("恢复上次的联行号文件"), this);
    m_restore->setObjectName(QStringLiteral("btnRestore"));
    m_restore->setAutoDefault(false);
    buttons->addWidget(m_restore);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFormUBank::btnOKClick);
    connect(m_restore, &QPushButton::clicked, this, &TFormUBank::btnRestoreClick);
    updateRestoreButton();
}

RefDataKind TFormUBank::selectedKind() const
{
    if (m_areaFile->isChecked())
        return RefDataKind::Area;
    return m_bankFile->isChecked() ? RefDataKind::Bank : RefDataKind::Outlet;
}

void TFormUBank::btnOKClick()
{
    // Tested first, because selectedKind would otherwise treat the package choice as Outlet.
    if (m_package->isChecked()) {
        updateFromPackage();
        return;
    }
    const QString source = Dialogs().openFileName({QStringLiteral("打开"), {}, {}, {}});
    // An empty name means the clerk cancelled the file dialog.
    if (source.isEmpty())
        return;
    const QString message = RunRefDataUpdate(selectedKind(), source, m_paramDir, &m_updateDone);
    // Here the caption depends on whether the returned text equals the done message;
    // previewAndApply uses m_updateDone instead.
    Inform(message, message == RefDataDoneMessage() ? Caption::system() : Caption::hint());
}

void TFormUBank::updateFromPackage()
{
    const QString package = Dialogs().openFileName(
        {QStringLiteral("打开"), {}, {}, QStringLiteral("联行号压缩文件 (*.tar.gz *.tgz);;所有文件 (*)")});
    if (!package.isEmpty())
        previewAndApply(PrepareRefDataPackage(package, m_paramDir));
}

void TFormUBank::btnRestoreClick()
{
    previewAndApply(PrepareRefDataRestore(m_paramDir));
}

void TFormUBank::previewAndApply(const TRefDataPrepared& prepared)
{
    // Without a prepared update, only the refusal text is shown and no file changes.
    if (!prepared.update) {
        Inform(prepared.refusal);
        return;
    }
    // If the clerk cancels the preview, nothing is applied and the restore button stays as it was.
    if (!TFormRefDataPreview::Confirm(RefDataPreviewLines(*prepared.update), this))
        return;
    const QString message = ApplyRefDataUpdate(*prepared.update, m_paramDir, &m_updateDone);
    Inform(message, m_updateDone ? Caption::system() : Caption::hint());
    // A package that was just applied can leave a previous set behind, and a restore can use one
    // up, so the button is checked again.
    updateRestoreButton();
}

void TFormUBank::updateRestoreButton()
{
    m_restore->setEnabled(HasPreviousRefDataSet(m_paramDir));
}
