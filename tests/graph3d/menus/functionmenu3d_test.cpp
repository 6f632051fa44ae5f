// The delete items of a 3D window's functions on the offscreen platform: their captions fitted
// to 200 pixels, and a deletion taking the function and the entry that drew it.
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "controls/popups/toolbaritem.h"
#include "graph3d/scene/glrenderer.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/entry/entryanalysis.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace jorvane {
namespace {

// Deletions are run by triggering the items that MakeTToolBarSupprFunctions puts in a menu, and
// the results are read back from the window's functions, entry texts, entry-function pairs and
// cached surfaces, which must stay in step.
class FunctionMenu3DTest : public Window3DFixture {
protected:
    // Texts in menu order, so position i in the list is the item that at(i) triggers.
    static QStringList captions(const QMenu &menu)
    {
        QStringList out;
        for (const QAction *a : menu.actions())
            out << a->text();
        return out;
    }
};

TEST_F(FunctionMenu3DTest, DeletingTheSecondOfThreeLeavesTheFirstAndTheFormerThird)
{
    Window3D w;
    w->cmdModeSuperpo_OnClick();
    for (const char *t : {"x*y", "x+y", "x-y"})
        w.type(QLatin1String(t));
    ASSERT_EQ(w->NbFComposite(), 3);
    // Bare addresses, kept only to be compared: after the deletion they tell whether the survivors
    // are the same objects or rebuilt ones.
    const CFcomposite *first = w->Functions.Functions[0].get(), *third = w->Functions.Functions[2].get();
    QMenu menu;
    w->MakeTToolBarSupprFunctions(&menu);
    ASSERT_EQ(captions(menu), (QStringList{QStringLiteral("n°1 [ x*y ]"), QStringLiteral("n°2 [ x+y ]"),
                                           QStringLiteral("n°3 [ x-y ]")}));
    const int before = modified.Count;
    // Positions count from 0 and captions from 1, so at(1) is "n°2 [ x+y ]".
    menu.actions().at(1)->trigger();
    ASSERT_EQ(w->NbFComposite(), 2);
    EXPECT_EQ(w->Functions.Functions[0].get(), first);
    EXPECT_EQ(w->Functions.Functions[1].get(), third);
    EXPECT_EQ(*w->EntryTexts(), (QStringList{QStringLiteral("x*y"), QStringLiteral("x-y")}));
    // Both indices close up after the deletion: "x-y", third before, is now entry 1 and function
    // 1, with no gap left behind.
    EXPECT_EQ(w->Functions.EntryFunctionPairs, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
    EXPECT_EQ(w->Surfaces.TabHeightField.size(), 2u);
    EXPECT_GT(modified.Count, before);
    QMenu again;
    // With true as second argument the captions read "Supprimer F1" instead of "n°1". Numbers
    // follow the present position, so "x-y" goes from 3 to 2.
    w->MakeTToolBarSupprFunctions(&again, true);
    EXPECT_EQ(captions(again), (QStringList{QStringLiteral("Supprimer F1 [ x*y ]"), QStringLiteral("Supprimer F2 [ x-y ]")}));
}

TEST_F(FunctionMenu3DTest, TheCurrentEntryFollowsItsTextAndTheLastDeletionEmptiesTheEntryControls)
{
    Window3D w;
    w->cmdModeSuperpo_OnClick();
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("x+y"));
    *w->CurrentEntry() = 1;
    QMenu menu;
    w->MakeTToolBarSupprFunctions(&menu);
    // A tag naming no function deletes nothing.
    QAction stray;
    // With two functions, 7 lies past the last one, and the count must still be 2 after the click.
    SetItemTag(&stray, 7);
    w->TBItemSupprFunctionClick(&stray);
    ASSERT_EQ(w->NbFComposite(), 2);
    // The entry before the current one goes: the current one is still "x+y".
    menu.actions().at(0)->trigger();
    // The index drops from 1 to 0 because the list lost an entry before it; left at 1 it would
    // point past the single remaining text.
    EXPECT_EQ(*w->CurrentEntry(), 0);
    EXPECT_EQ(*w->EntryTexts(), QStringList{QStringLiteral("x+y")});
    EXPECT_TRUE(w->TBItemEffacerEntreeCours->isEnabled());
    // Built afresh, since the first menu was filled while there were two functions.
    QMenu last;
    w->MakeTToolBarSupprFunctions(&last);
    ASSERT_EQ(last.actions().size(), 1);
    last.actions().at(0)->trigger();
    EXPECT_EQ(w->NbFComposite(), 0);
    EXPECT_TRUE(w->EntryTexts()->isEmpty());
    EXPECT_FALSE(w->TBItemEffacerEntreeCours->isEnabled());
    // With no entry left, the controls that act on entries must all be disabled, in the menus as
    // well as on the buttons.
    for (QPushButton *b : {w->effacerentrees, w->haut, w->bas, w->SpeedButtonOpenRichEditView})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(w->TBItemPrintEntries->isEnabled());
    EXPECT_FALSE(w->TBItemOpenRichEditView->isEnabled());
}

TEST_F(FunctionMenu3DTest, AWideExpressionIsCutWithItsWholeTextAsHint)
{
    Window3D w;
    w->cmdModeSuperpo_OnClick();
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("x+y"));
    QString wide = QStringLiteral("x*y");
    // Thirty times four characters after the first three give 123, far too wide for a caption.
    for (int i = 0; i < 30; ++i)
        wide += QStringLiteral("+x*y");
    w.type(wide);
    ASSERT_EQ(w->NbFComposite(), 3);
    QMenu menu;
    w->MakeTToolBarSupprFunctions(&menu);
    const QAction *f3 = menu.actions().at(2);
    EXPECT_TRUE(f3->text().startsWith(QStringLiteral("n°3 [ x*y+")));
    EXPECT_TRUE(f3->text().endsWith(QStringLiteral("... ]")));
    EXPECT_LT(f3->text().size(), wide.size());
    // The hint keeps the caption's number, brackets and spaces, with the expression uncut.
    EXPECT_EQ(f3->toolTip(), QStringLiteral("n°3 [ ") + wide + QStringLiteral(" ]"));
}

} // namespace
} // namespace jorvane
