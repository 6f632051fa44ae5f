// A window's hooks and connections end in its destructor: what its widgets send, and the events
// they get, while the base classes hide and destroy them reach none of its code.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <memory>

#include "platform/eventhook.h"
#include "qtapp.h"

using namespace jorvane;

namespace {

// The calls that reached the window's handlers before and after its destructor.
struct TWindowCalls {
    bool Gone = false;
    int Before = 0;
    int After = 0;
    void Seen() { ++(Gone ? After : Before); }
};

// A window whose handlers touch only the counts (so that a late call is seen, not undefined).
class TProbeWindow final : public QWidget {
public:
    TProbeWindow(std::shared_ptr<TWindowCalls> calls, bool endLinks) : calls_(calls), endLinks_(endLinks)
    {
        Edit = new QLineEdit(this);
        auto *panel = new QWidget(this);
        panel->resize(20, 20);
        connect(Edit, &QLineEdit::editingFinished, this, [calls] { calls->Seen(); });
        connect(panel, &QObject::destroyed, this, [calls] { calls->Seen(); });
        for (QObject *watched : {static_cast<QObject *>(panel), static_cast<QObject *>(this)})
            new TEventHook(watched, [calls](QEvent *e) {
                if (e->type() == QEvent::Hide)
                    calls->Seen();
                return false;
            });
    }
    ~TProbeWindow() override
    {
        if (endLinks_)
            EndLinksToWindow(this);
        calls_->Gone = true;
    }
    QLineEdit *Edit = nullptr;

private:
    std::shared_ptr<TWindowCalls> calls_;
    bool endLinks_;
};

TEST(EndLinksToWindow, NothingOfAWindowRunsOnceItsDestructorHasRun)
{
    testApplication();
    // Without the call, Qt hands the focus leaving the edit, the hide events and the panel's
    // end to the window after its destructor: the probe sees them, so it would see a fault.
    for (const bool endLinks : {false, true}) {
        auto calls = std::make_shared<TWindowCalls>();
        auto *window = new TProbeWindow(calls, endLinks);
        window->resize(200, 100);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        window->Edit->setFocus();
        QTest::keyClicks(window->Edit, QStringLiteral("12"));
        ASSERT_TRUE(window->Edit->hasFocus());
        delete window;
        EXPECT_EQ(calls->Before, 0) << endLinks;
        if (endLinks)
            EXPECT_EQ(calls->After, 0);
        else
            EXPECT_GE(calls->After, 3) << "the edit's end of editing, two hide events, the panel's end";
    }
}

TEST(EndLinksToWindow, TheWindowsHooksGoAndOthersStay)
{
    testApplication();
    QWidget outside;
    int outsideEvents = 0;
    new TEventHook(&outside, [&outsideEvents](QEvent *e) {
        outsideEvents += e->type() == QEvent::User ? 1 : 0;
        return false;
    });
    auto calls = std::make_shared<TWindowCalls>();
    TProbeWindow window(calls, false);
    int hooks = 0;
    for (QObject *o : window.findChildren<QObject *>())
        hooks += dynamic_cast<TEventHook *>(o) ? 1 : 0;
    ASSERT_EQ(hooks, 2);
    EndLinksToWindow(&window);
    for (QObject *o : window.findChildren<QObject *>())
        EXPECT_EQ(dynamic_cast<TEventHook *>(o), nullptr);
    // The widgets stay, no longer linked to the window.
    ASSERT_NE(window.Edit, nullptr);
    EXPECT_FALSE(QObject::disconnect(window.Edit, &QLineEdit::editingFinished, &window, nullptr));
    QEvent user(QEvent::User);
    QCoreApplication::sendEvent(&outside, &user);
    EXPECT_EQ(outsideEvents, 1);
}

} // namespace
