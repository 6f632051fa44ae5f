#include "calculatorwindowfixture.h"

#include <QAction>
#include <QTest>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

#include "calculator/windows/historywindow.h"
#include "controls/pictures/screenanimations.h"
#include "calculator/startup/tdocmodified.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/graph3dlink.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "settings/parameterswindow.h"
#include "values/evalstate.h"
#include "platform/richprint.h"

#include <QPrintDialog>

using namespace jorvane;

namespace {

TEST(HistoryPlacement, BesideTheCalculatorAndKeptOnTheScreen)
{
    const QSize screen(1280, 1024);
    struct Case {
        QRect calculator;
        QSize history;
        QPoint expected;
    } cases[] = {
        // Its middle on the calculator's right edge.
        {{100, 50, 600, 400}, {300, 200}, {550, 50}},
        // At the right edge of the screen: pushed back to end there.
        {{1000, 100, 280, 400}, {300, 200}, {980, 100}},
        // Low on the screen: 30 pixels above its bottom.
        {{10, 900, 600, 100}, {300, 200}, {460, 794}},
        // Both at once.
        {{1100, 950, 180, 60}, {400, 300}, {880, 694}},
        // Off the top-left corner: back to (1, 1).
        {{-500, -20, 400, 300}, {300, 200}, {1, 1}},
        {{-300, 0, 450, 300}, {300, 200}, {1, 1}},
        // An odd width: the half is truncated.
        {{0, 10, 101, 300}, {301, 200}, {1, 10}},
        {{200, 10, 101, 300}, {301, 200}, {151, 10}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TForm1::HistoryPlace(c.calculator, c.history, screen), c.expected)
            << c.calculator.x() << "," << c.calculator.y();
    // The history beside a calculator at the right edge ends at the screen's edge and 30
    // pixels above its bottom.
    const QPoint p = TForm1::HistoryPlace({1000, 900, 280, 100}, {320, 240}, screen);
    EXPECT_EQ(p.x() + 320, 1280);
    EXPECT_EQ(p.y() + 240, 1024 - 30);
}

class CalculatorMenus : public CalculatorWindowFixture {};

TEST_F(CalculatorMenus, TheMenuBarHoldsThePartsItemsAndLaterWindowsWait)
{
    QMenuBar *bar = form->findChild<QMenuBar *>(QStringLiteral("TBToolbarMainMenuForm1"));
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (QAction *a : bar->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&Fichier"), QStringLiteral("&Edition"),
                                   QStringLiteral("O&pérateurs"), QStringLiteral("&Afficher"),
                                   QStringLiteral("Fe&nêtres"), QStringLiteral("&Options"),
                                   QStringLiteral("&?")}));
    const struct {
        const char *name, *caption;
        bool enabled;
    } items[] = {
        {"TBItemOpen", "&Ouvrir...", true},
        {"TBItemSaveUnder", "Enregistrer &sous...", true},
        {"TBItemConfigurePrint", "Co&nfigurer l'impression...", true},
        {"Chargerdesfonctions1", "&Charger des fonctions/constantes...", true},
        {"TBItemAlgoParameters", "Paramètres des algorit&hmes...", true},
        {"TBItemModeReel", "&Réel pur", true},
        {"cmdFGraphiques", "Gr&aphique 2D...", true},
        {"Historique1", "&Historique...", true},
        // The program's start-up gives the calculator the 3D window's link.
        {"Fentregraphique3D1", "Graphique 3&D...", true},
        {"TBItemEraseSomeOperators", "Effacer cert&ains des opérateurs mémorisés...", false},
        {"TBItemHintOptions", "Options des &bulles d'aide...", true},
        {"TBItemConfiguration", "&Autres options...", true},
        {"TBItemTexturesManager", "Gérer les textures...", true},
        {"TBItemProperties", "&Propriétés...", true},
        {"TBItemOperatorsDescription", "&Description des opérateurs...", true},
        {"TBItemAbout", "À &propos de Jorvane...", true},
        {"TBItemUpdateAppInfo", "&Version plus récente de Jorvane?", true},
    };
    for (const auto &i : items) {
        QAction *a = form->findChild<QAction *>(QString::fromLatin1(i.name));
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
        EXPECT_EQ(a->isEnabled(), i.enabled) << i.name;
    }
    // The web page has no address in this build: its item stays hidden.
    emit form->TBSubMenuItemHelp->aboutToShow();
    EXPECT_FALSE(form->TBItemMainWebSite->isVisible());
}

TEST_F(CalculatorMenus, NumberModeSwitchesOnceAndRetitles)
{
    evalState().BNumberModeReal = false;
    form->LastQuickOperation = QStringLiteral("x+y");
    form->setWindowTitle(QStringLiteral("stale"));
    // "&Complexe" in complex mode: the mode and the last operation stay, the title is rebuilt.
    form->TBItemModeComplexe->trigger();
    EXPECT_FALSE(evalState().BNumberModeReal);
    EXPECT_EQ(form->LastQuickOperation, QStringLiteral("x+y"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Document - Jorvane2.1 [complexe]"));
    EXPECT_TRUE(form->TBItemModeComplexe->isChecked());
    // "&Réel pur": real mode, the last operation forgotten.
    form->TBItemModeReel->trigger();
    EXPECT_TRUE(evalState().BNumberModeReal);
    EXPECT_TRUE(form->LastQuickOperation.isEmpty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Document - Jorvane2.1 [réel]"));
    EXPECT_TRUE(form->TBItemModeReel->isChecked());
    EXPECT_FALSE(form->TBItemModeComplexe->isChecked());
    // The pair follows the mode when the menu opens.
    evalState().BNumberModeReal = false;
    emit form->TBSubMenuItemOperators->aboutToShow();
    EXPECT_TRUE(form->TBItemModeComplexe->isChecked());
    EXPECT_EQ(form->TBSubmenuItemComplexeReel->menuAction()->data().toInt(), 15);
}

// integexpert in real mode offers to switch to complex mode: on Oui the pair of items, the
// title and the graph window's caption follow the mode the analysis set.
TEST_F(CalculatorMenus, IntegExpertsSwitchToComplexModeShowsInTheItemsAndTitle)
{
    TFGraphiques *graph = CreateFGraphiques();
    ASSERT_NE(graph, nullptr);
    form->TBItemModeReel->trigger();
    ASSERT_TRUE(graph->windowTitle().contains(QStringLiteral("[réel]"))) << graph->windowTitle().toStdString();
    dialogs.Answer = mrYes;
    enter(QStringLiteral("integexpert(x;0;1)"));
    ASSERT_EQ(dialogs.LastCaption, QStringLiteral("Utilisation de IntegExpert"));
    EXPECT_FALSE(evalState().BNumberModeReal);
    EXPECT_TRUE(form->TBItemModeComplexe->isChecked());
    EXPECT_FALSE(form->TBItemModeReel->isChecked());
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" [complexe]")))
        << form->windowTitle().toStdString();
    EXPECT_TRUE(graph->windowTitle().contains(QStringLiteral("[complexe]")))
        << graph->windowTitle().toStdString();
}

TEST_F(CalculatorMenus, StoredOperatorItemsFollowTheStore)
{
    // Without a 2D window nothing is rebuilt, and with no stored operator the items wait.
    emit form->TBSubMenuItemOperators->aboutToShow();
    EXPECT_FALSE(form->TBItemRenameOperator->isEnabled());
    EXPECT_FALSE(form->TBItemEraseSomeOperators->isEnabled());
    EXPECT_FALSE(form->TBItemOperatorsAsDefault->isEnabled());
    EXPECT_FALSE(form->TBSubMenuItemEraseOperators->menuAction()->isEnabled());
    EXPECT_FALSE(form->TBSubMenuItemUserOperators->menuAction()->isEnabled());
    EXPECT_FALSE(form->TBItemSaveOperators->isEnabled());
    EXPECT_FALSE(form->TBItemMemoriser->isEnabled());
    EXPECT_EQ(form->TBItemMemoriser->text(), QStringLiteral("Mémoriser un opérateur"));

    // An offer of the memorise command: the item reads it, capitalised, without " ?".
    form->SetMemoriseOffer(QStringLiteral("mémoriser cette fonction ?"));
    emit form->TBSubMenuItemOperators->aboutToShow();
    EXPECT_EQ(form->TBItemMemoriser->text(), QStringLiteral("Mémoriser cette fonction"));
    EXPECT_TRUE(form->TBItemMemoriser->isEnabled());
    form->WithdrawMemoriseOffer();
    emit form->TBSubMenuItemOperators->aboutToShow();
    EXPECT_FALSE(form->TBItemMemoriser->isEnabled());

    enter(QStringLiteral("fq(x)=x*x+1"));
    ASSERT_TRUE(AnyStoredOperator());

    // "O&pérateurs par défaut..." changes nothing.
    const bool modified = DocModified().Modified;
    const QStringList entries = entryLists().EntryTexts;
    form->TBItemOperatorsAsDefault->trigger();
    EXPECT_TRUE(AnyStoredOperator());
    EXPECT_EQ(DocModified().Modified, modified);
    EXPECT_EQ(entryLists().EntryTexts, entries);

    emit form->TBSubMenuItemOperators->aboutToShow();
    EXPECT_TRUE(form->TBItemOperatorsAsDefault->isEnabled());
    EXPECT_TRUE(form->TBSubMenuItemEraseOperators->menuAction()->isEnabled());
    EXPECT_TRUE(form->TBSubMenuItemUserOperators->menuAction()->isEnabled());
    EXPECT_TRUE(form->TBItemSaveOperators->isEnabled());
    EXPECT_TRUE(form->TBItemRenameOperator->isEnabled());
    EXPECT_TRUE(form->TBItemEraseSomeOperators->isEnabled());
}

TEST_F(CalculatorMenus, TheCalculatorsOperatorMenusInsertIntoItsEntry)
{
    SetOperatorPads(nullptr);
    TFGraphiques *graph = CreateFGraphiques();
    ASSERT_NE(graph, nullptr);
    enter(QStringLiteral("gq(x)=2*x"));
    ASSERT_TRUE(AnyStoredOperator());
    emit form->TBSubMenuItemOperators->aboutToShow();
    const QList<QAction *> stored = form->TBSubMenuItemUserOperators->actions();
    QAction *item = nullptr;
    for (QAction *a : stored)
        if (a->text().startsWith(QStringLiteral("gq(x)")))
            item = a;
    ASSERT_NE(item, nullptr);
    box->Clear();
    item->trigger();
    EXPECT_EQ(box->Text(), QStringLiteral("gq()"));
    EXPECT_TRUE(graph->RichEditFonction->Text().isEmpty()) << "the 2D entry is left alone";
    // A built-in operator of the categories.
    QMenu *standard = form->TBSubMenuItemStandOperators->findChild<QMenu *>(QStringLiteral("operateursstandards"));
    ASSERT_NE(standard, nullptr);
    QAction *sine = nullptr;
    for (QAction *a : standard->actions())
        if (a->text() == QStringLiteral("sin"))
            sine = a;
    ASSERT_NE(sine, nullptr);
    box->Clear();
    sine->trigger();
    EXPECT_EQ(box->Text(), QStringLiteral("sin()"));
    delete graph;
}

TEST_F(CalculatorMenus, MenuIconsAreSwitchedInEveryMenuOfTheBar)
{
    QMenuBar *bar = form->menuBar();
    const std::function<bool(const QList<QAction *> &, bool)> all = [&](const QList<QAction *> &actions, bool shown) {
        for (QAction *a : actions) {
            if (a->isIconVisibleInMenu() != shown)
                return false;
            if (a->menu() && !all(a->menu()->actions(), shown))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(form->TBItemAfficheIcones->isChecked());
    form->TBItemAfficheIcones->trigger();
    EXPECT_FALSE(options().BMENUICONES);
    EXPECT_TRUE(all(bar->actions(), false));
    EXPECT_FALSE(form->TBItemAfficheIcones->isChecked());
    form->TBItemAfficheIcones->trigger();
    EXPECT_TRUE(options().BMENUICONES);
    EXPECT_TRUE(all(bar->actions(), true));
    // Called from elsewhere, it ticks the item itself.
    ChangeMenusDisplayMode(true);
    EXPECT_FALSE(form->TBItemAfficheIcones->isChecked());
    EXPECT_TRUE(all(form->TBSubMenuItemOperators->actions(), false));
}

TEST_F(CalculatorMenus, EditMenuFollowsTheEntryButtons)
{
    emit form->TBSubMenuItemEdition->aboutToShow();
    EXPECT_FALSE(form->TBItemCmdRaz->isEnabled());
    EXPECT_FALSE(form->TBItemUp->isEnabled());
    EXPECT_FALSE(form->TBSubmenuItemEffacerEntrees->menuAction()->isEnabled());
    enter(QStringLiteral("1+2"));
    emit form->TBSubMenuItemEdition->aboutToShow();
    EXPECT_EQ(form->TBItemCmdRaz->isEnabled(), !box->Text().isEmpty() && !form->Edit3_->Text().isEmpty());
    EXPECT_TRUE(form->TBItemUp->isEnabled());
    EXPECT_TRUE(form->TBSubmenuItemEffacerEntrees->menuAction()->isEnabled());
    EXPECT_EQ(form->TBItemDown->isEnabled(), form->bas->isEnabled());
}

TEST_F(CalculatorMenus, Graph2DItemShowsClosesAndRestores)
{
    SetOperatorPads(nullptr);
    TFGraphiques *graph = CreateFGraphiques();
    ASSERT_NE(graph, nullptr);
    QAction *item = form->Fentregraphique1;
    graph->resize(400, 300);
    // Hidden: shown at the top right of the desktop, 10 pixels from its right edge, as far as
    // it fits there (the window is wider than the offscreen screen: at its left edge), clear of
    // the calculator's title bar.
    item->trigger();
    EXPECT_TRUE(graph->isVisible());
    EXPECT_TRUE(item->isChecked());
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = graph->frameGeometry();
    EXPECT_EQ(frame.left(), std::max(desk.left(), desk.right() - 10 - frame.width() + 1));
    EXPECT_FALSE(frame.intersects(QRect(form->frameGeometry().topLeft(), QSize(24, 24))));
    // Visible and normal: closed.
    item->trigger();
    EXPECT_FALSE(graph->isVisible());
    EXPECT_FALSE(item->isChecked());
    // Minimised: restored, maximised when it was.
    item->trigger();
    graph->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(graph->isMinimized());
    item->trigger();
    EXPECT_TRUE(graph->isVisible());
    EXPECT_FALSE(graph->isMinimized());
    EXPECT_FALSE(graph->isMaximized());
    graph->setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
    item->trigger();
    EXPECT_FALSE(graph->isMinimized());
    EXPECT_TRUE(graph->isMaximized());
    EXPECT_TRUE(item->isChecked());
    delete graph;
}

TEST_F(CalculatorMenus, Graph3DItemMakesShowsAndClosesThe3DWindow)
{
    // With the 3D window's link installed (as the start-up does) the item is there to use.
    SetGraph3DLink(&Graph3DWindowLink());
    TForm1 calculator(data.get());
    QAction *item = calculator.Fentregraphique3D1;
    ASSERT_TRUE(item->isEnabled());
    ASSERT_EQ(FGraphiques3D(), nullptr);
    item->trigger();
    TFGraphiques3D *graph = FGraphiques3D();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_TRUE(item->isChecked());
    // At the top right of the desktop, 10 pixels from its right edge, as far as it fits there
    // (at the left edge of the offscreen screen, which is narrower), clear of the calculator's
    // title bar.
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = graph->frameGeometry();
    EXPECT_EQ(frame.left(), std::max(desk.left(), desk.right() - 10 - frame.width() + 1));
    EXPECT_TRUE(desk.contains(frame));
    EXPECT_FALSE(frame.intersects(QRect(form->frameGeometry().topLeft(), QSize(24, 24))));
    item->trigger();
    EXPECT_FALSE(graph->isVisible());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(FGraphiques3D(), graph); // closing hides it; it is kept
    // Closed from its own item, the window unchecks the calculator's too.
    item->trigger();
    ASSERT_TRUE(item->isChecked());
    graph->findChild<QAction *>(QStringLiteral("cmdExit"))->trigger();
    EXPECT_FALSE(graph->isVisible());
    EXPECT_FALSE(item->isChecked());
    delete graph;
    SetGraph3DLink(nullptr);
}

TEST_F(CalculatorMenus, HistoryIsMadeWithTheWaitingRecordsAndKeepsTheModifiedMark)
{
    for (bool modified : {false, true}) {
        data->SetPendingHistory({QStringLiteral("1+1\r= 2"), QStringLiteral("2+p\r= erreur")});
        DocModified().Modified = modified;
        form->cmdFHistoriqueClick();
        TFHistorique *h = FHistoriqueRef();
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->isVisible());
        EXPECT_TRUE(form->ActionFHistorique->isChecked());
        EXPECT_EQ(DocModified().Modified, modified);
        EXPECT_TRUE(data->PendingHistory().isEmpty());
        const QString text = h->RichEditHistorique->toPlainText();
        const qsizetype first = text.indexOf(QStringLiteral("1+1")), second = text.indexOf(QStringLiteral("2+p"));
        EXPECT_GE(first, 0);
        EXPECT_GT(second, first);
        // Open and normal: the same command closes it.
        form->cmdFHistoriqueClick();
        EXPECT_FALSE(h->isVisible());
        EXPECT_FALSE(form->ActionFHistorique->isChecked());
        delete h;
        EXPECT_EQ(FHistoriqueRef(), nullptr);
    }
}

TEST_F(CalculatorMenus, ParametersWindowIsMadeOnceAndCentred)
{
    form->TBItemAlgoParametersClick();
    TFparametres *p = FparametresRef();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(p->pos(), QPoint(desk.width() / 2 - p->width() / 2, desk.height() / 2 - p->height() / 2));
    p->move(5, 5);
    form->TBItemAlgoParametersClick();
    EXPECT_EQ(FparametresRef(), p) << "made once";
    EXPECT_EQ(p->pos(), QPoint(5, 5)) << "a visible window is only brought to the front";
    delete p;
}

TEST_F(CalculatorMenus, FileMenuFollowsTheDocument)
{
    DocModified().Modified = false;
    emit form->TBSubMenuItemFile->aboutToShow();
    EXPECT_FALSE(form->TBItemNewDocument->isEnabled());
    EXPECT_EQ(form->TBItemNewDocument->data().toInt(), 47);
    EXPECT_FALSE(form->TBItemCloseDocument->isEnabled());
    EXPECT_EQ(form->TBItemCloseDocument->text(), QStringLiteral("&Fermer"));
    documentState().DocumentFileName = dir.filePath(QStringLiteral("essai.old.jdf"));
    emit form->TBSubMenuItemFile->aboutToShow();
    EXPECT_TRUE(form->TBItemNewDocument->isEnabled());
    EXPECT_EQ(form->TBItemNewDocument->data().toInt(), 48);
    EXPECT_TRUE(form->TBItemCloseDocument->isEnabled());
    EXPECT_EQ(form->TBItemCloseDocument->text(), QStringLiteral("&Fermer essai"));
}

} // namespace

TEST_F(CalculatorMenus, NoEntryIsAnalysedWhileAnAnimationRuns)
{
    enter(QStringLiteral("1+2"));
    ASSERT_EQ(entryLists().EntryTexts.size(), 1);
    SetAnimationsClosing(false); // an earlier window of this process may have closed
    StartSaveAnimation(form.get());
    ASSERT_TRUE(AnimationRunning());
    enter(QStringLiteral("3+4"));
    form->cmdExe_Click();
    EXPECT_EQ(entryLists().EntryTexts.size(), 1) << "typed meanwhile, not analysed";
    QTest::qWait(450);
    EXPECT_FALSE(AnimationRunning());
    form->cmdExe_Click();
    EXPECT_EQ(entryLists().EntryTexts.size(), 2);
}

TEST_F(CalculatorMenus, MemoriseOfferFitsTheToolBarFont)
{
    // Wide letters: about 30 characters, short enough for six pixels a character, too wide in
    // the tool bar's font.
    const QString name = QStringLiteral("mwwwwwwwwwwwwwwwwww");
    const QFontMetrics metrics(form->TBToolbarButtonMemoriser->font());
    const QString whole = QStringLiteral("mémoriser ") + name + QStringLiteral(" ?");
    ASSERT_GT(metrics.horizontalAdvance(whole), 200) << "the font is too narrow for this case";
    ASSERT_LE(int(whole.size()) * 6, 200);
    enter(name + QStringLiteral("(x)=x+1"));
    const QString caption = form->AOLButtonMemoriser->text();
    EXPECT_TRUE(caption.endsWith(QStringLiteral("...?"))) << caption.toStdString();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("mémoriser mw"))) << caption.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(caption), 200 + metrics.horizontalAdvance(QStringLiteral("w")));
}

// The keys of the calculator's items, pressed without opening any menu, with the focus in the
// entry and in the panel's X edit: each acts exactly when its item is enabled.
TEST_F(CalculatorMenus, EachKeyActsExactlyWhenItsItemWould)
{
    struct KeyCase {
        const char *name;
        QKeyCombination key;
        QAction *TForm1::*item;
        const char *enablingEntry; // entered first: the item enabled (none: disabled)
    } cases[] = {
        {"Ctrl+P", Qt::CTRL | Qt::Key_P, &TForm1::TBItemPrintEntries, "1+1"},
        {"Ctrl+P", Qt::CTRL | Qt::Key_P, &TForm1::TBItemPrintEntries, nullptr},
    };
    int printDialogs = 0;
    setSystemDialogRunner([&](QDialog &d) {
        printDialogs += qobject_cast<QPrintDialog *>(&d) != nullptr;
        return int(QDialog::Rejected);
    });
    for (const KeyCase &c : cases)
        for (bool inEntry : {true, false}) {
            const bool enabled = c.enablingEntry != nullptr;
            SCOPED_TRACE(::testing::Message() << c.name << (inEntry ? " in the entry" : " in the X edit")
                                              << (enabled ? ", enabled" : ", disabled"));
            form.reset();
            entryLists().reset();
            form = std::make_unique<TForm1>(data.get());
            form->show();
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            box = form->RichEditExpression_;
            if (enabled)
                enter(QString::fromLatin1(c.enablingEntry));
            QAction *item = form.get()->*c.item;
            EXPECT_EQ(item->shortcut(), QKeySequence(c.key));
            EXPECT_EQ(item->isEnabled(), enabled);
            TEntryRichEdit *target = inEntry ? form->RichEditExpression_ : form->Edit1_;
            target->setFocus();
            ASSERT_TRUE(target->hasFocus());
            printDialogs = 0;
            QTest::keyClick(target, c.key.key(), c.key.keyboardModifiers());
            QCoreApplication::processEvents();
            EXPECT_EQ(printDialogs, enabled ? 1 : 0);
        }
    setSystemDialogRunner(nullptr);
}

// The standard tool bar's "Imprimer les entrées actuelles": its picture and hint, enabled and
// disabled with "&Imprimer les entrées..." of "Fichier" through every step that changes the
// entries, and a click that prints as the menu item does (nothing while disabled).
TEST_F(CalculatorMenus, ThePrintEntriesToolButtonFollowsTheMenuItemAndPrints)
{
    QToolBar *bar = form->findChild<QToolBar *>(QStringLiteral("TBToolbarStandard"));
    ASSERT_NE(bar, nullptr);
    QAction *button = form->TBItemPrintEntriesToolBar;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), QStringLiteral("TBItemPrintEntriesToolBar"));
    EXPECT_EQ(button->text(), QStringLiteral("&Imprimer les entrées actuelles..."));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Imprimer les entrées actuelles"));
    ASSERT_TRUE(bar->actions().contains(button));
    auto *tool = qobject_cast<QToolButton *>(bar->widgetForAction(button));
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(tool->toolTip(), button->toolTip());
    // The picture's ink (the lines of the printed sheet) shows while the button can act.
    const auto inked = [tool] {
        const QImage shown = tool->grab().toImage();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.blue() > 120 && c.red() < 80 && c.green() < 100)
                    return true;
            }
        return false;
    };

    int printDialogs = 0;
    setSystemDialogRunner([&](QDialog &d) {
        printDialogs += qobject_cast<QPrintDialog *>(&d) != nullptr;
        return int(QDialog::Rejected);
    });
    const struct Step {
        const char *what;
        std::function<void()> run;
        bool enabled;
    } steps[] = {
        {"at start", [] {}, false},
        {"an entry", [this] { enter(QStringLiteral("1+1")); }, true},
        {"the entries reset", [this] { form->ResetEntries(); }, false},
        {"another entry", [this] { enter(QStringLiteral("2+3")); }, true},
        {"every entry erased", [this] { form->TBItemEffacerEntreesToutesClick(); }, false},
        {"entries restored from a document",
         [this] {
             entryLists().EntryTexts = {QStringLiteral("4+4")};
             entryLists().EntryResults = {QStringLiteral("8")};
             entryLists().CurrentEntryIndex = 1;
             form->CalculatorStateRestored();
         },
         true},
        {"no entry restored",
         [this] {
             entryLists().reset();
             form->CalculatorStateRestored();
         },
         false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        EXPECT_EQ(form->TBItemPrintEntries->isEnabled(), s.enabled);
        EXPECT_EQ(button->isEnabled(), s.enabled);
        EXPECT_EQ(tool->isEnabled(), s.enabled);
        EXPECT_EQ(inked(), s.enabled);
        printDialogs = 0;
        QTest::mouseClick(tool, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(printDialogs, s.enabled ? 1 : 0);
    }
    setSystemDialogRunner(nullptr);
}
