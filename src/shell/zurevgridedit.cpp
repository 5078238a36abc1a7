// In-place editing of the callback grid: one line editor laid over the current cell. The grid
// stores no text, so a finished edit goes back to the screen through OnSetEditText.
#include "platform/gbk.h"
#include "shell/zurevgrid.h"

#include <QKeyEvent>
#include <QLineEdit>

// Enter, Tab and Escape belong to the grid while a cell is edited; leaving the editor otherwise
// keeps what was typed, as a clerk expects of a form.
class TInplaceEdit : public QLineEdit
{
public:
    // A child of the grid itself, not of its viewport: assistive technology then finds the editor
    // where the grid's accessible table puts it, as its current cell.
    TInplaceEdit(TZurevGrid& grid, int limit) : QLineEdit(&grid), m_grid(grid), m_limit(limit)
    {
        setFrame(false);
        connect(this, &QLineEdit::textEdited, this, &TInplaceEdit::keepWithinLimit);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                m_grid.CloseEditor(true);
                m_grid.moveToNextEditCell();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                m_grid.CloseEditor(false);
                return true;
            }
        }
        return QLineEdit::event(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (event->reason() != Qt::PopupFocusReason && m_grid.EditorOpen())
            m_grid.CloseEditor(true);
    }

private:
    // The limit counts GBK bytes, as the record file does.
    void keepWithinLimit(const QString& text)
    {
        if (m_limit > 0 && Gbk::byteLength(text) > m_limit)
            setText(Gbk::leftBytes(text, m_limit));
    }

    TZurevGrid& m_grid;
    int m_limit;
};

int TZurevGrid::GetEditLimit() const
{
    return m_current.col < ColCount() ? m_columns[m_current.col].Size() : 0;
}

void TZurevGrid::SetEditing(bool on)
{
    if (!on)
        CloseEditor(true);
    m_editing = on;
    viewport()->update();
}

bool TZurevGrid::EditorOpen() const
{
    return m_editor != nullptr;
}

QLineEdit* TZurevGrid::Editor() const
{
    return m_editor;
}

void TZurevGrid::OpenEditor(const std::optional<QString>& text)
{
    if (!m_editing || m_current.row < m_fixedRows || m_current.col < m_fixedCols)
        return;
    CloseEditor(true);
    scrollIntoView(m_current);
    auto* editor = new TInplaceEdit(*this, GetEditLimit());
    m_editor = editor;
    editor->setObjectName(QStringLiteral("InplaceEditor"));
    editor->setAccessibleName(m_columns[m_current.col].Title());
    editor->setFont(font());
    const QRect cell = CellRect(m_current.col, m_current.row).adjusted(2, 2, -2, -2);
    editor->setGeometry(cell.translated(viewport()->pos()).intersected(viewport()->geometry()));
    editor->setText(text.value_or(GetCellText(m_current.col, m_current.row)));
    if (!text)
        editor->selectAll();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

bool TZurevGrid::CloseEditor(bool commit)
{
    if (!m_editor)
        return false;
    QLineEdit* editor = m_editor;
    m_editor = nullptr;
    const QString text = editor->text();
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    editor->setObjectName(QString()); // gone for anyone looking for the open editor
    editor->deleteLater();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    viewport()->update();
    if (commit && OnSetEditText)
        OnSetEditText(m_current.col, m_current.row, text);
    return commit;
}

void TZurevGrid::moveToNextEditCell()
{
    const int next = nextVisibleCol(m_current.col, 1);
    if (next != m_current.col && next > m_current.col)
        moveCurrent({next, m_current.row}, false);
    else if (m_current.row + 1 < m_rowCount)
        moveCurrent({nextVisibleCol(m_fixedCols - 1, 1), m_current.row + 1}, false);
}

bool TZurevGrid::editKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenEditor();
        return true;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed[0].isPrint() &&
                           !event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
    if (printable) {
        OpenEditor(typed);
        return true;
    }
    return false;
}
