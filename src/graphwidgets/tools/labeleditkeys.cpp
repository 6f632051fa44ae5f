/*
 * Decides, by the kind given at construction, whether a key pressed in a line edit is eaten or
 * left to the edit. Increment and Title edits hand Enter and the loss of focus to the hooks, while
 * Signed and Size edits step their up-down with the arrows and filter typed characters.
 */
#include "graphwidgets/tools/labeleditkeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

#include "controls/widgets/updown.h"

namespace jorvane {

// upDown is kept as a plain pointer and must outlive its use here. It may be null: the arrow keys
// of a Signed or Size edit then go to the edit itself.
TLabelEditKeyFilter::TLabelEditKeyFilter(TLabelEditKind kind, TUpDown *upDown, TLabelEditKeyHooks hooks,
                                         QObject *parent)
    : QObject(parent), kind_(kind), upDown_(upDown), hooks_(std::move(hooks))
{
}

bool TLabelEditKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return false;
    if (event->type() == QEvent::FocusOut) {
        if (kind_ == TLabelEditKind::Increment && hooks_.IncrementDone)
            hooks_.IncrementDone(edit);
        else if (kind_ == TLabelEditKind::Title && hooks_.TitleDone)
            hooks_.TitleDone();
        // The edit still needs the focus event for itself. Leaving the edit after Enter runs the
        // same hook a second time, so the hook must bear repeated calls.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    const int key = k->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    switch (kind_) {
    case TLabelEditKind::Increment:
        if (enter) {
            if (hooks_.IncrementDone)
                hooks_.IncrementDone(edit);
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            if (hooks_.IncrementStep)
                hooks_.IncrementStep(edit, key == Qt::Key_Up);
            // The hook may have rewritten the text, so the caret is put at its end; the eaten
            // arrow key does not move it.
            edit->setCursorPosition(int(edit->text().size()));
            return true;
        }
        return false;
    case TLabelEditKind::Title:
        if (enter) {
            if (hooks_.TitleDone)
                hooks_.TitleDone();
            return true;
        }
        return false;
    case TLabelEditKind::Signed:
    case TLabelEditKind::Size:
        break;
    }
    // The up-down's arrows, from the keyboard.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && upDown_) {
        upDown_->Click(key == Qt::Key_Up);
        return true;
    }
    if (enter)
        return true;
    // Shortcuts (copy, paste, ...) and keys that type nothing are not filtered.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = k->text();
    if (key == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint())
        return false;
    const QChar c = text.at(0);
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (kind_ == TLabelEditKind::Size) {
        // Two digits at most by hand: Backspace (or Delete) must come first.
        const auto kept = edit->text().size() - (hooks_.SizeReplacesSelection ? edit->selectedText().size() : 0);
        // With "12" fully selected, a digit passes if SizeReplacesSelection is set (kept is 0) and
        // is eaten if not (kept is 2).
        return !digit || kept >= 2;
    }
    if (digit)
        return false;
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    return !(c == QLatin1Char('-') && start == 0);
}

} // namespace jorvane
