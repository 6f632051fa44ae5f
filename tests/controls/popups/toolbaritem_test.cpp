/*
 * Adds one item per mode to the same menu and checks that mode 0 gives both toolbar options, mode
 * 2 the style alone, and modes 1 and 7 none.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include "controls/popups/toolbaritem.h"
#include "../../platform/qtapp.h"

using namespace jorvane;

namespace {

TEST(AddToolbarItem, OptionsByMode)
{
    struct Case {
        int mode, options;
    };
    testApplication();
    QMenu menu;
    int tag = 0;
    for (const Case &c : {Case{0, tboToolbarStyle | tboToolbarSize}, Case{1, 0},
                          Case{2, tboToolbarStyle}, Case{7, 0}}) {
        // Tags run from 1 to 4 and image indexes from 31 to 34, so swapped arguments would show.
        ++tag;
        TToolbarItem *item = AddToolbarItem(&menu, tag, 30 + tag, c.mode);
        EXPECT_EQ(item->Options, c.options) << c.mode;
        EXPECT_EQ(item->Tag, tag);
        EXPECT_EQ(item->ImageIndex, 30 + tag);
        EXPECT_EQ(item->parent(), &menu);
        EXPECT_EQ(menu.actions().last(), item);
    }
    EXPECT_EQ(menu.actions().size(), 4);
}

} // namespace
