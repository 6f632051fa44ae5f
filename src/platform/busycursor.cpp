/*
 * Shows the busy state on screen in two ways: by swapping cursors widget by widget, and by one
 * application-wide override cursor. The swapping works on cursor numbers: CursorNumberOf reads a
 * widget's number, ChangeFormCursors compares it, and SetCursorNumber applies the new one.
 * QtDialogs drives both from BusyChanged for its registered windows. Its message functions lift
 * the override while a box is open and put it back only if the program is still busy.
 */
#include "platform/busycursor.h"

#include <QPixmap>

#include <QApplication>

#include "platform/cursors.h"
#include "platform/messagedialog.h"

namespace jorvane {

namespace {
// The program cursor a widget was given, kept beside its picture.
const char *const ProgramCursorProperty = "jorvaneCursor";
} // namespace

int CursorNumberOf(const QWidget &w)
{
    switch (w.cursor().shape()) {
    case Qt::ArrowCursor: return crDefault;
    case Qt::CrossCursor: return crCross;
    case Qt::WaitCursor: return crHourGlass;
    case Qt::SizeBDiagCursor: return crSizeNESW;
    case Qt::SizeVerCursor: return crSizeNS;
    case Qt::SizeFDiagCursor: return crSizeNWSE;
    case Qt::SizeHorCursor: return crSizeWE;
    case Qt::PointingHandCursor: return crHandPoint;
    case Qt::SizeAllCursor: return crSizeAll;
    case Qt::BitmapCursor: {
        // Every picture cursor has the same Qt shape, so the number comes from the property
        // SetCursorNumber left. The property is not cleared when a standard shape is set later,
        // but it is read only in this case.
        const QVariant number = w.property(ProgramCursorProperty);
        return number.isValid() ? number.toInt() : 1;
    }
    default: return 1;
    }
}

// A number that matches no case and no table leaves the widget's cursor as it is.
void SetCursorNumber(QWidget &w, int cursor)
{
    switch (cursor) {
    case crDefault: w.setCursor(Qt::ArrowCursor); break;
    case crCross: w.setCursor(Qt::CrossCursor); break;
    case crHourGlass: w.setCursor(Qt::WaitCursor); break;
    case crSizeNESW: w.setCursor(Qt::SizeBDiagCursor); break;
    case crSizeNS: w.setCursor(Qt::SizeVerCursor); break;
    case crSizeNWSE: w.setCursor(Qt::SizeFDiagCursor); break;
    case crSizeWE: w.setCursor(Qt::SizeHorCursor); break;
    case crHandPoint: w.setCursor(Qt::PointingHandCursor); break;
    case crSizeAll: w.setCursor(Qt::SizeAllCursor); break;
    default:
        // The program's own cursors; any other number is a window's own, set by the window.
        if (IsProgramCursor(cursor)) {
            w.setCursor(ProgramCursor(cursor));
            w.setProperty(ProgramCursorProperty, cursor);
        } else if (IsScreenCursor(cursor)) {
            w.setCursor(ScreenCursor(cursor));
            w.setProperty(ProgramCursorProperty, cursor);
        }
        break;
    }
}

void ChangeFormCursors(QWidget &form, int newCursor, int oldCursor, int otherOldCursor)
{
    auto change = [&](QWidget &w) {
        // Any cursor without a number of its own reads as 1, so it is left alone as long as
        // neither old number is 1.
        const int c = CursorNumberOf(w);
        if (c == oldCursor || c == otherOldCursor)
            SetCursorNumber(w, newCursor);
    };
    change(form);
    // Only widgets with a cursor of their own; the others show their parent's.
    const auto children = form.findChildren<QWidget *>();
    // The search also finds windows owned by this one, such as dialogs. They are skipped because a
    // caller changes one window at a time.
    for (QWidget *child : children)
        if (child->testAttribute(Qt::WA_SetCursor) && !child->isWindow())
            change(*child);
}

void SetFormBusyCursor(QWidget &form, BusyGuard &busy, bool on)
{
    if (!busyState().DocumentLoading) {
        // Passed as both old cursors below, so just one kind is swapped: crosses keep their shape
        // here, unlike in a window registered with alsoCross.
        const int from = on ? crDefault : crHourGlass;
        ChangeFormCursors(form, on ? crHourGlass : crDefault, from, from);
    }
    if (on)
        busy.raise();
    else
        busy.release();
}

// The override belongs to the application, not to this object, and would outlive it if not
// removed.
QtDialogs::~QtDialogs()
{
    setOverride(false);
}

// Only records the window: one added while the program is busy keeps its cursors until the next
// BusyChanged.
void QtDialogs::RegisterBusyWindow(QWidget *window, bool alsoCross)
{
    windows_.push_back(Entry{window, alsoCross});
}

// Qt stacks override cursors, and each one set needs its own restore. The flag allows one at most,
// so repeated calls with the same value do nothing. Without an application object nothing is
// changed, the flag included.
void QtDialogs::setOverride(bool wait)
{
    if (wait == overrideSet_ || !qApp)
        return;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    overrideSet_ = wait;
}

// Leaves the windows' own cursors alone; the next BusyChanged(false) removes the override.
void QtDialogs::ShowWaitCursor()
{
    setOverride(true);
}

void QtDialogs::BusyChanged(bool busy)
{
    setOverride(busy);
    for (const Entry &e : windows_) {
        if (!e.Window)
            continue; // not created yet, or already gone
        if (busy)
            ChangeFormCursors(*e.Window, crHourGlass, crDefault, e.AlsoCross ? crCross : crDefault);
        else
            ChangeFormCursors(*e.Window, crDefault, crHourGlass, crHourGlass);
    }
}

void QtDialogs::ShowMessage(const QString &text, const QString &caption)
{
    // The arrow over the box, the hourglass back afterwards when still busy.
    const bool wasSet = overrideSet_;
    setOverride(false);
    ShowPlainMessage(text, caption);
    // The busy state can end while the box is open, so it is asked again; restoring on wasSet
    // alone could leave the hourglass on an idle program.
    if (wasSet && !busyState().NotBusy())
        setOverride(true);
}

int QtDialogs::MessageDlgDSA(int dialogId, const QString &text, const QString &caption,
                             TMsgDlgType type, int buttons)
{
    return showDSA(dialogId, text, caption, QImage(), buttons, type);
}

int QtDialogs::MessageDlgDSAPicture(int dialogId, const QString &text, const QString &caption,
                                    const QImage &picture, int buttons)
{
    return showDSA(dialogId, text, caption, picture, buttons, TMsgDlgType::mtCustom);
}

// Both question functions end here; a null picture becomes an empty pixmap. The answer is held so
// that the cursor is put back before returning.
int QtDialogs::showDSA(int dialogId, const QString &text, const QString &caption,
                       const QImage &picture, int buttons, TMsgDlgType type)
{
    const bool wasSet = overrideSet_;
    setOverride(false);
    const int result = ShowDontShowAgainMessage(dialogId, text, caption, type, buttons,
                                                picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    if (wasSet && !busyState().NotBusy())
        setOverride(true);
    return result;
}

} // namespace jorvane
