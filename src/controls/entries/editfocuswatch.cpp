/*
 * Follows the keyboard focus so that edit actions match the control they act on, even while a menu
 * holds the keys. One tracker for the whole application remembers the last focused widget outside
 * menus. Each TEditFocusWatch does the same within one window, listens to the focused edit control
 * and the clipboard, and calls its refresh function on a relevant change. TEntryEditItemsFollower
 * supplies that function: it maps the focused widget to one of its boxes and sets the actions from
 * that box's state.
 */
#include "controls/entries/editfocuswatch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <type_traits>
#include <utility>

#include "controls/entries/entryrichedit.h"

namespace jorvane {

namespace {

bool isMenuWidget(const QWidget *w) { return qobject_cast<const QMenuBar *>(w) || qobject_cast<const QMenu *>(w); }

// The last widget outside the menus that had the focus, in the whole program.
class TFocusBeforeMenus final : public QObject {
public:
    explicit TFocusBeforeMenus(QObject *parent) : QObject(parent)
    {
        // focusChanged tells only of later moves, so the widget focused already is taken here.
        if (QWidget *now = QApplication::focusWidget(); now && !isMenuWidget(now))
            last = now;
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && !isMenuWidget(now))
                last = now;
        });
    }
    QPointer<QWidget> last;
};

TFocusBeforeMenus *focusBeforeMenus()
{
    // Made with the first watch, a child of the application (gone with it).
    static QPointer<TFocusBeforeMenus> tracker;
    // Without a QApplication nothing is made and null is returned; a later call tries again.
    if (!tracker && qobject_cast<QApplication *>(QCoreApplication::instance()))
        tracker = new TFocusBeforeMenus(QCoreApplication::instance());
    return tracker;
}

} // namespace

QWidget *FocusOutsideMenus()
{
    QWidget *now = QApplication::focusWidget();
    if (!now || !isMenuWidget(now))
        return now;
    const TFocusBeforeMenus *before = focusBeforeMenus();
    QWidget *last = before ? before->last.data() : nullptr;
    // The remembered widget may belong to another window, whose control this menu must not act on.
    return last && last->window() == now->window() ? last : nullptr;
}

TEditFocusWatch::TEditFocusWatch(QWidget *window, std::function<void()> refresh, QObject *parent)
    : QObject(parent), window_(window), refresh_(std::move(refresh))
{
    focusBeforeMenus();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            connect(clipboard, &QClipboard::dataChanged, this, [this] { refresh_(); });
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
    if (QWidget *now = QApplication::focusWidget(); now && window_ && now->window() == window_->window())
        focusMoved(now);
}

void TEditFocusWatch::focusMoved(QWidget *now)
{
    // Another window's focus, or the whole program leaving the foreground, changes nothing here.
    if (!now || !window_ || now->window() != window_->window())
        return;
    if (isMenuWidget(now))
        return;
    focused_ = now;
    // The control left behind must stop reporting, or its text would flip empty_ for the new one.
    disconnect(selection_);
    disconnect(text_);
    // The text matters only as it becomes empty or not: a key into a long entry costs a test.
    const auto followText = [this](auto *edit, auto isEmpty) {
        using Edit = std::remove_pointer_t<decltype(edit)>;
        empty_ = isEmpty(edit);
        selection_ = connect(edit, &Edit::selectionChanged, this, [this] { refresh_(); });
        text_ = connect(edit, &Edit::textChanged, this, [this, edit, isEmpty] {
            // Typing a then b into an empty box refreshes once: a turns empty_ false, b leaves it
            // so.
            if (isEmpty(edit) != empty_) {
                empty_ = !empty_;
                refresh_();
            }
        });
    };
    if (auto *e = qobject_cast<QTextEdit *>(now))
        followText(e, [](QTextEdit *t) { return t->document()->isEmpty(); });
    else if (auto *p = qobject_cast<QPlainTextEdit *>(now))
        followText(p, [](QPlainTextEdit *t) { return t->document()->isEmpty(); });
    else if (auto *l = qobject_cast<QLineEdit *>(now))
        followText(l, [](QLineEdit *t) { return t->text().isEmpty(); });
    // Runs for a control that is no edit too, so that the items of the box just left are updated.
    refresh_();
}

TEntryEditItemsFollower::TEntryEditItemsFollower(QWidget *window, QList<QTextEdit *> boxes,
                                                 const TEntryEditItems &items,
                                                 std::function<bool(const QTextEdit *)> takesPaste)
    : QObject(window), items_(items), takesPaste_(std::move(takesPaste))
{
    for (QTextEdit *box : boxes)
        boxes_.append(box);
    watch_ = std::make_unique<TEditFocusWatch>(window, [this] { Refresh(); });
    // The watch may already have refreshed from its constructor, while watch_ was still null and
    // Target gave none; this call sets the true state.
    Refresh();
}

QTextEdit *TEntryEditItemsFollower::Target() const
{
    QWidget *focused = watch_ ? watch_->Focused() : nullptr;
    if (!focused)
        return nullptr;
    // The focus may sit on a child of the box; a destroyed box reads as null and is skipped.
    for (const QPointer<QTextEdit> &box : boxes_)
        if (box && (box == focused || box->isAncestorOf(focused)))
            return box;
    return nullptr;
}

void TEntryEditItemsFollower::Refresh()
{
    const QTextEdit *e = Target();
    // A read-only box can still be copied from and selected whole; writable also implies that e is
    // set, so takesPaste_ never gets null.
    const bool writable = e && !e->isReadOnly();
    const bool selection = e && e->textCursor().hasSelection();
    const auto set = [](QAction *a, bool enabled) {
        if (a)
            a->setEnabled(enabled);
    };
    set(items_.Cut, writable && selection);
    set(items_.Copy, selection);
    set(items_.Delete, writable && selection);
    set(items_.Paste, writable && (!takesPaste_ || takesPaste_(e)) && ClipboardHoldsEntryText());
    set(items_.SelectAll, e && !e->document()->isEmpty());
}

} // namespace jorvane
