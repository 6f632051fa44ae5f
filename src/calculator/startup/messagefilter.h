#pragma once
// The application-wide event filter. While the program is busy it swallows user input, except
// for the wait and progress windows with their Stop buttons, the controls that windows declare
// exempt (the graph windows' domain controls, the multi-constant editor) and a modal dialog
// shown meanwhile, with every window it opens (its pop-ups, its own dialogs). Every close of
// the calculator window, by the window manager or by a quit request, passes through the
// calculator's close query, during a command as well (the question is then one of the
// command's dialogs). When idle, F1 may be taken by a 3D window recording video, and F7, F8
// and F9 take their screen capture while the capture-keys switch is on.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace jorvane {

class TApplicationMessageFilter : public QObject {
    Q_OBJECT
public:
    explicit TApplicationMessageFilter(QObject *parent = nullptr);
    ~TApplicationMessageFilter() override;

    // Installs the filter on the application (once, at start-up).
    void Install();

    // The calculator window and its close query (true: the program may close).
    void SetCloseQuery(QWidget *mainWindow, std::function<bool()> closeQuery);
    // A test that says whether a widget stays usable while busy.
    void AddExemptCheck(std::function<bool(QObject *target)> check);
    // Called on F1 while idle; true when it took the key (a frame added to a video).
    void SetF1Handler(std::function<bool()> handler);
    // Shows the wait cursor when input is swallowed (the platform's busy cursor host).
    void SetWaitCursorHook(std::function<void()> hook);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Whether an event of this type is user input that the filter keeps out while busy.
    static bool IsSwallowedWhileBusy(int eventType);

private:
    bool isExempt(QObject *target) const;
    QPointer<QWidget> mainWindow_;
    std::function<bool()> closeQuery_;
    std::vector<std::function<bool(QObject *)>> exemptChecks_;
    std::function<bool()> f1Handler_;
    std::function<void()> waitCursorHook_;
    bool inCloseQuery_ = false;
};

} // namespace jorvane
