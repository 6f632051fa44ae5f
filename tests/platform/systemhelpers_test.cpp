/*
 * Runs the desktop helpers on fixed inputs: window clamping, FourCC text, AVI header parsing, the
 * capture key and the display mode of toolbars and menus. The AVI tests parse headers built in
 * memory first, then read one back through a file on disk. The capture test works on global state,
 * so it installs its own dialogs and window factory before the first key and clears both at the
 * end. The toolbar test needs an application object before it makes a widget.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "platform/systemhelpers.h"
#include "avibytes.h"
#include "qtapp.h"

using namespace jorvane;
using namespace jorvane::avibytes;

namespace {

TEST(SystemHelpers, NoWindowsLook)
{
    EXPECT_FALSE(IsWindowsXPOrLater());
    EXPECT_FALSE(FlatMenusEnabled());
}

TEST(SystemHelpers, ClampWindowToDesktop)
{
    struct Case {
        int left, top, width, height, wantLeft, wantTop;
    };
    // 900 + 300 passes 1024, so left becomes 1024 - 300 = 724. A width of 1200 would give 1024 -
    // 1200 = -176, and the lower bound 0 wins, so the top left corner stays on the desktop. In the
    // last case left + width is 4000000000, more than a 32-bit int holds, and the result must
    // still be 0.
    const Case cases[] = {{900, 10, 300, 100, 724, 10}, {900, 10, 1200, 100, 0, 10},
                          {-5, -7, 100, 100, 0, 0},     {100, 700, 100, 200, 100, 568},
                          {0, 0, 1024, 768, 0, 0},      {2000000000, 0, 2000000000, 10, 0, 0}};
    for (const Case &c : cases) {
        int left = c.left, top = c.top;
        ClampWindowToDesktop(left, top, c.width, c.height, 1024, 768);
        EXPECT_EQ(left, c.wantLeft) << c.left << " " << c.width;
        EXPECT_EQ(top, c.wantTop);
    }
}

TEST(SystemHelpers, FourCC)
{
    // The first character sits in the lowest byte. Each character is widened to uint32_t before
    // its shift, so the shift by 24 happens in unsigned arithmetic.
    const uint32_t dib =
        uint32_t('D') | uint32_t('I') << 8 | uint32_t('B') << 16 | uint32_t(' ') << 24;
    EXPECT_EQ(FourCCToStr(dib), QStringLiteral("DIB "));
    // A zero code still gives four characters, each of them NUL, and not an empty string.
    EXPECT_EQ(FourCCToStr(0), QString(4, QChar(0)));
}

TEST(AviFileInfo, ReadsTheHeader)
{
    struct Case {
        uint32_t scale, rate;
        int fps;
    };
    // The rate is divided by the scale and rounded to a whole number: 30000 / 1001 = 29.97 gives
    // 30, while the half in 5 / 2 = 2.5 goes to 2. A scale of 0 gives 0 frames per second instead
    // of a division.
    for (const Case &c : {Case{1, 25, 25}, Case{1001, 30000, 30}, Case{2, 5, 2}, Case{0, 25, 0}}) {
        TAviFileInfo info;
        EXPECT_TRUE(ParseAviHeader(aviHeader(c.scale, c.rate), info));
        EXPECT_EQ(info.FramesPerSecond, c.fps) << c.scale << "/" << c.rate;
        EXPECT_EQ(info.Width, 320);
        EXPECT_EQ(info.Height, 240);
        EXPECT_EQ(info.Scale, int(c.scale));
    }
    TAviFileInfo info;
    EXPECT_TRUE(ParseAviHeader(aviHeader(0, 0, false), info)); // the main header's period
    // The period is in microseconds: 1000000 / 40000 = 25 frames per second, and the period itself
    // lands in Scale.
    EXPECT_EQ(info.FramesPerSecond, 25);
    EXPECT_EQ(info.Scale, 40000);
}

TEST(AviFileInfo, RefusesDamagedHeadersAndMissingFiles)
{
    QByteArray good = aviHeader(1, 25);
    TAviFileInfo info;
    // A chunk claiming more bytes than are left, at each level; a cut header; another form.
    for (int offset : {16, 28, 92}) {
        // Each round damages a fresh copy, so one size at a time is wrong. Setting its two low
        // bytes to 0xFF makes a little-endian size of at least 65535.
        QByteArray bad = good;
        bad[offset] = char(0xFF);
        bad[offset + 1] = char(0xFF);
        EXPECT_FALSE(ParseAviHeader(bad, info)) << offset;
        EXPECT_EQ(info.Width, 0);
    }
    EXPECT_FALSE(ParseAviHeader(good.left(60), info));
    QByteArray wave = good;
    // The form type fills bytes 8 to 11; the new one has the same length, so no later offset
    // moves.
    wave.replace(8, 4, "WAVE");
    EXPECT_FALSE(ParseAviHeader(wave, info));

    QTemporaryDir dir;
    // Starting from 7 shows that a failed read writes zeros instead of leaving the caller's values
    // alone.
    int fps = 7, w = 7, h = 7, scale = 7;
    ReadAviFileInfo(dir.filePath(QStringLiteral("absent.avi")), fps, w, h, scale);
    EXPECT_EQ(fps + w + h + scale, 0);
    ReadAviFileInfo(dir.path(), fps, w, h, scale); // a folder
    EXPECT_EQ(fps + w + h + scale, 0);
    const QString file = dir.filePath(QStringLiteral("film.avi"));
    // The 3000 filler bytes after the header must not disturb the reading of a real file.
    ASSERT_TRUE(SaveBytesToFile(file, good + QByteArray(3000, 'z')));
    ReadAviFileInfo(file, fps, w, h, scale);
    EXPECT_EQ(fps, 25);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_EQ(scale, 1);
}

// Records its keys in a vector that belongs to the test, because the capture windows themselves
// are gone by the time the keys are checked. The vector must outlive every window.
class FakeCapture : public ICaptureWindow {
public:
    explicit FakeCapture(std::vector<int> &keys) : m_keys(keys) {}
    // The key is recorded before the nested press. If that press opened another window, it would
    // land here again and the calls would nest without end.
    void CaptureForKey(int key) override
    {
        m_keys.push_back(key);
        // A key pressed while the capture window is open does nothing.
        CaptureScreenKey(Qt::Key_F9);
    }

private:
    std::vector<int> &m_keys;
};

TEST(CaptureScreenKey, OpensOneCaptureWindowPerKey)
{
    SilentDialogs host;
    setDialogs(&host);
    captureState().reset();
    std::vector<int> keys;
    int made = 0;
    captureState().MakeCaptureWindow = [&] {
        ++made;
        return std::make_unique<FakeCapture>(keys);
    };
    CaptureScreenKey(Qt::Key_F7);
    CaptureScreenKey(Qt::Key_F8);
    CaptureScreenKey(Qt::Key_A);
    // Key_A opens nothing, and the F9 pressed inside each window leaves no entry.
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_F7, Qt::Key_F8}));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(captureState().Current, nullptr);
    EXPECT_EQ(host.MessageCount, 0);
    // A capture window that cannot be made, or fails: the memory message.
    captureState().MakeCaptureWindow = [] { return std::unique_ptr<ICaptureWindow>(); };
    CaptureScreenKey(Qt::Key_F9);
    EXPECT_EQ(host.LastText, QStringLiteral("Mémoire disponible insuffisante !"));
    captureState().MakeCaptureWindow = []() -> std::unique_ptr<ICaptureWindow> {
        throw std::bad_alloc();
    };
    CaptureScreenKey(Qt::Key_F9);
    // One message for the null window and one for the exception, which must not leave
    // CaptureScreenKey.
    EXPECT_EQ(host.MessageCount, 2);
    EXPECT_EQ(captureState().Current, nullptr);
    captureState().reset();
    // The host is a local object, so the global pointer to it has to go before the test returns.
    setDialogs(nullptr);
}

TEST(ToolbarDisplayMode, ReachesItemsAndSubItems)
{
    testApplication();
    QToolBar bar;
    QAction *plain = bar.addAction(QStringLiteral("Un"));
    QMenu menu;
    QMenu sub;
    QAction *deep = sub.addAction(QStringLiteral("Trois"));
    menu.addMenu(&sub);
    // This action stands for the menu itself, so adding it to that same menu below closes a loop.
    QAction *withMenu = menu.menuAction();
    withMenu->setText(QStringLiteral("Deux"));
    bar.addAction(withMenu);
    menu.addAction(withMenu); // a menu reached twice is walked once
    struct Case {
        TTBItemDisplayMode mode;
        Qt::ToolButtonStyle style;
        bool iconInMenu;
    };
    for (const Case &c : {Case{nbdmTextOnly, Qt::ToolButtonTextOnly, false},
                          Case{nbdmImageAndText, Qt::ToolButtonTextBesideIcon, true},
                          Case{nbdmTextOnlyInMenus, Qt::ToolButtonIconOnly, false}}) {
        SetToolbarDisplayMode(&bar, c.mode);
        for (QAction *a : {plain, withMenu, deep}) {
            EXPECT_EQ(a->property(DisplayModeProperty).toInt(), int(c.mode));
            EXPECT_EQ(a->isIconVisibleInMenu(), c.iconInMenu);
        }
        // The bar makes its own button for a plain action, and the style has to reach that button
        // as well as the action's property.
        auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(plain));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), c.style);
    }
    QMenuBar menus;
    QMenu file(QStringLiteral("Fichier"));
    QAction *open = file.addAction(QStringLiteral("Ouvrir"));
    menus.addMenu(&file);
    SetToolbarDisplayMode(&menus, nbdmTextOnly);
    EXPECT_FALSE(open->isIconVisibleInMenu());
    SetToolbarDisplayMode(&menus, nbdmDefault);
    EXPECT_TRUE(open->isIconVisibleInMenu());
    RefreshToolbarsIn(&bar);
    RefreshAllToolbars();
    EXPECT_GE(ScreenHeight(), 0);
}

} // namespace
