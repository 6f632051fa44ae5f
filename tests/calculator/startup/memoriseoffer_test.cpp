// The memorise offer of each entry window of the started program (the calculator, the 2D window
// and its clone, the 3D window and its clone): a line without a name offers "mémoriser cette
// fonction ?", "... ce tableau ?" or "... cette constante ?" on the window's memorise button,
// its "Opérateurs" item and its entry's pop-up; pressed, any of the three stores the definition
// under the window's default name, as the calculator's does. A key, the clear button or a
// recall withdraws it; one window's offer stays its own while another window analyses.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>
#include <string>

#include "startfixture.h"
#include "calculator/main/tform1.h"
#include "calculator/startup/startingform.h"
#include "calculator/windows/historywindow.h"
#include "catalogue/tableeditor.h"
#include "controls/entries/entryrichedit.h"
#include "controls/pictures/screenanimations.h"
#include "controls/popups/toolbaritem.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/entry/memorise.h"
#include "language/optable/operatormemory.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

// What a test reaches of one entry window.
struct MemoOfferWindow {
    QString Name;
    QString Prefix; // of the default names of what it stores
    bool In3D = false;
    TEntryRichEdit *Entry = nullptr;
    QToolBar *Bar = nullptr;
    QPushButton *Button = nullptr;
    QAction *Item = nullptr;
    QMenu *Operators = nullptr;
    QMenu *UserOperators = nullptr;
    std::function<QString()> Status;
};

template <typename Window> MemoOfferWindow memoGraphWindow(Window *w, const char *name, const char *prefix)
{
    return {QString::fromUtf8(name), QString::fromLatin1(prefix), w->Is3D(), w->RichEditFonction,
            w->TBToolbarButtonMemoriser, w->AOLButtonMemoriser, w->TBItemMemoriser, w->OperatorsMenu,
            w->TBSubMenuItemUserOperators, [w] { return w->StatusText(); }};
}

// The memorise item of the entry's pop-up as a right click shows it; `choose` triggers it.
struct MemoPopupItem {
    bool Found = false, Visible = false;
    QString Text;
};

// Sends the entry the menu request of a right click at `point` of its viewport, as the window
// system does (a click at a point of the screen would reach whichever window the offscreen
// platform puts there), and hands the pop-up it opens to `act`, which closes it.
void onEntryPopup(TEntryRichEdit *entry, QPoint point, const std::function<void(QMenu *)> &act)
{
    bool done = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        act(menu);
        done = true;
    });
    poll.start();
    entry->setFocus();
    QWidget *viewport = entry->viewport();
    QContextMenuEvent request(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &request);
    EXPECT_TRUE(WaitUntil([&] { return done; })) << "no pop-up";
}

MemoPopupItem memoRightClick(TEntryRichEdit *entry, bool choose)
{
    MemoPopupItem seen;
    onEntryPopup(entry, QPoint(4, 4), [&](QMenu *menu) {
        QAction *item = nullptr;
        for (QAction *a : menu->actions())
            if (a->objectName() == QStringLiteral("TBItemMemoriserPopup"))
                item = a;
        seen.Found = item != nullptr;
        seen.Visible = item && item->isVisible();
        seen.Text = item ? item->text() : QString();
        menu->close();
        if (choose && item && item->isVisible())
            item->trigger();
    });
    return seen;
}

// The caption of the window's memorise item once its "Opérateurs" menu has opened, and
// whether it is enabled; `choose` triggers it.
std::pair<QString, bool> memoOperatorsItem(const MemoOfferWindow &w, bool choose)
{
    w.Operators->popup(w.Entry->mapToGlobal(QPoint(0, 0)));
    const std::pair<QString, bool> seen{w.Item->text(), w.Item->isEnabled()};
    w.Operators->hide();
    if (choose && w.Item->isEnabled())
        w.Item->trigger();
    return seen;
}

// The stored operators' menu has an item of the head (the 2D windows name it, the others add
// its definition: "head = text").
bool memoMenuHolds(QMenu *menu, const QString &head)
{
    for (QAction *a : menu->actions()) {
        const QString caption = PlainMenuCaption(a->text());
        if (caption == head || caption.startsWith(head + QStringLiteral(" = ")))
            return true;
    }
    return false;
}

void memoType(TEntryRichEdit *entry, const QString &text)
{
    entry->setFocus();
    entry->Clear();
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
}

// The table viewer opened on the stored table named at the start of the entry, from the entry's
// pop-up ("visualiser/modifier le tableau ..."), and closed with its Ok or Annuler button. False
// when the pop-up offers no viewer.
bool viewFromEntryPopup(TEntryRichEdit *entry, bool confirm)
{
    bool offered = false;
    // The right click on the second character of the name.
    QTextCursor at(entry->document());
    at.setPosition(1);
    onEntryPopup(entry, entry->cursorRect(at).center(), [&](QMenu *menu) {
        QAction *view = nullptr;
        for (QAction *a : menu->actions())
            if (a->objectName() == QStringLiteral("TBItemVisuTable") && a->isVisible() && a->isEnabled())
                view = a;
        menu->close();
        if (!view)
            return;
        offered = true;
        // The viewer is modal: its button is pressed from the loop it runs.
        QTimer::singleShot(0, [confirm] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *viewer = qobject_cast<TFVisuTable *>(w); viewer && viewer->isVisible()) {
                    (confirm ? viewer->ButtonOk : viewer->ButtonCancel)->click();
                    return;
                }
            ADD_FAILURE() << "no table viewer";
        });
        view->trigger();
    });
    return offered;
}

class MemoriseOffer : public StartedProgramFixture {
protected:
    std::vector<MemoOfferWindow> graphWindows()
    {
        return {memoGraphWindow(FGraphiques(), "2D", "graph"),
                memoGraphWindow(FGraphiquesClone(), "2D clone", "clon"),
                memoGraphWindow(FGraphiques3D(), "3D", "graph"),
                memoGraphWindow(FGraphiques3DClone(), "3D clone", "clon")};
    }
    // The calculator first, then the four graph windows.
    std::vector<MemoOfferWindow> everyWindow(TForm1 *calc)
    {
        std::vector<MemoOfferWindow> windows = graphWindows();
        windows.insert(windows.begin(),
                       MemoOfferWindow{QStringLiteral("calculator"), QStringLiteral("expr"), false,
                                       calc->RichEditExpression_, calc->TBToolbarButtonMemoriser,
                                       calc->AOLButtonMemoriser, calc->TBItemMemoriser,
                                       calc->TBSubMenuItemOperators, calc->TBSubMenuItemUserOperators,
                                       [calc] { return calc->StatusText(); }});
        return windows;
    }
    // The calculator's value of a line.
    QString calculate(TForm1 *calc, const QString &line)
    {
        WaitUntil([] { return !AnimationRunning(); });
        memoType(calc->RichEditExpression_, line);
        return calc->Edit3_->Text();
    }
};

} // namespace

// Each window, each kind of line: the offer on its three controls, then stored through one of
// them (each window uses each control once), under the window's default name, with the status
// "mémorisé"; the calculator then computes the stored operator: 2^2 + 1, [2; 5; 7][1] and 2 + 3
// are all 5.
TEST_F(MemoriseOffer, EachWindowOffersAndStoresALineWithoutName)
{
    TForm1 *calc = startWithEveryGraphWindow();
    std::vector<MemoOfferWindow> windows = everyWindow(calc);
    struct Kind {
        const char *line, *line3D, *what, *call;
    } kinds[] = {
        {"x^2+1", "x^2+y-2", "cette fonction", "(2;3)"},
        {"table[2;5;7]", "table[2;5;7]", "ce tableau", "[1]"},
        {"2+3", "2+3", "cette constante", ""},
    };
    enum Control { Button, OperatorsItem, PopupItem };
    for (std::size_t w = 0; w < windows.size(); ++w) {
        const MemoOfferWindow &win = windows[w];
        // Each window starts from an empty store: a line that repeats a stored definition's
        // text is not offered, and the default names count from 1 again.
        ViderToutesLesFonctions(true);
        int number = 0;
        for (std::size_t k = 0; k < std::size(kinds); ++k) {
            const Kind &kind = kinds[k];
            const QString line = QString::fromUtf8(win.In3D ? kind.line3D : kind.line);
            SCOPED_TRACE((win.Name + QStringLiteral(": ") + line).toStdString());
            WaitUntil([] { return !AnimationRunning(); });
            memoType(win.Entry, line);
            const QString caption = QStringLiteral("mémoriser ") + QString::fromUtf8(kind.what) + QStringLiteral(" ?");
            ASSERT_FALSE(win.Bar->isHidden());
            EXPECT_EQ(win.Button->text(), caption);
            EXPECT_EQ(win.Button->toolTip(), QStringLiteral("Mémoriser l'opérateur  en cours"));
            const auto [itemText, itemEnabled] = memoOperatorsItem(win, false);
            EXPECT_EQ(itemText, QStringLiteral("Mémoriser ") + QString::fromUtf8(kind.what));
            EXPECT_TRUE(itemEnabled);
            const MemoPopupItem popup = memoRightClick(win.Entry, false);
            EXPECT_TRUE(popup.Found && popup.Visible);
            EXPECT_EQ(popup.Text, QStringLiteral("mémoriser ") + QString::fromUtf8(kind.what));
            ASSERT_FALSE(win.Bar->isHidden()) << "looking at the offer keeps it";

            const int count = definitionStore().DefinitionCount;
            switch (Control((w + k) % 3)) {
            case Button: QTest::mouseClick(win.Button, Qt::LeftButton); break;
            case OperatorsItem: memoOperatorsItem(win, true); break;
            case PopupItem: memoRightClick(win.Entry, true); break;
            }
            ASSERT_EQ(definitionStore().DefinitionCount, count + 1) << "control " << (w + k) % 3;
            // The window's default name: functions of x (and y in 3D) take their brackets.
            const QString name = win.Prefix + QString::number(++number);
            const QString head = name + (k == 0 ? (win.In3D ? QStringLiteral("(;)") : QStringLiteral("()")) : QString());
            EXPECT_EQ(definitionStore().DefinitionHeads.value(count), head);
            EXPECT_EQ(win.Status(), QStringLiteral("mémorisé"));
            EXPECT_TRUE(win.Bar->isHidden());
            EXPECT_FALSE(win.Item->isEnabled());
            EXPECT_EQ(win.Item->text(), QStringLiteral("Mémoriser un opérateur"));
            EXPECT_EQ(memoRightClick(win.Entry, false).Visible, false);
            // Storing again stores nothing: the offer went with the first.
            win.Item->trigger();
            QTest::mouseClick(win.Button, Qt::LeftButton);
            EXPECT_EQ(definitionStore().DefinitionCount, count + 1);
            // In the window's list of stored operators, and computed where it is called.
            win.Operators->popup(win.Entry->mapToGlobal(QPoint(0, 0)));
            win.Operators->hide();
            EXPECT_TRUE(memoMenuHolds(win.UserOperators, head));
            const QString call = k == 0 && !win.In3D ? QStringLiteral("(2)") : QString::fromUtf8(kind.call);
            EXPECT_EQ(calculate(calc, name + call), QStringLiteral("5"));
        }
    }
}

// The entry pop-up's memorise item runs the window's memorise command itself: whatever state the
// window's "Opérateurs" item was left in, the offered definition is stored.
TEST_F(MemoriseOffer, ThePopupItemStoresWhateverTheOperatorsItemShows)
{
    TForm1 *calc = startWithEveryGraphWindow();
    for (const MemoOfferWindow &w : everyWindow(calc)) {
        SCOPED_TRACE(w.Name.toStdString());
        ViderToutesLesFonctions(true);
        WaitUntil([] { return !AnimationRunning(); });
        memoType(w.Entry, w.In3D ? QStringLiteral("x*y+1") : QStringLiteral("x^2+3"));
        ASSERT_FALSE(w.Bar->isHidden());
        w.Item->setEnabled(false);
        const int count = definitionStore().DefinitionCount;
        EXPECT_TRUE(memoRightClick(w.Entry, true).Visible);
        EXPECT_EQ(definitionStore().DefinitionCount, count + 1);
        EXPECT_TRUE(w.Bar->isHidden());
    }
}

// The offer goes with a typed key, the clear button and a recall, in each graph window: the
// button hides, the item is reset and pressing it stores nothing.
TEST_F(MemoriseOffer, AKeyTheClearButtonOrARecallWithdrawsTheOffer)
{
    startWithEveryGraphWindow();
    struct Withdraw {
        const char *what;
        std::function<void(const MemoOfferWindow &)> act;
    } withdraws[] = {
        {"key", [](const MemoOfferWindow &w) { QTest::keyClick(w.Entry, Qt::Key_1); }},
        {"clear", [](const MemoOfferWindow &w) {
             auto *clear = w.Entry->window()->findChild<QPushButton *>(QStringLiteral("cmdRichEditFonctionRaz"));
             ASSERT_NE(clear, nullptr);
             QTest::mouseClick(clear, Qt::LeftButton);
         }},
        {"recall", [](const MemoOfferWindow &w) { QTest::keyClick(w.Entry, Qt::Key_Up); }},
    };
    for (const MemoOfferWindow &w : graphWindows())
        for (const Withdraw &withdraw : withdraws) {
            SCOPED_TRACE((w.Name + QLatin1Char(' ') + QString::fromLatin1(withdraw.what)).toStdString());
            memoType(w.Entry, w.In3D ? QStringLiteral("x*y") : QStringLiteral("x^3"));
            ASSERT_FALSE(w.Bar->isHidden());
            ASSERT_TRUE(w.Item->isEnabled());
            withdraw.act(w);
            EXPECT_TRUE(w.Bar->isHidden());
            EXPECT_FALSE(w.Item->isEnabled());
            EXPECT_EQ(w.Item->text(), QStringLiteral("Mémoriser un opérateur"));
            const int count = definitionStore().DefinitionCount;
            QTest::mouseClick(w.Button, Qt::LeftButton);
            w.Item->trigger();
            EXPECT_EQ(definitionStore().DefinitionCount, count);
        }
}

// Each window keeps its own offer: the 2D clone's definition is stored from its button after the
// main 2D window and the 3D window analysed lines of their own, and the status goes to the clone.
TEST_F(MemoriseOffer, OneWindowsOfferStaysItsOwnWhileAnotherAnalyses)
{
    startWithEveryGraphWindow();
    TFGraphiques *graph = FGraphiques(), *clone = FGraphiquesClone();
    memoType(clone->RichEditFonction, QStringLiteral("x^2"));
    memoType(graph->RichEditFonction, QStringLiteral("x^3"));
    memoType(FGraphiques3D()->RichEditFonction, QStringLiteral("x-y"));
    const QString graphStatus = graph->StatusText();
    ASSERT_FALSE(clone->TBToolbarButtonMemoriser->isHidden());
    QTest::mouseClick(clone->AOLButtonMemoriser, Qt::LeftButton);
    ASSERT_EQ(definitionStore().DefinitionCount, 1);
    EXPECT_EQ(definitionStore().DefinitionHeads.value(0), QStringLiteral("clon1()"));
    EXPECT_EQ(definitionStore().DefinitionTexts.value(0), QStringLiteral("x^2"));
    EXPECT_EQ(clone->StatusText(), QStringLiteral("mémorisé"));
    EXPECT_EQ(graph->StatusText(), graphStatus);
    // The others still offer theirs.
    EXPECT_FALSE(graph->TBToolbarButtonMemoriser->isHidden());
    EXPECT_FALSE(FGraphiques3D()->TBToolbarButtonMemoriser->isHidden());
}

// A named definition when definitions are not stored at once: each graph window offers
// "mémoriser wk2 ?", then, once it is stored, "redéfinir wk2 ?" for a new definition of it; the
// button stores it, the second time in its slot.
TEST_F(MemoriseOffer, ANamedDefinitionIsOfferedAndRedefinedFromEachGraphWindow)
{
    startWithEveryGraphWindow();
    options().BAUTOMSAVE = false;
    for (const MemoOfferWindow &w : graphWindows()) {
        SCOPED_TRACE(w.Name.toStdString());
        ViderToutesLesFonctions(true);
        WaitUntil([] { return !AnimationRunning(); });
        memoType(w.Entry, QStringLiteral("wk2(x)=x+1"));
        ASSERT_FALSE(w.Bar->isHidden());
        EXPECT_EQ(w.Button->text(), QStringLiteral("mémoriser wk2 ?"));
        EXPECT_EQ(definitionStore().DefinitionCount, 0) << "nothing stored before the button";
        QTest::mouseClick(w.Button, Qt::LeftButton);
        ASSERT_EQ(definitionStore().DefinitionCount, 1);
        EXPECT_EQ(definitionStore().DefinitionHeads.value(0), QStringLiteral("wk2(x)"));
        WaitUntil([] { return !AnimationRunning(); });
        memoType(w.Entry, QStringLiteral("wk2(x)=x+2"));
        EXPECT_EQ(w.Button->text(), QStringLiteral("redéfinir wk2 ?"));
        EXPECT_EQ(memoRightClick(w.Entry, false).Text, QStringLiteral("redéfinir wk2"));
        QTest::mouseClick(w.Button, Qt::LeftButton);
        EXPECT_EQ(definitionStore().DefinitionCount, 1);
        EXPECT_EQ(definitionStore().DefinitionTexts.value(0), QStringLiteral("x+2"));
        EXPECT_EQ(w.Status(), QStringLiteral("mémorisé"));
    }
}

// A new work withdraws the offer of every window.
TEST_F(MemoriseOffer, ANewWorkWithdrawsEveryOffer)
{
    TForm1 *calc = startWithEveryGraphWindow();
    memoType(calc->RichEditExpression_, QStringLiteral("2+3"));
    std::vector<MemoOfferWindow> windows = graphWindows();
    for (const MemoOfferWindow &w : windows) {
        memoType(w.Entry, QStringLiteral("x^3"));
        ASSERT_FALSE(w.Bar->isHidden()) << w.Name.toStdString();
    }
    ResetWorkspace();
    EXPECT_TRUE(calc->TBToolbarButtonMemoriser->isHidden());
    for (const MemoOfferWindow &w : windows) {
        EXPECT_TRUE(w.Bar->isHidden()) << w.Name.toStdString();
        EXPECT_FALSE(w.Item->isEnabled()) << w.Name.toStdString();
        w.Item->trigger();
    }
    EXPECT_EQ(definitionStore().DefinitionCount, 0);
}

// The calculator's memorise button shows while a definition is offered: the window's menu of
// tool bars does not list it (ticked there, it showed with nothing to store).
TEST_F(MemoriseOffer, TheToolBarsMenuDoesNotListTheCalculatorsMemoriseButton)
{
    TForm1 *calc = startWithEveryGraphWindow();
    memoType(calc->RichEditExpression_, QStringLiteral("2+3"));
    ASSERT_FALSE(calc->TBToolbarButtonMemoriser->isHidden());
    const std::unique_ptr<QMenu> bars(calc->createPopupMenu());
    ASSERT_NE(bars, nullptr);
    EXPECT_FALSE(bars->actions().isEmpty());
    for (QAction *a : bars->actions())
        EXPECT_FALSE(a->isVisible() && a == calc->TBToolbarButtonMemoriser->toggleViewAction());
}

// "Animation à chaque mémorisation": storing from the calculator or a graph window plays the
// animation only while the option is ticked.
TEST_F(MemoriseOffer, TheAnimationFollowsItsOption)
{
    TForm1 *calc = startWithEveryGraphWindow();
    std::vector<MemoOfferWindow> windows = everyWindow(calc);
    int line = 0;
    for (const bool animated : {false, true})
        for (const MemoOfferWindow &w : windows) {
            SCOPED_TRACE((w.Name + (animated ? QStringLiteral(" on") : QStringLiteral(" off"))).toStdString());
            options().BLABELANIM = animated;
            ASSERT_TRUE(WaitUntil([] { return !AnimationRunning(); }));
            memoType(w.Entry, QStringLiteral("x^2+") + QString::number(++line));
            ASSERT_FALSE(w.Bar->isHidden());
            QTest::mouseClick(w.Button, Qt::LeftButton);
            ASSERT_EQ(w.Status(), QStringLiteral("mémorisé"));
            EXPECT_EQ(AnimationRunning(), animated);
        }
}

// A stored table looked at in the viewer, whichever window stored it (by a named line, or by the
// offer and then renamed, or redefined) and whichever window's entry opens the viewer, stays the
// operator it was: closed with Annuler its elements are unchanged, with Ok (nothing edited) too;
// the calculator computes name[1] and the 3D window draws name[1]+x.
TEST_F(MemoriseOffer, AStoredTableLookedAtInTheViewerStaysUsableEverywhere)
{
    TForm1 *calc = startWithEveryGraphWindow();
    std::vector<MemoOfferWindow> windows = everyWindow(calc);
    enum { Calculator, Graph2D, Clone2D, Graph3D, Clone3D };
    enum How { Named, OfferedThenRenamed, Redefined };
    const struct Case {
        const char *name;
        int storedIn;
        How how;
        int viewedFrom;
        bool confirm;
        int second; // element [1]
    } cases[] = {
        {"tq2", Graph2D, Named, Graph2D, false, 2},
        {"tq3", Graph2D, OfferedThenRenamed, Graph2D, false, 12},
        {"tq4", Graph2D, Redefined, Graph2D, true, 14},
        {"tq5", Clone2D, Named, Calculator, false, 15},
        {"tq6", Graph3D, Named, Graph3D, false, 16},
        {"tq7", Clone3D, OfferedThenRenamed, Clone2D, true, 17},
        {"tq8", Calculator, OfferedThenRenamed, Clone3D, false, 18},
        {"tq9", Calculator, Redefined, Graph2D, false, 19},
    };
    const auto heads = [] {
        QStringList h;
        const TDefinitionStore &s = definitionStore();
        for (int k = 0; k < s.DefinitionCount && k < int(s.DefinitionHeads.size()); ++k)
            h << s.DefinitionHeads[k];
        return h;
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const MemoOfferWindow &w = windows[std::size_t(c.storedIn)];
        const QString what = name + QStringLiteral(" stored in ") + w.Name;
        SCOPED_TRACE(what.toStdString());
        const QString elements = QStringLiteral("table[1;%1;3]").arg(c.second);
        if (c.how == OfferedThenRenamed) {
            const QStringList before = heads();
            memoType(w.Entry, elements);
            ASSERT_TRUE(w.Button->isVisible());
            QTest::mouseClick(w.Button, Qt::LeftButton);
            QString stored;
            for (const QString &h : heads())
                if (!before.contains(h))
                    stored = h;
            ASSERT_FALSE(stored.isEmpty());
            bool success = false, changed = false;
            RenameUserOperateur(stored, name, success, changed, TRenameCaller::RenameDialog);
            ASSERT_TRUE(success);
        } else {
            if (c.how == Redefined)
                memoType(w.Entry, name + QStringLiteral("=table[7;8]"));
            memoType(w.Entry, name + QLatin1Char('=') + elements);
        }
        ASSERT_EQ(w.Status(), QStringLiteral("mémorisé"));
        const MemoOfferWindow &viewer = windows[std::size_t(c.viewedFrom)];
        viewer.Entry->setFocus();
        viewer.Entry->Clear();
        QTest::keyClicks(viewer.Entry, name);
        ASSERT_TRUE(viewFromEntryPopup(viewer.Entry, c.confirm)) << "from " << viewer.Name.toStdString();
        EXPECT_FALSE(QApplication::activeModalWidget());
        const int row = SearchOperatorIndex(name);
        EXPECT_EQ(OperatorClassOfRow(row), 9);
        EXPECT_EQ(calculate(calc, name + QStringLiteral("[1]")).toStdString(), std::to_string(c.second));
        memoType(FGraphiques3D()->RichEditFonction, name + QStringLiteral("[1]+x"));
        EXPECT_EQ(FGraphiques3D()->StatusText().toStdString(), "analysé et tracé");
    }
    // Every table keeps its elements to the end.
    for (const Case &c : cases)
        EXPECT_EQ(calculate(calc, QString::fromLatin1(c.name) + QStringLiteral("[1]")).toStdString(),
                  std::to_string(c.second))
            << c.name;
}
