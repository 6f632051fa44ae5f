// The command menus of the 2D graph window, driven offscreen by their items: new and closed
// work, the zoom ladder, the Operators menu, the domain submenu, the memorise offer and the
// entry status hint.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "documents/documentcommands.h"
#include "documents/documentfile.h"
#include "drawing/objects/objecttables.h"
#include "graphwidgets/entries/entrystatepanel.h"
#include "drawing/text/textobject.h"
#include "graph2d/window/companions2d.h"
#include "graph2dfixture.h"

using namespace jorvane;

namespace {

class CommandMenusTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        documentState().reset();
        documentWindows().SetModified(false);
    }
    void TearDown() override
    {
        if (TFGraphiques *clone = FGraphiquesClone())
            delete clone;
        documentState().reset();
        documentWindows().SetModified(false);
        Graph2DWindowFixture::TearDown();
    }
    // Settings of the window that New puts back and Close keeps: grid colour and x bounds.
    static void changeSettings(TFGraphiques *w)
    {
        w->Core.Graph.SetGridColor(0x00123456);
        w->Core.Graph.RefXMin = -3;
        w->Core.Graph.XMin = -3;
    }
    static bool settingsChanged(const TFGraphiques *w)
    {
        return w->Core.Graph.GridColor == 0x00123456 && w->Core.Graph.RefXMin == -3;
    }
    static bool settingsDefault(const TFGraphiques *w)
    {
        // The design defaults of a 2D window: black grid, x from -10.
        return w->Core.Graph.GridColor == clBlack && w->Core.Graph.RefXMin == -10
               && w->Core.Graph.XMin == -10;
    }
};

TEST_F(CommandMenusTest, NewDocumentAsksThenResetsEveryGraphWindow)
{
    window->cmdClone_Click();
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);

    // A fresh untitled work without changes: nothing is asked, nothing changes.
    changeSettings(window);
    window->TBItemNewDocument->trigger();
    EXPECT_EQ(dialogs.MessageCount, 0);
    EXPECT_TRUE(settingsChanged(window));

    // Modified: the question, then "Annuler" leaves everything as it was.
    changeSettings(clone);
    type(window, QStringLiteral("sin(x)"));
    documentWindows().SetModified(true);
    dialogs.Answer = mrCancel;
    window->TBItemNewDocument->trigger();
    EXPECT_EQ(dialogs.MessageCount, 1);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Enregistrer les modifications dans Document.jdf ?"));
    EXPECT_TRUE(settingsChanged(window));
    EXPECT_TRUE(settingsChanged(clone));
    EXPECT_TRUE(documentWindows().Modified());
    EXPECT_EQ(window->FunctionList().FunctionCount(), 1);

    // "Non": both windows back to their defaults, erased, the work neither named nor modified.
    dialogs.Answer = mrNo;
    clone->TBItemNewDocument->trigger();
    EXPECT_EQ(dialogs.MessageCount, 2);
    EXPECT_TRUE(settingsDefault(window));
    EXPECT_TRUE(settingsDefault(clone));
    EXPECT_EQ(window->FunctionList().FunctionCount(), 0);
    EXPECT_FALSE(documentWindows().Modified());
    EXPECT_TRUE(documentState().DocumentFileName.isEmpty());

    // A named work without changes is reset without a question.
    changeSettings(window);
    documentState().DocumentFileName = QStringLiteral("/tmp/essai.jdf");
    window->TBItemNewDocument->trigger();
    EXPECT_EQ(dialogs.MessageCount, 2);
    EXPECT_TRUE(settingsDefault(window));
    EXPECT_TRUE(documentState().DocumentFileName.isEmpty());
}

TEST_F(CommandMenusTest, CloseDocumentKeepsTheGraphSettingsAndMarksTheWorkModified)
{
    // Untitled: nothing happens, even with changes.
    changeSettings(window);
    type(window, QStringLiteral("x^2"));
    documentWindows().SetModified(true);
    window->TBItemCloseDocument->trigger();
    EXPECT_EQ(dialogs.MessageCount, 0);
    EXPECT_EQ(window->FunctionList().FunctionCount(), 1);

    // Named and modified: asked, then the graph erased, its settings kept.
    documentState().DocumentFileName = QStringLiteral("/tmp/essai.jdf");
    documentState().DocumentVersion = CurrentDocumentHeader();
    dialogs.Answer = mrNo;
    window->TBItemCloseDocument->trigger();
    EXPECT_EQ(dialogs.MessageCount, 1);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Enregistrer les modifications apportées à essai.jdf ?"));
    EXPECT_EQ(window->FunctionList().FunctionCount(), 0);
    EXPECT_TRUE(settingsChanged(window));
    EXPECT_TRUE(documentState().DocumentFileName.isEmpty());
    EXPECT_TRUE(documentWindows().Modified());

    // Named and not modified: no question, but the work left is modified.
    documentState().DocumentFileName = QStringLiteral("/tmp/essai.jdf");
    documentWindows().SetModified(false);
    window->TBItemCloseDocument->trigger();
    EXPECT_EQ(dialogs.MessageCount, 1);
    EXPECT_TRUE(documentState().DocumentFileName.isEmpty());
    EXPECT_TRUE(documentWindows().Modified());
}

TEST_F(CommandMenusTest, NewAndCloseAreRefusedWhileAComputationRuns)
{
    changeSettings(window);
    documentState().DocumentFileName = QStringLiteral("/tmp/essai.jdf");
    documentWindows().SetModified(true);
    busyState().ComputationDepth = 1;
    for (QAction *a : {window->TBItemNewDocument, window->TBItemCloseDocument}) {
        a->trigger();
        EXPECT_EQ(dialogs.MessageCount, 0) << a->text().toStdString();
        EXPECT_EQ(documentState().DocumentFileName, QStringLiteral("/tmp/essai.jdf"));
        EXPECT_TRUE(settingsChanged(window));
    }
    busyState().ComputationDepth = 0;
}

// Each step of the ladder, both ways: at z % the shown x range is 20 * 100 / z wide.
TEST_F(CommandMenusTest, ZoomStepsFollowTheLadder)
{
    struct Case {
        const char *from; // the fixed item first selected
        bool in;
        double width;     // of the x range afterwards; 0: unchanged
    };
    const Case cases[] = {
        {"100 % (1x1)", false, 40},         // 50 %
        {"200 % (1/2x1/2)", false, 20},     // 100 %
        {"50 % (2x2)", true, 20},           // 100 %
        {"100 % (1x1)", true, 10},          // 200 %
        {"12,5 % (8x8)", true, 80},         // 25 %
        {"25 % (4x4)", true, 60},           // 33 %
        {"33 % (3x3)", false, 80},          // 25 %
        {"800 % (1/8x1/8)", true, 1.25},    // 1600 %
        {"1600 % (1/16x1/16)", true, 0},    // the top: nothing
        {"12,5 % (8x8)", false, 0},         // the bottom: nothing
    };
    auto item = [this](const char *caption) -> QAction * {
        for (QAction *a : window->ZoomMenuItems)
            if (a && a->text() == QString::fromUtf8(caption))
                return a;
        return nullptr;
    };
    for (const Case &c : cases) {
        QAction *from = item(c.from);
        ASSERT_NE(from, nullptr) << c.from;
        from->trigger();
        const double before = window->Core.Graph.XMax - window->Core.Graph.XMin;
        window->TBItemZoomPlusMoinsClick(c.in ? window->TBItemZoomPlus : window->TBItemZoomMoins);
        const double after = window->Core.Graph.XMax - window->Core.Graph.XMin;
        EXPECT_NEAR(after, c.width == 0 ? before : c.width, 1e-9) << c.from << (c.in ? " in" : " out");
    }
    // After a custom zoom the steps leave the domain alone.
    window->ZoomPerso(3);
    const double custom = window->Core.Graph.XMax - window->Core.Graph.XMin;
    window->TBItemZoomPlusMoinsClick(window->TBItemZoomPlus);
    window->TBItemZoomPlusMoinsClick(window->TBItemZoomMoins);
    EXPECT_DOUBLE_EQ(window->Core.Graph.XMax - window->Core.Graph.XMin, custom);
}

TEST_F(CommandMenusTest, OperatorsMenuFollowsTheStoreAndTheMemoriseOffer)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    emit window->OperatorsMenu->aboutToShow();
    EXPECT_FALSE(window->TBItemRenameOperator->isEnabled());
    EXPECT_FALSE(window->TBItemEraseSomeOperators->isEnabled());
    EXPECT_FALSE(window->TBItemOperatorsAsDefault->isVisible());
    EXPECT_FALSE(window->TBItemMemoriser->isEnabled());
    EXPECT_EQ(window->TBItemMemoriser->text(), QStringLiteral("Mémoriser un opérateur"));

    // A stored operator turns the stored operators' commands on.
    type(window, QStringLiteral("ka(x)=x+1"));
    if (pendingDefinition(1).PendingDefinition)
        MemoriseCandidate(1);
    ASSERT_TRUE(AnyStoredOperator());
    // The offer's caption, its first letter raised and its last two characters dropped.
    window->AOLButtonMemoriser->setText(QStringLiteral("mémoriser kb(x) ?"));
    window->TBToolbarButtonMemoriser->show();
    emit window->OperatorsMenu->aboutToShow();
    EXPECT_TRUE(window->TBItemMemoriser->isEnabled());
    EXPECT_EQ(window->TBItemMemoriser->text(), QStringLiteral("Mémoriser kb(x)"));
    EXPECT_TRUE(window->TBItemRenameOperator->isEnabled());
    EXPECT_TRUE(window->TBItemEraseSomeOperators->isEnabled());
    EXPECT_TRUE(window->TBSubMenuItemUserOperators->menuAction()->isEnabled());
    window->TBToolbarButtonMemoriser->hide();
    emit window->OperatorsMenu->aboutToShow();
    EXPECT_FALSE(window->TBItemMemoriser->isEnabled());
}

TEST_F(CommandMenusTest, HidingTheMemoriseOfferDropsTheWaitingDefinition)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    TPendingDefinition &offer = pendingDefinition(1);
    offer.PendingDefinitionName = QStringLiteral("ka(x)");
    offer.PendingDefinitionText = QStringLiteral("x+1");
    window->TBToolbarButtonMemoriser->show();
    EXPECT_EQ(offer.PendingDefinitionName, QStringLiteral("ka(x)"));
    window->TBToolbarButtonMemoriser->hide();
    EXPECT_TRUE(offer.PendingDefinitionName.isEmpty());
    EXPECT_TRUE(offer.PendingDefinitionText.isEmpty());
    EXPECT_FALSE(offer.PendingDefinition);
}

TEST_F(CommandMenusTest, DomainSubmenuShowsTheReferenceOrZoomedDomain)
{
    auto shown = [this] {
        QStringList out;
        for (QLineEdit *e : window->DomainMenuEdits)
            out << e->text();
        return out;
    };
    // The bounds submenus fill the bounds and scales; the steps submenus the steps.
    emit window->DomainMenus[0]->aboutToShow();
    EXPECT_EQ(shown(), (QStringList{"-10", "10", "-1", "1", "", "", "1.0E+000", "1.0E+000"}));
    emit window->DomainMenus[5]->aboutToShow();
    EXPECT_EQ(shown(), (QStringList{"-10", "10", "-1", "1", "2", "0.2", "1.0E+000", "1.0E+000"}));
    // Zoomed to 50 %: the shown domain, twice as wide.
    for (QAction *a : window->ZoomMenuItems)
        if (a && a->text() == QStringLiteral("50 % (2x2)"))
            a->trigger();
    ASSERT_TRUE(window->Core.Graph.BZoomed);
    emit window->DomainMenus[2]->aboutToShow();
    EXPECT_EQ(shown().mid(0, 4), (QStringList{"-20", "20", "-2", "2"}));
    // Back at 100 %: the reference domain again.
    window->TBItemZoom100Click(window->ZoomMenuItems[ZoomIndex100]);
    emit window->DomainMenus[7]->aboutToShow();
    EXPECT_EQ(shown().mid(0, 4), (QStringList{"-10", "10", "-1", "1"}));
}

TEST_F(CommandMenusTest, EntryStatusHint)
{
    const struct {
        const char *text, *hint;
    } cases[] = {
        {"analysé", "Status de l'entrée en cours"},
        {"analysé et tracé", "Status de l'entrée en cours"},
        {"mémorisé", "Status de l'entrée en cours"},
        {"texte ajouté...", "Status de l'entrée en cours"},
        {"fonction actuellement tracée", "Status de l'entrée en cours"},
        {"?", "Status de l'entrée en cours"},
        {"analysé ", "analysé "},
        {"erreur: parenthèse fermante manquante après sin(", "erreur: parenthèse fermante manquante après sin("},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EntryStatusHint(QString::fromUtf8(c.text)), QString::fromUtf8(c.hint)) << c.text;
    // The mouse over the bar sets its hint.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    TEntryStatusBar *bar = window->StatusBarRichEditFonction[2];
    bar->SetPanelText(QStringLiteral("une erreur dont le texte est trop long pour la barre"));
    QTest::mouseMove(bar, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 5), bar->mapToGlobal(QPointF(6, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    EXPECT_EQ(bar->toolTip(), QStringLiteral("une erreur dont le texte est trop long pour la barre"));
    bar->SetPanelText(QStringLiteral("analysé"));
    QCoreApplication::sendEvent(bar, &move);
    EXPECT_EQ(bar->toolTip(), QStringLiteral("Status de l'entrée en cours"));
}

TEST_F(CommandMenusTest, HintToggleHelpAndAbsentCompanions)
{
    const bool before = hintOptions().BHINTGRAPH2D;
    EXPECT_EQ(window->TBItemGraphHint->isChecked(), before);
    window->TBItemGraphHint->trigger();
    EXPECT_EQ(hintOptions().BHINTGRAPH2D, !before);
    EXPECT_EQ(window->TBItemGraphHint->isChecked(), !before);
    window->TBItemGraphHint->trigger();
    EXPECT_EQ(hintOptions().BHINTGRAPH2D, before);
    hintOptions().reset();

    // No web page: its item stays hidden.
    emit window->TBSubMenuItemHelp->aboutToShow();
    EXPECT_FALSE(window->TBItemMainWebSite->isVisible());
    // No texture manager, no export dialog or viewer, no option tool windows: present, off.
    for (QAction *a : {window->TBItemTexturesManager, window->TBItemSaveTab, window->TBItemViewTab,
                       window->TBItemAxesGraph, window->TBItemLabelsGraph, window->TBItemColorsGraph})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // The menu bar's colours menu places nothing at a point.
    window->EditorPopupPoint = QPoint(10, 10);
    emit window->TBSubmenuItemMenuColorsGraph->aboutToShow();
    EXPECT_EQ(window->EditorPopupPoint, QPoint(-32000, -32000));
}

TEST_F(CommandMenusTest, ObjectsMarkTheTexturesTheyUse)
{
    auto label = std::make_unique<TTextObject>(window, window->GraphBitmap(), QStringLiteral("étiquette"));
    label->BkgStyle = bksTexture;
    label->TextureIndice = 0;
    label->TextureName = QStringLiteral("bois");
    label->TextureBitMap = QImage(8, 8, QImage::Format_RGB32);
    window->ObjectTables().TextObjects.push_back(std::move(label));
    TArrayTTexture textures(3);
    textures[0].Name = QStringLiteral("bois");
    textures[0].Bitmap = QImage(8, 8, QImage::Format_RGB32);
    textures[1].Name = QStringLiteral("bois");
    textures[1].Bitmap = QImage(4, 4, QImage::Format_RGB32); // another size: another texture
    textures[2].Name = QStringLiteral("marbre");
    textures[2].Bitmap = QImage(8, 8, QImage::Format_RGB32);
    window->SetTexturesOfObjects(textures);
    EXPECT_TRUE(textures[0].Used);
    EXPECT_FALSE(textures[1].Used);
    EXPECT_FALSE(textures[2].Used);
}

} // namespace
