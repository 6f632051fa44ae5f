/*
 * Tests the recent file list and the menu item that shows it. A fake store takes the place of real
 * storage: the list reads from it on Load and writes to it when it changes, so each test can
 * compare the names in memory with those stored. The menu test follows a name from the list to its
 * actions and back through the Clicked signal.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "controls/widgets/recentfilelist.h"
#include "../../platform/qtapp.h"

using namespace jorvane;

namespace {

// A store that keeps what was saved and counts the saves.
struct FakeStore {
    QStringList Stored;
    int Saves = 0;
    // The two functions keep a pointer to this store, so it must outlive the list; the tests
    // declare it first.
    TRecentFileList::Storage storage()
    {
        // Hands out up to twice the names asked for, so that the list itself has to drop the
        // surplus.
        return {[this](int maxCount) { return Stored.mid(0, maxCount * 2); },
                [this](const QStringList &names) {
                    Stored = names;
                    ++Saves;
                    return true;
                }};
    }
};

TEST(RecentFileList, NewestFirstNoRepeatAtMostTheMaximum)
{
    testApplication();
    FakeStore store;
    TRecentFileList list(QStringLiteral("l"), 3, store.storage());
    // The steps build on each other. With a maximum of 3, adding w to q, s, p pushes out p.
    // Lowering the maximum to 1 cuts the list to w, and -4 counts as 0 and empties it.
    struct Step {
        char op; // a add, r remove, m maximum
        const char *name;
        int max;
        QStringList expected;
    } steps[] = {
        {'a', "p", 0, {"p"}},
        {'a', "q", 0, {"q", "p"}},
        {'a', "s", 0, {"s", "q", "p"}},
        {'a', "q", 0, {"q", "s", "p"}},  // moved to the front
        {'a', "w", 0, {"w", "q", "s"}},  // the oldest goes
        {'a', "", 0, {"w", "q", "s"}},   // no empty name
        {'r', "q", 0, {"w", "s"}},
        {'r', "absent", 0, {"w", "s"}},
        {'m', "", 1, {"w"}},
        {'m', "", -4, {}},
    };
    for (const Step &s : steps) {
        const QString name = QString::fromLatin1(s.name);
        if (s.op == 'a')
            list.Add(name);
        else if (s.op == 'r')
            list.Remove(name);
        else
            list.SetMaxCount(s.max);
        EXPECT_EQ(list.Items(), s.expected) << s.op << s.name;
        EXPECT_EQ(store.Stored, s.expected) << "stored after each change";
    }
    EXPECT_EQ(list.MaxCount(), 0);
}

TEST(RecentFileList, LoadSkipsEmptyAndRepeatedNamesAndKeepsTheMaximum)
{
    testApplication();
    FakeStore store;
    // With a maximum of 2 the store returns the first four names: /a, an empty one, /b and /a
    // again. Skipping the empty and the repeated one leaves /a and /b.
    store.Stored = {"/a", "", "/b", "/a", "/c", "/d"};
    TRecentFileList list(QStringLiteral("l"), 2, store.storage());
    list.Load();
    EXPECT_EQ(list.Items(), (QStringList{"/a", "/b"}));
    EXPECT_EQ(store.Saves, 0) << "loading writes nothing";
}

TEST(RecentFileList, MenuItemsShowTheNamesAndReportTheClick)
{
    testApplication();
    FakeStore store;
    TRecentFileList list(QStringLiteral("l"), 4, store.storage());
    QMenu menu;
    QAction *before = menu.addAction(QStringLiteral("avant"));
    auto *item = new TRecentFileListItem(&list, &menu, QStringLiteral("TBMRUListItemMain"));
    QAction *after = menu.addAction(QStringLiteral("après"));
    list.Add(QStringLiteral("/tmp/p&q.jdf"));
    list.Add(QStringLiteral("/tmp/r.jdf"));
    ASSERT_EQ(item->Actions().size(), 2);
    // The newest name gets number 1. A single & marks a shortcut key in Qt menus, so the one in
    // the file name is doubled to show as itself.
    EXPECT_EQ(item->Actions()[0]->text(), QStringLiteral("&1 /tmp/r.jdf"));
    EXPECT_EQ(item->Actions()[1]->text(), QStringLiteral("&2 /tmp/p&&q.jdf"));
    // Inline, at the item's place.
    const QList<QAction *> shown = menu.actions();
    const qsizetype at = shown.indexOf(item->Actions()[0]);
    EXPECT_EQ(shown.indexOf(before), at - 1);
    EXPECT_LT(shown.indexOf(item->Actions()[1]), shown.indexOf(after));

    // A click reports the name; the handler may take it out of the list at once.
    QStringList clicked;
    QObject::connect(&list, &TRecentFileList::Clicked, [&](const QString &name) {
        clicked << name;
        // This removes the very action whose click is being handled, so the item must cope with
        // its actions changing during the signal.
        list.Remove(name);
    });
    item->Actions()[1]->trigger();
    // The reported name has its single &, not the doubled one of the menu text.
    EXPECT_EQ(clicked, QStringList{QStringLiteral("/tmp/p&q.jdf")});
    ASSERT_EQ(item->Actions().size(), 1);
    // The remaining name has moved up to number 1.
    EXPECT_EQ(item->Actions()[0]->text(), QStringLiteral("&1 /tmp/r.jdf"));

    item->SetVisible(false);
    EXPECT_FALSE(item->Actions()[0]->isVisible());
    // Adding a name while the item is hidden must not bring actions back into view.
    list.Add(QStringLiteral("/tmp/s.jdf"));
    for (QAction *a : item->Actions())
        EXPECT_FALSE(a->isVisible()) << "new items take the hidden state";
}

} // namespace
