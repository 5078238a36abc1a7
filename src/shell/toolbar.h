#pragma once

#include <QToolBar>

// The toolbar of the client's screens. Qt keeps a toolbar's buttons out of the Tab order; here
// Tab reaches each of them, so that a clerk at the keyboard gets to every action.
class TToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit TToolBar(QWidget* parent = nullptr) : QToolBar(parent) {}

protected:
    void actionEvent(QActionEvent* event) override;
};
