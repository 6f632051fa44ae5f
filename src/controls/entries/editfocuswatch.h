#pragma once
// What keeps a window's edit items (cut, copy, paste, delete, select all) as they can act at every
// moment, not only when their menu opens: their keys and their tool-bar twins act without it.
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QTextEdit;
class QWidget;

namespace jorvane {

// The widget that has the keyboard focus or, while a menu bar or a menu has taken the keys (Alt,
// or Escape out of a menu, leaves the menu bar with them), the one that had it before and gets it
// back: the control the edit items of its window act on.
QWidget *FocusOutsideMenus();

// Runs refresh whenever what a window's edit items depend on changes: the clipboard's contents,
// the focus moving within the window, and, for the edit control that has the focus there, its
// selection and its text becoming empty or not. A menu bar or menu of the window taking the keys
// leaves the focus where it was for these items (their commands come back to it).
class TEditFocusWatch final : public QObject {
public:
    TEditFocusWatch(QWidget *window, std::function<void()> refresh, QObject *parent = nullptr);
    // The widget of the window that has the focus, or had it before a menu took the keys; null
    // until one had it.
    QWidget *Focused() const { return focused_; }

private:
    void focusMoved(QWidget *now);
    QWidget *window_;
    std::function<void()> refresh_;
    QPointer<QWidget> focused_;
    QMetaObject::Connection selection_, text_;
    bool empty_ = true;
};

// The standard edit items of a window whose targets are some of its entry boxes (any item may be
// null).
struct TEntryEditItems {
    QAction *Cut = nullptr, *Copy = nullptr, *Paste = nullptr, *Delete = nullptr, *SelectAll = nullptr;
};

// Keeps those items enabled exactly when they can act on the box the user is in (Target):
// cut and delete with a selection in a box that can be written, copy with a selection, paste with
// text on the clipboard (MimeHoldsEntryText) in a box that takes it (takesPaste, every writable
// box when unset), select all with text. With the focus elsewhere in the window, none is. Made as
// a child of window.
class TEntryEditItemsFollower final : public QObject {
public:
    TEntryEditItemsFollower(QWidget *window, QList<QTextEdit *> boxes, const TEntryEditItems &items,
                            std::function<bool(const QTextEdit *)> takesPaste = {});
    // The box the items act on: the one of the boxes the window's focus is in (or was in before
    // a menu took the keys); null when it is elsewhere.
    QTextEdit *Target() const;
    // The items set as the target stands (the watch does it at each change).
    void Refresh();

private:
    QList<QPointer<QTextEdit>> boxes_;
    TEntryEditItems items_;
    std::function<bool(const QTextEdit *)> takesPaste_;
    // Last: it goes first, before what its refresh reads.
    std::unique_ptr<TEditFocusWatch> watch_;
};

} // namespace jorvane
