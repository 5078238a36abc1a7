#include "shell/wholetext.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// QLineEdit keeps this much room on each side of its text, inside its text margins.
constexpr int kTextSideMargin = 2;

// The frame option QLineEdit paints itself with.
QStyleOptionFrame frameOption(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit.isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

} // namespace

void ShowWholeText(QLineEdit& edit)
{
    const QFontMetrics metrics = edit.fontMetrics();
    // The edit scrolls its text once the text, its cursor and its glyphs' overhangs pass the room.
    const int textWidth = metrics.horizontalAdvance(edit.text()) + 1 +
                          std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
    const QMargins text = edit.textMargins();
    const QMargins contents = edit.contentsMargins();
    const int width =
        textWidth + 2 * kTextSideMargin + text.left() + text.right() + contents.left() + contents.right();
    const QStyleOptionFrame option = frameOption(edit);
    const QSize needed = edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                                        QSize(width, edit.sizeHint().height()), &edit);
    edit.setMinimumWidth(std::max(edit.minimumWidth(), needed.width()));
}
