// The keys of the 3D window's menu items, pressed without opening any menu, with the focus in
// the entry and on the graph: each acts exactly when its item is enabled, and the item is
// enabled as the menu would show it. Also "effacer" of the tool bar, and the
// keyboard's walk through the menu bar.
#include "window3dfixture.h"

#include "catalogue/virtualkeyboard.h"
#include "controls/pictures/picturesave.h"
#include "graph3d/video/videopreview.h"
#include "platform/avirecorder.h"
#include "platform/richprint.h"
#include "settings/registrystore.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace jorvane {
namespace {

class Shortcuts3DTest : public Window3DFixture {
public:
    QTemporaryDir dir;
    int saveDialogs = 0;    // "Enregistrement d'une séquence vidéo dans un fichier"
    int openDialogs = 0;    // "Ouverture d'un fichier vidéo", cancelled
    int previews = 0;       // "Visualisation vidéo"

    void SetUp() override
    {
        Window3DFixture::SetUp();
        directories().reset();
        setSavePictureDialogRunner([this](TSavePictureDialog &d) {
            ++saveDialogs;
            d.FileName = dir.filePath(QStringLiteral("film.avi"));
            return true;
        });
        // The video options are cancelled (recorded as they are); the player is counted.
        setModalFormRunner([this](TModalForm &f) {
            if (dynamic_cast<TFVideoPreviewBox *>(&f))
                ++previews;
            return int(mrCancel);
        });
        setSystemDialogRunner([this](QDialog &d) {
            if (d.objectName() == QStringLiteral("OpenDialogVideo3D"))
                ++openDialogs;
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        setSavePictureDialogRunner(nullptr);
        setModalFormRunner(nullptr);
        setSystemDialogRunner(nullptr);
        directories().reset();
        Window3DFixture::TearDown();
    }

protected:
    // Shown and active, its picture small, its frames uncompressed.
    static void prepare(Window3D &w)
    {
        w.size(64, 48);
        w->AviQuality = 100;
        w->AviCompressOptions.fccHandler = MakeFourCC("DIB ");
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
    }
public:
    // A sequence started from the menu, as the user does: the menu opens, the item is clicked.
    static void startFromMenu(Window3D &w)
    {
        emit w->TBSubmenuItemVideo->aboutToShow();
        ASSERT_TRUE(w->TBItemStartVideoRec->isEnabled());
        w->TBItemStartVideoRec->trigger();
        ASSERT_TRUE(w->AviRecording);
    }
};

enum class Focus { Entry, Graph };

QWidget *focusOf(const Window3D &w, Focus focus)
{
    return focus == Focus::Entry ? static_cast<QWidget *>(w->RichEditFonction) : w->EditKeyReceiver;
}

// What a key acts on, read before and after it.
struct KeyCase {
    const char *name;
    QKeyCombination key;
    const char *item;
    std::function<void(Shortcuts3DTest &, Window3D &)> enabledState;  // the item enabled
    std::function<void(Shortcuts3DTest &, Window3D &)> disabledState; // the item disabled (none: never)
    std::function<double(Shortcuts3DTest &, Window3D &)> effect;      // changes when the item acts
};

using T = Shortcuts3DTest;

std::vector<KeyCase> keyCases()
{
    const auto idle = [](T &, Window3D &w) { ASSERT_FALSE(w->AviRecording); };
    const auto recording = [](T &, Window3D &w) { T::startFromMenu(w); };
    const auto ended = [](T &, Window3D &w) {
        T::startFromMenu(w);
        w->TBItemEndVideoRec->trigger();
        ASSERT_FALSE(w->AviRecording);
    };
    return {
        {"Alt+S", Qt::ALT | Qt::Key_S, "TBItemStartVideoRec", idle, recording,
         [](T &t, Window3D &) { return double(t.saveDialogs); }},
        // Idle again after a sequence ended.
        {"Alt+S", Qt::ALT | Qt::Key_S, "TBItemStartVideoRec", ended, nullptr,
         [](T &t, Window3D &) { return double(t.saveDialogs); }},
        // Started from the menu, the menu opened again at 0 images, then a frame: the preview.
        {"Alt+T", Qt::ALT | Qt::Key_T, "TBItemEndVideoRecAndPreview",
         [](T &, Window3D &w) {
             T::startFromMenu(w);
             emit w->TBSubmenuItemVideo->aboutToShow();
             w->QuickBmpDrawing();
             ASSERT_EQ(w->AviFrameCount, 1);
         },
         // Started with its key, the menu never opened, no frame yet.
         [](T &t, Window3D &w) {
             QTest::keyClick(w->RichEditFonction, Qt::Key_S, Qt::AltModifier);
             ASSERT_EQ(t.saveDialogs, 1);
             ASSERT_TRUE(w->AviRecording);
             ASSERT_EQ(w->AviFrameCount, 0);
         },
         [](T &t, Window3D &) { return double(t.previews); }},
        {"Alt+V", Qt::ALT | Qt::Key_V, "TBItemVideoPreview", ended, recording,
         [](T &t, Window3D &) { return double(t.openDialogs); }},
        {"F1", QKeyCombination(Qt::Key_F1), "TBItemAddVideoFrame",
         [](T &, Window3D &w) {
             w->Video.VideoMode = 1;
             T::startFromMenu(w);
         },
         // The picture shown was added already.
         [](T &, Window3D &w) {
             w->Video.VideoMode = 1;
             T::startFromMenu(w);
             w->TBItemAddVideoFrameClick();
             ASSERT_EQ(w->AviFrameCount, 1);
         },
         [](T &, Window3D &w) { return double(w->AviFrameCount); }},
        {"Ctrl+Inser", Qt::CTRL | Qt::Key_Insert, "TBItemZoomPlus", idle, nullptr,
         [](T &, Window3D &w) { return w->Params.ZoomFactor; }},
        {"Ctrl+Suppr", Qt::CTRL | Qt::Key_Delete, "TBItemZoomMoins", idle, nullptr,
         [](T &, Window3D &w) { return w->Params.ZoomFactor; }},
        // The shared virtual keyboard made, then shown or hidden.
        {"Ctrl+K", Qt::CTRL | Qt::Key_K, "TBVisibilityToggleItemVirtualKeyBoard", idle, nullptr,
         [](T &, Window3D &) {
             const TFVirtualKeyBoard *k = FVirtualKeyBoard();
             return k ? 1.0 + double(k->isVisible()) : 0.0;
         }},
        // A text on the clipboard: the entry takes it, the graph arms the text tool with it.
        {"Ctrl+V", Qt::CTRL | Qt::Key_V, "coller1",
         [](T &, Window3D &) { QApplication::clipboard()->setText(QStringLiteral("wq")); },
         [](T &, Window3D &) { QApplication::clipboard()->clear(); },
         [](T &, Window3D &w) {
             return double(w->RichEditFonction->toPlainText().size() + 100 * int(w->MouseToolMode));
         }},
    };
}

TEST_F(Shortcuts3DTest, EachKeyActsExactlyWhenItsItemWould)
{
    for (const KeyCase &c : keyCases())
        for (Focus focus : {Focus::Entry, Focus::Graph})
            for (bool enabled : {true, false}) {
                if (!enabled && !c.disabledState)
                    continue;
                SCOPED_TRACE(::testing::Message() << c.name << (focus == Focus::Entry ? " in the entry" : " on the graph")
                                                  << (enabled ? ", enabled" : ", disabled"));
                saveDialogs = openDialogs = previews = 0;
                {
                    Window3D w;
                    prepare(w);
                    (enabled ? c.enabledState : c.disabledState)(*this, w);
                    if (HasFatalFailure())
                        return;
                    QWidget *target = focusOf(w, focus);
                    target->setFocus();
                    ASSERT_TRUE(target->hasFocus());
                    QAction *item = w->findChild<QAction *>(QLatin1String(c.item));
                    ASSERT_NE(item, nullptr);
                    EXPECT_EQ(item->shortcut(), QKeySequence(c.key));
                    EXPECT_EQ(item->isEnabled(), enabled);
                    const double before = c.effect(*this, w);
                    const QString typed = w->RichEditFonction->toPlainText();
                    QTest::keyClick(target, c.key.key(), c.key.keyboardModifiers());
                    QCoreApplication::processEvents();
                    EXPECT_EQ(c.effect(*this, w) != before, enabled);
                    // Nor does a disabled item's key leave its letter in the entry.
                    if (!enabled) {
                        EXPECT_EQ(w->RichEditFonction->toPlainText(), typed);
                    }
                    if (w->AviRecording)
                        w->TBItemEndVideoRecClick();
                }
                QApplication::clipboard()->clear();
            }
    delete FVirtualKeyBoard();
}

// The entry keeps its own copy key where no item of the window has it: Ctrl+C still copies.
TEST_F(Shortcuts3DTest, CtrlInserZoomsInFromTheEntryWhoseTextIsNotCopied)
{
    Window3D w;
    prepare(w);
    w->RichEditFonction->setFocus();
    QTest::keyClicks(w->RichEditFonction, QStringLiteral("wa9"));
    w->RichEditFonction->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("avant"));
    QTest::keyClick(w->RichEditFonction, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(w->Params.ZoomFactor, 0.9);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("avant"));
    QTest::keyClick(w->RichEditFonction, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("wa9"));
}

// The tool bar's "effacer" follows what there is to erase, the menu never opened.
TEST_F(Shortcuts3DTest, TheToolBarsEraseButtonFollowsTheGraphWithoutItsMenu)
{
    Window3D w;
    prepare(w);
    QMenu *graph = w->findChild<QMenu *>(QStringLiteral("TBSubMenuItemGraphPopup"));
    ASSERT_NE(graph, nullptr);
    emit graph->aboutToShow();
    EXPECT_FALSE(w->cmdRaz->isEnabled());
    w.type(QStringLiteral("sin(x)*cos(y)"));
    ASSERT_EQ(w->NbFComposite(), 1);
    EXPECT_TRUE(w->cmdRaz->isEnabled());
    EXPECT_TRUE(w->cmdRazMenu->isEnabled());
    w->cmdRaz->trigger();
    ASSERT_EQ(w->NbFComposite(), 0);
    EXPECT_FALSE(w->cmdRaz->isEnabled());
    EXPECT_FALSE(w->cmdRazMenu->isEnabled());
}

// The menus walked with Right from the keyboard: from "&Graphique", opened with its Alt letter,
// each menu of the bar after it opens in turn (the value tables are in "&Afficher": no menu of
// their own), and Right from the last one goes round to the first.
TEST_F(Shortcuts3DTest, RightWalksTheMenuBarInItsOrder)
{
    Window3D w;
    prepare(w);
    QList<QMenu *> menus;
    for (QAction *a : w->menuBar()->actions())
        if (a->menu() && a->isVisible())
            menus << a->menu();
    const qsizetype graph = menus.indexOf(w->findChild<QMenu *>(QStringLiteral("TBSubMenuItemGraphPopup")));
    ASSERT_GE(graph, 0);
    ASSERT_GT(menus.size(), graph + 3);
    const QMenu *show = w->findChild<QMenu *>(QStringLiteral("TBSubMenuItemShow"));
    ASSERT_TRUE(show && menus.contains(show));
    for (const QMenu *m : menus)
        EXPECT_NE(m->title(), QStringLiteral("Tableaux"));
    QTest::keyClick(w.window, Qt::Key_G, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), menus[graph]);
    // Right opens a submenu first when the menu's first item has one; its Right goes on.
    for (qsizetype i = graph + 1; i <= menus.size(); ++i) {
        QMenu *next = menus[i % menus.size()];
        for (int k = 0; k < 3 && QApplication::activePopupWidget() != next; ++k) {
            QWidget *open = QApplication::activePopupWidget();
            ASSERT_NE(open, nullptr) << "menu " << i;
            QTest::keyClick(open, Qt::Key_Right);
        }
        ASSERT_EQ(QApplication::activePopupWidget(), next) << next->title().toStdString();
    }
    if (QWidget *open = QApplication::activePopupWidget())
        open->close();
}

} // namespace
} // namespace jorvane
