// What the user does with the operator tree: the order of the stored operators (drag onto the
// tree, sorting), the right-click menu, insertion by menu and by drop, renaming and changing a
// constant's value in place, erasing, copying and the hover windows.
#include "../language/entryvaluefixture.h"
#include "fakepadwindows.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "catalogue/descriptionwindow.h"
#include "catalogue/examplewindow.h"
#include "catalogue/operatorlist.h"
#include "catalogue/operatorpads.h"
#include "language/optable/operatorerase.h"
#include "language/optable/operatorexamples.h"
#include "language/optable/operatorlistorder.h"
#include "language/optable/operatormemory.h"
#include "settings/textoptions.h"

using namespace jorvane;

namespace {

// ---------------------------------------------------------------- the order, without a window

QStringList words(const char *text)
{
    // SkipEmptyParts turns "" into an empty list and not into a list of one empty word, so the
    // first case of the next test really passes no heads.
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// 1 means strictly rising, -1 strictly falling and 0 neither. One tie is enough to lose the order:
// "ka kb kb kc" never falls, yet gives 0.
TEST(OperatorListOrder, AlphaOrderOfHeads)
{
    struct Case {
        const char *heads;
        int order;
    };
    const Case cases[] = {
        {"", 0},
        {"fq(x)", 1},                 // one head is in order
        {"ka kb(x) kc", 1},
        {"Ka kb(x) KC", 1},           // case does not count
        {"kc kb ka", -1},
        {"kb ka kc", 0},
        {"ka ka", 0},                 // equal heads are neither
        {"ka kb kb kc", 0},
        {"z2 z10", -1},               // characters, not numbers: "z1" < "z2"
    };
    // The heads are streamed into the message because all the cases share this one expectation,
    // and the numbers alone would not tell which case failed.
    for (const Case &c : cases)
        EXPECT_EQ(HeadsAlphaOrder(words(c.heads)), c.order) << c.heads;
}

// Entry k of the result is the new position of definition k, in the order the heads were passed.
// For "kd kb kc ka" rising, ka takes the lowest position 1, kb 4, kc 6 and kd 9, which read back
// in input order gives {9, 4, 6, 1}.
TEST(OperatorListOrder, SortingGivesEachDefinitionOnePositionAndKeepsTiesInOrder)
{
    // Positions 1, 4, 6 and 9 belong to this kind; the others to other kinds and stay free.
    const std::vector<int> positions = {1, 4, 6, 9};
    EXPECT_EQ(AlphaSortedPositions(words("kd kb kc ka"), positions, true),
              (std::vector<int>{9, 4, 6, 1}));
    // Falling, the same four positions are handed out from the other end: kd 1, kc 4, kb 6, ka 9.
    EXPECT_EQ(AlphaSortedPositions(words("kd kb kc ka"), positions, false),
              (std::vector<int>{1, 6, 4, 9}));
    // "KB" and "kb" compare equal: they keep the order they had, in both directions.
    EXPECT_EQ(AlphaSortedPositions(words("kc KB ka kb"), positions, true),
              (std::vector<int>{9, 4, 1, 6}));
    // A falling sort is therefore not the rising one reversed. kc takes 1, then KB 4 and kb 6 in
    // the order they came, then ka 9; a plain reversal would have put kb before KB.
    EXPECT_EQ(AlphaSortedPositions(words("kc KB ka kb"), positions, false),
              (std::vector<int>{1, 4, 9, 6}));
    // With nothing but ties each definition stays where it was, so sorting again is harmless to
    // the order.
    EXPECT_EQ(AlphaSortedPositions(words("ka ka ka"), {0, 1, 2}, true), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(AlphaSortedPositions({}, {}, true), std::vector<int>{});
}

// ---------------------------------------------------------------- the window

class OperatorListCommands : public CalculatorLineTest {
protected:
    // The application comes first because Qt widgets cannot be built without one. The hosts, the
    // pad windows and the options are put in place before the form is created, so that it never
    // meets what an earlier test left in this shared state.
    void SetUp() override
    {
        testApplication();
        CalculatorLineTest::SetUp();
        operatorListHosts() = TOperatorListHosts();
        padWindows() = &windows;
        hintOptions().BOPHINT = true;
        // The last info position outlives a test. A hover within three pixels of it is ignored, so
        // a value left by an earlier test could swallow the first hover of this one.
        LastOperatorInfoPosition() = QPoint(-1, -1);
        // The drag runner is shared by all forms and dragOnto() overwrites it. The one found here
        // is kept so that TearDown() can put it back.
        runner = TFormListeOperateurs::DragRunner();
        form = new TFormListeOperateurs();
        tree = form->TreeViewListeOperateurs;
        // Stands in for the info window: the request is recorded and the cursor position is
        // returned at once. The hover tests read the requests and find the returned point in
        // LastOperatorInfoPosition().
        form->InfoWindowRunner = [this](const TOperatorInfoRequest &r) {
            requests.push_back(r);
            return r.Cursor;
        };
    }
    // Takes things down in the reverse order of SetUp(). The runner goes first, since the lambda a
    // test installed may hold this fixture or an edit local to the test. padWindows() is cleared
    // only after the form is gone, and before the member it points at is destroyed.
    void TearDown() override
    {
        TFormListeOperateurs::DragRunner() = runner;
        delete form;
        form = nullptr;
        padWindows() = nullptr;
        operatorListHosts() = TOperatorListHosts();
        hintOptions().reset();
        CalculatorLineTest::TearDown();
    }
    // The list on screen, the tree with the focus, every category with stored entries open.
    void show()
    {
        // Mouse positions are taken from the laid-out tree, so the dock gets a fixed size and is
        // waited for until it is exposed. Without that the item rectangles could not be relied on.
        QDockWidget *dock = form->TBToolWindowListeOperateurs;
        dock->resize(260, 600);
        dock->show();
        dock->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dock));
        for (int c : {1, 6, 7, 8, 9})
            root(c)->setExpanded(true);
        // The focus matters to the commands: copying, for one, does nothing while another widget
        // has it. The events are run so that the expanded rows and the focus are settled before
        // the test goes on.
        tree->setFocus();
        QCoreApplication::processEvents();
    }
    QTreeWidgetItem *root(int c) const { return form->CategoryNodes[std::size_t(c)]; }
    // Stored entries come after the built-in ones in the mixed categories. Passing 53 for category
    // 1 or 23 for category 6 leaves just the stored functions or constants, which can then be
    // compared with categories 7 and 8. A new built-in entry there shifts these numbers.
    QStringList texts(int c, int from = 0) const
    {
        QStringList s;
        for (int k = from; k < root(c)->childCount(); ++k)
            s << root(c)->child(k)->text(0);
        return s;
    }
    // Looks at the direct children only and gives the first match, or null when the label is not
    // there. Callers that use the node at once rely on the label being present.
    QTreeWidgetItem *entry(int c, const QString &text) const
    {
        for (int k = 0; k < root(c)->childCount(); ++k)
            if (root(c)->child(k)->text(0) == text)
                return root(c)->child(k);
        return nullptr;
    }
    // The rectangle is in viewport coordinates and moves with the scroll bar, so the scrolling has
    // to come first. scrollToItem() also opens closed parents, which is how an entry of category 0
    // can be clicked though show() does not open it. A point taken earlier may be stale after
    // another call.
    QPoint at(QTreeWidgetItem *node) const
    {
        tree->scrollToItem(node);
        return tree->visualItemRect(node).center();
    }
    // Mouse events straight to the tree's viewport.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p)
    {
        // sendEvent() runs the handlers before it returns, so a test can look at the effect on the
        // next line. The global position is worked out as well because the info request is checked
        // against it.
        QWidget *v = tree->viewport();
        QMouseEvent e(type, QPointF(p), v->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &e);
    }
    void press(QTreeWidgetItem *node, Qt::MouseButton button)
    {
        mouse(QEvent::MouseButtonPress, button, button, at(node));
    }
    void hover(QPoint p) { mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, p); }
    // Several rounds, so that work queued while one round is handled also gets its turn before the
    // test looks at the tree.
    static void settle()
    {
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
    }
    // A right click: whether the menu came up (it is closed again).
    bool menuOpensOn(QTreeWidgetItem *node)
    {
        // The press is delivered synchronously, so the menu has to open without blocking; a menu
        // that ran its own loop would keep this call from returning.
        press(node, Qt::RightButton);
        const bool shown = form->TBSubmenuItem1->isVisible();
        // Hiding the menu does not touch its actions. Their captions and their visible and enabled
        // states stay as the press left them, and tests read them after this function has
        // returned.
        form->TBSubmenuItem1->hide();
        mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at(node));
        return shown;
    }
    // A left press on Source and a one-pixel move: the drag runs and is dropped on Target.
    void dragOnto(QTreeWidgetItem *source, QTreeWidgetItem *target)
    {
        // The start point is fixed before the button goes down. The target's point is worked out
        // later, inside the runner, when the drag is really under way.
        const QPoint from = at(source);
        // Replaces the blocking drag loop with the events a drop would bring: enter, move, drop.
        // The drop is sent even when the move was refused, so the tests on forbidden targets also
        // prove that the drop itself changes nothing.
        TFormListeOperateurs::DragRunner() = [this, target](QDrag *drag) {
            const QPoint to = at(target);
            QDragEnterEvent enter(to, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(tree->viewport(), &enter);
            QDragMoveEvent move(to, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(tree->viewport(), &move);
            dragAccepted = move.isAccepted();
            QDropEvent drop(QPointF(to), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(tree->viewport(), &drop);
        };
        // Cleared before the press: if no drag starts at all, the flag reads false and not the
        // answer of the drag before.
        dragAccepted = false;
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        // The drag takes the release: the tree does not see it.
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPoint(1, 0));
    }
    // The menu commands act on the current item, and some of them ask for the focus too, so both
    // are set together.
    void select(QTreeWidgetItem *node)
    {
        tree->setCurrentItem(node);
        tree->setFocus();
    }
    // Runs the in-place edit started by Item with Typed as the new text.
    void editWith(QAction *item, const QString &typed)
    {
        // Triggering the item opens a line edit inside the tree. Its first text is kept in
        // editedFrom before it is overwritten, since a rename starts from the name and a change of
        // value from the number. Return commits, and settle() lets the editor finish before the
        // caller looks at the labels or opens another one.
        item->trigger();
        QLineEdit *editor = tree->findChild<QLineEdit *>();
        ASSERT_TRUE(editor) << "no editor";
        editedFrom = editor->text();
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }
    // Entry k is the position in the list of definition k, counted in the order the definitions
    // were stored. Only the first DefinitionCount entries belong to definitions, so the rest is
    // cut off before comparing.
    std::vector<int> listOrder() const
    {
        const auto &o = definitionStore().DefinitionListOrder;
        return std::vector<int>(o.begin(), o.begin() + definitionStore().DefinitionCount);
    }

    // padWindows() points at this member from SetUp() to TearDown(), so what the form inserts,
    // opens or resets can be read from it.
    FakePadWindows windows;
    TFormListeOperateurs *form = nullptr;
    QTreeWidget *tree = nullptr;
    std::function<void(QDrag *)> runner;
    std::vector<TOperatorInfoRequest> requests;
    // What the tree answered to the last drag move of dragOnto().
    bool dragAccepted = false;
    // The text the in-place editor held when editWith() found it, before anything was typed.
    QString editedFrom;
};

TEST_F(OperatorListCommands, TheToolBarCarriesTheMenu)
{
    EXPECT_FALSE(form->TBToolbarListeOperateurs->isHidden());
    EXPECT_TRUE(form->TBToolbarListeOperateurs->actions().contains(form->TBSubmenuItem1->menuAction()));
    // The items in order, with their captions.
    QStringList captions;
    // Separators are actions as well and would put empty captions into the list, shifting the
    // index used below.
    for (QAction *a : form->TBSubmenuItem1->actions())
        if (!a->isSeparator())
            captions << a->text();
    // mid(9) leaves the first nine captions out. Comparing the whole remainder also proves that
    // nothing comes after the sort item.
    EXPECT_EQ(captions.mid(9), (QStringList{
        QStringLiteral("insérer dans le clône de la fenêtre graphique 3D"), QStringLiteral("description"),
        QStringLiteral("voir une illustration numérique"), QStringLiteral("voir une illustration graphique"),
        QStringLiteral("modifier"), QStringLiteral("renommer"), QStringLiteral("décrire"),
        QStringLiteral("effacer de la mémoire"), QStringLiteral("copier"),
        QStringLiteral("trier les opérateurs mémorisés par ordre alphabétique")}));
    EXPECT_EQ(form->TBItemEffacer->toolTip(), QStringLiteral("effacer l'opérateur sélectionné de la mémoire"));
    EXPECT_EQ(form->InsertExpItems[pwClone2D]->objectName(), QStringLiteral("TBItemInsererFCloneExp"));
}

TEST_F(OperatorListCommands, DraggingTheThirdFunctionOntoTheFirstMakesItFirstInBothCategories)
{
    store("fq(x)=x+1");
    store("ka=3");
    store("gq(x)=x+2");
    store("hq(x;y)=x+y");
    show();
    const QStringList before = {QStringLiteral("fq()"), QStringLiteral("gq()"), QStringLiteral("hq(;)")};
    // ASSERT and not EXPECT, because the drags below use children by index and would get null if
    // the tree were not filled this way.
    ASSERT_EQ(texts(7), before);
    ASSERT_EQ(texts(1, 53), before);

    // This is a move and not a swap: hq leaves position 3 for 0, and the three definitions before
    // it shift down by one, the constant included. Sorting is different, as it leaves the
    // positions of other kinds alone.
    dragOnto(root(7)->child(2), root(7)->child(0));
    EXPECT_TRUE(dragAccepted);
    const QStringList after = {QStringLiteral("hq(;)"), QStringLiteral("fq()"), QStringLiteral("gq()")};
    EXPECT_EQ(texts(7), after);
    EXPECT_EQ(texts(1, 53), after);
    EXPECT_EQ(tree->currentItem(), root(7)->child(0));
    // The constant between keeps its place among the others: hq 0, fq 1, ka 2, gq 3.
    EXPECT_EQ(listOrder(), (std::vector<int>{1, 2, 3, 0}));
    // Edit1 describes the entry the label now shows.
    EXPECT_EQ(form->Edit1->toPlainText(), QStringLiteral("hq(x;y) = x+y"));

    // Under "opérateurs standard" too, and back: the first onto the last.
    dragOnto(root(1)->child(53), root(1)->child(55));
    // The dragged entry takes the target's place. Going down, hq therefore ends after gq, the
    // entry it was dropped on, while going up it had ended before fq. The two drags cancel out.
    EXPECT_EQ(texts(1, 53), before);
    EXPECT_EQ(texts(7), before);
    EXPECT_EQ(listOrder(), (std::vector<int>{0, 1, 2, 3}));

    // Not onto a built-in operator nor into another category: nothing moves.
    const std::vector<int> kept = listOrder();
    dragOnto(root(7)->child(0), root(1)->child(4));
    EXPECT_FALSE(dragAccepted);
    // Source and target share a category here, so the refusal can only come from the target being
    // built in.
    dragOnto(root(1)->child(53), root(1)->child(4));
    EXPECT_FALSE(dragAccepted);
    // Both ends are stored operators this time, a function and a constant; only the category
    // differs.
    dragOnto(root(7)->child(0), root(8)->child(0));
    EXPECT_FALSE(dragAccepted);
    EXPECT_EQ(listOrder(), kept);
}

TEST_F(OperatorListCommands, TheSortItemsFollowTheOrderOfTheStoredFunctions)
{
    store("ka(x)=x+1");
    show();
    // A submenu is shown, disabled and captioned through its menu action, so that action is what
    // gets checked.
    QAction *classer = form->TBSubmenuItemClasser->menuAction();
    // One stored function: the sort is shown, disabled.
    ASSERT_TRUE(menuOpensOn(root(7)));
    EXPECT_TRUE(classer->isVisible());
    // A single head counts as sorted, HeadsAlphaOrder() giving 1 for it, but with nothing to
    // reorder the whole submenu is disabled and not just one of its two items.
    EXPECT_FALSE(classer->isEnabled());
    EXPECT_EQ(classer->text(), QStringLiteral("trier les fonctions mémorisées par ordre alphabétique"));
    EXPECT_FALSE(form->TBItemRenommer->isVisible());
    EXPECT_FALSE(form->InsertItems[pwCalculator]->isVisible());

    store("kb(x)=x+2");
    for (int c : {1, 7}) {
        ASSERT_TRUE(menuOpensOn(root(c)));
        EXPECT_TRUE(classer->isEnabled());
        // ka before kb is already the rising order, so only the falling sort has something to do.
        // The item for the order in force is the one that is disabled.
        EXPECT_FALSE(form->TBItemClasserPlus->isEnabled()) << c;
        EXPECT_TRUE(form->TBItemClasserMoins->isEnabled()) << c;
    }
    // Sorted the other way: the items swap.
    select(root(7));
    form->TBItemClasserMoins->trigger();
    EXPECT_EQ(texts(7), (QStringList{QStringLiteral("kb()"), QStringLiteral("ka()")}));
    EXPECT_EQ(texts(1, 53), texts(7));
    // The states are worked out when the menu opens, so it has to be opened again after the sort
    // before they can be checked.
    ASSERT_TRUE(menuOpensOn(root(7)));
    EXPECT_TRUE(form->TBItemClasserPlus->isEnabled());
    EXPECT_FALSE(form->TBItemClasserMoins->isEnabled());

    // Constants and tables have their own sort.
    ASSERT_TRUE(menuOpensOn(root(8)));
    // No constant is stored in this test. The menu still comes up on the empty category, with its
    // sort shown and disabled.
    EXPECT_EQ(classer->text(), QStringLiteral("trier les constantes mémorisées par ordre alphabétique"));
    EXPECT_FALSE(classer->isEnabled());
    ASSERT_TRUE(menuOpensOn(root(9)));
    EXPECT_EQ(classer->text(), QStringLiteral("trier les tableaux mémorisés par ordre alphabétique"));
}

TEST_F(OperatorListCommands, SortingMovesOnlyTheStoredOperatorsOfItsKind)
{
    store("kc(x)=x");
    store("za=1");
    store("ka(x)=2*x");
    store("kb(x)=3*x");
    store("ya=2");
    show();
    // The selected heading decides what is sorted. Category 1 lists the stored functions, so
    // sorting from it moves functions and leaves the constants alone.
    select(root(1));
    form->TBItemClasserPlus->trigger();
    EXPECT_EQ(texts(7), (QStringList{QStringLiteral("ka()"), QStringLiteral("kb()"), QStringLiteral("kc()")}));
    // The constants keep positions 1 and 4.
    EXPECT_EQ(listOrder(), (std::vector<int>{3, 1, 0, 2, 4}));
    EXPECT_EQ(texts(8), (QStringList{QStringLiteral("za"), QStringLiteral("ya")}));
    select(root(8));
    form->TBItemClasserPlus->trigger();
    EXPECT_EQ(texts(8), (QStringList{QStringLiteral("ya"), QStringLiteral("za")}));
    EXPECT_EQ(texts(6, 23), texts(8));
    // The constants za and ya, definitions 1 and 4, held positions 1 and 4. Sorted, ya takes 1 and
    // za takes 4, while the functions keep the 3, 0 and 2 of the first sort.
    EXPECT_EQ(listOrder(), (std::vector<int>{3, 4, 0, 2, 1}));
}

TEST_F(OperatorListCommands, ARightClickOnCommandsOrFormalVariablesOpensNothing)
{
    store("fq(x)=x+1");
    show();
    EXPECT_FALSE(menuOpensOn(root(5)));
    EXPECT_FALSE(menuOpensOn(root(0)));
    EXPECT_FALSE(menuOpensOn(root(2)));
    EXPECT_TRUE(menuOpensOn(root(1)));
    // Only the heading of category 0 is refused; an entry beneath it does get its menu.
    EXPECT_TRUE(menuOpensOn(root(0)->child(0)));
    // The right click also makes the entry current, and the menu commands then work on the current
    // item.
    EXPECT_EQ(tree->currentItem(), root(0)->child(0));
    EXPECT_TRUE(menuOpensOn(root(7)->child(0)));
    EXPECT_EQ(tree->currentItem(), root(7)->child(0));
    EXPECT_EQ(form->Edit1->toPlainText(), QStringLiteral("fq(x) = x+1"));
}

TEST_F(OperatorListCommands, TheMenuOffersWhatEachEntryAllows)
{
    store("fq(x;y)=x+y");
    store("ka=3");
    store("tb=table[1;2]");
    show();
    for (int c = 2; c <= 5; ++c)
        root(c)->setExpanded(true);
    // The lambda returns a value, so it cannot use ASSERT. It reports a missing label and returns
    // null, and the loops below test for that.
    const auto find = [this](int c, const char *text) {
        QTreeWidgetItem *e = entry(c, QString::fromUtf8(text));
        EXPECT_TRUE(e) << text;
        return e;
    };
    struct Case {
        int category;
        const char *text;
        bool description, numeric, graphic;
    };
    const Case builtIn[] = {
        {0, "x", false, false, false},
        {1, "+", true, true, true},
        {1, "=", true, false, false},
        {1, "atan2(;)", true, true, true},
        {2, "gamma()", true, true, true},
        {3, "carlson1(;;)", true, true, true},
        {4, "[", true, true, false},
        {4, "polyval(;)", true, true, true},
        {5, "set_dimgraph2d(;)", false, false, false}, // commands: neither
        {6, "pi", false, false, false},
    };
    for (const Case &c : builtIn) {
        QTreeWidgetItem *node = find(c.category, c.text);
        if (!node)
            continue;
        // Called directly, so the items are brought up to date for the node without a click or a
        // visible menu.
        form->UpdatePopupMenu(node);
        EXPECT_EQ(form->TBItemDescription->isEnabled(), c.description) << c.text;
        EXPECT_EQ(form->TBItemExempleNumerique->isEnabled(), c.numeric) << c.text;
        EXPECT_EQ(form->TBItemExempleGraphique->isEnabled(), c.graphic) << c.text;
        EXPECT_TRUE(form->InsertItems[pwCalculator]->isVisible());
        EXPECT_TRUE(form->InsertItems[pwCalculator]->isEnabled());
        // The 2D window is declared present only after this loop, so its item is expected to be
        // disabled for each built-in entry.
        EXPECT_FALSE(form->InsertItems[pwGraph2D]->isEnabled());
        // A built-in entry has one plain insert item for a window. The submenus, with their choice
        // between the entry and its expression, are for stored entries.
        EXPECT_FALSE(form->InsertSubmenus[pwCalculator]->menuAction()->isVisible());
        for (QAction *a : {form->TBItemModify, form->TBItemRenommer, form->TBItemDecrire, form->TBItemEffacer})
            EXPECT_FALSE(a->isEnabled()) << c.text;
        EXPECT_EQ(form->TBItemEffacer->text(), QStringLiteral("effacer de la mémoire"));
        EXPECT_FALSE(form->TBSubmenuItemClasser->menuAction()->isVisible());
    }
    // A table operator other than the histograms and polyval has no graphic illustration.
    for (int k = 0; k < root(4)->childCount(); ++k) {
        QTreeWidgetItem *node = root(4)->child(k);
        const QString t = node->text(0);
        form->UpdatePopupMenu(node);
        if (t.size() >= 2 && t.contains(QLatin1Char('('))) {
            EXPECT_EQ(form->TBItemExempleGraphique->isEnabled(),
                      t.contains(QLatin1String("hist")) || t == QLatin1String("polyval(;)")) << t.toStdString();
        }
    }

    // Stored entries: inserted through the submenus, renamed, described, erased.
    windows.exists[pwGraph2D] = windows.visible[pwGraph2D] = true;
    // "modify" is the caption expected for the modify item, and "whole" tells whether the item
    // that inserts the defining expression is enabled.
    struct StoredCase {
        int category;
        const char *text, *modify;
        bool whole;
    };
    const StoredCase stored[] = {
        // A function that reads its variables has no value of its own to insert.
        {7, "fq(;)", "modifier", false},
        {1, "fq(;)", "modifier", false},
        {8, "ka", "modifier la valeur de la constante ka", true},
        {6, "ka", "modifier la valeur de la constante ka", true},
        {9, "tb", "visualiser/modifier le tableau tb", true},
    };
    for (const StoredCase &c : stored) {
        QTreeWidgetItem *node = find(c.category, c.text);
        ASSERT_TRUE(node);
        form->UpdatePopupMenu(node);
        const QString name = OperatorListEntryName(QString::fromUtf8(c.text));
        for (int w = 0; w < PadWindowCount; ++w) {
            EXPECT_FALSE(form->InsertItems[std::size_t(w)]->isVisible());
            EXPECT_TRUE(form->InsertSubmenus[std::size_t(w)]->menuAction()->isVisible());
            EXPECT_EQ(form->InsertExpItems[std::size_t(w)]->isEnabled(), c.whole) << c.text;
            EXPECT_TRUE(form->InsertOpItems[std::size_t(w)]->isEnabled());
        }
        // The submenus of all the windows stay in the menu, but being enabled follows the window:
        // the 2D one was set to exist and show just above, the 3D one was not.
        EXPECT_TRUE(form->InsertSubmenus[pwGraph2D]->menuAction()->isEnabled());
        EXPECT_FALSE(form->InsertSubmenus[pwGraph3D]->menuAction()->isEnabled());
        EXPECT_EQ(form->TBItemModify->text(), QString::fromUtf8(c.modify));
        // For a function the caption stays the general one and the item is disabled; constants and
        // tables can be changed from here, under either category that lists them.
        EXPECT_EQ(form->TBItemModify->isEnabled(), c.category != 7 && c.category != 1);
        EXPECT_EQ(form->TBItemEffacer->text(), QStringLiteral("effacer %1 de la mémoire").arg(name));
        EXPECT_EQ(form->TBItemRenommer->text(), QStringLiteral("renommer ") + name);
        EXPECT_EQ(form->TBItemDecrire->text(), QStringLiteral("décrire/voir la description de ") + name);
        for (QAction *a : {form->TBItemRenommer, form->TBItemDecrire, form->TBItemEffacer, form->TBItemCopy})
            EXPECT_TRUE(a->isEnabled()) << c.text;
        EXPECT_FALSE(form->TBItemDescription->isEnabled());
        EXPECT_FALSE(form->TBItemExempleNumerique->isEnabled());
    }
    // Floating, the list has no default window.
    form->UpdatePopupMenu(find(1, "+"));
    EXPECT_FALSE(form->InsertItems[pwCalculator]->font().bold());
}

TEST_F(OperatorListCommands, InsertingPutsTheCaretInsideTheBrackets)
{
    store("fq(x)=2*x+1");
    show();
    TEntryRichEdit &calculator = windows.edits[pwCalculator];
    select(entry(1, QStringLiteral("atan2(;)")));
    form->InsertItems[pwCalculator]->trigger();
    EXPECT_EQ(calculator.Text(), QStringLiteral("atan2(;)"));
    // "atan2(" has six characters, so 6 is the place just after the bracket, where the first
    // argument is typed. Text without a bracket, such as "+" below, leaves the caret at its end.
    EXPECT_EQ(calculator.CaretPosition(), 6);

    // A graph window takes it only while it shows.
    select(entry(1, QStringLiteral("+")));
    form->InsertItems[pwGraph2D]->trigger();
    EXPECT_TRUE(windows.edits[pwGraph2D].Text().isEmpty());
    windows.exists[pwGraph2D] = windows.visible[pwGraph2D] = true;
    form->InsertItems[pwGraph2D]->trigger();
    EXPECT_EQ(windows.edits[pwGraph2D].Text(), QStringLiteral("+"));
    EXPECT_EQ(windows.edits[pwGraph2D].CaretPosition(), 1);

    // A stored function: itself, or the expression that defines it.
    calculator.Clear();
    select(entry(7, QStringLiteral("fq()")));
    form->InsertOpItems[pwCalculator]->trigger();
    EXPECT_EQ(calculator.Text(), QStringLiteral("fq()"));
    EXPECT_EQ(calculator.CaretPosition(), 3);
    calculator.Clear();
    // The menu has not been brought up to date for this entry. UpdatePopupMenu() disables this
    // item for a function that reads its variables, and trigger() does nothing on a disabled
    // action, so opening the menu before this line would change the result.
    form->InsertExpItems[pwCalculator]->trigger();
    EXPECT_EQ(calculator.Text(), QStringLiteral("2*x+1"));
    EXPECT_EQ(calculator.CaretPosition(), 5);
}

TEST_F(OperatorListCommands, DroppingOnAnEntryEditInsertsTheEntry)
{
    show();
    windows.exists[pwGraph2D] = windows.visible[pwGraph2D] = true;
    const auto dropOn = [this](QTreeWidgetItem *node, TEntryRichEdit *edit) {
        // The edit's pointer is captured by value because the runner stays installed after
        // dropOn() has returned; a reference to the parameter would dangle.
        TFormListeOperateurs::DragRunner() = [edit](QDrag *drag) {
            // What the edits' drop handling does with a drag of this kind.
            ASSERT_EQ(PadDropKind(drag->mimeData()), OperatorListDragKind);
            EXPECT_TRUE(PadDropAccepted(OperatorListDragKind, true));
            HandPadDrop(OperatorListDragKind, edit);
        };
        const QPoint p = at(node);
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p);
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, p + QPoint(0, 1));
    };
    TEntryRichEdit &calculator = windows.edits[pwCalculator];
    dropOn(entry(1, QStringLiteral("atan2(;)")), &calculator);
    EXPECT_EQ(calculator.Text(), QStringLiteral("atan2(;)"));
    EXPECT_EQ(calculator.CaretPosition(), 6);
    EXPECT_EQ(windows.expressionChanges, 1); // its result greyed first
    // The drag must not stay pending once it has run, though the tree never sees the button
    // released.
    EXPECT_FALSE(form->DragPending);

    // A table bracket's key ends at its "[".
    root(4)->setExpanded(true);
    QTreeWidgetItem *bracketed = nullptr;
    // Stops at the first label that has a "[" and no "(" and is longer than the bare bracket. The
    // checks below are made only if there is one.
    for (int k = 0; k < root(4)->childCount() && !bracketed; ++k)
        if (const QString t = root(4)->child(k)->text(0);
            t.size() > 1 && t.contains(QLatin1Char('[')) && !t.contains(QLatin1Char('(')))
            bracketed = root(4)->child(k);
    if (bracketed) {
        TEntryRichEdit &graph = windows.edits[pwGraph2D];
        dropOn(bracketed, &graph);
        const QString t = bracketed->text(0);
        EXPECT_EQ(graph.Text(), t);
        EXPECT_EQ(graph.CaretPosition(), t.indexOf(QLatin1Char('[')) + 1);
        // A drop on a graph window's edit resets that window, while the drop on the calculator
        // counted as a change of expression. The list holding this one entry shows that the
        // calculator drop reset nothing.
        EXPECT_EQ(windows.resets, std::vector<int>{pwGraph2D});
    }
    // An edit that is none of the windows' takes nothing.
    TEntryRichEdit other(QStringLiteral("other"));
    dropOn(entry(1, QStringLiteral("+")), &other);
    EXPECT_TRUE(other.Text().isEmpty());
}

TEST_F(OperatorListCommands, RenamingInPlaceStoresTheNewNameInLowerCase)
{
    store("fq(x;y)=x+y");
    show();
    select(entry(7, QStringLiteral("fq(;)")));
    editWith(form->TBItemRenommer, QStringLiteral("GQ"));
    EXPECT_EQ(editedFrom, QStringLiteral("fq")); // the name alone is edited
    // Only the name is replaced and lowered; the variables of the head stay as they were stored.
    EXPECT_EQ(definitionStore().DefinitionHeads[0], QStringLiteral("gq(x;y)"));
    EXPECT_EQ(texts(7), QStringList(QStringLiteral("gq(;)")));
    EXPECT_EQ(texts(1, 53), QStringList(QStringLiteral("gq(;)")));
    EXPECT_TRUE(form->RenamedFlag);
    EXPECT_TRUE(form->EditOriginalText.isEmpty());
    // The definition is reached under its new name: 2+3 gives 5.
    EXPECT_EQ(enter(QStringLiteral("gq(2;3)")), QStringLiteral("5"));

    // Refused (a built-in name): the old name comes back.
    dialogs.MessageCount = 0;
    editWith(form->TBItemRenommer, QStringLiteral("sin"));
    EXPECT_EQ(dialogs.MessageCount, 1);
    // The rename before had left this flag true, so false shows that a refused name clears it
    // again.
    EXPECT_FALSE(form->RenamedFlag);
    EXPECT_EQ(definitionStore().DefinitionHeads[0], QStringLiteral("gq(x;y)"));
    EXPECT_EQ(texts(7), QStringList(QStringLiteral("gq(;)")));
    // The entry is listed under two categories, and the old name has to come back in both, not
    // just in the label that was edited.
    EXPECT_EQ(texts(1, 53), QStringList(QStringLiteral("gq(;)")));

    // Given up with Escape: nothing changes.
    form->TBItemRenommer->trigger();
    QLineEdit *editor = tree->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("hq"));
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    EXPECT_EQ(texts(7), QStringList(QStringLiteral("gq(;)")));
    EXPECT_EQ(definitionStore().DefinitionHeads[0], QStringLiteral("gq(x;y)"));
    EXPECT_TRUE(form->EditOriginalText.isEmpty());

    // Built-in entries are not renamed.
    select(entry(1, QStringLiteral("+")));
    form->TBItemRenommer->trigger();
    // An editor closed earlier may still exist as a hidden child of the tree, so what is asked is
    // that none is visible, not that none exists.
    EXPECT_FALSE(tree->findChild<QLineEdit *>() && tree->findChild<QLineEdit *>()->isVisible());
}

TEST_F(OperatorListCommands, EditingAConstantsValueStoresTheNumber)
{
    store("ka=3");
    show();
    select(entry(8, QStringLiteral("ka")));
    // The comma is taken as a decimal sign: "2,5" is stored as "2.5", so ka*2 gives 5.
    editWith(form->TBItemModify, QStringLiteral("2,5"));
    EXPECT_EQ(editedFrom, QStringLiteral("3"));
    EXPECT_EQ(enter(QStringLiteral("ka*2")), QStringLiteral("5"));
    EXPECT_EQ(definitionStore().DefinitionTexts[0], QStringLiteral("2.5"));
    // The value was typed into the entry's own label, so the label has to go back to the name
    // afterwards, here and under category 6.
    EXPECT_EQ(texts(8), QStringList(QStringLiteral("ka")));
    EXPECT_EQ(texts(6, 23), QStringList(QStringLiteral("ka")));
    EXPECT_EQ(form->Edit1->toPlainText(), QStringLiteral("ka = 2.5"));
    EXPECT_FALSE(form->EditingConstantValue);

    // Not a number: ignored, the name comes back.
    editWith(form->TBItemModify, QStringLiteral("deux"));
    // The editor opens on the value as it is now stored, with the point, not on the "2,5" that was
    // typed.
    EXPECT_EQ(editedFrom, QStringLiteral("2.5"));
    EXPECT_EQ(enter(QStringLiteral("ka")), QStringLiteral("2.5"));
    EXPECT_EQ(texts(8), QStringList(QStringLiteral("ka")));
}

TEST_F(OperatorListCommands, ErasingAsksFirstAndASilencedNoNeverErases)
{
    store("fq(x)=x+1");
    store("ka=3");
    show();
    // No: nothing erased.
    dialogs.Answer = mrNo;
    select(entry(7, QStringLiteral("fq()")));
    form->TBItemEffacer->trigger();
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Etes-vous sûr de vouloir effacer la fonction fq de la mémoire ?"));
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Effacement d'un opérateur mémorisé..."));
    EXPECT_EQ(definitionStore().DefinitionCount, 2);
    // The Delete key asks the same, for a constant.
    select(entry(8, QStringLiteral("ka")));
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Etes-vous sûr de vouloir effacer la constante ka de la mémoire ?"));
    // The answer is still No, so the key asks its question and erases nothing.
    EXPECT_EQ(definitionStore().DefinitionCount, 2);
    // Not on a built-in entry.
    dialogs.LastText.clear();
    select(entry(1, QStringLiteral("+")));
    QTest::keyClick(tree, Qt::Key_Delete);
    // The text was emptied just before, so finding it empty proves that no question was asked. The
    // check during a computation rests on the same text.
    EXPECT_TRUE(dialogs.LastText.isEmpty());
    // Not while a computation runs.
    busyState().ComputationDepth = 1;
    select(entry(8, QStringLiteral("ka")));
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_TRUE(dialogs.LastText.isEmpty());
    // The depth is shared state. Left at 1, it would make the list refuse the erasing that
    // follows.
    busyState().ComputationDepth = 0;

    // Yes: erased (this needs the erase algorithm of the erase window's code).
    if (EraseRefusalText(QStringLiteral("ka"), {QStringLiteral("kb")}).isEmpty())
        GTEST_SKIP() << "the erase algorithm is not there yet";
    dialogs.Answer = mrYes;
    select(entry(8, QStringLiteral("ka")));
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(definitionStore().DefinitionCount, 1);
    EXPECT_TRUE(texts(8).isEmpty());
    EXPECT_TRUE(texts(6, 23).isEmpty());
}

TEST_F(OperatorListCommands, NothingIsReorderedOrRenamedWhileAComputationRuns)
{
    store("fq(x)=x+1");
    store("gq(x)=x+2");
    show();
    busyState().ComputationDepth = 1;
    dragOnto(root(7)->child(1), root(7)->child(0));
    select(root(7));
    // fq and gq already stand in rising order, so only the falling sort would show in the tree.
    // The rising one would leave the same order whether it ran or not.
    form->TBItemClasserMoins->trigger();
    EXPECT_EQ(texts(7), (QStringList{QStringLiteral("fq()"), QStringLiteral("gq()")}));
    EXPECT_EQ(listOrder(), (std::vector<int>{0, 1}));
    select(entry(7, QStringLiteral("fq()")));
    form->TBItemRenommer->trigger();
    EXPECT_FALSE(tree->findChild<QLineEdit *>());
    busyState().ComputationDepth = 0;
}

TEST_F(OperatorListCommands, CopyPutsTheEntryOnTheClipboard)
{
    show();
    select(entry(1, QStringLiteral("atan2(;)")));
    form->TBItemCopy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("atan2(;)"));
    // Only for the tree that has the focus.
    select(entry(1, QStringLiteral("+")));
    form->Edit1->setFocus();
    form->TBItemCopy->trigger();
    // The clipboard still holds the text of the first copy; had the second one worked it would
    // hold "+".
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("atan2(;)"));
}

TEST_F(OperatorListCommands, IllustrationsGoToTheExamplesWindowOrAGraphWindow)
{
    // The examples are shared by all tests, so they are emptied before this small set is loaded
    // and again at the end.
    operatorExamples().reset();
    LoadExamplesText(QStringLiteral(
        "2\n\n"
        "atan2(x; y)\nng\n2\n0\natan2(1;1)\natan2(0;1)\nyg\n1\n0\n-1 1 -1 1 1 1\natan2(x;1)\n\n"
        "x+y\nng\n1\n0\n1+2\nyg\n0\n0\n\n"
        "end\n"));
    // Made here by the test and not by the fixture, so the test also has to delete it at the end.
    TForm1Exemples *examples = CreateForm1Exemples();
    show();
    select(entry(1, QStringLiteral("atan2(;)")));
    form->TBItemExempleNumerique->trigger();
    EXPECT_TRUE(examples->isVisible());
    EXPECT_EQ(examples->windowTitle(), QStringLiteral("illustration numérique des opérateurs..."));
    EXPECT_EQ(examples->Label1->text(), QStringLiteral("illustration 1/2 de atan2"));
    EXPECT_EQ(examples->RichEditExpression->Text(), QStringLiteral("atan2(1;1)"));
    EXPECT_TRUE(examples->TBItemSuivant->isVisible());
    EXPECT_EQ(examples->width(), windows.calculator.width());
    // Asking again for the same operator steps on to its next illustration instead of starting
    // over.
    form->TBItemExempleNumerique->trigger();
    EXPECT_EQ(examples->Label1->text(), QStringLiteral("illustration 2/2 de atan2"));

    // A sign is known to the examples by its two operands.
    select(entry(1, QStringLiteral("+")));
    form->TBItemExempleNumerique->trigger();
    EXPECT_EQ(examples->Label1->text(), QStringLiteral("illustration 1/1 de x+y"));
    EXPECT_EQ(examples->Edit3->Text(), QStringLiteral("3"));
    // With a single illustration there is nothing to step to, so the item that was visible for
    // atan2 is hidden.
    EXPECT_FALSE(examples->TBItemSuivant->isVisible());

    // Graphic: the 2D window, opened by the calculator when it is not up.
    select(entry(1, QStringLiteral("atan2(;)")));
    form->TBItemExempleGraphique->trigger();
    // ASSERT, because the lines below index the vector; the same holds for the second request.
    ASSERT_EQ(windows.graphExamples.size(), 1u);
    EXPECT_EQ(windows.graphExamples[0].Window, int(pwGraph2D));
    EXPECT_EQ(windows.graphExamples[0].Text, QStringLiteral("atan2(x;1)"));
    EXPECT_EQ(windows.graphExamples[0].Name, QStringLiteral("atan2"));
    EXPECT_EQ(windows.graphExamples[0].Phrase, QStringLiteral("illustration des opérateurs..."));
    // No 2D window existed, so the fake has it recorded as opened before the example could be
    // shown in it.
    EXPECT_EQ(windows.opened, std::vector<int>{pwGraph2D});
    // A visible 3D window takes it.
    windows.exists[pwGraph3D] = windows.visible[pwGraph3D] = true;
    form->TBItemExempleGraphique->trigger();
    ASSERT_EQ(windows.graphExamples.size(), 2u);
    EXPECT_EQ(windows.graphExamples[1].Window, int(pwGraph3D));
    examples->hide();
    delete examples;
    operatorExamples().reset();
}

TEST_F(OperatorListCommands, DescriptionOpensTheBrowserOnTheOperator)
{
    show();
    root(2)->setExpanded(true);
    select(entry(2, QStringLiteral("gamma()")));
    form->TBItemDescription->trigger();
    // The browser is fetched once and kept: the second request changes the operator shown in this
    // same window.
    TFDescription *browser = FDescription();
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->isVisible());
    // The browser goes by the bare name, so the brackets of the label "gamma()" are dropped.
    EXPECT_EQ(browser->ComboBox1->currentText(), QStringLiteral("gamma"));
    select(entry(1, QStringLiteral("cos()")));
    form->TBItemDescription->trigger();
    EXPECT_EQ(browser->ComboBox1->currentText(), QStringLiteral("cos"));
    browser->hide();
}

TEST_F(OperatorListCommands, HoveringAnEntryAsksForItsInfoWindow)
{
    show();
    QTreeWidgetItem *node = entry(1, QStringLiteral("atan2(;)"));
    const QPoint p = at(node);
    hover(p);
    ASSERT_EQ(requests.size(), 1u);
    // A reference into the vector: it must not be used after the next hover that adds a request,
    // since growing the vector can move its elements.
    const TOperatorInfoRequest &r = requests[0];
    // value(0) gives an empty string when nothing matches, which the ASSERT below catches, where
    // indexing an empty list would not be allowed.
    const QString help = helpLists().ShortHelpList.filter(QStringLiteral("atan2(")).value(0);
    ASSERT_FALSE(help.isEmpty());
    // The help line is split at its first bar: what comes before is the title, and all the rest,
    // further bars included, is the text.
    EXPECT_EQ(r.Title, help.section(QLatin1Char('|'), 0, 0));
    EXPECT_EQ(r.Text, help.section(QLatin1Char('|'), 1));
    EXPECT_EQ(r.Cursor, tree->viewport()->mapToGlobal(p));
    const QRect rect = tree->visualItemRect(node);
    // The window is asked for two pixels above the top of the entry and to the right of its left
    // edge, so it does not depend on where in the row the mouse is.
    EXPECT_EQ(r.At.y(), tree->viewport()->mapToGlobal(rect.topLeft()).y() - 2);
    EXPECT_GT(r.At.x(), tree->viewport()->mapToGlobal(rect.topLeft()).x());
    EXPECT_EQ(r.Owner, form->TBToolWindowListeOperateurs.data());
    EXPECT_EQ(LastOperatorInfoPosition(), r.Cursor);

    // Not again until the mouse is more than three pixels away, nor with the hints off, nor
    // over a root.
    hover(p + QPoint(3, 0));
    // The distance is measured from the last request, at p: three pixels are still too near, four
    // bring a new one.
    EXPECT_EQ(requests.size(), 1u);
    hover(p + QPoint(4, 0));
    EXPECT_EQ(requests.size(), 2u);
    hintOptions().BOPHINT = false;
    // This point is 14 pixels from the last request, so distance cannot be the reason that nothing
    // comes; only the option is.
    hover(p + QPoint(-10, 0));
    EXPECT_EQ(requests.size(), 2u);
    hintOptions().BOPHINT = true;
    hover(at(root(2)));
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(OperatorListCommands, HoveringAnOperatorInTheDescriptionLineAsksForItsInfoWindow)
{
    show();
    form->Edit1->setPlainText(QStringLiteral("1+atan2(2;3)"));
    QTextCursor c(form->Edit1->document());
    c.setPosition(4); // inside "atan2"
    const QRect r = form->Edit1->cursorRect(c);
    // Position 4 is the gap after "1+at", and two pixels to its right the mouse is over the next
    // letter of the name.
    const QPoint p(r.left() + 2, r.center().y());
    const auto moveOnEdit1 = [this](QPoint at) {
        QWidget *v = form->Edit1->viewport();
        QMouseEvent e(QEvent::MouseMove, QPointF(at), v->mapToGlobal(QPointF(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &e);
    };
    moveOnEdit1(p);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].Title.startsWith(QStringLiteral("atan2(")));
    // Position 2 is where "atan2" begins, after "1+". The window is placed by the start of the
    // name, one pixel above it, and not by the letter under the mouse.
    c.setPosition(2);
    const QRect key = form->Edit1->cursorRect(c);
    EXPECT_EQ(requests[0].At, form->Edit1->viewport()->mapToGlobal(QPoint(key.left(), key.top() - 1)));
    // Far below the text: nothing.
    LastOperatorInfoPosition() = QPoint(-1, -1);
    // The last position was reset just before, so the three-pixel rule cannot be what keeps this
    // silent. The point has the same x as before and lies four line heights lower.
    moveOnEdit1(QPoint(p.x(), r.bottom() + 4 * r.height()));
    EXPECT_EQ(requests.size(), 1u);
}

} // namespace
