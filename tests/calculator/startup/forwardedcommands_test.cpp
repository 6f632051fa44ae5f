// The graph windows' items that run a command of the calculator, from the started program whose
// calculator menus were never opened (its own items keep the states they had at start): in the
// 2D window, its clone, the 3D window and its clone, each item clicked in its menu opens what
// the calculator's command opens. "Effacer certains des opérateurs mémorisés..." is offered
// while an operator is stored and opens the erase window listing it.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "startfixture.h"
#include "calculator/main/tform1.h"
#include "calculator/windows/historywindow.h"
#include "catalogue/descriptionwindow.h"
#include "catalogue/erasewindow.h"
#include "controls/entries/entryrichedit.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "settings/parameterswindow.h"

using namespace jorvane;

namespace {

// The modal windows opened while it lives, each recorded by its class and title, then closed;
// `look` sees each before it closes.
class ModalWatch {
public:
    std::function<void(QWidget &)> look;
    QStringList Seen;
    ModalWatch()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            Seen << QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(':') + modal->windowTitle();
            if (look)
                look(*modal);
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            else
                modal->close();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// The item of that name of a window (one only), and the menu it shows in.
QAction *fwdItem(QWidget *window, const char *name)
{
    const QList<QAction *> found = window->findChildren<QAction *>(QLatin1String(name));
    EXPECT_EQ(found.size(), 1) << name;
    return found.isEmpty() ? nullptr : found.front();
}

QMenu *fwdMenuOf(QAction *item)
{
    for (QObject *o : item->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(o))
            return menu;
    return nullptr;
}

// The menu holding the item opened as a user opens it; whether the item is enabled then.
// `click`: the item is clicked (when enabled) and the menu closes.
bool fwdOpenMenu(QWidget *window, QAction *item, bool click)
{
    QMenu *menu = fwdMenuOf(item);
    EXPECT_NE(menu, nullptr) << item->objectName().toStdString();
    if (!menu)
        return false;
    menu->popup(window->mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
    const bool enabled = item->isEnabled();
    if (click && enabled)
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    menu->hide();
    LetEventsThroughFor(20);
    return enabled;
}

class ForwardedCommands : public StartedProgramFixture {
protected:
    void TearDown() override
    {
        if (TFparametres *p = FparametresRef())
            p->hide();
        delete FDescription(); // its place and state not left to the next test
        StartedProgramFixture::TearDown();
    }
    // The program started past its first run, its four graph windows opened by their commands.
    TForm1 *startWithEveryGraphWindow()
    {
        TForm1 *calc = start();
        calc->cmdFGraphiques_Click();
        FGraphiques()->cmdClone_Click();
        calc->cmdFGraphiques3D_Click();
        FGraphiques3D()->cmdClone_Click();
        EXPECT_TRUE(FGraphiquesClone() && FGraphiques3DClone());
        LetEventsThroughFor(200);
        return calc;
    }
    struct GraphWindow {
        const char *Name;
        QWidget *Window;
        bool In3D;
    };
    static std::vector<GraphWindow> graphWindows()
    {
        return {{"2D", FGraphiques(), false},
                {"2D clone", FGraphiquesClone(), false},
                {"3D", FGraphiques3D(), true},
                {"3D clone", FGraphiques3DClone(), true}};
    }
    static void enter(TEntryRichEdit *entry, const QString &line)
    {
        entry->setFocus();
        entry->Clear();
        QTest::keyClicks(entry, line);
        QTest::keyClick(entry, Qt::Key_Return);
    }
};

} // namespace

// Without a stored operator no window offers the erase window; once the calculator stores kd,
// each graph window's item opens it, listing kd.
TEST_F(ForwardedCommands, EachGraphWindowOpensTheEraseWindowWhileAnOperatorIsStored)
{
    TForm1 *calc = startWithEveryGraphWindow();
    for (const GraphWindow &w : graphWindows()) {
        SCOPED_TRACE(w.Name);
        QAction *item = fwdItem(w.Window, "TBItemEraseSomeOperators");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("Effacer cert&ains des opérateurs mémorisés..."));
        ModalWatch watch;
        EXPECT_FALSE(fwdOpenMenu(w.Window, item, true)) << "offered with nothing stored";
        EXPECT_TRUE(watch.Seen.isEmpty()) << watch.Seen.join(u',').toStdString();
    }

    enter(calc->RichEditExpression_, QStringLiteral("kd=4"));
    ASSERT_TRUE(WaitUntil([] { return AnyStoredOperator(); }));
    for (const GraphWindow &w : graphWindows()) {
        SCOPED_TRACE(w.Name);
        QAction *item = fwdItem(w.Window, "TBItemEraseSomeOperators");
        ASSERT_NE(item, nullptr);
        ModalWatch watch;
        QStringList constants;
        watch.look = [&](QWidget &modal) {
            if (auto *erase = qobject_cast<TFEffacerFonctions2 *>(&modal))
                constants = erase->HeadsOf(TFEffacerFonctions2::lkConstantes);
        };
        EXPECT_TRUE(fwdOpenMenu(w.Window, item, true));
        EXPECT_EQ(watch.Seen,
                  QStringList{QStringLiteral("jorvane::TFEffacerFonctions2:Effacer certains des opérateurs mémorisés")});
        EXPECT_EQ(constants, QStringList{QStringLiteral("kd")});
    }
    EXPECT_TRUE(AnyStoredOperator()) << "closed without erasing";
}

// The other items that run a calculator command, each clicked in its window's menu: the
// history shows, the text options open, the description browser, the precision parameters,
// the update search, the about box and the quit question.
TEST_F(ForwardedCommands, EachGraphWindowRunsTheCalculatorsCommands)
{
    TForm1 *calc = startWithEveryGraphWindow();
    const auto shown = [](QWidget *w) { return w && w->isVisible(); };
    struct Forwarded {
        const char *Item;
        bool Only3D;
        const char *Modal; // the modal window it opens, or nullptr
        std::function<bool()> Opened; // what it shows, when not modal
        std::function<void()> Back;   // what it showed hidden again
    } items[] = {
        {"Historique1", false, nullptr, [&] { return shown(FHistoriqueRef()); },
         [] { FHistoriqueRef()->hide(); }},
        {"TBItemTextOptions", false, "jorvane::TFTextOptions:Options du texte", nullptr, nullptr},
        {"TBItemOperatorsDescription2", false, nullptr, [&] { return shown(FDescription()); },
         [] { FDescription()->hide(); }},
        {"TBItemAlgoParameters", false, nullptr, [&] { return shown(FparametresRef()); },
         [] { FparametresRef()->hide(); }},
        {"TBItemUpdateAppInfo", false, "jorvane::TFSearchAppUpdate:", nullptr, nullptr},
        {"TBItemAbout", false, "jorvane::TFApropos:", nullptr, nullptr},
    };
    for (const GraphWindow &w : graphWindows())
        for (const Forwarded &f : items) {
            if (f.Only3D && !w.In3D)
                continue;
            SCOPED_TRACE(std::string(w.Name) + ": " + f.Item);
            QAction *item = fwdItem(w.Window, f.Item);
            ASSERT_NE(item, nullptr);
            ModalWatch watch;
            ASSERT_TRUE(fwdOpenMenu(w.Window, item, true)) << "not offered";
            if (f.Modal) {
                EXPECT_EQ(watch.Seen, QStringList{QString::fromUtf8(f.Modal)});
            } else {
                EXPECT_TRUE(watch.Seen.isEmpty()) << watch.Seen.join(u',').toStdString();
                EXPECT_TRUE(f.Opened());
                if (f.Opened())
                    f.Back();
            }
        }

    // "&Tout quitter" asks the calculator's question; No keeps the program running.
    dialogs.Answer = mrNo;
    for (const GraphWindow &w : graphWindows()) {
        SCOPED_TRACE(w.Name);
        QAction *item = fwdItem(w.Window, "TBItemAllQuit");
        ASSERT_NE(item, nullptr);
        const int asked = dialogs.MessageCount;
        ASSERT_TRUE(fwdOpenMenu(w.Window, item, true));
        EXPECT_EQ(dialogs.MessageCount, asked + 1);
        EXPECT_EQ(dialogs.LastText, QStringLiteral("Voulez-vous vraiment quitter Jorvane ?"));
        EXPECT_TRUE(calc->isVisible());
    }
}

// "&Description des opérateurs..." opens the browser from every graph window; a 2D window's
// opens it on the standard functions with the first selected, a 3D window's only opens it,
// nothing selected in any list.
TEST_F(ForwardedCommands, TheDescriptionItemChoosesAListByItsWindow)
{
    startWithEveryGraphWindow();
    for (const GraphWindow &w : graphWindows()) {
        SCOPED_TRACE(w.Name);
        QAction *item = fwdItem(w.Window, "TBItemOperatorsDescription2");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("&Description des opérateurs..."));
        ModalWatch watch;
        ASSERT_TRUE(fwdOpenMenu(w.Window, item, true)) << "not offered";
        TFDescription *browser = FDescription();
        ASSERT_TRUE(browser && browser->isVisible());
        if (w.In3D) {
            for (QListWidget *list : browser->Lists)
                EXPECT_TRUE(list->selectedItems().isEmpty()) << list->objectName().toStdString();
            EXPECT_EQ(browser->ListBoxStandards->currentItem(), nullptr);
        } else {
            ASSERT_NE(browser->ListBoxStandards->currentItem(), nullptr);
            EXPECT_EQ(browser->ListBoxStandards->currentRow(), 0);
            EXPECT_EQ(browser->ListBoxStandards->currentItem()->text(), QStringLiteral("="));
        }
        browser->hide();
    }
}
