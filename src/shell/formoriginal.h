#pragma once

#include <QRect>
#include <QWidget>

#include <optional>

// Base of the screens that may also stand as windows of their own. Such a window is never
// maximised over the whole desktop: maximising it lays it over the main window's work area
// instead, and maximising it again puts it back where it was.
class TFormOriginal : public QWidget
{
    Q_OBJECT
public:
    explicit TFormOriginal(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void toggleOverWorkArea();

    std::optional<QRect> m_savedBounds;
    bool m_toggleQueued = false;
};
