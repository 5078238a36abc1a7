// The files of the file-making screen: conversion of customer files, import, export.
#include "paydeduct/fmfilechange.h"
#include "paydeduct/fmpayfile.h"
#include "paydeduct/payconvert.h"
#include "paydeduct/recordline.h"
#include "paydeduct/templatechoice.h"
#include "platform/dialogs.h"
#include "platform/savefile.h"
#include "platform/spreadsheet.h"
#include "records/separatorbytes.h"
#include "shell/datamain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

// Records taken in as they are: what the bank would refuse is shown at once, to correct in place.
const QString kFixBeforeSubmitting =
    QStringLiteral("以下记录不符合金额规则，提交前请修改（双击一行可选中该记录）：");

void warnSystem(const QString& text)
{
    Warn(text, Caption::system());
}

// Converts with a progress box the clerk can cancel; it shows only when the work takes a while.
TConvertResult convertWithProgress(const TPaySource& source, const TPayTemplate& payTemplate,
                                   const TConvertRange& range, QWidget* owner)
{
    // The range 0..1 is only a start: the callback sets the real maximum once ConvertSource
    // reports a total.
    QProgressDialog progress(QStringLiteral("正在转换文件…"), QStringLiteral("取消"), 0, 1, owner);
    progress.setObjectName(QStringLiteral("ProgressConvert"));
    progress.setWindowTitle(QStringLiteral("文件转换"));
    progress.setWindowModality(Qt::WindowModal);
    // The box appears only after 400 ms of work, so a short conversion never flashes it. With
    // auto-reset off, reaching the maximum leaves the value in place rather than resetting the
    // dialog.
    progress.setMinimumDuration(400);
    progress.setAutoReset(false);
    return ConvertSource(source, payTemplate, range, [&progress](int done, int total) {
        // A total of 0 would give a 0..0 range, which Qt shows as a busy indicator. The floor of 1
        // keeps a normal bar: total 0, done 0 shows 0 of 1.
        progress.setMaximum(std::max(total, 1));
        progress.setValue(done);
        // Returning false asks ConvertSource to stop; the caller treats a result with cancelled
        // set as nothing to do.
        return !progress.wasCanceled();
    });
}

} // namespace

void TfmPayFile::acExchangeExecute()
{
    if (!HasTemplate()) {
        Warn(QStringLiteral("请先打开模板，再使用此功能"), Caption::system());
        return;
    }
    const QString path =
        Dialogs().openFileName({QStringLiteral("转换外部批量代发代扣文件"),
                                {},
                                {},
                                QStringLiteral("代发代扣文件 (*.txt *.xls *.xlsx);;所有文件 (*)")});
    // A cancelled dialog gives an empty path, and a file whose kind is Unknown is passed over
    // without a message.
    if (!path.isEmpty() && PayFileKindOf(path) != PayFileKind::Unknown)
        ConvertFile(path);
}

void TfmPayFile::ConvertFile(const QString& path)
{
    const TPayTemplate& payTemplate = Work().Template;
    QString error;
    // The source is read through the template, and a failure is reported with the error text the
    // reader fills in.
    const std::optional<TPaySource> source = ReadPaySource(path, payTemplate, &error);
    if (!source) {
        warnSystem(error);
        return;
    }
    // The clerk picks the rows to convert. No range means the dialog was dismissed, and nothing in
    // work changes.
    const std::optional<TConvertRange> range = TFormFileChange::Execute(*source, payTemplate, this);
    if (!range)
        return;
    const TConvertResult result = convertWithProgress(*source, payTemplate, *range, this);
    if (result.cancelled)
        return;
    if (!result.ok()) {
        warnSystem(result.stopMessage);
        return;
    }
    // Converted records are appended to those already in work, which is why no MayDropRecords
    // question comes first, unlike import.
    Work().PayRecords += result.records;
    // Converted records exist nowhere else yet: closing the screen must ask about them.
    if (!result.records.isEmpty())
        Work().Exported = false;
    Refill();
    // Rows the converter skipped are listed only after the grid shows the kept ones.
    if (!result.droppedRows.isEmpty())
        Warn(DroppedRowsMessage(result.droppedRows));
    // The check result is not used here: unfit records stay in work and are only listed for
    // correction.
    ConfirmRecordChecks(kFixBeforeSubmitting);
}

void TfmPayFile::acImportExecute()
{
    if (!HasTemplate()) {
        warnSystem(QStringLiteral("请先打开要使用的模板文件"));
        return;
    }
    // Import replaces the records, so unsaved ones are settled with the clerk before the file
    // dialog opens.
    if (!MayDropRecords())
        return;
    const QString path = Dialogs().openFileName(
        {QStringLiteral("导入已有代发代扣文件"), {}, {}, QStringLiteral("所有文件(*.*)")});
    if (path.isEmpty())
        return;
    QString error;
    const std::optional<QStringList> read = ReadRecordFile(path, &error);
    if (!read) {
        warnSystem(error);
        return;
    }
    const QStringList& lines = *read;
    if (lines.isEmpty()) {
        warnSystem(QStringLiteral("打开的文件内容为空！"));
        return;
    }
    Work().PayRecords = lines;
    // The records came from a file, so they already exist outside the program and closing need not
    // ask about them.
    Work().Exported = true;
    // Edit mode is left before Refill, so the grid is rebuilt showing the new records rather than
    // rows being typed.
    SetEditMode(false);
    Refill();
    ConfirmRecordChecks(kFixBeforeSubmitting);
}

bool TfmPayFile::acOutportExecute()
{
    // Both a template and a first record are needed; an empty grid has nothing to write.
    if (!HasTemplate() || !HasFirstRecord()) {
        warnSystem(QStringLiteral("当前没有数据可以导出！"));
        return false;
    }
    const QString path = Dialogs().saveFileName({QStringLiteral("导出代发代扣记录到文件"),
                                                 {},
                                                 {},
                                                 QStringLiteral("文本文件 (*.txt);;Excel文件(*.xls *.xlsx)"),
                                                 QStringLiteral("txt")});
    // Cancelling the save dialog or a failed write returns false, and then no copy is made in
    // dfdk.
    if (path.isEmpty() || !ExportTo(path))
        return false;
    // The copy in dfdk is a convenience: failing it never spoils the export itself.
    QDir().mkpath(DataMain().DfdkDir());
    // The copy holds the records as XML with the template's column names. Its path comes from
    // RecordsCopyPath, given the dfdk directory and the export path.
    SaveFileAtomically(RecordsCopyPath(DataMain().DfdkDir(), path),
                       RecordsXmlBytes(Work().PayRecords, Work().Template.columnNames(), Work().Separator));
    return true;
}

bool TfmPayFile::ExportTo(const QString& path)
{
    TPayDeductWork& work = Work();
    QString error;
    // The extension decides the format. A sheet path gets workbook rows built from the records;
    // every other path gets separator-joined text.
    if (PayFileKindOf(path) == PayFileKind::Sheet) {
        if (!WriteWorkbook(path,
                           ExportSheetRows(work.PayRecords, work.Template.columnNames(), work.Separator),
                           &error)) {
            warnSystem(error);
            return false;
        }
        return true;
    }
    TCellProblem problem;
    const std::optional<QByteArray> bytes =
        ExportTextBytes(work.PayRecords, work.Separator, work.Template.addsEndSign(), &problem);
    if (!bytes) {
        warnSystem(problem.message);
        return false;
    }
    // Records whose cells hide the separator are shown for the clerk to confirm; declining writes
    // nothing.
    if (!ConfirmHiddenSeparator(
            HiddenSeparatorRecordsWarning(work.PayRecords, work.Template.columnNames(), work.Separator)))
        return false;
    // Exported is set only after the save succeeds, so a failed write leaves the records counted
    // as unsaved.
    if (!SaveFileAtomically(path, *bytes, &error)) {
        warnSystem(error);
        return false;
    }
    work.Exported = true;
    return true;
}
