// Commands of the program's windows, as the program starts them, that are offered only when they
// can act or that act from the window the user is in: the calculator's "Coller" and the 3D
// entries' pop-up "Coller" with the clipboard, the history's "Occurrence suivante" (F3) with its
// text, and the operator file saved under a name asked for over the window it was asked from,
// the save animation starting there; a video named on the command line plays in the 3D window.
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
        QApplication::clipboard()->clear();
        StartedProgramFixture::TearDown();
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
    TForm1 *calc = startWithEveryGraphWindow();
    ASSERT_NE(calc, nullptr);
    offeredTypeLine(calc->RichEditExpression_, QStringLiteral("kq(x)=x^2+1"));
    ASSERT_TRUE(AnyStoredOperator());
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
        EXPECT_EQ(TForm1::SaveAnimationTarget.data(), w.Window);
    }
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
