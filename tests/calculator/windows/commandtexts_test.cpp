// The captions and hints of the commands as each window shows them, the program started with its
// five windows (the calculator, the 2D window and its clone, the 3D window and its clone), and
// the entries submenu of the graph windows' "Edition" menu following the erase button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "../../support/eventwaits.h"
#include "startfixture.h"
#include "calculator/main/tform1.h"
#include "calculator/startup/startingform.h"
#include "calculator/windows/historywindow.h"
#include "catalogue/operatorpads.h"
#include "controls/entries/entryrichedit.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

class CommandTexts : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        {
            SettingsStore s;
            s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
        }
        form = std::make_unique<TFStartingForm>(QStringList{}, nullptr);
        run(*form);
        ASSERT_NE(form->Calculator, nullptr);
        form->Calculator->cmdFGraphiques_Click();
        ASSERT_NE(FGraphiques(), nullptr);
        FGraphiques()->cmdClone_Click();
        form->Calculator->cmdFGraphiques3D_Click();
        ASSERT_NE(FGraphiques3D(), nullptr);
        FGraphiques3D()->cmdClone_Click();
        LetEventsThroughFor(200);
        windows = {form->Calculator, FGraphiques(), FGraphiquesClone(), FGraphiques3D(), FGraphiques3DClone()};
        for (QWidget *w : windows)
            ASSERT_TRUE(w && w->isVisible());
    }
    void TearDown() override
    {
        CloseStartedProgram(form);
        StartFixture::TearDown();
    }

    // An item of a window by its name: an action, a submenu (its item) or a button.
    struct Shown {
        QString Caption, Hint;
        QAction *Action = nullptr;
        QWidget *Widget = nullptr;
    };
    static Shown shown(QWidget *window, const QString &name)
    {
        Shown s;
        for (QObject *o : window->findChildren<QObject *>(name)) {
            if (auto *menu = qobject_cast<QMenu *>(o)) {
                s.Action = menu->menuAction();
                s.Caption = menu->title();
                s.Hint = s.Action->toolTip();
                return s;
            }
            if (auto *b = qobject_cast<QAbstractButton *>(o)) {
                s.Widget = b;
                s.Caption = b->text();
                s.Hint = b->toolTip();
                return s;
            }
        }
        if (auto *a = window->findChild<QAction *>(name)) {
            s.Action = a;
            s.Caption = a->text();
            s.Hint = a->toolTip();
        }
        return s;
    }
    // Whether the menu or tool bar of that name in the window holds the item.
    static bool holds(QWidget *window, const QString &holder, const Shown &item)
    {
        for (QWidget *h : window->findChildren<QWidget *>(holder)) {
            if (!qobject_cast<QMenu *>(h) && !qobject_cast<QToolBar *>(h))
                continue;
            if (item.Action && h->actions().contains(item.Action))
                return true;
            if (item.Widget && h->isAncestorOf(item.Widget))
                return true;
        }
        return false;
    }

    std::unique_ptr<TFStartingForm> form;
    QList<QWidget *> windows; // calculator, 2D, 2D clone, 3D, 3D clone
};

enum Windows { Calc = 1, Graph2D = 2, Graph2DClone = 4, Graph3D = 8, Graph3DClone = 16 };
constexpr int Both2D = Graph2D | Graph2DClone, Both3D = Graph3D | Graph3DClone;

} // namespace

TEST_F(CommandTexts, EachWindowShowsItsItemsWithTheirCaptionsAndHints)
{
    const struct Case {
        int in; // the windows that have the item
        const char *name, *holder;
        const char *caption, *hint; // null: not checked
        const char *notIn = nullptr;  // a menu or tool bar that must not hold it (null: none)
    } cases[] = {
        {Calc, "TBItemPrintEntriesToolBar", "TBToolbarStandard", "&Imprimer les entrées actuelles...",
         "Imprimer les entrées actuelles"},
        {Calc, "TBItemPrintEntries", "TBSubMenuItemFile", "&Imprimer les entrées...", nullptr},
        {Calc, "TBSubmenuItemComplexeReel", "TBSubMenuItemOperators", "Mode complexe ou ré&el", nullptr},
        {Both2D, "cmdRaz", "TBToolbarGraphique", "effacer", "Effacer le graphique et le texte saisi en cours"},
        {Both2D, "TBSubmenuItemEffacerEntrees", "TBSubMenuItemEdition", "E&ntrées", nullptr},
        {Both3D, "TBItemRotateFuncObjectToolBar", "TBToolBarInserer", nullptr,
         "Orientation (rotation) d'une fonction"},
        {Both3D, "TBItemRotateFuncObject", "TBSubmenuItemInserer", "rotation d'une fonction", nullptr},
        {Both3D, "TBSubmenuItemGraphShowRepere", "TBSubMenuItemGraphPopup", "&Afficher/ne pas afficher le repère",
         nullptr},
        {Both3D, "TBItemShowRepere", "TBSubmenuItemGraphShowRepere", "repère", nullptr},
        {Both3D, "TBItemNotShowRepere", "TBSubmenuItemGraphShowRepere", "pas de repère", nullptr},
        {Both3D, "TBSubmenuItemEffacerEntrees", "TBSubMenuItemEdition", "E&ntrées", nullptr},
        // The entry's commands of the 3D windows sit in "&Edition", not in "&Graphique".
        {Both3D, "TBItemCmdExe", "TBSubMenuItemEdition", "&Analyser le texte saisi", nullptr,
         "TBSubMenuItemGraphPopup"},
        {Both3D, "TBItemCmdRaz", "TBSubMenuItemEdition", "&Effacer le texte saisi", nullptr,
         "TBSubMenuItemGraphPopup"},
        {Both3D, "TBItemUp", "TBSubMenuItemEdition", "Entrée &précédente", nullptr},
        {Both3D, "TBItemDown", "TBSubMenuItemEdition", "Entrée &suivante", nullptr},
        {Both3D, "cmdRaz", "TBToolbarGraphique", "effacer", nullptr},
        {Both3D, "cmdRazMenu", "TBSubMenuItemGraphPopup", "&Effacer le graphique", nullptr},
        // The 2D windows print their entries from the drop-down of "imprimer" only.
        {Both2D, "TBItemPrintEntriesToolBar", "cmdPrint", "&Imprimer les entrées...", nullptr,
         "TBToolbarGraphique"},
        {Both2D, "cmdPrint", "TBToolbarStandardFGraphiques", "imprimer", nullptr},
    };
    const char *const windowNames[] = {"calculator", "2D", "2D clone", "3D", "3D clone"};
    for (const Case &c : cases)
        for (int k = 0; k < windows.size(); ++k) {
            if (!(c.in & (1 << k)))
                continue;
            SCOPED_TRACE(::testing::Message() << windowNames[k] << ": " << c.name);
            const Shown s = shown(windows[k], QString::fromLatin1(c.name));
            ASSERT_TRUE(s.Action || s.Widget);
            if (c.caption) {
                EXPECT_EQ(s.Caption, QString::fromUtf8(c.caption));
            }
            if (c.hint) {
                EXPECT_EQ(s.Hint, QString::fromUtf8(c.hint));
            }
            EXPECT_TRUE(holds(windows[k], QString::fromLatin1(c.holder), s)) << c.holder;
            if (c.notIn) {
                EXPECT_FALSE(holds(windows[k], QString::fromLatin1(c.notIn), s)) << c.notIn;
            }
        }
}

// The entry items of each 3D window's "Edition", clicked in the open menu, recall the window's
// own entries; each is enabled as its entry button (an item that cannot act, clicked, leaves the
// menu open and changes nothing), "&Effacer le texte saisi" while the entry holds text.
TEST_F(CommandTexts, TheEntryItemsOfEach3DWindowsEditMenuRecallItsOwnEntries)
{
    struct Graph {
        const char *what;
        TFGraphiques3D *window, *other;
        const char *first, *second;
    };
    TFGraphiques3D *g3 = FGraphiques3D(), *g3c = FGraphiques3DClone();
    const Graph graphs[] = {{"3D", g3, g3c, "x*y", "x+y"}, {"3D clone", g3c, g3, "x-y", "x^2+y"}};
    for (const Graph &g : graphs) {
        SCOPED_TRACE(g.what);
        TFGraphiques3D *w = g.window;
        QMenu *edit = w->findChild<QMenu *>(QStringLiteral("TBSubMenuItemEdition"));
        ASSERT_NE(edit, nullptr);
        // Clicks the item in the open menu; whether the menu closed (the item acted).
        const auto click = [w, edit](QAction *item) {
            edit->popup(w->mapToGlobal(QPoint(20, 20)));
            EXPECT_TRUE(WaitUntil([edit] { return edit->isVisible(); }));
            const QRect at = edit->actionGeometry(item);
            EXPECT_TRUE(at.isValid()) << item->objectName().toStdString();
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, at.center());
            LetEventsThroughFor(50);
            const bool acted = !edit->isVisible();
            edit->hide();
            return acted;
        };
        const auto entry = [w] { return w->RichEditFonction->Text(); };
        const auto checkItems = [&](bool up, bool down) {
            emit edit->aboutToShow();
            EXPECT_EQ(w->TBItemUp->isEnabled(), up);
            EXPECT_EQ(w->TBItemDown->isEnabled(), down);
            EXPECT_EQ(w->haut->isEnabled(), up);
            EXPECT_EQ(w->bas->isEnabled(), down);
            EXPECT_EQ(w->TBItemCmdRaz->isEnabled(), !entry().isEmpty());
        };
        const QString otherEntry = g.other->RichEditFonction->Text();
        checkItems(false, false);
        EXPECT_FALSE(click(w->TBItemUp)) << "nothing to recall";

        for (const char *line : {g.first, g.second}) {
            w->RichEditFonction->setFocus();
            w->RichEditFonction->Clear();
            QTest::keyClicks(w->RichEditFonction, QString::fromLatin1(line));
            QTest::keyClick(w->RichEditFonction, Qt::Key_Return);
        }
        LetEventsThroughFor(100);
        ASSERT_EQ(*w->EntryTexts(), (QStringList{QString::fromLatin1(g.first), QString::fromLatin1(g.second)}));
        checkItems(true, false);
        EXPECT_FALSE(click(w->TBItemDown)) << "no entry after the new one";

        EXPECT_TRUE(click(w->TBItemUp));
        EXPECT_EQ(entry(), QString::fromLatin1(g.second));
        checkItems(true, true);
        EXPECT_TRUE(click(w->TBItemUp));
        EXPECT_EQ(entry(), QString::fromLatin1(g.first));
        EXPECT_EQ(*w->CurrentEntry(), 0);
        checkItems(false, true);
        EXPECT_FALSE(click(w->TBItemUp)) << "the first entry is the first";
        EXPECT_EQ(*w->CurrentEntry(), 0);

        EXPECT_TRUE(click(w->TBItemDown));
        EXPECT_EQ(entry(), QString::fromLatin1(g.second));
        EXPECT_TRUE(click(w->TBItemDown));
        EXPECT_EQ(entry(), QString()) << "past the last: the new entry";
        checkItems(true, false);
        // The other 3D window's entry is its own.
        EXPECT_EQ(g.other->RichEditFonction->Text(), otherEntry);

        // "&Effacer le texte saisi" empties a recalled entry; "&Analyser le texte saisi" draws it.
        EXPECT_TRUE(click(w->TBItemUp));
        checkItems(true, true);
        EXPECT_TRUE(click(w->TBItemCmdRaz));
        EXPECT_EQ(entry(), QString());
        checkItems(true, true);
        QTest::keyClicks(w->RichEditFonction, QStringLiteral("y*x"));
        EXPECT_TRUE(click(w->TBItemCmdExe));
        LetEventsThroughFor(100);
        EXPECT_EQ(w->EntryTexts()->value(1), QStringLiteral("y*x")) << "the recalled entry is replaced";
        EXPECT_GE(w->NbFComposite(), 1);
    }
}

// "E&ntrées" of each graph window's "Edition" holds the two erase items and is enabled as the
// erase button, with and without an entry; the button drops that submenu. The 3D rotate tool and
// its menu twin are offered once there is a function.
TEST_F(CommandTexts, TheEntriesSubmenuOfEachGraphWindowFollowsItsEraseButton)
{
    const auto openEdit = [](QWidget *window) {
        QMenu *edit = window->findChild<QMenu *>(QStringLiteral("TBSubMenuItemEdition"));
        EXPECT_NE(edit, nullptr);
        if (edit)
            emit edit->aboutToShow();
    };
    struct Graph {
        const char *what;
        QWidget *window;
        QMenu *entries;
        QAbstractButton *erase;
        TEntryRichEdit *entry;
        QAction *eraseCurrent, *eraseAll;
        const char *line;
        QAction *rotate = nullptr, *rotateTool = nullptr; // the 3D rotate tool's menu twin and tool
    };
    TFGraphiques *g2 = FGraphiques(), *g2c = FGraphiquesClone();
    TFGraphiques3D *g3 = FGraphiques3D(), *g3c = FGraphiques3DClone();
    const Graph graphs[] = {
        {"2D", g2, g2->TBSubmenuItemEffacerEntrees, g2->effacerentrees, g2->RichEditFonction,
         g2->TBItemEffacerEntreeCours, g2->TBItemEffacerEntreesToutes, "x^2"},
        {"2D clone", g2c, g2c->TBSubmenuItemEffacerEntrees, g2c->effacerentrees, g2c->RichEditFonction,
         g2c->TBItemEffacerEntreeCours, g2c->TBItemEffacerEntreesToutes, "x+1"},
        {"3D", g3, g3->TBSubmenuItemEffacerEntrees, g3->effacerentrees, g3->RichEditFonction,
         g3->TBItemEffacerEntreeCours, g3->TBItemEffacerEntreesToutes, "x*y", g3->TBItemRotateFuncObject,
         g3->TBItemRotateFuncObjectToolBar},
        {"3D clone", g3c, g3c->TBSubmenuItemEffacerEntrees, g3c->effacerentrees, g3c->RichEditFonction,
         g3c->TBItemEffacerEntreeCours, g3c->TBItemEffacerEntreesToutes, "x+y", g3c->TBItemRotateFuncObject,
         g3c->TBItemRotateFuncObjectToolBar},
    };
    for (const Graph &g : graphs) {
        SCOPED_TRACE(g.what);
        ASSERT_NE(g.entries, nullptr);
        EXPECT_EQ(g.entries->actions(), (QList<QAction *>{g.eraseCurrent, g.eraseAll}));
        // As its edit menu opens, the erase commands are offered, and the 3D rotate tool with its
        // menu twin, exactly while the window holds an entry: with none, no function to turn.
        const auto expectOffered = [&g, &openEdit](bool offered) {
            SCOPED_TRACE(offered ? "an entry typed" : "no entry");
            openEdit(g.window);
            EXPECT_EQ(g.erase->isEnabled(), offered);
            EXPECT_EQ(g.entries->menuAction()->isEnabled(), offered);
            if (g.rotate) {
                EXPECT_EQ(g.rotate->isVisible(), offered);
                EXPECT_EQ(g.rotateTool->isVisible(), offered);
            }
        };
        expectOffered(false);

        g.entry->setFocus();
        QTest::keyClicks(g.entry, QString::fromLatin1(g.line));
        QTest::keyClick(g.entry, Qt::Key_Return);
        LetEventsThroughFor(100);
        expectOffered(true);

        QTest::mouseClick(g.erase, Qt::LeftButton);
        EXPECT_TRUE(g.entries->isVisible()) << "the erase button drops the entries submenu";
        g.entries->hide();
    }
}
