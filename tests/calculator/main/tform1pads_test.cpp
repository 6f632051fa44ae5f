// The operator pads with the calculator and the 2D window: their buttons, where a click or a
// drop goes, the calculator's own buttons dragged, the pad items and the places of the pads,
// the buttons' menu, closing a pad.
#include "calculatorwindowfixture.h"

#include <QAction>
#include <QDrag>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "catalogue/operatorpads.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/optable/operatortable.h"

using namespace jorvane;

namespace {

// The hook is a plain function pointer, so the lambda put in it cannot capture the fixture. A
// static list gives it somewhere to write.
QStringList &plainMessages()
{
    static QStringList m;
    return m;
}

// Runs each test on a fixed screen, with drags and plain messages diverted. A press in drag mode
// reaches PadDragRunner, which counts the drag and hands its data to drop(), and drop() plays the
// two Qt events on the edit in dropOn. This keeps drags free of the real mouse, and lets a test
// change the target between two presses.
class Pads : public CalculatorWindowFixture {
protected:
    void SetUp() override
    {
        CalculatorWindowFixture::SetUp();
        // The expected pad positions are worked out from 1024 by 768, whatever display the tests
        // run on.
        SetPadScreen(QRect(0, 0, 1024, 768));
        // A drag ends with a drop on the edit the test names (nowhere when none).
        PadDragRunner() = [this](QDrag *drag) {
            // Counted before the target is looked at, so a drag released nowhere counts too.
            ++drags;
            if (dropOn)
                drop(dropOn, drag->mimeData());
        };
        // The list is static and outlives the fixture, so messages of an earlier test must be
        // cleared.
        plainMessages().clear();
        // The old hook has to be read before the next line replaces it, or TearDown could not put
        // it back.
        hook = operatorTableHooks().ShowPlainMessage;
        operatorTableHooks().ShowPlainMessage = [](const QString &text) { plainMessages() << text; };
    }
    void TearDown() override
    {
        operatorTableHooks().ShowPlainMessage = hook;
        // The runner set in SetUp holds this fixture's address, so it must be replaced before the
        // fixture goes. The one put back runs a real drag, which blocks until the mouse button is
        // released.
        PadDragRunner() = [](QDrag *drag) { drag->exec(Qt::CopyAction); };
        // The tests leave their graph windows to this place. Deleting a null pointer does nothing,
        // so a test that opened no window or no clone needs no check.
        delete FGraphiquesClone();
        delete FGraphiques();
        DestroyPads();
        SetPadScreen(QRect());
        CalculatorWindowFixture::TearDown();
    }
    // The drag over the edit, then the drop when the edit took the drag; true when dropped.
    static bool drop(TEntryRichEdit *edit, const QMimeData *data)
    {
        // Built on the stack, which is enough because sendEvent returns after the event has been
        // handled. The position only has to lie inside the edit.
        QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // The edit is a scroll area, whose drag and drop events arrive at its viewport, not at the
        // widget itself.
        QApplication::sendEvent(edit->viewport(), &enter);
        // As in Qt, an edit that refuses the drag gets no drop. This is how a refused pad leaves
        // the edit's text unchanged.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(4, 4), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &dropped);
        return dropped.isAccepted();
    }
    // Finds a button by its exact caption, spaces included. Button1 is passed over because it
    // carries the caption of the last dragged button, and after a drag it would match as well as
    // the real one. A caption not found records a failure and gives null, so callers that go on to
    // use the button check it first.
    static QPushButton *button(QWidget *window, const QString &caption)
    {
        for (QPushButton *b : window->findChildren<QPushButton *>())
            if (b->text() == caption && b->objectName() != QLatin1String("Button1"))
                return b;
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }
    // CreatePad returns the existing pad when there is one, so calling this repeatedly in a test
    // gives the same pad.
    static TOperatorPad *pad(int kind) { return static_cast<TOperatorPad *>(CreatePad(kind)); }
    // The window has to be visible: a pad attached to a hidden graph window sends its clicks to
    // the calculator.
    TFGraphiques *shownGraph()
    {
        TFGraphiques *g = CreateFGraphiques();
        g->show();
        return g;
    }
    // Null stands for a drag released outside any edit. It keeps its value from one press to the
    // next until the test changes it.
    TEntryRichEdit *dropOn = nullptr;
    int drags = 0;
    void (*hook)(const QString &) = nullptr;
};

} // namespace

TEST_F(Pads, EachPadHasItsBoxesCaptionsItemsAndHints)
{
    struct Expect {
        int kind;
        const char *name, *title;
        int buttons;
    };
    const Expect expected[] = {{pkCommandes, "FCommandes", "Commandes", 77},
                               {pkTableaux, "FTableaux", "Opérateurs de tableaux", 39},
                               {pkElliptiques, "FElliptiques", "Intégrales..=>Jorvane", 23},
                               {pkEtendues, "FEtendues", "Fonctions et polynômes étendus=>Jorvane", 59}};
    for (const Expect &e : expected) {
        TOperatorPad *p = pad(e.kind);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->objectName(), QLatin1String(e.name));
        // The titles hold accented letters, which take two bytes in UTF-8, hence fromUtf8 here and
        // not the Latin-1 string used for the plain object name.
        EXPECT_EQ(p->windowTitle(), QString::fromUtf8(e.title));
        EXPECT_EQ(p->Member->Buttons.size(), e.buttons) << e.name;
        EXPECT_FALSE(p->isVisible());
        // Made once, kept.
        EXPECT_EQ(CreatePad(e.kind), p);
        // With the maximum equal to the current size, the pad cannot be enlarged.
        EXPECT_EQ(p->maximumSize(), p->size());
    }
    // The commands pad's three pages; a box inside a box of the elliptic-integrals pad.
    auto *pages = pad(pkCommandes)->findChild<QTabWidget *>();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("insérer/dessiner dans le graphique"));
    QPushButton *fleche = button(pad(pkCommandes), QStringLiteral("Fleche_Graph(x1; y1; x2; y2)"));
    ASSERT_NE(fleche, nullptr);
    // A button's parent is the box it stands in, so the parent's title tells where the button was
    // placed.
    EXPECT_EQ(static_cast<QGroupBox *>(fleche->parentWidget())->title(), QStringLiteral("unités graphiques"));
    EXPECT_EQ(fleche->toolTip(), QStringLiteral("trace une flèche (coordonnées du graphique)"));
    QPushButton *carlson = button(pad(pkElliptiques), QStringLiteral("CarlsonD(a ; b)"));
    ASSERT_NE(carlson, nullptr);
    auto *inner = static_cast<QGroupBox *>(carlson->parentWidget());
    EXPECT_EQ(inner->title(), QStringLiteral("Carlson"));
    EXPECT_EQ(static_cast<QGroupBox *>(inner->parentWidget())->title(), QStringLiteral("Intégrales elliptiques"));
    // "tangenteF" lies outside every box.
    QPushButton *tangente = button(pad(pkEtendues), QStringLiteral("tangenteF(F(z); u; z)"));
    ASSERT_NE(tangente, nullptr);
    // qobject_cast gives null for a parent of another type. The static_cast used above could not
    // show that the button is outside a box.
    EXPECT_EQ(qobject_cast<QGroupBox *>(tangente->parentWidget()), nullptr);

    // Hidden items by pad; the tool-bar hints as they stand.
    TOperatorPad *commandes = pad(pkCommandes), *tableaux = pad(pkTableaux), *etendues = pad(pkEtendues);
    // An action's visible flag is its own, so it can be read although the pads have not been
    // shown.
    for (QAction *a : {commandes->cmdExemples, commandes->cmdExemplesInserer, commandes->TBItemparametres,
                       commandes->Member->TBItemExempleNumerique, commandes->Member->TBItemExempleGraphique,
                       tableaux->TBItemparametres})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    for (QAction *a : {tableaux->cmdExemples, tableaux->Member->TBItemExempleGraphique, etendues->TBItemparametres})
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    EXPECT_EQ(etendues->cmdExit->toolTip(), QStringLiteral("Fermer cette fenêtre"));
    EXPECT_EQ(etendues->TBItemparametres->toolTip(), QStringLiteral("Régler les paramètres des algorithmes"));

    // Every button inserts its operator's template: name, "(", one ";" fewer than its arguments.
    for (int kind : {pkCommandes, pkTableaux, pkElliptiques, pkEtendues})
        for (QPushButton *b : std::as_const(pad(kind)->Member->Buttons)) {
            // Emptied for each button, otherwise a button that inserts nothing would pass on the
            // text left by the one before.
            box->Clear();
            b->click();
            EXPECT_FALSE(box->Text().isEmpty()) << b->text().toStdString();
        }
    // No click may end in a plain message. Any that did are joined into the failure text.
    EXPECT_TRUE(plainMessages().isEmpty()) << plainMessages().join(QLatin1Char('\n')).toStdString();
    box->Clear();
    button(tableaux, QStringLiteral("Create_Mat(N ; M ; x)"))->click();
    // Three arguments give two semicolons, and the name is inserted in lower case whatever the
    // caption's capitals.
    EXPECT_EQ(box->Text(), QStringLiteral("create_mat(;;)"));
}

// Both conditions are needed for a click to reach the graph window: the pad is attached to it, and
// it is visible. The three clicks take away first the one, then neither, then the other.
TEST_F(Pads, AClickGoesToTheCalculatorUnlessAVisibleGraphWindowHoldsThePad)
{
    QPushButton *fleche = button(pad(pkCommandes), QStringLiteral("Fleche_Graph(x1; y1; x2; y2)"));
    ASSERT_NE(fleche, nullptr);
    TFGraphiques *graph = shownGraph();
    // Graph window open, pad not attached: the calculator's entry.
    fleche->click();
    EXPECT_EQ(box->Text(), QStringLiteral("fleche_graph(;;;)"));
    // "fleche_graph(" is 13 characters long, so the caret stands just after the parenthesis, ready
    // for the first argument.
    EXPECT_EQ(box->CaretPosition(), 13);
    EXPECT_TRUE(graph->RichEditFonction->Text().isEmpty());
    // Attached: the graph window's function edit.
    graph->ModeItems[omCommandes]->trigger();
    EXPECT_EQ(pad(pkCommandes)->windowTitle(), QStringLiteral("Commandes=>Graphique 2D"));
    box->Clear();
    fleche->click();
    EXPECT_EQ(graph->RichEditFonction->Text(), QStringLiteral("fleche_graph(;;;)"));
    // The box was emptied before the click, so this shows that the text went to one place and not
    // to both.
    EXPECT_TRUE(box->Text().isEmpty());
    // Attached to a hidden window: the calculator again.
    graph->hide();
    // The pad is still attached; hiding the window is enough to send the click back to the
    // calculator.
    fleche->click();
    EXPECT_EQ(box->Text(), QStringLiteral("fleche_graph(;;;)"));
}

TEST_F(Pads, InDragModeOnlyADropOnAnEntryEditInserts)
{
    TOperatorPad *etendues = pad(pkEtendues), *commandes = pad(pkCommandes);
    etendues->show();
    commandes->show();
    // Drag mode is switched for each pad on its own, so both items are triggered.
    etendues->cmdglisserdeposer->trigger();
    commandes->cmdglisserdeposer->trigger();
    ASSERT_TRUE(etendues->Member->Switches.DragMode);
    EXPECT_TRUE(etendues->cmdglisserdeposer->isChecked());
    EXPECT_FALSE(etendues->cmdExemples->isEnabled());
    QPushButton *gamma = button(etendues, QStringLiteral("gamma(z)"));
    QPushButton *texte = button(commandes, QStringLiteral("Texte_Graph(x; y)"));
    ASSERT_TRUE(gamma && texte);

    // A plain click inserts nothing; a drag released nowhere neither.
    gamma->click();
    QTest::mousePress(gamma, Qt::LeftButton);
    QTest::mouseRelease(gamma, Qt::LeftButton);
    EXPECT_EQ(drags, 1);
    EXPECT_TRUE(box->Text().isEmpty());
    // The drag object must be let go once the drag is over, even if nothing took the drop.
    EXPECT_EQ(etendues->Member->DragObject, nullptr);
    // The proxy carries the dragged caption.
    EXPECT_EQ(etendues->Member->Button1->text(), QStringLiteral("gamma(z)"));

    // Dropped on the x edit: inserted there. The commands pad is refused there.
    dropOn = form->Edit1_;
    QTest::mousePress(gamma, Qt::LeftButton);
    // No release is sent: the drag starts on the press, and the runner drops before mousePress
    // returns. The caret goes after "gamma(", at 6.
    EXPECT_EQ(form->Edit1_->Text(), QStringLiteral("gamma()"));
    EXPECT_EQ(form->Edit1_->CaretPosition(), 6);
    QTest::mousePress(texte, Qt::LeftButton);
    // The edit still shows the text of the previous drop, which proves that the commands pad's
    // button added nothing.
    EXPECT_EQ(form->Edit1_->Text(), QStringLiteral("gamma()"));
    dropOn = form->Edit2_;
    QTest::mousePress(texte, Qt::LeftButton);
    EXPECT_TRUE(form->Edit2_->Text().isEmpty());
    dropOn = box;
    // The same button is accepted by the main entry, so the refusals above come from the x and y
    // edits and not from the button.
    QTest::mousePress(texte, Qt::LeftButton);
    EXPECT_EQ(box->Text(), QStringLiteral("texte_graph(;)"));
    // "texte_graph(" is 12 characters long.
    EXPECT_EQ(box->CaretPosition(), 12);

    // Dropped on a graph window's function edit: inserted there, attached or not.
    TFGraphiques *graph = shownGraph();
    dropOn = graph->RichEditFonction;
    QTest::mousePress(gamma, Qt::LeftButton);
    EXPECT_EQ(graph->RichEditFonction->Text(), QStringLiteral("gamma()"));
    // The target stays recorded after the drop and names the edit that received it.
    EXPECT_EQ(DropTarget(), graph->RichEditFonction);
    // Out of drag mode a press is a click again.
    etendues->cmdglisserdeposer->trigger();
    EXPECT_TRUE(etendues->cmdExemples->isEnabled());
    // The box still holds texte_graph(;) from the drop above and must be emptied before the click.
    box->Clear();
    QTest::mouseClick(gamma, Qt::LeftButton);
    EXPECT_EQ(box->Text(), QStringLiteral("gamma()"));
}

// The calculator's keys use the same drag path as the pads, but what they drop is adapted to each
// key. Single signs and digits are dropped as well as function templates.
TEST_F(Pads, TheCalculatorsButtonsDropTheirKeys)
{
    form->cmdglisserdeposer->trigger();
    ASSERT_TRUE(form->OwnButtons->Switches.DragMode);
    // A press on a key in drag mode computes nothing and inserts nothing by itself.
    QTest::mouseClick(button(form.get(), QStringLiteral("cos(x)")), Qt::LeftButton);
    // No target is set yet, so the press starts a drag that ends nowhere. An empty operation label
    // shows that the key did not compute either.
    EXPECT_TRUE(box->Text().isEmpty());
    EXPECT_TRUE(form->LabelOperation->text().isEmpty());

    struct Case {
        const char *caption, *text;
        int caret;
    };
    // The caret goes where the next operand is typed. For a function it is after the parenthesis,
    // so "div(;)" gives 4; for "!" it is 0, before the sign, since the operand comes first; for
    // "^" and "1/" it is at the end. The key "(" brings its closing parenthesis with it.
    const Case cases[] = {{"div(x; y)", "div(;)", 4}, {"x!", "!", 0},          {"cos(x)", "cos()", 4},
                          {"(", "()", 1},             {"1/x", "1/", 2},       {"x^y", "^", 1},
                          {"nan(x1;x2;x)", "nan(;;)", 4}, {"mod(x; y)", "mod(;)", 4}, {"7", "7", 1}};
    dropOn = box;
    for (const Case &c : cases) {
        // Adds the caption to any failure message, which would otherwise not tell which key was
        // being dropped.
        SCOPED_TRACE(c.caption);
        box->Clear();
        QPushButton *key = button(form.get(), QString::fromUtf8(c.caption));
        ASSERT_NE(key, nullptr);
        QTest::mousePress(key, Qt::LeftButton);
        EXPECT_EQ(box->Text(), QString::fromUtf8(c.text));
        EXPECT_EQ(box->CaretPosition(), c.caret);
    }
    // Dropping operators on the entry must leave the memorise item disabled and with its general
    // caption.
    EXPECT_FALSE(form->TBItemMemoriser->isEnabled());
    EXPECT_EQ(form->TBItemMemoriser->text(), QStringLiteral("Mémoriser un opérateur"));
    // The y edit takes the calculator's keys; a graph window's function edit too.
    dropOn = form->Edit2_;
    QTest::mousePress(button(form.get(), QStringLiteral("sqrt(x)")), Qt::LeftButton);
    // The y edit refused the commands pad but accepts the calculator's functions.
    EXPECT_EQ(form->Edit2_->Text(), QStringLiteral("sqrt()"));
    TFGraphiques *graph = shownGraph();
    dropOn = graph->RichEditFonction;
    QTest::mousePress(button(form.get(), QStringLiteral("atan(x)")), Qt::LeftButton);
    EXPECT_EQ(graph->RichEditFonction->Text(), QStringLiteral("atan()"));
    // Hints from the help texts, the signs through their operators.
    EXPECT_EQ(button(form.get(), QStringLiteral("x+y"))->toolTip(), QStringLiteral("addition"));
    EXPECT_EQ(button(form.get(), QStringLiteral("1/x"))->toolTip(), QStringLiteral("inverse 1/x"));
}

// A pad is held by the graph window or by the calculator, and the calculator's items are checked
// only while the calculator holds the visible pad. The first click therefore changes the holder
// and leaves the pad open; the next one closes it.
TEST_F(Pads, APadItemTakesThePadBackAndASecondClickClosesIt)
{
    TFGraphiques *graph = shownGraph();
    graph->ModeItems[omTableaux]->trigger();
    QWidget *tableaux = PadWindow(pkTableaux);
    ASSERT_NE(tableaux, nullptr);
    EXPECT_TRUE(tableaux->isVisible());
    EXPECT_EQ(tableaux->windowTitle(), QStringLiteral("Opérateurs de tableaux=>Graphique 2D"));
    QAction *item = form->PadItems[pkTableaux];
    QAction *menu = form->PadMenuItems[pkTableaux];
    ASSERT_TRUE(item && menu);
    EXPECT_TRUE(menu->isEnabled());
    // The pad is visible, yet the item is unchecked because the graph window holds it.
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    // The graph window must give up the pad everywhere it records it: in its mode flag, its
    // tool-bar item and its menu item.
    EXPECT_FALSE(graph->Modes[omTableaux]);
    EXPECT_FALSE(graph->ModeItems[omTableaux]->isChecked());
    EXPECT_FALSE(graph->ModeMenuItems[omTableaux]->isChecked());
    EXPECT_TRUE(tableaux->isVisible());
    EXPECT_EQ(tableaux->windowTitle(), QStringLiteral("Opérateurs de tableaux=>Jorvane"));
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(menu->isChecked());
    // In the screen's bottom-right corner, 30 pixels above the bottom.
    EXPECT_EQ(tableaux->frameGeometry().right() + 1, 1024);
    EXPECT_EQ(tableaux->frameGeometry().bottom() + 1, 768 - 30);

    // The menu item stands in for the tool-bar item here: both act on the same pad, and both must
    // end up unchecked.
    menu->trigger();
    EXPECT_FALSE(tableaux->isVisible());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(menu->isChecked());
    form->FTableaux_Click();
    EXPECT_TRUE(tableaux->isVisible());
    // A minimised pad is restored by the item, not closed.
    tableaux->setWindowState(Qt::WindowMinimized);
    // Not every window system lets a test minimise a window, so these checks run only where the
    // pad reports that it is minimised.
    if (tableaux->isMinimized()) {
        item->trigger();
        EXPECT_FALSE(tableaux->isMinimized());
        EXPECT_TRUE(tableaux->isVisible());
        EXPECT_TRUE(item->isChecked());
    }
}

TEST_F(Pads, PadsStayOnTheScreenThirtyPixelsAboveItsBottom)
{
    const QRect screen(0, 0, 1024, 768);
    // With this size, a pad's left edge may be at most 1024 - 200 = 824 and its top at most 768 -
    // 30 - 300 = 438. These are the numbers that return below whenever a place is pushed back.
    const QSize p(200, 300);
    // Beside a calculator at the right edge: pushed back to end at the edge.
    EXPECT_EQ(PadPlace(pkConstantes, QRect(700, 100, 300, 400), p, screen), QPoint(824, 100));
    // There is room here, so nothing is pushed back. The calculator ends at 500 and the pad starts
    // at 400, overlapping it by 100 pixels.
    EXPECT_EQ(PadPlace(pkConstantes, QRect(200, 100, 300, 400), p, screen), QPoint(400, 100));
    // This pad stands clear of the calculator: 100 + 300 puts the edge at 400, and a gap of 10
    // gives 410. The tops are level.
    EXPECT_EQ(PadPlace(pkElliptiques, QRect(100, 50, 300, 400), p, screen), QPoint(410, 50));
    // Under a calculator low on the screen: lifted.
    EXPECT_EQ(PadPlace(pkEtendues, QRect(10, 500, 600, 200), p, screen), QPoint(10, 438));
    // The pad goes under the calculator, whose bottom is at -20 + 200 = 180, with a gap of 6. The
    // left edge of -50 is off the screen and is raised to 1, not to 0.
    EXPECT_EQ(PadPlace(pkEtendues, QRect(-50, -20, 600, 200), p, screen), QPoint(1, 186));
    // The calculator's place plays no part for this pad, which goes to the bottom-right corner.
    EXPECT_EQ(PadPlace(pkCommandes, QRect(0, 0, 10, 10), p, screen), QPoint(824, 438));
    // The same rule on a screen that does not start at the origin.
    EXPECT_EQ(PadPlace(pkTableaux, QRect(), p, QRect(0, 40, 1024, 728)), QPoint(824, 438));
    // The history goes where the constants pad goes.
    EXPECT_EQ(TForm1::HistoryPlace(QRect(700, 100, 300, 400), p, screen.size()), QPoint(824, 100));
    // The parameters window centred over the pad, kept on the screen.
    EXPECT_EQ(ParametersPlace(QRect(100, 600, 200, 100), QSize(400, 300), screen), QPoint(1, 438));

    // A real pad beside the calculator.
    form->move(900, 600);
    form->FElliptiques_Click();
    const QRect g = PadWindow(pkElliptiques)->frameGeometry();
    EXPECT_EQ(g.right() + 1, 1024);
    // The height of a real pad is not fixed here, so the bottom is only required not to pass the
    // limit.
    EXPECT_LE(g.bottom() + 1, 768 - 30);
}

// PrepareButtonMenu sets the items for one button and for the windows open at that moment. It has
// to be called again after a window opens or closes, or when the button changes, before the items
// are read. Bold marks the default action.
TEST_F(Pads, TheButtonMenuFollowsTheWindowsAndTheButton)
{
    TOperatorPad *tableaux = pad(pkTableaux);
    TPadMember *m = tableaux->Member;
    QPushButton *voir = button(tableaux, QStringLiteral("Voir_Tab(tab)"));
    QPushButton *hist = button(tableaux, QStringLiteral("Point_Hist(tab ; x)"));
    ASSERT_TRUE(voir && hist);
    m->PrepareButtonMenu(voir);
    EXPECT_FALSE(m->TBItemExempleNumerique->isEnabled());
    EXPECT_FALSE(m->TBItemExempleGraphique->isEnabled());
    EXPECT_EQ(m->TBItemDescriptionDUnOperateur->text(), QStringLiteral("description de Voir_Tab"));
    // The key is the caption's name in lower case, cut at the opening "(" or "[". A sign such as
    // "#" is its own key.
    EXPECT_EQ(m->DescriptionKey(voir->text()), QStringLiteral("voir_tab"));
    EXPECT_EQ(m->DescriptionKey(QStringLiteral("Table[tab]")), QStringLiteral("table"));
    EXPECT_EQ(m->DescriptionKey(QStringLiteral("#")), QStringLiteral("#"));
    EXPECT_TRUE(m->InsertItems[pwCalculator]->font().bold());
    // No clone has been opened yet, so it cannot be chosen.
    EXPECT_FALSE(m->InsertItems[pwClone2D]->isEnabled());

    TFGraphiques *graph = shownGraph();
    graph->cmdClone_Click();
    ASSERT_NE(FGraphiquesClone(), nullptr);
    // Attaching the pad is what moves the default from the calculator to the 2D window. Without it
    // the open window could be chosen but would not be bold.
    graph->ModeItems[omTableaux]->trigger();
    m->PrepareButtonMenu(hist);
    EXPECT_TRUE(m->TBItemExempleNumerique->isEnabled());
    EXPECT_TRUE(m->TBItemExempleGraphique->isEnabled());
    EXPECT_TRUE(m->InsertItems[pwClone2D]->isEnabled());
    // An open 2D window does not enable the 3D item, as each insert item depends on its own
    // window.
    EXPECT_FALSE(m->InsertItems[pwGraph3D]->isEnabled());
    EXPECT_TRUE(m->InsertItems[pwGraph2D]->font().bold());
    EXPECT_TRUE(m->TBItemExempleGraphique->font().bold());
    EXPECT_FALSE(m->InsertItems[pwCalculator]->font().bold());
    // Tables pad: no graphic illustration, so the calculator stays the default.
    m->PrepareButtonMenu(voir);
    EXPECT_TRUE(m->InsertItems[pwCalculator]->font().bold());
    EXPECT_FALSE(m->InsertItems[pwGraph2D]->font().bold());
    // The insert items: into the chosen window.
    m->PrepareButtonMenu(hist);
    // The clone is neither the default nor the window holding the pad, so the text reaches it by
    // the choice of item alone.
    m->InsertItems[pwClone2D]->trigger();
    EXPECT_EQ(FGraphiquesClone()->RichEditFonction->Text(), QStringLiteral("point_hist(;)"));
    m->InsertItems[pwCalculator]->trigger();
    EXPECT_EQ(box->Text(), QStringLiteral("point_hist(;)"));
    FGraphiquesClone()->close();
    // The item was enabled for this same button a moment ago; preparing the menu again after the
    // close is what turns it off.
    m->PrepareButtonMenu(hist);
    EXPECT_FALSE(m->InsertItems[pwClone2D]->isEnabled());

    // The calculator's keys.
    TPadMember *own = form->OwnButtons;
    struct Key {
        const char *caption, *description, *key;
        bool numeric;
    };
    // The caption shown and the key looked up can differ: "x+y" is described as "x+y" but looked
    // up as "+". A digit has no operator to name, so its description stays blank after "de " while
    // its key is still "7". Parentheses, separators and digits have no numeric example.
    const Key keys[] = {{"x+y", "description de x+y", "+", true},
                        {"(", "description de (", "(", false},
                        {";", "description de ;", ";", false},
                        {"+", "description de +", "+", true},
                        {"7", "description de ", "7", false},
                        {"cos(x)", "description de cos", "cos", true}};
    for (const Key &k : keys) {
        SCOPED_TRACE(k.caption);
        QPushButton *b = button(form.get(), QString::fromUtf8(k.caption));
        ASSERT_NE(b, nullptr);
        own->PrepareButtonMenu(b);
        EXPECT_EQ(own->TBItemDescriptionDUnOperateur->text(), QString::fromUtf8(k.description));
        EXPECT_EQ(own->DescriptionKey(b->text()), QString::fromUtf8(k.key));
        EXPECT_EQ(own->TBItemExempleNumerique->isEnabled(), k.numeric);
    }
    box->Clear();
    own->PrepareButtonMenu(button(form.get(), QStringLiteral("7")));
    // A key without a description or an example can still be inserted from the menu.
    own->InsertItems[pwCalculator]->trigger();
    EXPECT_EQ(box->Text(), QStringLiteral("7"));
}

// Closing a pad must clear the holder's marks, whether the graph window or the calculator has it.
// Both cases are run on the same pad, which is hidden and not destroyed by its exit item.
TEST_F(Pads, ClosingAPadTakesItOffTheGraphWindowsOnce)
{
    TFGraphiques *graph = shownGraph();
    graph->ModeItems[omElliptiques]->trigger();
    TOperatorPad *p = OperatorPad(pkElliptiques);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isVisible());
    p->cmdExit->trigger();
    EXPECT_FALSE(p->isVisible());
    // The graph window did not start the close, yet its mode flag and menu item must follow, or it
    // would still count as holding the pad.
    EXPECT_FALSE(graph->Modes[omElliptiques]);
    EXPECT_FALSE(graph->ModeMenuItems[omElliptiques]->isChecked());
    EXPECT_FALSE(form->PadItems[pkElliptiques]->isChecked());
    EXPECT_FALSE(form->PadMenuItems[pkElliptiques]->isChecked());
    // Hidden again: nothing more changes.
    p->hide();
    EXPECT_FALSE(graph->Modes[omElliptiques]);
    // Taken by the calculator, then closed by "Fermer".
    form->FElliptiques_Click();
    // Opened by the calculator this time, so it is the calculator's item that is checked and that
    // the next close has to clear.
    EXPECT_TRUE(form->PadItems[pkElliptiques]->isChecked());
    p->cmdExit->trigger();
    EXPECT_FALSE(form->PadItems[pkElliptiques]->isChecked());
    EXPECT_FALSE(p->isVisible());
}
