/*
 * Lets the clerk choose which rows of a customer file to convert and, for text files, the field
 * separator. A live table previews how the first rows would become records. The dialog holds
 * references to the source and the template, and every edit rebuilds the preview through
 * PreviewRows using the current Range. accept refuses a start row past the end row. Execute runs
 * the dialog modally and returns the range, or nothing when cancelled. The dialog is a local
 * inside Execute, so the referenced arguments outlive it.
 */
#include "paydeduct/fmfilechange.h"

#include "platform/dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Number of file rows the preview asks PreviewRows for; the caption above the table quotes the
// same number.
constexpr int kPreviewRows = 20;

// The row edits accept up to nine digits and nothing else, so toInt never sees a sign or a letter.
QLineEdit* rowEdit(QWidget* parent, const QString& name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
    return edit;
}

QString verdictText(const TRowOutcome& outcome)
{
    switch (outcome.verdict) {
    case RowVerdict::Kept:
        return QStringLiteral("转换");
    case RowVerdict::Skipped:
        // A Skipped row with a reason reads as an empty row. A Skipped row without one reads
        // simply as not converted.
        return outcome.reason.isEmpty() ? QStringLiteral("不转换") : QStringLiteral("空行，不转换");
    case RowVerdict::Dropped:
        return QStringLiteral("不转换：") + outcome.reason;
    case RowVerdict::Stop:
        return QStringLiteral("无法转换：") + outcome.reason;
    }
    return {};
}

// Colours mark rows that stop the conversion, rows that are dropped, and rows that are skipped.
// Kept rows get an invalid QColor, so refreshPreview leaves their background unchanged.
QColor verdictColor(RowVerdict verdict)
{
    switch (verdict) {
    case RowVerdict::Stop:
        return QColor(255, 205, 205);
    case RowVerdict::Dropped:
        return QColor(255, 240, 180);
    case RowVerdict::Skipped:
        return QColor(230, 230, 230);
    case RowVerdict::Kept:
        break;
    }
    return {};
}

} // namespace

TFormFileChange::TFormFileChange(const TPaySource& source, const TPayTemplate& payTemplate, QWidget* owner)
    : QDialog(owner), m_source(source), m_template(payTemplate)
{
    setObjectName(QStringLiteral("FormFileChange"));
    setWindowTitle(QStringLiteral("文件转换"));

    grdPreview = new QTableWidget(this);
    grdPreview->setObjectName(QStringLiteral("grdPreview"));
    grdPreview->setAccessibleName(QStringLiteral("转换预览"));
    grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPreview->verticalHeader()->hide();
    auto* previewLabel = new QLabel(QStringLiteral("转换预览（文件前%1行）：").arg(kPreviewRows), this);
    previewLabel->setBuddy(grdPreview);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确认"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormFileChange::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormFileChange::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildRangeGroup());
    layout->addWidget(previewLabel);
    layout->addWidget(grdPreview, 1);
    layout->addWidget(buttons);
    resize(640, 420);
    refreshPreview();
    edtBegin->setFocus();
}

QWidget* TFormFileChange::buildRangeGroup()
{
    const TConvertRange full = FullRange(m_source, m_template);
    auto* group = new QGroupBox(QStringLiteral("请输入转换开始行和结束行"), this);
    auto* form = new QFormLayout(group);
    edtBegin = rowEdit(group, QStringLiteral("edtBegin"), QStringLiteral("1"));
    // The end edit starts at the last row of FullRange, so the default range covers rows 1 through
    // last.
    edtEnd = rowEdit(group, QStringLiteral("edtEnd"), QString::number(full.last));
    // The separator edit starts at the separator that FullRange reports for the file.
    Edit1 = new QLineEdit(full.fileSeparator, group);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    form->addRow(QStringLiteral("开始行："), edtBegin);
    form->addRow(QStringLiteral("结束行："), edtEnd);
    form->addRow(QStringLiteral("分隔符："), Edit1);
    // A spreadsheet has cells, not separators.
    form->setRowVisible(Edit1, m_source.kind == PayFileKind::Text);
    connect(edtBegin, &QLineEdit::textEdited, this, &TFormFileChange::beginEdited);
    // Each edit rebuilds the preview immediately. The start edit goes through beginEdited first.
    connect(edtEnd, &QLineEdit::textEdited, this, &TFormFileChange::refreshPreview);
    connect(Edit1, &QLineEdit::textEdited, this, &TFormFileChange::refreshPreview);
    return group;
}

void TFormFileChange::beginEdited()
{
    // The validator accepts digits only, so a value below 1 can only be zeros such as "0" or "00".
    // Such a start becomes 2. An empty start is left alone, and Range reads it as 1.
    if (!edtBegin->text().isEmpty() && edtBegin->text().toInt() < 1)
        edtBegin->setText(QStringLiteral("2"));
    refreshPreview();
}

TConvertRange TFormFileChange::Range() const
{
    TConvertRange range;
    // An empty end edit gives 0 from toInt. With the start at 1, that makes first > last, so
    // accept refuses until an end row is entered.
    range.first = edtBegin->text().isEmpty() ? 1 : edtBegin->text().toInt();
    range.last = edtEnd->text().toInt();
    range.fileSeparator = Edit1->text();
    return range;
}

void TFormFileChange::accept()
{
    const TConvertRange range = Range();
    // Example: start 8 and end 5 shows the warning, focuses the start edit and keeps the dialog
    // open.
    if (range.first > range.last) {
        Warn(QStringLiteral("开始行不能大于结束行！"), Caption::system());
        edtBegin->setFocus();
        return;
    }
    QDialog::accept();
}

void TFormFileChange::refreshPreview()
{
    // The preview is rebuilt from scratch on every call, so it always matches the current edits.
    const QList<TRowOutcome> rows = PreviewRows(m_source, m_template, Range(), kPreviewRows);
    const QStringList names = m_template.columnNames();
    // Columns are the row number, then one per template column, then the verdict text.
    QStringList headers{QStringLiteral("行号")};
    headers += names;
    headers.append(QStringLiteral("说明"));
    grdPreview->clear();
    grdPreview->setColumnCount(int(headers.size()));
    grdPreview->setHorizontalHeaderLabels(headers);
    grdPreview->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const TRowOutcome& outcome = rows[r];
        QStringList cells{QString::number(outcome.row)};
        for (int k = 0; k < names.size(); ++k)
            cells.append(outcome.fields.value(k));
        cells.append(verdictText(outcome));
        const QColor background = verdictColor(outcome.verdict);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Every cell of a marked row is painted, so the whole row stands out.
            if (background.isValid())
                item->setBackground(background);
            grdPreview->setItem(r, c, item);
        }
    }
    grdPreview->resizeColumnsToContents();
}

std::optional<TConvertRange> TFormFileChange::Execute(const TPaySource& source,
                                                      const TPayTemplate& payTemplate, QWidget* owner)
{
    TFormFileChange dialog(source, payTemplate, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The range is read before the dialog is destroyed, while its edits still exist.
    return dialog.Range();
}
