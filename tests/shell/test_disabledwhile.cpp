#include "shell/disabledwhile.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Guards nest however they end: a window is enabled again only when the last guard holding it
// ends, and only when it was enabled before the first.
TEST(DisabledWhile, NestedGuardsReleaseOnlyAfterTheLast)
{
    QWidget window;
    auto* screen = new QWidget(&window);
    {
        const DisabledWhile outer{&window, screen};
        {
            const DisabledWhile inner{&window};
            EXPECT_FALSE(window.isEnabled());
            EXPECT_EQ(DisabledWhile::Holds(window), 2);
        }
        EXPECT_FALSE(window.isEnabled());
        EXPECT_FALSE(screen->isEnabled());
    }
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_EQ(DisabledWhile::Holds(window), 0);

    // Ending in another order than they began.
    auto first = std::make_unique<DisabledWhile>(std::initializer_list<QWidget*>{&window});
    auto second = std::make_unique<DisabledWhile>(std::initializer_list<QWidget*>{&window, screen});
    first.reset();
    EXPECT_FALSE(window.isEnabled());
    second.reset();
    EXPECT_TRUE(window.isEnabled());

    // A button its own code had switched off stays off; one deleted meanwhile is passed over.
    auto* off = new QPushButton(&window);
    off->setEnabled(false);
    auto* gone = new QPushButton(&window);
    {
        const DisabledWhile guard{off, gone, nullptr};
        delete gone;
    }
    EXPECT_FALSE(off->isEnabled());
}
