#pragma once
// The screen side of the busy protocol and of the program's messages: the hourglass on the
// windows that take part, the system cursor, and the message dialogs, as an IDialogs host.
#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "common/program/dialogs.h"

namespace jorvane {

// The cursor number a widget shows (crDefault, crCross, crHourGlass; 1 for any other cursor).
int CursorNumberOf(const QWidget &w);
// Sets a widget's cursor from a cursor number (crDefault, crCross, crHourGlass).
void SetCursorNumber(QWidget &w, int cursor);

// Changes one window: the window and every widget it holds whose cursor is oldCursor (or
// otherOldCursor) take newCursor; other cursors (a window's own) are kept.
void ChangeFormCursors(QWidget &form, int newCursor, int oldCursor, int otherOldCursor);

// Changes one window's cursors to the hourglass (on) or back to the arrow, and raises or
// lowers the busy level that busy holds. The cursors stay as they are while a document loads;
// a level busy holds is lowered all the same.
void SetFormBusyCursor(QWidget &form, BusyGuard &busy, bool on);

class QtDialogs : public IDialogs {
public:
    QtDialogs() = default;
    ~QtDialogs() override;
    // Windows that show the hourglass while busy, in the order given. With alsoCross, the
    // window's cross cursors turn into the hourglass as well (graph windows).
    void RegisterBusyWindow(QWidget *window, bool alsoCross);

    void ShowMessage(const QString &text, const QString &caption) override;
    int MessageDlgDSA(int dialogId, const QString &text, const QString &caption, TMsgDlgType type,
                      int buttons) override;
    int MessageDlgDSAPicture(int dialogId, const QString &text, const QString &caption,
                             const QImage &picture, int buttons) override;
    void BusyChanged(bool busy) override;

    // Shows the wait cursor at once (the message filter calls it when it swallows input).
    void ShowWaitCursor();

private:
    int showDSA(int dialogId, const QString &text, const QString &caption, const QImage &picture,
                int buttons, TMsgDlgType type);
    struct Entry {
        QPointer<QWidget> Window;
        bool AlsoCross;
    };
    void setOverride(bool wait);
    std::vector<Entry> windows_;
    bool overrideSet_ = false;
};

} // namespace jorvane
