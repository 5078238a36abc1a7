#pragma once

#include <QWidget>

// The main window's drawn pictures: the banner across the top and the work area's background.
// Both are painted, so the client ships no picture files.

class TBannerPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TBannerPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TWorkBackground : public QWidget
{
    Q_OBJECT
public:
    explicit TWorkBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
