// The operator description window of the started program, opened by the calculator's
// "Description..." command: Esc closes it wherever the focus is, as it closes the other tool
// windows, and it opens again on the same command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTest>

#include <memory>

#include "startfixture.h"
#include "calculator/main/tform1.h"
#include "calculator/startup/startingform.h"
#include "catalogue/descriptionwindow.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

class DescriptionClose : public StartFixture {
protected:
    // The form goes before the base class resets the hosts and document state. Left to the
    // member's own destruction, it would outlive them, since that comes after TearDown.
    void TearDown() override
    {
        starting.reset();
        StartFixture::TearDown();
    }
    std::unique_ptr<TFStartingForm> starting;
};

TEST_F(DescriptionClose, EscClosesTheWindowWhereverTheFocusIs)
{
    {
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    }
    starting = std::make_unique<TFStartingForm>(QStringList(), nullptr);
    run(*starting);
    TForm1 *calc = starting->Calculator;
    ASSERT_NE(calc, nullptr);
    auto *command = calc->findChild<QAction *>(QStringLiteral("OcmdDescription"));
    ASSERT_NE(command, nullptr);
    // Opened once before the table is built, because the cases take their widgets from the window.
    // The same pointers serve all four rounds, so Esc has to hide the window and not destroy it.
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
        // In the first round the window is already open; in the later ones this reopens it after
        // the Esc of the round before.
        command->trigger();
        ASSERT_TRUE(window->isVisible());
        window->activateWindow();
        // A widget has the focus only inside the active window, so the focus check below depends
        // on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        c.focus->setFocus();
        ASSERT_TRUE(c.focus->hasFocus());
        // Sent to the focused widget, not to the window, so the test covers what each widget does
        // with Esc itself.
        QTest::keyClick(c.focus, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
}

} // namespace
