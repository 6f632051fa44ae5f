// The keys of the started program's windows, each window opened through the program's own
// commands. Esc closes the operator description window wherever its focus is, as it closes the
// dialogs of the catalogue. Each menu bar (the calculator, the history, the examples, the 2D and 3D
// graph windows and their clones, the print preview and the video player) opens each of its
// menus with an Alt letter of its own: once the 2D window's Alt+F opened "Fenêtres" instead of
// "Fichier".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

#include "startfixture.h"
#include "calculator/main/tform1.h"
#include "calculator/startup/startingform.h"
#include "calculator/windows/historywindow.h"
#include "catalogue/descriptionwindow.h"
#include "controls/entries/entryrichedit.h"
#include "controls/popups/popupwindow.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/video/videopreview.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graphwidgets/documents/printpreview.h"
#include "platform/settingsstore.h"
#include "platform/systemhelpers.h"

using namespace jorvane;

namespace {

class WindowKeys : public StartedProgramFixture {};

TEST_F(WindowKeys, EscClosesTheDescriptionWindowWhereverItsFocusIs)
{
    TForm1 *calc = start();
    ASSERT_NE(calc, nullptr);
    auto *command = calc->findChild<QAction *>(QStringLiteral("OcmdDescription"));
    ASSERT_NE(command, nullptr);
    command->trigger();
    TFDescription *window = FDescription();
    ASSERT_NE(window, nullptr);
    struct Case {
        const char *name;
        QWidget *focus;
    } cases[] = {
        {"standard list", window->ListBoxStandards},
        {"commands list", window->ListBoxCommandes},
        {"combo box", window->ComboBox1->lineEdit()},
        {"picture", window->ScrollBox1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        command->trigger();
        ASSERT_TRUE(window->isVisible());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        c.focus->setFocus();
        ASSERT_TRUE(c.focus->hasFocus());
        QTest::keyClick(c.focus, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
}

// The Alt letter of a menu caption, as the menu bar reads it ("" when it has none).
QString AltLetter(const QString &caption)
{
    return QKeySequence::mnemonic(caption).toString(QKeySequence::PortableText);
}

// The calculator, its history and the four graph windows, each opened by its command.
void OpenEveryWindowWithAMenuBar(TForm1 *calc)
{
    ASSERT_NE(calc, nullptr);
    calc->cmdFGraphiques_Click();
    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    graph->cmdClone_Click();
    calc->Fentregraphique3D1->trigger();
    ASSERT_NE(FGraphiques3D(), nullptr);
    FGraphiques3D()->cmdClone_Click();
    calc->ActionFHistorique->trigger();
    ASSERT_NE(FGraphiquesClone(), nullptr);
    ASSERT_NE(FGraphiques3DClone(), nullptr);
    ASSERT_NE(FHistoriqueRef(), nullptr);
}

TEST_F(WindowKeys, EachMenuBarOpensEachOfItsMenusWithAnAltLetterOfItsOwn)
{
    TForm1 *calc = start();
    ASSERT_NO_FATAL_FAILURE(OpenEveryWindowWithAMenuBar(calc));
    TFGraphiques *graph = FGraphiques();
    // The two dialogs are made as their commands make them, before they run.
    TFApercu preview(graph, graph);
    TFVideoPreviewBox video;

    // The bars counted by the class of their window, and every letter that opens more than one
    // menu of a bar.
    std::map<QString, int> bars;
    QStringList clashes;
    for (QWidget *w : QApplication::allWidgets()) {
        auto *bar = qobject_cast<QMenuBar *>(w);
        if (!bar)
            continue;
        const QString window = QString::fromLatin1(bar->window()->metaObject()->className());
        ++bars[window];
        std::map<QString, QStringList> byLetter;
        for (QAction *a : bar->actions())
            if (!a->isSeparator() && !AltLetter(a->text()).isEmpty())
                byLetter[AltLetter(a->text())] << a->text();
        for (const auto &[letter, captions] : byLetter)
            if (captions.size() > 1)
                clashes << window + QStringLiteral(" ") + letter + QStringLiteral(": ") + captions.join(u' ');
    }
    // The print preview's bar gives its command "Im&primer" and its menu "&Position" one letter,
    // as their captions stand.
    EXPECT_EQ(clashes.join(u'\n').toStdString(), "jorvane::TFApercu Alt+P: Im&primer &Position");
    const std::map<QString, int> expected = {
        {QStringLiteral("jorvane::TForm1"), 1},         {QStringLiteral("jorvane::TFHistorique"), 1},
        {QStringLiteral("jorvane::TForm1Exemples"), 1}, {QStringLiteral("jorvane::TFGraphiques"), 2},
        {QStringLiteral("jorvane::TFGraphiques3D"), 2}, {QStringLiteral("jorvane::TFApercu"), 1},
        {QStringLiteral("jorvane::TFVideoPreviewBox"), 1},
    };
    EXPECT_EQ(bars, expected);

    // Alt+F, typed in each shown window whose bar has "&Fichier", opens that menu.
    for (QWidget *window : {static_cast<QWidget *>(calc), static_cast<QWidget *>(FHistoriqueRef()),
                            static_cast<QWidget *>(graph), static_cast<QWidget *>(FGraphiquesClone()),
                            static_cast<QWidget *>(FGraphiques3D()), static_cast<QWidget *>(FGraphiques3DClone())}) {
        SCOPED_TRACE(window->metaObject()->className());
        auto *bar = window->findChild<QMenuBar *>();
        ASSERT_NE(bar, nullptr);
        QMenu *file = nullptr;
        for (QAction *a : bar->actions())
            if (a->text() == QStringLiteral("&Fichier"))
                file = a->menu();
        ASSERT_NE(file, nullptr);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), file);
        if (QWidget *open = QApplication::activePopupWidget())
            open->close();
    }
}

// A shortcut shown beside an item runs that item: no Alt letter of a menu bar is also the
// shortcut of an item of its window (the 3D window's Alt+T, shown beside "Terminer la séquence
// et la visualiser", opened the "Tableaux" menu).
TEST_F(WindowKeys, NoMenuOfABarTakesTheAltKeyOfAnItemOfItsWindow)
{
    TForm1 *calc = start();
    ASSERT_NO_FATAL_FAILURE(OpenEveryWindowWithAMenuBar(calc));
    QStringList clashes;
    int windows = 0;
    for (QWidget *window : {static_cast<QWidget *>(calc), static_cast<QWidget *>(FHistoriqueRef()),
                            static_cast<QWidget *>(FGraphiques()), static_cast<QWidget *>(FGraphiquesClone()),
                            static_cast<QWidget *>(FGraphiques3D()), static_cast<QWidget *>(FGraphiques3DClone())}) {
        auto *bar = window->findChild<QMenuBar *>();
        ASSERT_NE(bar, nullptr);
        ++windows;
        std::map<QString, QString> menus; // Alt letter -> menu caption
        for (QAction *a : bar->actions())
            if (a->menu() && !AltLetter(a->text()).isEmpty())
                menus[AltLetter(a->text())] = a->text();
        for (QAction *item : window->findChildren<QAction *>())
            for (const QKeySequence &key : item->shortcuts()) {
                const auto menu = menus.find(key.toString(QKeySequence::PortableText));
                if (menu != menus.end())
                    clashes << QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(" ")
                                   + menu->first + QStringLiteral(": ") + menu->second + QStringLiteral(" / ")
                                   + item->text();
            }
    }
    EXPECT_EQ(windows, 6);
    EXPECT_EQ(clashes.join(u'\n').toStdString(), "");

    // Alt+T in the 3D window opens no menu.
    QWidget *window3D = FGraphiques3D();
    window3D->show();
    window3D->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window3D));
    QTest::keyClick(window3D, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    if (QWidget *open = QApplication::activePopupWidget())
        open->close();
}

// The capture windows the keys open, seen by the keys they were opened for.
struct CaptureSpy final : ICaptureWindow {
    std::vector<int> *keys;
    explicit CaptureSpy(std::vector<int> *k) : keys(k) {}
    void CaptureForKey(int qtKey) override { keys->push_back(qtKey); }
};

QString TextOf(QWidget *w)
{
    if (auto *edit = qobject_cast<QTextEdit *>(w))
        return edit->toPlainText();
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    return {};
}

// F7, F8 and F9 take their capture in every window while the capture-keys switch is on, and
// nowhere while it is off (as it is at start); they never change an entry. In a pop-up the key
// goes to the main 2D window, whose key receiver takes the capture, once.
TEST_F(WindowKeys, CaptureKeysTakeTheirCaptureInEveryWindowOnlyWhileTheSwitchIsOn)
{
    TForm1 *calc = start();
    ASSERT_NO_FATAL_FAILURE(OpenEveryWindowWithAMenuBar(calc));
    EXPECT_FALSE(CaptureKeysEnabled()) << "the switch is off at start";
    std::vector<int> captured;
    const auto made = captureState().MakeCaptureWindow;
    ASSERT_TRUE(made) << "the program makes its capture windows";
    captureState().MakeCaptureWindow = [&captured] {
        return std::unique_ptr<ICaptureWindow>(new CaptureSpy(&captured));
    };
    calc->RichEditExpression_->setPlainText(QStringLiteral("2+2"));
    FGraphiques()->RichEditFonction->setPlainText(QStringLiteral("x^2"));
    FGraphiques3D()->RichEditFonction->setPlainText(QStringLiteral("x+y"));
    struct Place {
        const char *name;
        QWidget *focus;
    } places[] = {
        {"calculator entry", calc->RichEditExpression_},
        {"calculator x edit", calc->Edit1_},
        {"2D entry", FGraphiques()->RichEditFonction},
        {"2D key receiver", FGraphiques()->EditKeyReceiver},
        {"2D clone entry", FGraphiquesClone()->RichEditFonction},
        {"3D entry", FGraphiques3D()->RichEditFonction},
        {"3D key receiver", FGraphiques3D()->EditKeyReceiver},
        {"3D clone entry", FGraphiques3DClone()->RichEditFonction},
        {"history", FHistoriqueRef()},
    };
    const std::vector<int> all = {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9};
    for (const Place &p : places) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.focus, nullptr);
        const QString before = TextOf(p.focus);
        captured.clear();
        CaptureKeysEnabled() = false;
        for (int k : all)
            QTest::keyClick(p.focus, Qt::Key(k));
        EXPECT_EQ(captured, std::vector<int>{});
        CaptureKeysEnabled() = true;
        for (int k : all)
            QTest::keyClick(p.focus, Qt::Key(k));
        QTest::keyClick(p.focus, Qt::Key_F6);
        EXPECT_EQ(captured, all);
        EXPECT_EQ(TextOf(p.focus), before);
    }

    // A key pressed in a pop-up of the calculator.
    QPointer<TPopupWindow> popup = new TPopupWindow(calc);
    popup->resize(160, 80);
    auto *field = new QLineEdit(popup);
    field->setGeometry(5, 5, 120, 20);
    captured.clear();
    QTimer::singleShot(0, [&] {
        QTest::keyClick(field, Qt::Key_F8);
        QTest::keyClick(field, Qt::Key_Escape);
    });
    popup->Popup(QPoint(300, 200));
    EXPECT_EQ(captured, std::vector<int>{Qt::Key_F8});
    EXPECT_EQ(FGraphiques()->focusWidget(), FGraphiques()->EditKeyReceiver);
    EXPECT_TRUE(field->text().isEmpty());

    CaptureKeysEnabled() = false;
    captureState().MakeCaptureWindow = made;
}

} // namespace
