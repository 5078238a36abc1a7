#include "shell/accessiblevalue.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {

QString shownText(const QLabel& label)
{
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    return rich ? QTextDocumentFragment::fromHtml(label.text()).toPlainText() : label.text();
}

// Every label: Qt makes a label's accessible object while the label is being built, before a
// caption names it as its buddy, so the object decides what it is each time it is asked. A value
// (a label another label captions) is named by its caption and its text is its value; any other
// label is named by its text, as Qt's own object does.
class TLabelAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QLabel* label() const { return static_cast<QLabel*>(widget()); }

    QAccessible::Role role() const override
    {
        return label()->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        const QLabel* caption = CaptionOf(label());
        switch (t) {
        case QAccessible::Name:
            if (!label()->accessibleName().isEmpty())
                return label()->accessibleName();
            if (caption)
                return SpokenCaption(caption->text());
            return QString(shownText(*label())).remove(QRegularExpression(QStringLiteral("&(?!&)")));
        case QAccessible::Value:
            return caption ? shownText(*label()) : QString();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // A caption labels its buddy.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found =
            QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy())
            found.append({QAccessible::queryAccessibleInterface(label()->buddy()), QAccessible::Labelled});
        return found;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = label()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // --- QAccessibleTextInterface: the shown text, read only.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && label()->hasSelectedText()) {
            *startOffset = label()->selectionStart();
            *endOffset = *startOffset + int(label()->selectedText().size());
        }
    }
    int selectionCount() const override { return label()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { label()->setSelection(0, 0); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        label()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return shownText(*label()).mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shownText(*label()).size()); }
    // A label lays its text out privately; readers fall back to the whole label.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }
};

QAccessibleInterface* labelFactory(const QString&, QObject* object)
{
    if (auto* label = qobject_cast<QLabel*>(object))
        return new TLabelAccessible(label);
    return nullptr;
}

} // namespace

void InstallAccessibleValues()
{
    QAccessible::installFactory(labelFactory); // Qt keeps one of each factory, however often installed
}

void MakeValueLabel(QLabel& label)
{
    InstallAccessibleValues();
    // An object Qt made while the label was built, before the factory was there, gives way to ours.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&label);
    if (!dynamic_cast<TLabelAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    label.setTextFormat(Qt::PlainText);
    label.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Qt gives text selectable by keyboard click focus only.
    label.setFocusPolicy(Qt::StrongFocus);
}

QString SpokenCaption(const QString& caption)
{
    QString spoken = caption;
    spoken.remove(u'&').remove(u' ').remove(u'\u3000');
    while (spoken.endsWith(u'：') || spoken.endsWith(u':'))
        spoken.chop(1);
    return spoken;
}

QLabel* CaptionOf(const QLabel* value)
{
    const QObject* parent = value->parent();
    if (!parent)
        return nullptr;
    for (QObject* sibling : parent->children()) {
        auto* caption = qobject_cast<QLabel*>(sibling);
        if (caption && caption != value && caption->buddy() == value)
            return caption;
    }
    return nullptr;
}
