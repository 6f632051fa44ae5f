// The operator menus of the 2D windows offscreen: what they list, what their items insert into
// the entry, and how the windows follow the erasure of stored operators.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <cmath>

#include "../../support/menuitems.h"
#include "controls/entries/entryrichedit.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"

using namespace jorvane;

namespace {

class OperatorMenusTest : public Graph2DWindowFixture {
protected:
    // Types a definition into the window and memorises it.
    void memorise(const QString &line)
    {
        // A named definition is stored by the analysis itself, or offered for memorising.
        type(window, line);
        if (pendingDefinition(1).PendingDefinition)
            MemoriseCandidate(1);
        ASSERT_GE(FindStoredDefinition(line.section(QLatin1Char('='), 0, 0)), 0) << line.toStdString();
    }
    // The menus as they are when the Operators menu opens.
    static void openOperators(TFGraphiques *w) { emit w->OperatorsMenu->aboutToShow(); }
    static QMenu *category(TFGraphiques *w, const char *name)
    {
        return w->TBSubMenuItemStandOperators->findChild<QMenu *>(QString::fromLatin1(name));
    }
    static QStringList captions(const QMenu *m) { return MenuCaptions(m); }
    static QAction *item(const QMenu *m, const QString &caption) { return MenuItem(m, caption); }
    static bool storedCommandsOn(const TFGraphiques *w, bool on)
    {
        return w->TBSubMenuItemUserOperators->menuAction()->isEnabled() == on
               && w->ActionEnregistrerLesFonctionsSous->isEnabled() == on
               && w->ActionEnregistrerLesFonctionsDirect->isEnabled() == on;
    }
    // The caret's line is empty; Text is typed, then the item chosen.
    QString insertAfter(const QString &typed, QAction *chosen)
    {
        window->RichEditFonction->Clear();
        QTest::keyClicks(window->RichEditFonction, typed);
        chosen->trigger();
        return window->RichEditFonction->Text();
    }
};

} // namespace

TEST_F(OperatorMenusTest, WithoutStoredOperatorsTheBuiltInsAreListedAndInserted)
{
    window->cmdClone_Click();
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);
    openOperators(window);
    for (TFGraphiques *w : {window, clone}) {
        EXPECT_TRUE(storedCommandsOn(w, false)) << w->objectName().toStdString();
        // The three groups' separators, with nothing between them.
        EXPECT_EQ(captions(w->TBSubMenuItemUserOperators), QStringList({"|", "|"}));
        EXPECT_FALSE(category(w, "tableaux")->menuAction()->isEnabled());
    }
    EXPECT_EQ(captions(window->TBSubMenuItemStandOperators),
              QStringList({"variables f&ormelles", "opérateurs &standard", "opérateurs éte&ndus",
                           "&intégrales elliptiques, ...", "opérateurs de &tableaux", "commandes",
                           "&constantes", "tableau&x"}));
    // Rebuilt, not added to: each opening leaves the eight submenus alone.
    openOperators(window);
    EXPECT_EQ(window->TBSubMenuItemStandOperators->findChildren<QMenu *>().size(), 8);
    EXPECT_EQ(captions(category(window, "variablesformelles")),
              QStringList({"x", "y", "z", "n", "t", "u", "v"}));
    // Standard operators and constants end with their separator, ready for stored ones.
    const QStringList standard = captions(category(window, "operateursstandards"));
    const QStringList constants = captions(category(window, "constantes"));
    EXPECT_EQ(standard.last(), QStringLiteral("|"));
    EXPECT_EQ(constants.last(), QStringLiteral("|"));
    EXPECT_EQ(constants.size(), 23 + 1);
    EXPECT_TRUE(constants.contains(QStringLiteral("pi")));
    // "-" is shown with a blank after it; items are ordered by code.
    EXPECT_TRUE(standard.contains(QStringLiteral("- ")));
    EXPECT_FALSE(standard.contains(QStringLiteral("-")));
    EXPECT_FALSE(captions(category(window, "operateursetendus")).isEmpty());
    EXPECT_FALSE(captions(category(window, "operateurscommandes")).isEmpty());

    // Inserting at the caret: a function with its brackets, the caret inside them.
    QMenu *std = category(window, "operateursstandards");
    EXPECT_EQ(insertAfter(QStringLiteral("2*"), item(std, QStringLiteral("sin"))), QStringLiteral("2*sin()"));
    EXPECT_EQ(window->RichEditFonction->CaretColumn(), 6);
    EXPECT_EQ(insertAfter(QStringLiteral("x"), item(std, QStringLiteral("- "))), QStringLiteral("x-"));
    EXPECT_EQ(insertAfter(QStringLiteral("3*"), item(category(window, "variablesformelles"), QStringLiteral("t"))),
              QStringLiteral("3*t"));
    // The clone's items go to the clone's entry.
    clone->RichEditFonction->Clear();
    item(category(clone, "constantes"), QStringLiteral("pi"))->trigger();
    EXPECT_EQ(clone->RichEditFonction->Text(), QStringLiteral("pi"));
    EXPECT_EQ(window->RichEditFonction->Text(), QStringLiteral("3*t"));
    // Choosing an operator withdraws the memorise offer of that window.
    EXPECT_FALSE(clone->TBItemMemoriser->isEnabled());
    EXPECT_EQ(clone->TBItemMemoriser->text(), QStringLiteral("Mémoriser un opérateur"));
}

TEST_F(OperatorMenusTest, StoredOperatorsFillTheirMenusInBothWindows)
{
    window->cmdClone_Click();
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);
    memorise(QStringLiteral("fq(x)=x+1"));
    memorise(QStringLiteral("ma=5"));
    // A definition too wide for the menu.
    const QString longText = QStringLiteral("x") + QStringLiteral("+x").repeated(150);
    memorise(QStringLiteral("sa(x)=") + longText);
    openOperators(window);
    for (TFGraphiques *w : {window, clone}) {
        EXPECT_TRUE(storedCommandsOn(w, true)) << w->objectName().toStdString();
        const QStringList user = captions(w->TBSubMenuItemUserOperators);
        ASSERT_EQ(user.size(), 5);
        EXPECT_EQ(user[0], QStringLiteral("fq(x) = x+1"));
        EXPECT_TRUE(user[1].startsWith(QStringLiteral("sa(x) = x+x+x")));
        EXPECT_TRUE(user[1].endsWith(QStringLiteral("...")));
        EXPECT_LT(user[1].size(), longText.size());
        EXPECT_EQ(user.mid(2), QStringList({"|", "ma = 5", "|"}));
        const QStringList standard = captions(category(w, "operateursstandards"));
        EXPECT_EQ(standard.mid(standard.size() - 3), QStringList({"|", "fq(x)", "sa(x)"}));
        const QStringList constants = captions(category(w, "constantes"));
        EXPECT_EQ(constants.mid(constants.size() - 2), QStringList({"|", "ma"}));
        EXPECT_EQ(captions(w->TBSubmenuItemModifyCons), QStringList{"ma"});
        EXPECT_FALSE(category(w, "tableaux")->menuAction()->isEnabled());
    }
    // A stored function goes in by its name with its brackets; a constant by its name.
    EXPECT_EQ(insertAfter(QStringLiteral("1+"), window->TBSubMenuItemUserOperators->actions()[0]),
              QStringLiteral("1+fq()"));
    EXPECT_EQ(insertAfter(QString(), item(category(window, "constantes"), QStringLiteral("ma"))),
              QStringLiteral("ma"));
    EXPECT_EQ(insertAfter(QString(), item(category(window, "operateursstandards"), QStringLiteral("fq(x)"))),
              QStringLiteral("fq()"));

    // A table waits for one to be stored.
    type(window, QStringLiteral("0"));
    TPendingDefinition &offer = pendingDefinition(1);
    ASSERT_TRUE(offer.PendingDefinition);
    TDynVarArray table;
    for (int i = 0; i < 3; ++i)
        table.AppendChild(TDynVarArray(TComplexData(i + 1, 0)));
    CFcomposite &d = *offer.PendingDefinition;
    d.ClearTokens();
    d.InsertTokenFull(0, d.AddTable(table), ot_Tableau, 5, 0, QStringLiteral("[1;2;3]"), 0, 0, 0,
                      false, 0, or_Tab, -1);
    offer.PendingDefinitionName = QStringLiteral("wa");
    offer.PendingDefinitionText = QStringLiteral("[1;2;3]");
    ASSERT_EQ(MemoriseCandidate(1).StoredClass, 9);
    openOperators(clone);
    for (TFGraphiques *w : {window, clone}) {
        QMenu *tables = category(w, "tableaux");
        EXPECT_TRUE(tables->menuAction()->isEnabled());
        EXPECT_EQ(captions(tables), QStringList{"wa"});
        EXPECT_EQ(captions(w->TBSubmenuItemTabSave), QStringList{"wa"});
        EXPECT_EQ(captions(w->TBSubmenuItemVisuTable), QStringList{"wa"});
        EXPECT_EQ(captions(w->TBSubMenuItemUserOperators).mid(4), QStringList({"|", "wa = [1;2;3]"}));
    }
    EXPECT_EQ(insertAfter(QString(), item(category(window, "tableaux"), QStringLiteral("wa"))),
              QStringLiteral("wa"));
}

TEST_F(OperatorMenusTest, ErasingStoredOperatorsDropsOrRebindsTheDrawnFunctions)
{
    window->Core.Graph.BLabelYValues = false;
    memorise(QStringLiteral("fq(x)=x+1"));
    memorise(QStringLiteral("gq(x)=2*x"));
    type(window, QStringLiteral("gq(x)")); // alone: the definitions' curves go
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("fq(x)"));
    type(window, QStringLiteral("x^2"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 3);
    // A changed operator: only the samples of the functions calling it are forgotten.
    const auto &mem = window->Core.Plot.Mem;
    ASSERT_EQ(mem.size(), 3u);
    EXPECT_EQ(mem[1].Expression, QStringLiteral("fq(x)"));
    storedOperatorWindows().OperatorChanged(QStringLiteral("fq"));
    EXPECT_EQ(mem[0].Expression, QStringLiteral("gq(x)"));
    EXPECT_TRUE(mem[1].Expression.isEmpty());
    EXPECT_EQ(mem[2].Expression, QStringLiteral("x^2"));

    TDefinitionStore &s = definitionStore();
    ASSERT_EQ(s.DefinitionCount, 2);
    std::vector<QString> before(std::size_t(FCompositeTableSize) + 1);
    before[1] = QStringLiteral("fq");
    before[2] = QStringLiteral("gq");

    // fq is erased as the erase dialog does it: its row goes, gq moves down to slot 1.
    ASSERT_TRUE(RemoveOperateur(QStringLiteral("fq")));
    s.FCompositeTable[1] = std::move(s.FCompositeTable[2]);
    s.DefinitionHeads.removeAt(0);
    s.DefinitionTexts.removeAt(0);
    s.DefinitionCount = 1;
    ReassocierOperateurs_TabCFComposite();
    storedOperatorWindows().StoredOperatorsErased(before);
    ASSERT_EQ(window->FunctionList().FunctionCount(), 2);
    ASSERT_EQ(mem.size(), 2u);
    EXPECT_EQ(mem[1].Expression, QStringLiteral("x^2"));
    EXPECT_EQ(window->FunctionList().Functions[0]->GetExpressionText(), QStringLiteral("gq(x)"));
    EXPECT_EQ(window->FunctionList().FunctionOrder, (std::vector<int>{0, 1}));

    // The redraw computes gq through its new slot: 2x along its rows.
    window->Redraw();
    const QImage &img = window->Core.Plot.GraphBitmap;
    const TGraphState2D &g = window->Core.Graph;
    const TColor curve = TColor(window->FunctionList().Functions[0]->Color);
    int eligible = 0, hits = 0;
    for (int c = 0; c < 641; ++c) {
        const double x = g.XMin + c * (g.XMax - g.XMin) / 640;
        const long row = std::lround((g.YMax - 2 * x) * 480 / (g.YMax - g.YMin));
        if (row < 1 || row > 479)
            continue;
        ++eligible;
        hits += ColourNear(img, c, int(row), curve);
    }
    EXPECT_GT(eligible, 20);
    EXPECT_EQ(hits, eligible);

    // Erasing everything drops gq's curve; x^2 stays and the commands go off.
    dialogs.Answer = mrYes;
    ASSERT_TRUE(ViderToutesLesFonctions());
    ASSERT_EQ(window->FunctionList().FunctionCount(), 1);
    EXPECT_EQ(window->FunctionList().Functions[0]->GetExpressionText(), QStringLiteral("x^2"));
    EXPECT_TRUE(storedCommandsOn(window, false));
    EXPECT_EQ(captions(window->TBSubMenuItemUserOperators), QStringList({"|", "|"}));
    window->Redraw();
    EXPECT_TRUE(window->LabelFmax->text().startsWith(QStringLiteral(" max = 100.")));
}

TEST_F(OperatorMenusTest, ARedefinedOperatorIsDrawnWithItsNewDefinition)
{
    window->Core.Graph.BLabelYValues = false;
    memorise(QStringLiteral("fq(x)=x/4"));
    type(window, QStringLiteral("fq(x)"));
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("x^2"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 2);
    // fq changes while its curve is drawn: the redraw follows the new definition.
    memorise(QStringLiteral("fq(x)=-x/2"));
    window->Redraw();
    const QImage &img = window->Core.Plot.GraphBitmap;
    const TGraphState2D &g = window->Core.Graph;
    const TColor curve = TColor(window->FunctionList().Functions[0]->Color);
    EXPECT_EQ(window->FunctionList().Functions[0]->GetExpressionText(), QStringLiteral("fq(x)"));
    int eligible = 0, hits = 0;
    for (int c = 0; c < 641; ++c) {
        const double x = g.XMin + c * (g.XMax - g.XMin) / 640;
        const long row = std::lround((g.YMax + x / 2) * 480 / (g.YMax - g.YMin));
        if (row < 1 || row > 479 || std::abs(x) < 1)
            continue;
        ++eligible;
        hits += ColourNear(img, c, int(row), curve);
    }
    EXPECT_GT(eligible, 20);
    EXPECT_EQ(hits, eligible);
}
