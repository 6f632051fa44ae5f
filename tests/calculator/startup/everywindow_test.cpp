// The settings changed in the calculator and the commands that name several windows, checked in
// the five windows that take entries as the program starts them: the calculator, the 2D graph
// window and its clone, the 3D graph window and its clone. Also the view of all entries as the
// start-up brings it back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>

#include <cmath>

#include "startfixture.h"
#include "calculator/main/tform1.h"
#include "calculator/startup/startingform.h"
#include "calculator/startup/tdocmodified.h"
#include "catalogue/examplewindow.h"
#include "catalogue/operatorpads.h"
#include "common/program/options.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/entryview.h"
#include "controls/widgets/recentfilelist.h"
#include "documents/documentcommands.h"
#include "documents/operatorfile.h"
#include "graph2d/plot/graphstate.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/optable/operatorexamples.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "platform/settingsstore.h"
#include "settings/registrystore.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

// The five windows, each with what the tests look at in it.
struct Windows {
    TForm1 *Calc = nullptr;
    TFGraphiques *G2 = nullptr, *G2Clone = nullptr;
    TFGraphiques3D *G3 = nullptr, *G3Clone = nullptr;
    QList<QMainWindow *> All() const { return {Calc, G2, G2Clone, G3, G3Clone}; }
    QList<QMainWindow *> Graphs() const { return {G2, G2Clone, G3, G3Clone}; }
    TEntryRichEdit *Entry(QMainWindow *w) const
    {
        if (w == Calc)
            return Calc->RichEditExpression_;
        if (auto *g = qobject_cast<TFGraphiques *>(w))
            return g->RichEditFonction;
        return static_cast<TFGraphiques3D *>(w)->RichEditFonction;
    }
    TEntryViewOwner ViewOf(QMainWindow *w) const
    {
        return w == Calc ? evCalculator : w == G2 ? evGraph2D : w == G2Clone ? evGraph2DClone
                                        : w == G3 ? evGraph3D : evGraph3DClone;
    }
};

std::string nameOf(const QObject *w)
{
    return w ? w->objectName().toStdString() + " " + static_cast<const QWidget *>(w)->windowTitle().toStdString()
             : std::string("(none)");
}

void typeEntry(TEntryRichEdit *e, const QString &text)
{
    e->setFocus();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

QString viewText(TEntryViewOwner list)
{
    TFRichEditViewNew *v = EntryViewRef(list);
    return v ? v->RichEditView->toPlainText() : QStringLiteral("(no view)");
}

// The point size the view writes its first entry in.
int viewPointSize(TEntryViewOwner list)
{
    TFRichEditViewNew *v = EntryViewRef(list);
    if (!v || v->RichEditView->document()->isEmpty())
        return -1;
    QTextCursor c(v->RichEditView->document());
    c.setPosition(1);
    return qRound(c.charFormat().font().pointSizeF());
}

class EveryWindow : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        options().BNOTFIRSTRUN = true;
        SettingsStore().WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    }
    void TearDown() override
    {
        delete FGraphiques3D(); // its clone with it
        StartFixture::TearDown();
    }
    // The program started, every window opened.
    Windows start(TFStartingForm &form)
    {
        Windows w;
        if (!RunStartingForm(form))
            return w;
        w.Calc = form.Calculator;
        w.Calc->cmdFGraphiques_Click();
        w.G2 = FGraphiques();
        if (w.G2)
            w.G2->cmdClone_Click();
        w.G2Clone = FGraphiquesClone();
        w.Calc->cmdFGraphiques3D_Click();
        w.G3 = FGraphiques3D();
        if (w.G3)
            w.G3->cmdClone_Click();
        w.G3Clone = FGraphiques3DClone();
        return w;
    }
};

} // namespace

// "Réel pur" and "Complexe" in the calculator re-title every window at once, nothing typed.
TEST_F(EveryWindow, TheNumberModeRetitlesEveryWindowAtOnce)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (QMainWindow *m : w.All())
        ASSERT_NE(m, nullptr);
    const struct {
        QAction *Item;
        const char *Ending;
    } cases[] = {{w.Calc->TBItemModeReel, " [réel]"},
                 {w.Calc->TBItemModeReel, " [réel]"}, // the ticked item again: still re-titled
                 {w.Calc->TBItemModeComplexe, " [complexe]"}};
    for (const auto &c : cases) {
        c.Item->trigger();
        EXPECT_EQ(evalState().BNumberModeReal, c.Item == w.Calc->TBItemModeReel);
        for (QMainWindow *m : w.All())
            EXPECT_TRUE(m->windowTitle().endsWith(QString::fromUtf8(c.Ending))) << nameOf(m) << " " << c.Ending;
    }
}

// The calculator's one-operand buttons and its keypad type into the graph window in operator
// mode (its standard functions item ticked, the window shown and not minimised), each of the
// four in turn; without one the keypad types into the expression box and a function button
// computes from x.
TEST_F(EveryWindow, TheCalculatorsButtonsTypeIntoTheGraphWindowInOperatorMode)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (QMainWindow *m : w.All())
        ASSERT_NE(m, nullptr);
    TForm1 *calc = w.Calc;
    const auto standardItem = [](QMainWindow *m) {
        if (auto *g = qobject_cast<TFGraphiques *>(m))
            return g->ModeItems[omStandard];
        return static_cast<TFGraphiques3D *>(m)->ModeItems[omStandard];
    };
    const QString result = calc->Edit4_->Text();
    for (QMainWindow *m : w.Graphs()) {
        SCOPED_TRACE(nameOf(m));
        TEntryRichEdit *entry = w.Entry(m);
        entry->Clear();
        calc->RichEditExpression_->Clear();
        standardItem(m)->trigger();
        ASSERT_TRUE(standardItem(m)->isChecked());
        // The template's first part, then the keys at the caret.
        for (const char *k : {"cos(x)", "7", "x!", "+", "1/x"})
            calc->cmdClassiquesX_Click(QString::fromLatin1(k));
        EXPECT_EQ(entry->Text(), QStringLiteral("cos(7+1/!)"));
        EXPECT_TRUE(calc->RichEditExpression_->Text().isEmpty());
        EXPECT_EQ(calc->Edit4_->Text(), result);
        // The other graph windows' entries are left alone.
        for (QMainWindow *other : w.Graphs())
            if (other != m) {
                EXPECT_TRUE(w.Entry(other)->Text().isEmpty()) << nameOf(other);
            }
        // Minimised, the window is not in operator mode: the keypad types into the calculator.
        m->showMinimized();
        QCoreApplication::processEvents();
        calc->cmdClassiquesX_Click(QStringLiteral("7"));
        EXPECT_EQ(calc->RichEditExpression_->Text(), QStringLiteral("7"));
        EXPECT_EQ(entry->Text(), QStringLiteral("cos(7+1/!)"));
        m->showNormal();
        QCoreApplication::processEvents();
        standardItem(m)->trigger();
        ASSERT_FALSE(standardItem(m)->isChecked());
        calc->cmdClassiquesX_Click(QStringLiteral("8"));
        EXPECT_EQ(calc->RichEditExpression_->Text(), QStringLiteral("78"));
        entry->Clear();
    }
    // No graph window in operator mode: a function button computes from x.
    calc->Edit1_->setFocus();
    calc->Edit1_->Clear();
    QTest::keyClicks(calc->Edit1_, QStringLiteral("16"));
    QTest::keyClick(calc->Edit1_, Qt::Key_Return);
    calc->cmdClassiquesX_Click(QStringLiteral("sqrt(x)"));
    EXPECT_EQ(calc->Edit4_->Text(), QStringLiteral("4"));
    for (QMainWindow *m : w.Graphs())
        EXPECT_TRUE(w.Entry(m)->Text().isEmpty()) << nameOf(m);
}

// "Icônes des menus" unticked in the calculator: every window's menus go to text, and its own
// item is unticked; ticked again, the icons come back everywhere.
TEST_F(EveryWindow, TheMenuIconsFollowTheCalculatorsItemInEveryWindow)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (QMainWindow *m : w.All())
        ASSERT_NE(m, nullptr);
    for (bool icons : {false, true, false}) {
        w.Calc->TBItemAfficheIcones->setChecked(icons);
        w.Calc->TBItemAfficheIconesClick();
        EXPECT_EQ(options().BMENUICONES, icons);
        for (QMainWindow *m : w.All()) {
            auto *item = m->findChild<QAction *>(QStringLiteral("TBItemAfficheIcones"));
            ASSERT_NE(item, nullptr) << nameOf(m);
            EXPECT_EQ(item->isChecked(), icons) << nameOf(m);
            // Every item of every menu of the bar shows its icon or not.
            int items = 0, against = 0;
            const QList<QAction *> menus = m->menuBar()->actions();
            for (QAction *top : menus)
                if (top->menu())
                    for (QAction *a : top->menu()->actions()) {
                        ++items;
                        against += a->isIconVisibleInMenu() != icons;
                    }
            EXPECT_GT(items, 5) << nameOf(m);
            EXPECT_EQ(against, 0) << nameOf(m) << " icons " << icons;
        }
    }
    options().BMENUICONES = true;
}

// Fichier › Nouveau empties the view of all entries of every window, the views open or closed.
TEST_F(EveryWindow, ANewWorkEmptiesEveryViewOfAllEntries)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (QMainWindow *m : w.All())
        ASSERT_NE(m, nullptr);
    const QStringList typed = {QStringLiteral("12+30"), QStringLiteral("x^2"), QStringLiteral("x+1"),
                               QStringLiteral("x*y"), QStringLiteral("x-y")};
    for (int k = 0; k < 5; ++k) {
        QMainWindow *m = w.All()[k];
        typeEntry(w.Entry(m), typed[k]);
        TFRichEditViewNew *view = EntryViewRef(w.ViewOf(m));
        if (!view || !view->ToolWindowVisible()) {
            auto *b = m->findChild<QPushButton *>(QStringLiteral("SpeedButtonOpenRichEditView"));
            ASSERT_TRUE(b && b->isEnabled()) << nameOf(m);
            b->click();
        }
        EXPECT_TRUE(viewText(w.ViewOf(m)).contains(typed[k])) << nameOf(m);
    }
    // One view closed again: emptied as well.
    w.G3Clone->findChild<QPushButton *>(QStringLiteral("SpeedButtonOpenRichEditView"))->click();
    ASSERT_FALSE(EntryViewRef(evGraph3DClone)->ToolWindowVisible());
    dialogs.Answer = mrNo; // the work is not saved
    w.Calc->TBItemNewDocument->setEnabled(true);
    w.Calc->TBItemNewDocument->trigger();
    for (QMainWindow *m : w.All()) {
        EXPECT_TRUE(w.Entry(m)->Text().isEmpty()) << nameOf(m);
        EXPECT_EQ(viewText(w.ViewOf(m)), QString()) << nameOf(m);
    }
}

// The entry font changed from any window's bar reaches the entries, the size boxes and the
// views of all entries of every window, and the examples window's boxes.
TEST_F(EveryWindow, TheEntryFontFromAnyBarReachesEveryWindow)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (QMainWindow *m : w.All())
        ASSERT_NE(m, nullptr);
    for (QMainWindow *m : w.All()) {
        typeEntry(w.Entry(m), m == w.Calc ? QStringLiteral("2+2") : QStringLiteral("x+y"));
        auto *b = m->findChild<QPushButton *>(QStringLiteral("SpeedButtonOpenRichEditView"));
        if (!EntryViewRef(w.ViewOf(m)) || !EntryViewRef(w.ViewOf(m))->ToolWindowVisible())
            b->click();
        ASSERT_TRUE(EntryViewRef(w.ViewOf(m))->ToolWindowVisible()) << nameOf(m);
    }
    TForm1Exemples *examples = Form1Exemples();
    ASSERT_NE(examples, nullptr);
    const struct {
        QMainWindow *From;
        int Size;
    } cases[] = {{w.Calc, 17}, {w.G2, 13}, {w.G2Clone, 19}, {w.G3, 15}, {w.G3Clone, 21}, {w.Calc, 11}};
    for (const auto &c : cases) {
        auto *box = c.From->findChild<QComboBox *>(QStringLiteral("ComboBoxFontSizes"));
        ASSERT_NE(box, nullptr) << nameOf(c.From);
        box->lineEdit()->setText(QString::number(c.Size));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(textOptions().POLSIZE_ALL, c.Size);
        for (QMainWindow *m : w.All()) {
            EXPECT_EQ(qRound(w.Entry(m)->currentCharFormat().fontPointSize()), c.Size)
                << nameOf(m) << " from " << nameOf(c.From);
            auto *sizes = m->findChild<QComboBox *>(QStringLiteral("ComboBoxFontSizes"));
            ASSERT_NE(sizes, nullptr) << nameOf(m);
            EXPECT_EQ(sizes->currentText(), QString::number(c.Size)) << nameOf(m) << " from " << nameOf(c.From);
            EXPECT_EQ(viewPointSize(w.ViewOf(m)), c.Size) << nameOf(m) << " from " << nameOf(c.From);
        }
        for (TEntryRichEdit *e : {examples->RichEditExpression, examples->Edit3})
            EXPECT_EQ(qRound(e->currentCharFormat().fontPointSize()), c.Size) << "examples";
    }
    // Another family from the calculator's name box: every window's box shows it, and every
    // entry is written in it.
    QComboBox *names = w.Calc->ComboBoxFontNames;
    ASSERT_GT(names->count(), 1);
    const QString family = names->itemText(names->currentIndex() == 0 ? 1 : 0);
    names->setCurrentIndex(names->findText(family));
    Q_EMIT names->textActivated(family);
    EXPECT_EQ(textOptions().POLNAME_ALL, family);
    for (QMainWindow *m : w.All()) {
        EXPECT_EQ(m->findChild<QComboBox *>(QStringLiteral("ComboBoxFontNames"))->currentText(), family) << nameOf(m);
        EXPECT_EQ(w.Entry(m)->currentCharFormat().font().family(),
                  w.Calc->RichEditExpression_->currentCharFormat().font().family()) << nameOf(m);
    }
    // Bold turned over from the calculator's own item, twice: every other bar shows it.
    for (int k = 0; k < 2; ++k) {
        const bool bold = !(textOptions().POLSTYLE_ALL & 1);
        w.Calc->TBItemGras->trigger();
        ASSERT_EQ(bool(textOptions().POLSTYLE_ALL & 1), bold);
        for (QMainWindow *m : w.All()) {
            EXPECT_EQ(m->findChild<QAction *>(QStringLiteral("TBItemGras"))->isChecked(), bold) << nameOf(m);
            EXPECT_EQ(w.Entry(m)->currentCharFormat().fontWeight(), bold ? QFont::Bold : QFont::Normal) << nameOf(m);
        }
    }
}

// The 2D windows offer their value tables exactly when a function is drawn.
TEST_F(EveryWindow, TheValueTableCommandsOfThe2DWindowsNeedAFunction)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (TFGraphiques *g : {w.G2, w.G2Clone}) {
        ASSERT_NE(g, nullptr);
        const QList<QAction *> items = {g->TBItemViewTab, g->TBItemViewTabToolBar, g->TBItemSaveTab};
        auto enabled = [&] {
            int n = 0;
            for (QAction *a : items)
                n += a->isEnabled();
            return n;
        };
        EXPECT_EQ(enabled(), 0) << nameOf(g) << " before any function";
        typeEntry(g->RichEditFonction, QStringLiteral("x^2"));
        EXPECT_EQ(enabled(), 3) << nameOf(g) << " with x^2 drawn";
        // The graph and the entry erased: nothing left to list.
        g->cmd_Raz(g->cmdRazMenu);
        EXPECT_EQ(enabled(), 0) << nameOf(g) << " after erasing";
        typeEntry(g->RichEditFonction, QStringLiteral("x+1"));
        EXPECT_EQ(enabled(), 3) << nameOf(g) << " with x+1 drawn";
    }
}

// Edition › Copier and Tout sélectionner of the calculator follow the focused box.
TEST_F(EveryWindow, TheCalculatorsCopyAndSelectAllFollowTheFocusedBox)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    ASSERT_NE(w.Calc, nullptr);
    w.Calc->activateWindow();
    QMenu *edit = w.Calc->TBSubMenuItemEdition;
    QAction *copy = edit->findChild<QAction *>(QStringLiteral("Copier1"));
    QAction *all = edit->findChild<QAction *>(QStringLiteral("ToutSelectionner1"));
    if (!copy || !all)
        for (QAction *a : edit->actions()) {
            if (a->objectName() == QLatin1String("Copier1"))
                copy = a;
            if (a->objectName() == QLatin1String("ToutSelectionner1"))
                all = a;
        }
    ASSERT_TRUE(copy && all);
    TEntryRichEdit *box = w.Calc->RichEditExpression_;
    box->setFocus();
    ASSERT_TRUE(WaitUntil([box] { return box->hasFocus(); }));
    const struct {
        const char *Text;
        bool Select;
        bool Copy, All;
    } cases[] = {{"", false, false, false}, {"12+3", false, false, true}, {"12+3", true, true, true}};
    for (const auto &c : cases) {
        box->Clear();
        QTest::keyClicks(box, QString::fromLatin1(c.Text));
        if (c.Select)
            box->selectAll();
        Q_EMIT edit->aboutToShow();
        EXPECT_EQ(copy->isEnabled(), c.Copy) << c.Text << " " << c.Select;
        EXPECT_EQ(all->isEnabled(), c.All) << c.Text << " " << c.Select;
    }
}

// Clearing the 3D entry takes the next illustration away, as in the 2D windows.
TEST_F(EveryWindow, ClearingA3DEntryHidesTheNextIllustration)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    TOperatorExample e;
    e.Found = true;
    e.Text = QStringLiteral("x*y");
    e.Index = 1;
    e.Count = 2;
    e.DomainText = QStringLiteral("-1 1 -1 1 0.5 0.5");
    for (TFGraphiques3D *g : {w.G3, w.G3Clone}) {
        ASSERT_NE(g, nullptr);
        for (const bool byMenu : {false, true}) {
            g->ShowIllustration(e, QStringLiteral("sin"));
            ASSERT_TRUE(g->TBItemSuivant->isVisible()) << nameOf(g);
            if (byMenu)
                g->TBItemCmdRaz->trigger();
            else
                g->cmdRichEditFonctionRaz->click();
            EXPECT_FALSE(g->TBItemSuivant->isVisible()) << nameOf(g) << " " << byMenu;
            EXPECT_TRUE(g->RichEditFonction->Text().isEmpty());
            EXPECT_EQ(g->LabelEntrezVotreFonction->text(), QStringLiteral("entrez vos fonctions"));
            EXPECT_FALSE(g->windowTitle().contains(QStringLiteral("illustration"), Qt::CaseInsensitive)) << nameOf(g);
        }
    }
}

namespace {

class EntryViewAtStart : public StartFixture {};

} // namespace

// The view of all entries at start-up, after a first run: as the last quit left it, the toggles
// enabled whatever it was.
TEST_F(EntryViewAtStart, TheViewComesBackAsTheLastQuitLeftIt)
{
    const struct {
        const char *Case;
        bool Stored, Visible, Floating;
        int Height;
    } cases[] = {
        {"nothing kept", false, true, false, 0},
        {"left open, docked", true, true, false, 120},
        {"left closed", true, false, false, 120},
        {"left floating", true, true, true, 90},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        SettingsStore s;
        s.EraseSection(QStringLiteral("ToolBars/FRichEditViewNew"));
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
        if (c.Height > 0)
            s.WriteInteger(QStringLiteral("FormsPositions"), QStringLiteral("JorvaneTBToolWindow1Height"), c.Height);
        else
            s.DeleteValue(QStringLiteral("FormsPositions"), QStringLiteral("JorvaneTBToolWindow1Height"));
        ASSERT_TRUE(s.Flush());
        if (c.Stored) {
            EntryViewLayoutState kept;
            kept.Visible = c.Visible;
            kept.Floating = c.Floating;
            kept.Left = 30;
            kept.Top = 40;
            kept.Width = 300;
            kept.Height = 150;
            ASSERT_TRUE(SaveEntryViewLayout(kept));
        }
        ResetEntryViewHeights();
        formsPositions().reset();
        options().reset();
        TFStartingForm form({}, nullptr);
        ASSERT_TRUE(RunStartingForm(form));
        TForm1 *calc = form.Calculator;
        EXPECT_TRUE(calc->SpeedButtonOpenRichEditView->isEnabled());
        EXPECT_TRUE(calc->TBItemOpenRichEditView->isEnabled());
        TFRichEditViewNew *view = EntryViewRef(evCalculator);
        ASSERT_NE(view, nullptr);
        const bool shown = !c.Stored || c.Visible;
        EXPECT_EQ(view->ToolWindowVisible(), shown);
        EXPECT_EQ(calc->TBItemOpenRichEditView->isChecked(), shown);
        EXPECT_EQ(view->TBToolWindow1->isFloating(), c.Floating);
        if (shown && !c.Floating) {
            EXPECT_EQ(view->ToolWindowHeight(), c.Height > 0 ? c.Height : FormsPositions().JorvaneTBToolWindow1Height);
        }
        // The menu item closes it, or opens it, as the button does.
        calc->TBItemOpenRichEditView->trigger();
        EXPECT_EQ(view->ToolWindowVisible(), !shown);
        calc->TBItemOpenRichEditView->trigger();
        EXPECT_EQ(view->ToolWindowVisible(), shown);
        // What is kept at quit is what the next start finds.
        ASSERT_TRUE(calc->SaveEntryViewAtQuit());
        const EntryViewLayoutState kept = LoadEntryViewLayout();
        EXPECT_TRUE(kept.Stored);
        EXPECT_EQ(kept.Visible, shown);
        EXPECT_EQ(kept.Floating, c.Floating);
        EXPECT_TRUE(formsPositions().HasTBToolWindow1);
        EXPECT_EQ(formsPositions().JorvaneTBToolWindow1Height, view->ToolWindowHeight());
        delete FGraphiques();
    }
}

// On a first run the view is opened, docked, its item ticked.
TEST_F(EntryViewAtStart, AFirstRunOpensTheView)
{
    options().BCREATE3DGRAPHATSTART = false;
    TFStartingForm form({}, nullptr);
    ASSERT_TRUE(RunStartingForm(form));
    TFRichEditViewNew *view = EntryViewRef(evCalculator);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ToolWindowVisible());
    EXPECT_TRUE(view->Docked());
    EXPECT_TRUE(form.Calculator->SpeedButtonOpenRichEditView->isEnabled());
    EXPECT_TRUE(form.Calculator->TBItemOpenRichEditView->isEnabled());
    EXPECT_TRUE(form.Calculator->TBItemOpenRichEditView->isChecked());
    DestroyPads();
}

// Without kept tool-bar layouts the view stays closed at start, its toggles as the entries say.
TEST_F(EntryViewAtStart, WithoutKeptLayoutsTheViewStaysClosed)
{
    SettingsStore s;
    s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BSAVETOOLBARCONF"), false);
    s.Flush();
    TFStartingForm form({}, nullptr);
    ASSERT_TRUE(RunStartingForm(form));
    EXPECT_EQ(EntryViewRef(evCalculator), nullptr);
    EXPECT_FALSE(form.Calculator->SpeedButtonOpenRichEditView->isEnabled());
}

namespace {

// An illustration of two examples, drawn over the given domain.
TOperatorExample twoExamples(const char *text, const char *domain)
{
    TOperatorExample e;
    e.Found = true;
    e.Text = QString::fromLatin1(text);
    e.Index = 1;
    e.Count = 2;
    e.DomainText = QString::fromLatin1(domain);
    return e;
}

} // namespace

// An illustration keeps the caption it gave its window while the work is changed, saved or
// changed again (the mark reaches only windows that show their prompt), in the four graph
// windows; its prompt back, the window takes its ordinary caption with the mark again. The
// number mode re-titles every window, illustration or not.
TEST_F(EveryWindow, AnIllustrationKeepsItsCaptionWhileTheWorkChanges)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (QMainWindow *m : w.All())
        ASSERT_NE(m, nullptr);
    const struct {
        QMainWindow *Window;
        const char *Caption;
    } cases[] = {{w.G2, "Graphique 2D (illustration des operateurs standard)"},
                 {w.G2Clone, "Clône graphique 2D (illustration des operateurs standard)"},
                 {w.G3, "Graphique 3D (illustration des operateurs standard)"},
                 {w.G3Clone, "Clône graphique 3D (illustration des operateurs standard)"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(nameOf(c.Window));
        DocModified().SetModified(false);
        auto *g2 = qobject_cast<TFGraphiques *>(c.Window);
        auto *g3 = qobject_cast<TFGraphiques3D *>(c.Window);
        if (g2)
            g2->showIllustration(twoExamples("x^2", "-2 2 -1 4 1 1"), QStringLiteral("sqr"));
        else
            g3->ShowIllustration(twoExamples("x*y", "-1 1 -1 1 0.5 0.5"), QStringLiteral("sin"));
        const QString caption = QString::fromUtf8(c.Caption);
        // Drawing the example stored an entry: the work is changed.
        EXPECT_TRUE(DocModified().Modified);
        EXPECT_EQ(c.Window->windowTitle(), caption);
        for (bool modified : {false, true}) {
            DocModified().SetModified(modified);
            EXPECT_EQ(c.Window->windowTitle(), caption) << modified;
        }
        // The calculator, which shows its prompt, carries the mark.
        EXPECT_TRUE(w.Calc->windowTitle().startsWith(QStringLiteral("Document (modifié) - "))) << nameOf(w.Calc);
        // The prompt back: the ordinary caption, with the mark.
        QTest::keyClick(w.Entry(c.Window), Qt::Key_Space);
        EXPECT_TRUE(c.Window->windowTitle().startsWith(QStringLiteral("Document (modifié) - "))) << nameOf(c.Window);
        EXPECT_FALSE(c.Window->windowTitle().contains(QStringLiteral("illustration"))) << nameOf(c.Window);
    }
    // The number mode re-titles an illustrated window too.
    w.G3->ShowIllustration(twoExamples("x*y", "-1 1 -1 1 0.5 0.5"), QStringLiteral("sin"));
    w.Calc->TBItemModeReel->trigger();
    EXPECT_TRUE(w.G3->windowTitle().endsWith(QStringLiteral(" [réel]"))) << nameOf(w.G3);
    w.Calc->TBItemModeComplexe->trigger();
}

// An example of a pad drawn in a 3D window names the pad in the caption and leaves the
// window's domain as it was; the window's own illustration sets the example's domain.
TEST_F(EveryWindow, A3DIllustrationFromAPadNamesThePadAndKeepsTheDomain)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (TFGraphiques3D *g : {w.G3, w.G3Clone}) {
        ASSERT_NE(g, nullptr);
        const double xMin = g->Params.XMin, yMax = g->Params.YMax;
        ASSERT_NE(xMin, -3.0);
        g->ShowIllustration(twoExamples("x+y", "-3 3 -2 5 1 1"), QStringLiteral("tab"),
                            QStringLiteral("illustration des opérateurs de tableaux"), false);
        EXPECT_TRUE(g->windowTitle().endsWith(QStringLiteral("3D (illustration des opérateurs de tableaux)")))
            << nameOf(g);
        EXPECT_EQ(g->Params.XMin, xMin) << nameOf(g);
        EXPECT_EQ(g->Params.YMax, yMax) << nameOf(g);
        g->ShowIllustration(twoExamples("x+y", "-3 3 -2 5 1 1"), QStringLiteral("sin"));
        EXPECT_TRUE(g->windowTitle().endsWith(QStringLiteral("3D (illustration des operateurs standard)")))
            << nameOf(g);
        EXPECT_EQ(g->Params.XMin, -3.0) << nameOf(g);
        EXPECT_EQ(g->Params.YMax, 5.0) << nameOf(g);
    }
}

// Opening a document gives every window the entry font the document holds: the entries, the
// size boxes and the views of all entries of the five windows.
TEST_F(EveryWindow, OpeningADocumentAppliesItsEntryFontEverywhere)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (QMainWindow *m : w.All()) {
        ASSERT_NE(m, nullptr);
        typeEntry(w.Entry(m), m == w.Calc ? QStringLiteral("2+2") : QStringLiteral("x+y"));
        auto *b = m->findChild<QPushButton *>(QStringLiteral("SpeedButtonOpenRichEditView"));
        if (!EntryViewRef(w.ViewOf(m)) || !EntryViewRef(w.ViewOf(m))->ToolWindowVisible())
            b->click();
        ASSERT_TRUE(EntryViewRef(w.ViewOf(m))->ToolWindowVisible()) << nameOf(m);
    }
    auto setSize = [&](int size) {
        QComboBox *box = w.Calc->ComboBoxFontSizes;
        box->lineEdit()->setText(QString::number(size));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        ASSERT_EQ(textOptions().POLSIZE_ALL, size);
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("police.jdf"));
    // Saved with one size, another chosen, then the document opened again: the saved size
    // everywhere.
    const struct {
        int Saved, Then;
    } cases[] = {{17, 11}, {9, 21}};
    for (const auto &c : cases) {
        setSize(c.Saved);
        qint64 size = 0;
        ASSERT_TRUE(SaveDocument(path, size, false, false));
        setSize(c.Then);
        dialogs.Answer = mrNo;
        ASSERT_TRUE(OpenDocument(path));
        EXPECT_EQ(textOptions().POLSIZE_ALL, c.Saved);
        for (QMainWindow *m : w.All()) {
            EXPECT_EQ(qRound(w.Entry(m)->currentCharFormat().fontPointSize()), c.Saved) << nameOf(m);
            auto *sizes = m->findChild<QComboBox *>(QStringLiteral("ComboBoxFontSizes"));
            ASSERT_NE(sizes, nullptr) << nameOf(m);
            EXPECT_EQ(sizes->currentText(), QString::number(c.Saved)) << nameOf(m);
            EXPECT_EQ(viewPointSize(w.ViewOf(m)), c.Saved) << nameOf(m);
        }
    }
}

// The recent-list items of Afficher, in every window that has them: enabled exactly when their
// list holds a file, ticked as the options say.
TEST_F(EveryWindow, TheRecentListItemsFollowTheirListsInEveryWindow)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (QMainWindow *m : w.All())
        ASSERT_NE(m, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("recent.jdf"));
    const char *names[] = {"TBItemMRUListMainVisible", "TBItemMRUListOprVisible", "TBItemMRUListImagesVisible"};
    const struct {
        const char *Case;
        bool AddDocument, DocumentsShown;
        bool Enabled[3];
    } cases[] = {{"no recent file", false, true, {false, false, false}},
                 {"a recent document", true, true, {true, false, false}},
                 {"documents hidden", true, false, {true, false, false}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        if (c.AddDocument) {
            qint64 size = 0;
            ASSERT_TRUE(SaveDocument(path, size, false, false));
        }
        options().BRECENTDOCFILELISTVISIBLE = c.DocumentsShown;
        for (QMainWindow *m : w.All()) {
            QAction *first = m->findChild<QAction *>(QString::fromLatin1(names[0]));
            ASSERT_NE(first, nullptr) << nameOf(m);
            // The menu holding the items, as it opens.
            QMenu *menu = nullptr;
            for (QObject *o : first->associatedObjects())
                if (auto *candidate = qobject_cast<QMenu *>(o))
                    menu = candidate;
            ASSERT_NE(menu, nullptr) << nameOf(m);
            // Afficher opens first when the items sit in a submenu of it (the 3D windows).
            for (QObject *o : menu->menuAction()->associatedObjects())
                if (auto *parent = qobject_cast<QMenu *>(o))
                    Q_EMIT parent->aboutToShow();
            Q_EMIT menu->aboutToShow();
            for (int k = 0; k < 3; ++k) {
                QAction *a = m->findChild<QAction *>(QString::fromLatin1(names[k]));
                ASSERT_NE(a, nullptr) << nameOf(m) << " " << names[k];
                EXPECT_EQ(a->isEnabled(), c.Enabled[k]) << nameOf(m) << " " << names[k];
                EXPECT_EQ(a->isChecked(), k == 0 ? c.DocumentsShown : true) << nameOf(m) << " " << names[k];
            }
        }
    }
    options().BRECENTDOCFILELISTVISIBLE = true;
}

// Enter in an edit of Outils › Domaine du graphique applies the value as the tool bar's edit
// does, in both 2D windows: a value refused leaves the domain and shows the value in force.
TEST_F(EveryWindow, TheDomainSubmenuEditsApplyWhatIsTyped)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (TFGraphiques *g : {w.G2, w.G2Clone}) {
        ASSERT_NE(g, nullptr);
        TGraphState2D &s = g->Core.Graph;
        s.SetBLabelX(false);
        // Places: Xmin, Xmax, Ymin, Ymax, DeltaX, DeltaY, Xscale, YScale.
        const struct {
            int Place;
            const char *Typed, *Shown;
            double TGraphState2D::*Field;
            double Value;
        } cases[] = {
            {0, "-5", "-5", &TGraphState2D::XMin, -5},
            {1, "abc", "10", &TGraphState2D::XMax, 10},   // no number: kept
            {2, "3", "-1", &TGraphState2D::YMin, -1},     // above Ymax: kept
            {3, "4", "4", &TGraphState2D::YMax, 4},
            {4, "0.5", "0.5", &TGraphState2D::DX, 0.5},
            {5, "0.25", "0.25", &TGraphState2D::DY, 0.25},
            {6, "2", nullptr, &TGraphState2D::XScale, 2},
            {7, "-1", nullptr, &TGraphState2D::YScale, 1}, // not positive: kept
        };
        for (const auto &c : cases) {
            QMenu *menu = g->DomainMenus[size_t(c.Place)];
            QLineEdit *edit = g->DomainMenuEdits[size_t(c.Place)];
            ASSERT_TRUE(menu && edit) << nameOf(g);
            Q_EMIT menu->aboutToShow();
            EXPECT_FALSE(edit->isReadOnly());
            edit->setText(QString::fromLatin1(c.Typed));
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(s.*c.Field, c.Value) << nameOf(g) << " " << c.Typed;
            if (c.Shown) {
                EXPECT_EQ(edit->text(), QString::fromLatin1(c.Shown)) << nameOf(g) << " " << c.Typed;
            }
            // The tool bar's twin shows the same value.
            EXPECT_EQ(g->DomainEdits[size_t(c.Place)]->text(), edit->text()) << nameOf(g) << " " << c.Typed;
        }
        // A step typed shows the graduation marks of its axis.
        EXPECT_TRUE(s.BLabelX) << nameOf(g);
    }
}

// "Graduations axe X" and "Graduations axe Y" of the graph pop-up, in both 2D windows: their
// "DeltaX" and "DeltaY" hold the step edits, filled with the step as they open; a step typed and
// entered spaces the marks of the picture by that step, a text that is no step keeps it.
TEST_F(EveryWindow, TheGraduationStepSubmenusHoldTheStepEdits)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (TFGraphiques *g : {w.G2, w.G2Clone}) {
        ASSERT_NE(g, nullptr);
        g->SetImageSize(641, 481);
        TGraphState2D &s = g->Core.Graph;
        ASSERT_EQ(s.RefXMin, -10);
        ASSERT_EQ(s.RefXMax, 10);
        ASSERT_EQ(s.RefYMin, -1);
        ASSERT_EQ(s.RefYMax, 1);
        g->Redraw();
        const struct {
            QMenu *Marks, *Step, *Link;
            int Place;
            const char *Shown, *Typed;
            double Value;
            double PixelsPerUnit; // (641 - 1) / 20 and (481 - 1) / 2
            bool TGraphState2D::*Shows;
        } cases[] = {
            {g->TBSubmenuItemReperesAxeX, g->TBSubmenuItemDeltaX, g->TBSubmenuItemGraduationsX, 0, "2", "0.5", 0.5,
             32, &TGraphState2D::BLabelX},
            {g->TBSubmenuItemReperesAxeY, g->TBSubmenuItemDeltaY, g->TBSubmenuItemGraduationsY, 1, "0.2", "0.25", 0.25,
             240, &TGraphState2D::BLabelY},
        };
        for (const auto &c : cases) {
            ASSERT_TRUE(c.Marks && c.Step && c.Link) << nameOf(g);
            s.*c.Shows = false;
            Q_EMIT g->TBSubmenuItemPopup->aboutToShow();
            EXPECT_TRUE(c.Marks->actions().contains(c.Step->menuAction())) << nameOf(g);
            EXPECT_TRUE(c.Step->menuAction()->isEnabled()) << nameOf(g);
            // "Graduations, étiquettes" shows the same submenu.
            Q_EMIT c.Link->aboutToShow();
            EXPECT_TRUE(c.Link->actions().contains(c.Step->menuAction())) << nameOf(g);
            QLineEdit *edit = g->GraduationStepEdits[size_t(c.Place)];
            ASSERT_NE(edit, nullptr) << nameOf(g);
            ASSERT_TRUE(c.Step->findChildren<QLineEdit *>().contains(edit)) << nameOf(g);
            Q_EMIT c.Step->aboutToShow();
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.Shown)) << nameOf(g);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(c.Typed));
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(c.Place == 0 ? s.DX : s.DY, c.Value) << nameOf(g);
            EXPECT_TRUE(s.*c.Shows) << nameOf(g);
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.Typed)) << nameOf(g);
            EXPECT_EQ(g->DomainEdits[size_t(4 + c.Place)]->text(), edit->text()) << nameOf(g);
            // The marks of the picture, one step apart.
            const std::vector<int> &marks = c.Place == 0 ? g->Core.Axes.GradXPixels : g->Core.Axes.GradYPixels;
            ASSERT_GE(marks.size(), 3u) << nameOf(g);
            const double spacing = c.Value * c.PixelsPerUnit;
            for (size_t i = 1; i < marks.size(); ++i)
                EXPECT_LE(std::abs(std::abs(marks[i] - marks[i - 1]) - spacing), 1.0) << nameOf(g) << " " << i;
            // No step typed: the step in force stays and shows again.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("abc"));
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(c.Place == 0 ? s.DX : s.DY, c.Value) << nameOf(g);
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.Typed)) << nameOf(g);
        }
    }
}

// Fichier › Nouveau empties x and y as the start leaves them; the next commit of the boxes
// (Enter, or leaving the window) writes 0 into an empty box, and the pad computes with 0.
TEST_F(EveryWindow, ANewWorkEmptiesXAndYUntilTheyAreCommitted)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    ASSERT_NE(w.Calc, nullptr);
    TForm1 *c = w.Calc;
    c->Edit1_->SetAllText(QStringLiteral("7"), c->Edit1_->TypingFormat());
    c->Edit_OnOk(c->Edit1_);
    c->Edit2_->SetAllText(QStringLiteral("3"), c->Edit2_->TypingFormat());
    c->Edit_OnOk(c->Edit2_);
    ASSERT_EQ(c->Edit1_->Text(), QStringLiteral("7"));
    typeEntry(c->RichEditExpression_, QStringLiteral("x+y")); // the work changed
    ASSERT_TRUE(DocModified().Modified);
    dialogs.Answer = mrNo;
    c->TBItemNewDocument->setEnabled(true);
    c->TBItemNewDocument->trigger();
    const struct {
        const char *Step;
        bool Commit;
        const char *X, *Y;
    } steps[] = {{"after New", false, "", ""}, {"committed", true, "0", "0"}};
    for (const auto &s : steps) {
        if (s.Commit) {
            c->Edit_OnOk(c->Edit1_);
            c->Edit_OnOk(c->Edit2_);
        }
        EXPECT_EQ(c->Edit1_->Text(), QString::fromLatin1(s.X)) << s.Step;
        EXPECT_EQ(c->Edit2_->Text(), QString::fromLatin1(s.Y)) << s.Step;
    }
}

// Opening a document: the recent lists' lengths and visibility, the imaginary-unit button and the
// 3D windows' hint items follow the options the document holds, in every window.
TEST_F(EveryWindow, OpeningADocumentRestoresItsOptionsInEveryWindow)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (QMainWindow *m : w.All())
        ASSERT_NE(m, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("options.jdf"));
    const struct {
        const char *Unit;
        int MaxDocuments;
        bool DocumentsShown, Hints;
    } cases[] = {{"j", 3, false, false}, {"i", 8, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Unit);
        evalState().ComplexNumberString = QString::fromLatin1(c.Unit);
        options().NMAXRECENTDOCFILE = c.MaxDocuments;
        options().BRECENTDOCFILELISTVISIBLE = c.DocumentsShown;
        hintOptions().BHINT = c.Hints;
        qint64 size = 0;
        ASSERT_TRUE(SaveDocument(path, size, false, false));
        // Everything changed the other way before the document comes back.
        evalState().ComplexNumberString = QString::fromLatin1(c.Unit[0] == 'i' ? "j" : "i");
        options().NMAXRECENTDOCFILE = 5;
        options().BRECENTDOCFILELISTVISIBLE = !c.DocumentsShown;
        hintOptions().BHINT = !c.Hints;
        dialogs.Answer = mrNo;
        ASSERT_TRUE(OpenDocument(path));
        auto *unit = w.Calc->findChild<QAbstractButton *>(QStringLiteral("ButtonComplexNumber"));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->text(), QString::fromLatin1(c.Unit));
        EXPECT_EQ(w.Calc->TBMRUListMain->MaxCount(), c.MaxDocuments);
        for (QMainWindow *m : w.All()) {
            QAction *shown = m->findChild<QAction *>(QStringLiteral("TBItemMRUListMainVisible"));
            ASSERT_NE(shown, nullptr) << nameOf(m);
            EXPECT_EQ(shown->isChecked(), c.DocumentsShown) << nameOf(m);
        }
        for (TFGraphiques3D *g : {w.G3, w.G3Clone}) {
            QAction *hint = g->findChild<QAction *>(QStringLiteral("TBItemGraphHint"));
            ASSERT_NE(hint, nullptr) << nameOf(g);
            EXPECT_EQ(hint->isEnabled(), c.Hints) << nameOf(g);
        }
    }
    evalState().ComplexNumberString = QStringLiteral("i");
    options().NMAXRECENTDOCFILE = 6;
    options().BRECENTDOCFILELISTVISIBLE = true;
    hintOptions().BHINT = true;
}

// A document saved with an entry recalled in each graph window: after opening, the erase-entries
// button and the print items say whether the list holds an entry, whichever entry is current.
TEST_F(EveryWindow, OpeningADocumentGivesTheGraphWindowsTheirEntryCommands)
{
    TFStartingForm form({}, nullptr);
    const Windows w = start(form);
    for (QMainWindow *m : w.All())
        ASSERT_NE(m, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("rappel.jdf"));
    for (QMainWindow *m : w.Graphs()) {
        typeEntry(w.Entry(m), QStringLiteral("x+1"));
        typeEntry(w.Entry(m), QStringLiteral("x+2"));
    }
    // Up twice: the first entry (index 0) is the current one; once: the second.
    const struct {
        const char *Case;
        int Ups;
    } cases[] = {{"first entry recalled", 2}, {"second entry recalled", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        for (QMainWindow *m : w.Graphs()) {
            // From the new entry, Up as the user clicks it (the window enables it on a list).
            QAbstractButton *up = m->findChild<QAbstractButton *>(QStringLiteral("haut"));
            ASSERT_NE(up, nullptr) << nameOf(m);
            int *index = qobject_cast<TFGraphiques *>(m) ? static_cast<TFGraphiques *>(m)->CurrentEntry()
                                                         : static_cast<TFGraphiques3D *>(m)->CurrentEntry();
            *index = 2;
            up->setEnabled(true);
            for (int k = 0; k < c.Ups; ++k)
                up->click();
            ASSERT_EQ(*index, 2 - c.Ups) << nameOf(m);
        }
        qint64 size = 0;
        ASSERT_TRUE(SaveDocument(path, size, false, false));
        dialogs.Answer = mrNo;
        ASSERT_TRUE(OpenDocument(path));
        for (QMainWindow *m : w.Graphs()) {
            for (const char *name : {"effacerentrees"}) {
                auto *b = m->findChild<QAbstractButton *>(QString::fromLatin1(name));
                ASSERT_NE(b, nullptr) << nameOf(m);
                EXPECT_TRUE(b->isEnabled()) << nameOf(m) << " " << name;
            }
            for (const char *name : {"TBItemPrintEntries", "TBItemEffacerEntreeCours"}) {
                QAction *a = m->findChild<QAction *>(QString::fromLatin1(name));
                ASSERT_NE(a, nullptr) << nameOf(m) << " " << name;
                EXPECT_TRUE(a->isEnabled()) << nameOf(m) << " " << name;
            }
        }
    }
}

// Items offered only when they can act, in every window of the started program that shows
// them, and kept so as their object comes and goes, without a menu having to open first: the
// stored operators' save commands and menu (the 2D File item among them), "Rech&arger" with the
// recent operator files, the calculator's "Co&uper" and "S&upprimer", the 3D windows' "effacer
// toutes les entrées" and the 2D tool bar's "Ordre". Enabled, each one acts.

namespace {

struct EnabNamedItem {
    std::string Name;
    QAction *Item;
};

// The commands of the stored operators in each window: the submenu, the two save actions and,
// in the 2D windows, the File menu's item of the direct save.
std::vector<EnabNamedItem> enabStoredOperatorItems(TForm1 *calc)
{
    std::vector<EnabNamedItem> items = {
        {"calculator submenu", calc->TBSubMenuItemUserOperators->menuAction()},
        {"calculator save", calc->TBItemSaveOperators},
        {"calculator save as", calc->TBItemSaveOperatorsUnder},
    };
    for (auto [w, name] : {std::pair{FGraphiques(), "2D"}, std::pair{FGraphiquesClone(), "2D clone"}}) {
        const std::string n = name;
        items.push_back({n + " submenu", w->TBSubMenuItemUserOperators->menuAction()});
        items.push_back({n + " save", w->ActionEnregistrerLesFonctionsDirect});
        items.push_back({n + " save as", w->ActionEnregistrerLesFonctionsSous});
        items.push_back({n + " File item", w->TBItemSaveOperators});
    }
    for (auto [w, name] : {std::pair{FGraphiques3D(), "3D"}, std::pair{FGraphiques3DClone(), "3D clone"}}) {
        const std::string n = name;
        items.push_back({n + " submenu", w->TBSubMenuItemUserOperators->menuAction()});
        items.push_back({n + " save", w->ActionEnregistrerLesFonctionsDirect});
        items.push_back({n + " save as", w->ActionEnregistrerLesFonctionsSous});
    }
    return items;
}

// "Rech&arger" of each window.
std::vector<EnabNamedItem> enabReloadItems(TForm1 *calc)
{
    return {{"calculator", calc->TBSubmenuItemMRU->menuAction()},
            {"2D", FGraphiques()->TBSubmenuItemMRU->menuAction()},
            {"2D clone", FGraphiquesClone()->TBSubmenuItemMRU->menuAction()},
            {"3D", FGraphiques3D()->TBSubmenuItemMRU->menuAction()},
            {"3D clone", FGraphiques3DClone()->TBSubmenuItemMRU->menuAction()}};
}

void enabExpectEnabled(const std::vector<EnabNamedItem> &items, bool enabled, const char *when)
{
    for (const EnabNamedItem &i : items) {
        ASSERT_NE(i.Item, nullptr) << i.Name;
        EXPECT_EQ(i.Item->isEnabled(), enabled) << i.Name << ", " << when;
    }
}

// Every window disabled and enabled again, as the first-run tour does: a submenu's item takes
// its menu's state again at each enabling.
void enabDisableAndEnableEveryWindow(TForm1 *calc)
{
    for (QWidget *w : std::initializer_list<QWidget *>{calc, FGraphiques(), FGraphiquesClone(), FGraphiques3D(),
                                                        FGraphiques3DClone()}) {
        w->setEnabled(false);
        w->setEnabled(true);
    }
}

void enabTypeLine(TEntryRichEdit *e, const QString &text)
{
    e->setFocus();
    e->Clear();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

QAction *enabEditItem(TForm1 *calc, const char *name)
{
    for (QAction *a : calc->TBSubMenuItemEdition->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    ADD_FAILURE() << name;
    return nullptr;
}

// A file's bytes; empty when it cannot be read.
QByteArray enabFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EnabledItems : public StartedProgramFixture {};

} // namespace

// With no stored operator every window's stored-operator commands are off; storing one in the
// calculator turns them on everywhere, erasing it off again, with no menu opened. Enabled, the
// File item of each 2D window writes the operator file, which then lists in the recent files.
TEST_F(EnabledItems, StoredOperatorCommandsFollowTheStoreAndTheFileItemSaves)
{
    TForm1 *calc = startWithEveryGraphWindow();
    const std::vector<EnabNamedItem> items = enabStoredOperatorItems(calc);
    ASSERT_FALSE(AnyStoredOperator());
    enabExpectEnabled(items, false, "nothing stored");
    enabDisableAndEnableEveryWindow(calc);
    enabExpectEnabled(items, false, "nothing stored, the windows enabled again");

    enabTypeLine(calc->RichEditExpression_, QStringLiteral("kq(x)=x^2+1"));
    ASSERT_TRUE(AnyStoredOperator());
    enabExpectEnabled(items, true, "kq stored");

    // A window made later takes the state in force.
    delete FGraphiquesClone();
    FGraphiques()->cmdClone_Click();
    ASSERT_NE(FGraphiquesClone(), nullptr);
    EXPECT_TRUE(FGraphiquesClone()->TBItemSaveOperators->isEnabled());
    EXPECT_TRUE(FGraphiquesClone()->ActionEnregistrerLesFonctionsDirect->isEnabled());

    // The File item of each 2D window writes the store to the current operator file.
    const QString path = dir.filePath(QStringLiteral("kq.jop"));
    operatorFileState().CurrentOperatorFileName = path;
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        QFile::remove(path);
        WaitUntil([] { return !AnimationRunning(); });
        w->TBItemSaveOperators->trigger();
        const QByteArray bytes = enabFileBytes(path);
        // The header, then one operator.
        ASSERT_TRUE(bytes.startsWith(QByteArray("operatorsJorvane2.1.1\0\1\0\0\0", 26)));
        EXPECT_TRUE(bytes.contains("kq(x)"));
        EXPECT_EQ(calc->TBMRUList1->Items().value(0), path);
    }

    calc->TBItemEraseAllOperators->trigger();
    ASSERT_FALSE(AnyStoredOperator());
    std::vector<EnabNamedItem> now = enabStoredOperatorItems(calc);
    enabExpectEnabled(now, false, "kq erased");
}

// "Rech&arger" of every window is off while the calculator's list of operator files is empty and
// on once it holds one; chosen in a 3D window, its file is read again.
TEST_F(EnabledItems, ReloadFollowsTheRecentOperatorFilesAndReads)
{
    TForm1 *calc = startWithEveryGraphWindow();
    ASSERT_TRUE(calc->TBMRUList1->IsEmpty());
    enabExpectEnabled(enabReloadItems(calc), false, "no recent operator file");
    enabDisableAndEnableEveryWindow(calc);
    enabExpectEnabled(enabReloadItems(calc), false, "no recent operator file, the windows enabled again");

    enabTypeLine(calc->RichEditExpression_, QStringLiteral("kq(x)=x^2+1"));
    ASSERT_TRUE(AnyStoredOperator());
    const QString path = dir.filePath(QStringLiteral("reload.jop"));
    operatorFileState().CurrentOperatorFileName = path;
    calc->TBItemSaveOperators->trigger();
    ASSERT_FALSE(enabFileBytes(path).isEmpty());
    ASSERT_FALSE(calc->TBMRUList1->IsEmpty());
    enabExpectEnabled(enabReloadItems(calc), true, "an operator file saved");

    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        calc->TBItemEraseAllOperators->trigger();
        ASSERT_FALSE(AnyStoredOperator());
        emit w->TBSubmenuItemMRU->aboutToShow();
        ASSERT_NE(w->TBMRUListItem1, nullptr);
        ASSERT_FALSE(w->TBMRUListItem1->Actions().isEmpty());
        WaitUntil([] { return !AnimationRunning(); });
        w->TBMRUListItem1->Actions().first()->trigger();
        ASSERT_TRUE(AnyStoredOperator());
        EXPECT_EQ(definitionStore().DefinitionHeads.value(0), QStringLiteral("kq(x)"));
    }

    // The list emptied: every "Rech&arger" is off again.
    calc->TBMRUList1->Remove(path);
    enabExpectEnabled(enabReloadItems(calc), false, "the list emptied");
}

// "Co&uper" and "S&upprimer" of the calculator's Edit menu with the focused box: offered with a
// selection only; chosen, they cut (to the clipboard) and delete it.
TEST_F(EnabledItems, TheCalculatorsCutAndDeleteNeedASelection)
{
    TForm1 *calc = start();
    ASSERT_NE(calc, nullptr);
    calc->activateWindow();
    QAction *cut = enabEditItem(calc, "Couper1");
    QAction *del = enabEditItem(calc, "Supprimer1");
    ASSERT_TRUE(cut && del);
    TEntryRichEdit *box = calc->RichEditExpression_;
    box->setFocus();
    ASSERT_TRUE(WaitUntil([box] { return box->hasFocus(); }));
    const struct {
        const char *Text;
        bool Select;
        bool Offered;
    } cases[] = {{"", false, false}, {"12+3", false, false}, {"12+3", true, true}};
    for (const auto &c : cases) {
        box->Clear();
        QTest::keyClicks(box, QString::fromLatin1(c.Text));
        if (c.Select)
            box->selectAll();
        emit calc->TBSubMenuItemEdition->aboutToShow();
        EXPECT_EQ(cut->isEnabled(), c.Offered) << c.Text << " " << c.Select;
        EXPECT_EQ(del->isEnabled(), c.Offered) << c.Text << " " << c.Select;
    }

    // Chosen: "12+3" selected goes to the clipboard; "45" selected goes.
    QApplication::clipboard()->clear();
    cut->trigger();
    EXPECT_TRUE(box->Text().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12+3"));
    QTest::keyClicks(box, QStringLiteral("45"));
    box->selectAll();
    emit calc->TBSubMenuItemEdition->aboutToShow();
    ASSERT_TRUE(del->isEnabled());
    del->trigger();
    EXPECT_TRUE(box->Text().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12+3"));
}

// "effacer toutes les entrées" of each 3D window: off with an empty list, on once an entry is
// in it; chosen, it empties the list and goes off.
TEST_F(EnabledItems, The3DWindowsEraseAllEntriesOnlyWhenTheyHoldOne)
{
    startWithEveryGraphWindow();
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        QAction *item = w->TBItemEffacerEntreesToutes;
        ASSERT_TRUE(w->EntryTexts()->isEmpty());
        EXPECT_FALSE(item->isEnabled());
        enabTypeLine(w->RichEditFonction, QStringLiteral("x+y"));
        ASSERT_EQ(w->EntryTexts()->size(), 1);
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_TRUE(w->EntryTexts()->isEmpty());
        EXPECT_FALSE(item->isEnabled());
    }
}

// The tool bar's "Ordre" of both 2D windows is off while the window holds no object, before
// any menu has opened.
TEST_F(EnabledItems, The2DToolBarsOrderIsOffWithNoObject)
{
    startWithEveryGraphWindow();
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        QAction *order = w->TBSubmenuItemObjectOrdre->menuAction();
        ASSERT_TRUE(w->TBToolbarStandardFGraphiques->actions().contains(order));
        EXPECT_FALSE(order->isEnabled());
    }
}
