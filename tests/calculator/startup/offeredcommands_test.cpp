// Commands of the program's windows, as the program starts them, that are offered only when they
// can act or that act from the window the user is in: the calculator's "Coller" and the 3D
// entries' pop-up "Coller" with the clipboard, the history's "Occurrence suivante" (F3) with its
// text, and the operator file saved under a name asked for over the window it was asked from,
// the save animation starting there; the save and open animations of operator files from the
// window the command came from, and the history's "Remplacer" with its text; a video named on the
// command line plays in the 3D window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>

#include <functional>

#include "startfixture.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/richeditsearch.h"
#include "controls/pictures/screenanimations.h"
#include "controls/widgets/modalform.h"
#include "graph3d/video/videopreview.h"
#include "graphwidgets/menus/operatorfiledialogs.h"

using namespace jorvane;

namespace {

QAction *offeredEditItem(TForm1 *calc, const char *name)
{
    for (QAction *a : calc->TBSubMenuItemEdition->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    ADD_FAILURE() << name;
    return nullptr;
}

void offeredTypeLine(TEntryRichEdit *e, const QString &text)
{
    e->setFocus();
    e->Clear();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

class OfferedCommands : public StartedProgramFixture {
protected:
    void TearDown() override
    {
        OperatorFileDialogRunner() = savedRunner;
        TForm1::SaveAnimationTarget = nullptr;
        TForm1::OpenAnimationTarget = nullptr;
        QApplication::clipboard()->clear();
        StartedProgramFixture::TearDown();
    }
    // Every graph window opened and kq stored: the operator files have something to hold.
    TForm1 *startWithAStoredOperator()
    {
        TForm1 *calc = startWithEveryGraphWindow();
        if (!calc)
            return nullptr;
        WaitUntil([] { return !AnimationRunning(); });
        offeredTypeLine(calc->RichEditExpression_, QStringLiteral("kq(x)=x^2+1"));
        EXPECT_TRUE(AnyStoredOperator());
        return calc;
    }
    std::function<QStringList(QFileDialog &)> savedRunner = OperatorFileDialogRunner();
};

} // namespace

// "Co&ller" of the calculator's Edit menu is offered while the clipboard holds text, whatever
// menu is opened: it follows every change of the clipboard. The 3D windows' entry pop-ups offer
// theirs as the calculator does.
TEST_F(OfferedCommands, ThePasteItemsFollowTheClipboard)
{
    TForm1 *calc = startWithEveryGraphWindow();
    ASSERT_NE(calc, nullptr);
    QAction *paste = offeredEditItem(calc, "Coller1");
    ASSERT_NE(paste, nullptr);
    QClipboard *clipboard = QApplication::clipboard();
    const auto popupPaste = [](TFGraphiques3D *w) {
        w->RichEditFonctionMouseDown(QPoint(2, 2), false);
        QAction *a = w->findChild<QAction *>(QStringLiteral("TBItemPopupPaste"));
        return a && a->isEnabled();
    };
    const auto picture = [] {
        auto *data = new QMimeData;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
        return data;
    };
    const struct {
        const char *Name;
        std::function<void()> Put;
        bool Offered;
    } cases[] = {
        {"empty", [clipboard] { clipboard->clear(); }, false},
        {"text", [clipboard] { clipboard->setText(QStringLiteral("12+3")); }, true},
        {"a picture", [clipboard, picture] { clipboard->setMimeData(picture()); }, false},
        {"an empty text", [clipboard] { clipboard->setText(QString()); }, false},
        {"text again", [clipboard] { clipboard->setText(QStringLiteral("kd*2")); }, true},
    };
    for (const auto &c : cases) {
        c.Put();
        // No menu opened: the item is already as the clipboard says.
        EXPECT_EQ(paste->isEnabled(), c.Offered) << c.Name;
        for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
            EXPECT_EQ(popupPaste(w), c.Offered) << c.Name << " " << w->windowTitle().toStdString();
    }
    // Offered, it pastes into the focused box.
    TEntryRichEdit *box = calc->RichEditExpression_;
    calc->activateWindow();
    box->setFocus();
    ASSERT_TRUE(WaitUntil([box] { return box->hasFocus(); }));
    box->Clear();
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_EQ(box->Text(), QStringLiteral("kd*2"));
}

// "&Occurrence suivante" of the history window (F3, shown beside the item) is offered while the
// history holds text, as "C&hercher..." which it opens when nothing was searched yet: filled or
// emptied, the items follow at once.
TEST_F(OfferedCommands, TheHistorysNextOccurrenceIsOfferedWithItsText)
{
    TForm1 *calc = start();
    ASSERT_NE(calc, nullptr);
    calc->cmdFHistoriqueClick();
    TFHistorique *h = FHistoriqueRef();
    ASSERT_NE(h, nullptr);
    h->RichEditHistorique->clear();
    QAction *next = h->SearchFindNext1;
    QAction *item = h->findChild<QAction *>(QStringLiteral("TBItem2"));
    QAction *find = h->findChild<QAction *>(QStringLiteral("Chercher1"));
    ASSERT_TRUE(next && item && find);
    EXPECT_TRUE(item->text().endsWith(QStringLiteral("\tF3"))) << item->text().toStdString();
    EXPECT_EQ(item->text().section(QLatin1Char('\t'), 0, 0), QStringLiteral("&Occurrence suivante"));
    const auto offered = [&] {
        return std::vector<bool>{next->isEnabled(), item->isEnabled(), find->isEnabled(), h->SearchFind1->isEnabled()};
    };
    EXPECT_EQ(offered(), std::vector<bool>(4, false));

    // F3 in the empty history opens nothing.
    h->activateWindow();
    ASSERT_TRUE(WaitUntil([h] { return h->isActiveWindow(); }));
    h->RichEditHistorique->setFocus();
    QTest::keyClick(h->RichEditHistorique, Qt::Key_F3);
    EXPECT_FALSE(h->SearchFind1Dialog->isVisible());

    // A line analysed in the calculator fills the history: offered at once.
    offeredTypeLine(calc->RichEditExpression_, QStringLiteral("2+3"));
    ASSERT_FALSE(h->RichEditHistorique->document()->isEmpty());
    EXPECT_EQ(offered(), std::vector<bool>(4, true));
    h->activateWindow();
    ASSERT_TRUE(WaitUntil([h] { return h->isActiveWindow(); }));
    h->RichEditHistorique->setFocus();
    QTest::keyClick(h->RichEditHistorique, Qt::Key_F3);
    EXPECT_TRUE(h->SearchFind1Dialog->isVisible()); // nothing searched yet: the search opens
    h->SearchFind1Dialog->hide();

    h->RichEditHistorique->clear();
    EXPECT_EQ(offered(), std::vector<bool>(4, false));
}

// "Enregistrer les fonctions/constantes mémorisées sous..." from each window opens its dialog
// over that window, and the save animation starts from it, whatever window a save chose before;
// cancelled, no window is left chosen. The direct save of each window with a current file starts
// from that window too.
TEST_F(OfferedCommands, TheOperatorSaveStartsFromTheWindowItIsAskedFrom)
{
    TForm1 *calc = startWithAStoredOperator();
    ASSERT_TRUE(calc && AnyStoredOperator());
    QWidget *owner = nullptr;
    QWidget *animation = nullptr;
    QStringList answer;
    OperatorFileDialogRunner() = [&](QFileDialog &dialog) {
        owner = dialog.parentWidget();
        animation = TForm1::SaveAnimationTarget.data();
        return answer;
    };
    TFGraphiques *g2 = FGraphiques(), *g2Clone = FGraphiquesClone();
    TFGraphiques3D *g3 = FGraphiques3D(), *g3Clone = FGraphiques3DClone();
    const struct {
        const char *Name;
        QWidget *Window;
        QAction *SaveAs, *Save;
    } windows[] = {
        {"calculator", calc, calc->TBItemSaveOperatorsUnder, calc->TBItemSaveOperators},
        {"2D", g2, g2->ActionEnregistrerLesFonctionsSous, g2->ActionEnregistrerLesFonctionsDirect},
        {"2D clone", g2Clone, g2Clone->ActionEnregistrerLesFonctionsSous, g2Clone->ActionEnregistrerLesFonctionsDirect},
        {"3D", g3, g3->ActionEnregistrerLesFonctionsSous, g3->ActionEnregistrerLesFonctionsDirect},
        {"3D clone", g3Clone, g3Clone->ActionEnregistrerLesFonctionsSous, g3Clone->ActionEnregistrerLesFonctionsDirect},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.Name);
        ASSERT_TRUE(w.SaveAs && w.Save);
        // Another window chose the save animation before.
        TForm1::SaveAnimationTarget = w.Window == g3Clone ? static_cast<QWidget *>(calc) : g3Clone;
        owner = animation = nullptr;
        answer.clear(); // cancelled
        w.SaveAs->trigger();
        EXPECT_EQ(owner, w.Window);
        EXPECT_EQ(animation, w.Window);
        EXPECT_EQ(TForm1::SaveAnimationTarget.data(), nullptr);

        const QString path = dir.filePath(QStringLiteral("ops%1.jop").arg(w.Name).replace(QLatin1Char(' '), QLatin1Char('_')));
        answer = QStringList{path};
        TForm1::SaveAnimationTarget = calc;
        w.SaveAs->trigger();
        EXPECT_EQ(owner, w.Window);
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(operatorFileState().CurrentOperatorFileName, path);

        // The current file written again, no dialog: from this window too.
        QFile::remove(path);
        TForm1::SaveAnimationTarget = w.Window == g3Clone ? static_cast<QWidget *>(calc) : g3Clone;
        owner = nullptr;
        WaitUntil([] { return !AnimationRunning(); });
        w.Save->trigger();
        EXPECT_EQ(owner, nullptr);
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(RunningAnimationWindow(true), w.Window);
    }
}

namespace {

// The window an animation runs from right after Act (none before it): the save animation's or
// the open animation's.
QWidget *animatedFrom(bool save, const std::function<void()> &act)
{
    WaitUntil([] { return !AnimationRunning(); });
    act();
    return RunningAnimationWindow(save);
}

// Lines typed in a window once the animation before them is over (it refuses them meanwhile).
void typeWhenStill(TEntryRichEdit *box, const QString &text)
{
    WaitUntil([] { return !AnimationRunning(); });
    offeredTypeLine(box, text);
}

} // namespace

// Every operator file saved or loaded from one of the five windows, by its menus, its recent
// list, its Open or a line typed in it, runs its animation from that window; a save or a load
// that is cancelled or fails runs none and leaves no window chosen for a later one. The dialogs
// of writefile_op and openfile_op typed without a name open over the window they were typed in.
TEST_F(OfferedCommands, OperatorFilesAnimateFromTheWindowTheyCameFrom)
{
    TForm1 *calc = startWithAStoredOperator();
    ASSERT_TRUE(calc && AnyStoredOperator());
    QWidget *owner = nullptr;
    QStringList answer;
    OperatorFileDialogRunner() = [&](QFileDialog &dialog) {
        owner = dialog.parentWidget();
        return answer;
    };
    const QString refused = write(QStringLiteral("refused.jop"), "operatorsJorvane9.9");
    TFGraphiques *g2 = FGraphiques(), *g2Clone = FGraphiquesClone();
    TFGraphiques3D *g3 = FGraphiques3D(), *g3Clone = FGraphiques3DClone();
    const struct {
        const char *Name;
        QWidget *Window;
        TEntryRichEdit *Box;
        QAction *SaveAs, *Save;
        std::function<void(const QString &)> Open; // by its Open, the file's kind told by its name
        QAction *Load;                              // "&Charger des opérateurs...", where there is one
    } windows[] = {
        {"calculator", calc, calc->RichEditExpression_, calc->TBItemSaveOperatorsUnder, calc->TBItemSaveOperators,
         [calc](const QString &f) { calc->Open(f); }, calc->Chargerdesfonctions1},
        {"2D", g2, g2->RichEditFonction, g2->ActionEnregistrerLesFonctionsSous, g2->ActionEnregistrerLesFonctionsDirect,
         [g2](const QString &f) { g2->Open(f, nullptr); }, nullptr},
        {"2D clone", g2Clone, g2Clone->RichEditFonction, g2Clone->ActionEnregistrerLesFonctionsSous,
         g2Clone->ActionEnregistrerLesFonctionsDirect, [g2Clone](const QString &f) { g2Clone->Open(f, nullptr); }, nullptr},
        {"3D", g3, g3->RichEditFonction, g3->ActionEnregistrerLesFonctionsSous, g3->ActionEnregistrerLesFonctionsDirect,
         [g3](const QString &f) { g3->Open(f, nullptr); }, g3->ActionChargerDesFonctions},
        {"3D clone", g3Clone, g3Clone->RichEditFonction, g3Clone->ActionEnregistrerLesFonctionsSous,
         g3Clone->ActionEnregistrerLesFonctionsDirect, [g3Clone](const QString &f) { g3Clone->Open(f, nullptr); },
         g3Clone->ActionChargerDesFonctions},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.Name);
        ASSERT_TRUE(w.Box && w.SaveAs && w.Save);
        const QString base = QStringLiteral("anim_%1").arg(w.Name).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString path = dir.filePath(base + QStringLiteral(".jop"));
        const QString typedPath = dir.filePath(base + QStringLiteral("_typed.jop"));
        const QString askedPath = dir.filePath(base + QStringLiteral("_asked.jop"));
        // A line typed in the window, whatever window a document saved or opened before chose.
        QWidget *other = w.Window == calc ? static_cast<QWidget *>(g3Clone) : calc;
        const auto typed = [&w, other](const QString &line) {
            return [&w, other, line] {
                (line.startsWith(QLatin1String("write")) ? TForm1::SaveAnimationTarget : TForm1::OpenAnimationTarget) =
                    other;
                offeredTypeLine(w.Box, line);
            };
        };
        const auto chosenNone = [] {
            return TForm1::SaveAnimationTarget.isNull() && TForm1::OpenAnimationTarget.isNull();
        };

        // Saved: by the menu's save as, its direct save, a line naming the file, a line without.
        answer = QStringList{path};
        EXPECT_EQ(animatedFrom(true, [&] { w.SaveAs->trigger(); }), w.Window) << "save as";
        EXPECT_EQ(animatedFrom(true, [&] { w.Save->trigger(); }), w.Window) << "save";
        EXPECT_EQ(animatedFrom(true, typed(QStringLiteral("writefile_op(\"%1\")").arg(typedPath))), w.Window)
            << "writefile_op with a name";
        EXPECT_TRUE(QFile::exists(typedPath));
        owner = nullptr;
        answer = QStringList{askedPath};
        EXPECT_EQ(animatedFrom(true, typed(QStringLiteral("writefile_op"))), w.Window) << "writefile_op";
        EXPECT_EQ(owner, w.Window) << "writefile_op's dialog";
        EXPECT_TRUE(QFile::exists(askedPath));

        // Not saved: cancelled, or the file cannot be written.
        answer.clear();
        EXPECT_EQ(animatedFrom(true, [&] { w.SaveAs->trigger(); }), nullptr) << "save as cancelled";
        EXPECT_TRUE(chosenNone());
        owner = nullptr;
        EXPECT_EQ(animatedFrom(true, typed(QStringLiteral("writefile_op"))), nullptr) << "writefile_op cancelled";
        EXPECT_EQ(owner, w.Window) << "writefile_op's dialog";
        EXPECT_TRUE(chosenNone());
        const QString unwritable = dir.filePath(QStringLiteral("missing/ops.jop"));
        EXPECT_EQ(animatedFrom(true, typed(QStringLiteral("writefile_op(\"%1\")").arg(unwritable))), nullptr)
            << "writefile_op failed";
        EXPECT_TRUE(chosenNone());

        // Loaded (the stored kq redefined, the question answered Yes): by the window's Open, its
        // recent list, a line naming the file, a line without, its "Charger".
        EXPECT_EQ(animatedFrom(false, [&] { w.Open(path); }), w.Window) << "open";
        w.Window->activateWindow();
        ASSERT_TRUE(WaitUntil([&w] { return w.Window->isActiveWindow(); }));
        EXPECT_EQ(animatedFrom(false, [&] { calc->TBMRUList1Click(path); }), w.Window) << "recent list";
        EXPECT_EQ(animatedFrom(false, typed(QStringLiteral("openfile_op(\"%1\")").arg(path))), w.Window)
            << "openfile_op with a name";
        owner = nullptr;
        answer = QStringList{path};
        EXPECT_EQ(animatedFrom(false, typed(QStringLiteral("openfile_op"))), w.Window) << "openfile_op";
        EXPECT_EQ(owner, w.Window) << "openfile_op's dialog";
        if (w.Load) {
            EXPECT_EQ(animatedFrom(false, [&] { w.Load->trigger(); }), w.Window) << "load";
        }

        // Not loaded: cancelled, refused.
        answer.clear();
        EXPECT_EQ(animatedFrom(false, typed(QStringLiteral("openfile_op"))), nullptr) << "openfile_op cancelled";
        EXPECT_TRUE(chosenNone());
        if (w.Load) {
            EXPECT_EQ(animatedFrom(false, [&] { w.Load->trigger(); }), nullptr) << "load cancelled";
            EXPECT_TRUE(chosenNone());
        }
        EXPECT_EQ(animatedFrom(false, [&] { w.Open(refused); }), nullptr) << "refused by its Open";
        EXPECT_TRUE(chosenNone());
        EXPECT_EQ(animatedFrom(false, typed(QStringLiteral("openfile_op(\"%1\")").arg(refused))), nullptr)
            << "refused by openfile_op";
        EXPECT_TRUE(chosenNone());
    }
}

// A file that adds operators opens with its animation at its end; one that redefines a stored
// operator, only when the question allows a redefinition (Yes, All), not when every clash is
// answered No or the loading is cancelled.
TEST_F(OfferedCommands, AnOperatorFileThatRedefinesAnimatesOnlyWhenARedefinitionIsAccepted)
{
    TForm1 *calc = startWithAStoredOperator();
    ASSERT_NE(calc, nullptr);
    typeWhenStill(calc->RichEditExpression_, QStringLiteral("ga(x)=x-1"));
    QStringList answer{dir.filePath(QStringLiteral("two.jop"))};
    OperatorFileDialogRunner() = [&](QFileDialog &) { return answer; };
    ASSERT_NE(animatedFrom(true, [&] { calc->TBItemSaveOperatorsUnder->trigger(); }), nullptr);
    TFGraphiques *g2Clone = FGraphiquesClone();
    const QString line = QStringLiteral("openfile_op(\"%1\")").arg(answer.front());
    const auto loadTyped = [&] { offeredTypeLine(g2Clone->RichEditFonction, line); };
    const struct {
        const char *Name;
        bool Erased; // nothing stored: no clash
        int Answer;
        bool Animated;
    } cases[] = {
        {"nothing stored", true, mrNone, true},
        {"Yes", false, mrYes, true},
        {"All", false, mrAll, true},
        {"No", false, mrNo, false},
        {"Cancel", false, mrCancel, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Erased)
            ViderToutesLesFonctions(true);
        ASSERT_EQ(AnyStoredOperator(), !c.Erased);
        dialogs.Answer = c.Answer;
        EXPECT_EQ(animatedFrom(false, loadTyped), c.Animated ? g2Clone : nullptr);
        EXPECT_TRUE(TForm1::OpenAnimationTarget.isNull());
        EXPECT_EQ(definitionStore().DefinitionCount, 2);
    }
}

// "&Remplacer" of the history window, whose dialog only searches, and "&Tout sélectionner" are
// offered while the history holds text: filled or emptied, they follow at once.
TEST_F(OfferedCommands, TheHistorysReplaceAndSelectAllFollowItsText)
{
    TForm1 *calc = start();
    ASSERT_NE(calc, nullptr);
    calc->cmdFHistoriqueClick();
    TFHistorique *h = FHistoriqueRef();
    ASSERT_NE(h, nullptr);
    QAction *replaceItem = h->findChild<QAction *>(QStringLiteral("Remplacer1"));
    QAction *selectAll = h->findChild<QAction *>(QStringLiteral("EditSelectAll1"));
    ASSERT_TRUE(replaceItem && selectAll);
    const auto offered = [&] {
        return std::vector<bool>{h->SearchReplace1->isEnabled(), replaceItem->isEnabled(), selectAll->isEnabled()};
    };
    h->RichEditHistorique->clear();
    EXPECT_EQ(offered(), std::vector<bool>(3, false)) << "empty";
    typeWhenStill(calc->RichEditExpression_, QStringLiteral("2+3"));
    ASSERT_FALSE(h->RichEditHistorique->document()->isEmpty());
    EXPECT_EQ(offered(), std::vector<bool>(3, true)) << "filled";
    replaceItem->trigger();
    EXPECT_TRUE(h->SearchReplace1Dialog->isVisible());
    h->SearchReplace1Dialog->hide();
    h->RichEditHistorique->clear();
    EXPECT_EQ(offered(), std::vector<bool>(3, false)) << "emptied";
}

// A video named on the command line opens as through the 2D window's Open: the 3D window is made
// and shown, and the video plays in its player.
TEST_F(OfferedCommands, AVideoOnTheCommandLinePlaysInThe3DWindowItMakes)
{
    const QString film = write(QStringLiteral("film.avi"), "rien de connu");
    QWidget *owner = nullptr;
    QStringList played;
    setModalFormRunner([&](TModalForm &form) {
        if (auto *player = dynamic_cast<TFVideoPreviewBox *>(&form)) {
            owner = player->parentWidget();
            played << player->FileName;
        }
        return int(mrCancel);
    });
    {
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    }
    starting = std::make_unique<TFStartingForm>(QStringList{film}, nullptr);
    const bool started = RunStartingForm(*starting);
    setModalFormRunner(nullptr);
    ASSERT_TRUE(started);
    ASSERT_NE(FGraphiques3D(), nullptr);
    EXPECT_TRUE(FGraphiques3D()->isVisible());
    EXPECT_EQ(owner, FGraphiques3D());
    EXPECT_EQ(played, QStringList{film});
}

// An operator file named on the command line opens as through the 2D window's Open: its
// animation would start from that window, not shown at start, and no rectangle is drawn where
// nothing is shown. Shown, the window's Open animates from it.
TEST_F(OfferedCommands, AnOperatorFileOnTheCommandLineAnimatesNowhereWhileThe2DWindowIsHidden)
{
    TForm1 *calc = start();
    ASSERT_NE(calc, nullptr);
    typeWhenStill(calc->RichEditExpression_, QStringLiteral("kq(x)=x^2+1"));
    const QString ops = dir.filePath(QStringLiteral("start.jop"));
    ASSERT_TRUE(SaveOperatorsFile(ops));
    ViderToutesLesFonctions(true);
    delete FGraphiques();
    starting.reset();
    WaitUntil([] { return !AnimationRunning(); });
    starting = std::make_unique<TFStartingForm>(QStringList{ops}, nullptr);
    ASSERT_TRUE(RunStartingForm(*starting));
    EXPECT_TRUE(AnyStoredOperator());
    TFGraphiques *g2 = FGraphiques();
    ASSERT_NE(g2, nullptr);
    ASSERT_FALSE(g2->isVisible());
    EXPECT_EQ(RunningAnimationWindow(false), nullptr);
    EXPECT_TRUE(TForm1::OpenAnimationTarget.isNull());
    starting->Calculator->cmdFGraphiques_Click();
    ASSERT_TRUE(g2->isVisible());
    EXPECT_EQ(animatedFrom(false, [&] { g2->Open(ops, nullptr); }), g2);
}
