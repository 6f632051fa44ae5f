/*
 * Completes operator names as they are typed, and shows argument hints and hover descriptions over
 * a TEntryRichEdit. CompletionKeyPress builds the text before the caret plus the typed character,
 * or a character 8 standing for a backspace, and ExtendText looks it up, inserts, colours and
 * drops the list. ArgumentHintKeyRelease works on the text as the key left it. The pop-ups can run
 * event loops of their own, so these functions may be re-entered while an earlier call still
 * waits. TTypingAids therefore shares the current pop-up pointers and RunningPopups, and a running
 * pop-up is deleted by the frame that runs it.
 */
#include "catalogue/typingaids.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>

#include "catalogue/infowindow.h"
#include "catalogue/keyboardinfowindow.h"
#include "catalogue/virtualkeyboard.h"
#include "common/program/dialogs.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/infohover.h"
#include "controls/entries/operatorwordfinder.h"
#include "controls/entries/oppopupdowncombolist.h"
#include "controls/popups/popupwindow.h"
#include "language/entry/argumenthints.h"
#include "language/optable/combolist.h"
#include "language/optable/helptables.h"
#include "language/optable/oplookup.h"
#include "language/entry/opnametext.h"
#include "language/optable/operatortable.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

// An argument hint never lists more lines than this, whatever the table says.
constexpr int MaxHintLines = 64;

// These characters end the backward scan for a name: space, no-break space, quotes, guillemets,
// brackets, arithmetic signs and punctuation. Whatever is not listed, digits and the underscore
// included, counts as part of a name.
bool isNameDelimiter(QChar c)
{
    switch (c.unicode()) {
    case u' ': case 160: case u'"': case 0x00AB: case 0x00BB: case u'(': case u')':
    case u'*': case u'+': case u',': case u'-': case u'.': case u'/': case u':':
    case u';': case u'=': case u'[': case u']': case u'^':
        return true;
    default:
        return false;
    }
}

// The straight quote and both guillemets count alike, since the caller only needs the parity of
// all quotes before the caret.
bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c.unicode() == 0x00AB || c.unicode() == 0x00BB;
}

// The friend test of the on-screen keyboard while its window is shown.
TPopupMessageHook keyboardFriend()
{
    // An empty hook comes back when the keyboard is absent or hidden. Callers ask once, when they
    // create a pop-up, and leave its own hook alone if the result is empty.
    const TFVirtualKeyBoard *kb = FVirtualKeyBoard();
    if (kb && kb->isVisible())
        return popupHooks().FriendMessage;
    return TPopupMessageHook();
}

// Screen point one pixel above the top-left corner of the character at position (0-based).
QPoint anchorOf(const TEntryRichEdit *edit, int position)
{
    // characterCount() includes the final block separator, so the last valid cursor position is
    // one less. The clamp matters because QTextCursor ignores a position out of range and would
    // stay at 0.
    QTextCursor c(edit->document());
    const int last = std::max(0, edit->document()->characterCount() - 1);
    c.setPosition(std::clamp(position, 0, last));
    const QRect r = edit->cursorRect(c);
    return edit->viewport()->mapToGlobal(QPoint(r.left(), r.top() - 1));
}

int textHeight(const TEntryRichEdit *edit, const QString &sample)
{
    return QFontMetrics(edit->currentFont()).boundingRect(sample).height();
}

// The visual line (0-based over the whole text) of a position.
int visualLine(const TEntryRichEdit *edit, int position)
{
    const QTextDocument *doc = edit->document();
    const QTextBlock block = doc->findBlock(std::max(0, position));
    if (!block.isValid())
        return 0;
    int line = block.firstLineNumber();
    if (const QTextLayout *layout = block.layout()) {
        const QTextLine l = layout->lineForTextPosition(position - block.position());
        if (l.isValid())
            line += l.lineNumber();
    }
    return line;
}

// Inserts a typed character as the edit would: in place of the selection, in the typing look.
void insertTyped(TEntryRichEdit *edit, QChar c)
{
    edit->insertPlainText(QString(c));
    edit->ensureCursorVisible();
}

// Gives a span its colour, leaving the caret and the typing look as they were.
void colourSpan(TEntryRichEdit *edit, int start, int length, TColor color)
{
    if (start < 0 || length <= 0)
        return;
    // SetTextColor may disturb the look of the next typed characters, so the typing format is
    // saved first and put back after. An empty span or a negative start is ignored.
    const TRichCharFormat typing = edit->TypingFormat();
    edit->SetTextColor(start, length, color);
    edit->SetTypingFormat(typing);
}

// Marks a pop-up as run by the current frame for the frame's lifetime.
class TRunningMark {
public:
    // The same pop-up may be appended twice by nested frames. Each mark removes one entry only, so
    // the pop-up still counts as running until the outermost frame has left.
    TRunningMark(TTypingAids &aids, const QObject *popup) : aids_(aids), owner_(aids.Owner), popup_(popup)
    {
        aids_.RunningPopups.append(popup_);
    }
    ~TRunningMark()
    {
        // The aids are held by reference and die with the owner window, which may be destroyed
        // during the pop-up's loop. The QPointer tells whether the reference can still be used.
        if (owner_) // the aids go with their window
            aids_.RunningPopups.removeOne(popup_);
    }
    TRunningMark(const TRunningMark &) = delete;
    TRunningMark &operator=(const TRunningMark &) = delete;

private:
    TTypingAids &aids_;
    QPointer<QWidget> owner_;
    const QObject *popup_;
};

bool running(const TTypingAids &aids, const QObject *popup)
{
    return aids.RunningPopups.contains(popup);
}

// Works on the shared pointer itself through a reference, so clearing it here is seen by all users
// of the aids. A list with no loop running is deleted at once. One that is running only gets a
// close event, and the pointer stays set until that loop has ended.
void closeCompletionList(TTypingAids &aids)
{
    TOpPopupDownComboList *&list = *aids.CompletionList;
    if (!list)
        return;
    if (running(aids, list)) {
        // Its loop closes it and the frame that dropped it down frees it.
        if (list->FClosed)
            list = nullptr;
        else
            QCoreApplication::postEvent(list, new QCloseEvent);
        return;
    }
    delete list;
    list = nullptr;
}

TDropListLook listLook(const TTypingAids &aids)
{
    const HintOptions &o = hintOptions();
    TDropListLook look;
    look.OPLISTHINT_COLBKG = o.OPLISTHINT_COLBKG;
    look.OPLISTHINT_COLTXT = o.OPLISTHINT_COLTXT;
    look.OPLISTHINT_COLSELECTED = o.OPLISTHINT_COLSELECTED;
    look.OPLISTHINT_SIZETXT = o.OPLISTHINT_SIZETXT;
    look.OPLISTHINT_POLNAME = o.OPLISTHINT_POLNAME;
    look.OPLISTHINT_BLENDING = o.OPLISTHINT_BLENDING;
    look.OPHINT_BLENDING = o.OPHINT_BLENDING;
    if (aids.Look)
        look.Entry = aids.Look();
    return look;
}

} // namespace

// Looks for an operator name at the end of the text. The text may end with character 8, which
// marks a backspace already applied and is left out of the search. Inside an open quote only
// Quoted is set; when nothing matches, the result stays as constructed.
TNameCompletion NameCompletionFor(const QString &text)
{
    TNameCompletion r;
    const int n = int(text.size());
    const int bs = text.endsWith(QChar(8)) ? 1 : 0;
    const int i = n - bs;
    int quotes = 0;
    for (int k = 0; k < i; ++k)
        if (isQuote(text.at(k)))
            ++quotes;
    // An odd number of quotes means the caret is inside a string, where names are not completed.
    if (quotes % 2 == 1) {
        r.Quoted = true;
        return r;
    }
    const TOperatorTable &t = operatorTable();
    const TMyComboList *words = t.OperatorCompletionList.get();
    if (!words)
        return r;
    const int longest = t.CompletionMaxNameLength;
    int k = 0;
    // Walks back from the end over name characters, no further than the longest known name. The
    // test i - k >= 1 keeps the index from going below 0, also for an empty text.
    while (k < longest && i - k >= 1 && !isNameDelimiter(text.at(i - k - 1)))
        ++k;
    // Tries the longest ending first and then drops characters from its left. For "2xsi" the tries
    // are "2xsi", "xsi" and "si", so a name typed straight after other characters is still found.
    for (int c = k; c >= 1; --c) {
        const QString prefix = text.mid(i - c, c).toLower();
        const QString shortest = words->CompleteShortest(prefix);
        if (shortest.size() > 1) {
            // A match on a single letter ends the search with the prefix fields unset, so
            // ExtendText opens no list for it.
            if (c < 2)
                return r;
            r.PrefixLength = c;
            // The start is 1-based and counts the backspace marker when there is one. "2*si" gives
            // 4 - 2 + 1 = 3; the same text with the marker gives 5 - 2 + 1 = 4, and callers take
            // the extra 1 off again.
            r.PrefixStart = n - c + 1;
            r.Prefix = prefix;
            r.Shortest = shortest;
            r.Names = words->GetCompletions(prefix);
            return r;
        }
    }
    return r;
}

// Finds the call around the caret from beforeCaret, then reads the bracket itself from the full
// text. Each early return leaves Shown as constructed, and ShowArgumentHint closes the window when
// Shown is false.
TArgumentHint ArgumentHintFor(const QString &beforeCaret, const QString &text)
{
    TArgumentHint hint;
    if (beforeCaret.isEmpty() || text.isEmpty())
        return hint;
    TAnAText scan(0);
    const TArgumentFound found = scan.FindArgument(1, beforeCaret);
    const QString name = found.OperatorName;
    const int q = found.CallPosition;
    int argument = found.ArgumentIndex;
    // The call position is 1-based, so it must lie within 1 and the text size before text.at(q -
    // 1) may be read.
    if (name.isEmpty() || q < 1 || q > text.size())
        return hint;
    const TOperatorTable &t = operatorTable();
    const int row = SearchOperatorIndex(name);
    if (!t.validRow(row) || row >= int(t.OpMaxArgs.size()))
        return hint;
    const int kind = OperatorClassOfRow(row);
    const QChar bracket = text.at(q - 1);
    const bool tableCall = row == t.RowTable || name == QLatin1String("table");
    // Tables and rows of class 9 take square brackets, all others round ones. A call opened with
    // the other kind gets no hint.
    if (!tableCall && kind != 9) {
        if (bracket == QLatin1Char('['))
            return hint;
        hint.LeftPar = QLatin1Char('(');
        hint.RightPar = QLatin1Char(')');
    } else {
        if (bracket == QLatin1Char('('))
            return hint;
        hint.LeftPar = QLatin1Char('[');
        hint.RightPar = QLatin1Char(']');
    }
    const std::size_t r = std::size_t(row);
    const int sum = t.OpMinArgs[r] + t.OpExprArgs[r] + t.OpTabArgs[r];
    int lines = sum;
    // Where the maximum leaves no room for all arguments plus the reserved ones, the reserved ones
    // are taken off, except for class 9. With a sum of 3, a maximum of 3 and 1 reserved, 3 < 4
    // holds and 2 lines remain. The result can reach zero or less, which is caught below.
    if (std::abs(t.OpMaxArgs[r]) < sum + t.OpReserved[r])
        lines = kind == 9 ? t.OpMaxArgs[r] : t.OpMaxArgs[r] - t.OpReserved[r];
    const TObjetRes result = t.OpResult[r];
    // These calls are described by one line for all their arguments, so that line stays selected
    // whichever argument the caret is in.
    if (tableCall || (t.OpMinArgs[r] == 0 && (result == or_Op || result == or_Graph)) ||
        (sum == 0 && result == or_Tab && t.OpKind[r] == 9)) {
        lines = 1;
        argument = 1;
    }
    if (lines <= 0)
        return hint;
    const int helpRow = ArgHelpRowOfKey(name);
    const QStringList &help = helpLists().ArgHelpList;
    if (helpRow < 0 || helpRow >= help.size())
        return hint;
    lines = std::min(lines, MaxHintLines);
    for (int j = 1; j <= lines; ++j)
        hint.Lines << FieldAfterBars(help.at(helpRow), j);
    hint.Name = name;
    // FindArgument counts arguments from 1, while the selected line is counted from 0.
    hint.Selected = argument - 1;
    hint.BracketPosition = q;
    hint.Shown = true;
    return hint;
}

// A closed list can stay in the shared pointer until its loop has unwound, so a non-null pointer
// alone does not mean that a list is open.
bool CompletionListOpen(const TTypingAids &aids)
{
    const TOpPopupDownComboList *list = *aids.CompletionList;
    return list && !list->FClosed;
}

// Expects the typed character as the last one of the text but not yet in the edit; after a
// backspace the edit is already up to date and the text ends with character 8. The character must
// go in before any colouring, as the spans cover it.
void ExtendText(TTypingAids &aids, TEntryRichEdit *edit, const QString &text)
{
    if (!edit || (aids.TourRunning && aids.TourRunning()))
        return;
    const int n = int(text.size());
    const int bs = text.endsWith(QChar(8)) ? 1 : 0;
    const TNameCompletion found = NameCompletionFor(text);
    if (found.Quoted) {
        if (!bs && n > 0)
            insertTyped(edit, text.back());
        return;
    }
    if (found.PrefixLength < 2) {
        closeCompletionList(aids);
        ShowCompletionList(aids, QStringList(), edit, 0, 0);
        if (!bs && n > 0)
            insertTyped(edit, text.back());
        return;
    }
    if (!bs)
        insertTyped(edit, text.back());
    const TextOptions &o = textOptions();
    // Turns the 1-based start into a 0-based document position and takes the marker off. For
    // "2*si" this is 3 - 0 - 1 = 2, and with the marker 4 - 1 - 1 = 2.
    const int start = found.PrefixStart - bs - 1;
    if (found.Complete()) {
        closeCompletionList(aids);
        colourSpan(edit, start, int(found.Shortest.size()), o.COLTXT_ANAOPVAL);
        return;
    }
    // The name takes its colour before the list opens (the list runs its own loop).
    if (!found.Names.isEmpty()) {
        // A prefix as long as the shortest completion is already a whole name and gets the
        // operator colour. With "si" and a shortest name "sin", 2 differs from 3, so the two
        // characters get the typing colour.
        if (found.Shortest.size() == found.PrefixLength)
            colourSpan(edit, start, int(found.Shortest.size()), o.COLTXT_ANAOPVAL);
        else
            colourSpan(edit, start, found.PrefixLength, o.COLTXT_FRAPPE);
    }
    ShowCompletionList(aids, found.Names, edit, found.PrefixLength, found.PrefixStart - bs);
}

// Drops the list down at the 1-based prefixStart, or refreshes the one already down. An empty name
// list or a null edit closes it. A fresh drop-down returns only when the list's loop has ended, so
// the aids may be gone by then.
void ShowCompletionList(TTypingAids &aids, const QStringList &names, TEntryRichEdit *edit,
                        int prefixLength, int prefixStart)
{
    TOpPopupDownComboList *&list = *aids.CompletionList;
    if (names.isEmpty() || !edit) {
        closeCompletionList(aids);
        return;
    }
    // A closed list is not reused. If a frame further up is still inside its loop, deleting it
    // here would pull the object from under that frame, so only the pointer is dropped.
    if (list && list->FClosed) {
        if (!running(aids, list))
            delete list; // else the frame that dropped it down frees it
        list = nullptr;
    }
    if (!list) {
        list = new TOpPopupDownComboList(aids.Owner, aids.Pictures, listLook(aids));
        list->setObjectName(QStringLiteral("CompletionList"));
        if (TPopupMessageHook hook = keyboardFriend())
            list->OnListMessage = hook;
    }
    list->ClearItems();
    list->AddItems(names);
    list->FTypedLength = prefixLength;
    list->FEdit = edit;
    list->SetDropBelow(true);
    const QPoint anchor = anchorOf(edit, prefixStart - 1);
    // This is the re-entered case: a key typed while the list is down. Its loop already runs in an
    // earlier frame, so the list is only moved to the new anchor and no second loop is started.
    if (list->isVisible() && list->FListRunning) {
        list->FAnchorHeight = textHeight(edit, QStringLiteral("Lç")) + 2;
        list->ShowAt(anchor);
        return;
    }
    list->FAnchorHeight = textHeight(edit, QStringLiteral("Lçp")) + 2;
    QPointer<QWidget> owner(aids.Owner);
    QPointer<TOpPopupDownComboList> dropped(list);
    {
        // The mark has its own block so that it is gone before running() is asked below. That test
        // then finds only marks of outer frames.
        const TRunningMark mark(aids, list);
        list->DropDown(anchor);
    }
    // The owner is tested first, because running() reads the aids, which do not outlive it. The
    // list is deleted only if it still exists, is closed and no other frame runs it.
    if (!owner || !dropped || !dropped->FClosed || running(aids, dropped))
        return;
    // During the loop the shared pointer may have been set to a newer list; that one must be left
    // alone.
    if (*aids.CompletionList == dropped)
        *aids.CompletionList = nullptr;
    delete dropped.data();
}

// Hides the window at once, even when it cannot be deleted yet because its loop is still running.
// In that case the close event ends the loop and ShowArgumentHint frees the window.
void CloseArgumentHint(TTypingAids &aids)
{
    TOperatorKeyboardInfoWindow *&w = *aids.ArgumentHintWindow;
    if (!w)
        return;
    w->HideInfo();
    if (running(aids, w)) {
        // Its loop ends on the close and the frame that runs it frees it.
        if (w->Closed())
            w = nullptr;
        else
            QCoreApplication::postEvent(w, new QCloseEvent);
        return;
    }
    delete w;
    w = nullptr;
}

void ShowArgumentHint(TTypingAids &aids, TEntryRichEdit *edit, const QString &text)
{
    // An open completion list takes precedence over the argument hint. The hint window is then
    // left as it is, neither updated nor closed.
    if (!edit || CompletionListOpen(aids) || (aids.TourRunning && aids.TourRunning()))
        return;
    const int caret = edit->CaretPosition();
    const QString before = edit->Text().left(caret).toLower();
    const TArgumentHint hint = before.isEmpty() ? TArgumentHint() : ArgumentHintFor(before, text);
    if (!hint.Shown) {
        CloseArgumentHint(aids);
        return;
    }
    TOperatorKeyboardInfoWindow *&w = *aids.ArgumentHintWindow;
    if (w && w->Closed()) {
        if (!running(aids, w))
            delete w; // else the frame that runs it frees it
        w = nullptr;
    }
    if (!w) {
        w = new TOperatorKeyboardInfoWindow(aids.Owner);
        w->setObjectName(QStringLiteral("ArgumentHintWindow"));
        if (TPopupMessageHook hook = keyboardFriend())
            w->OnIsItAFriendMessage = hook;
        w->AlphaBlend = hintOptions().OPARGHINT_BLENDING;
    }
    aids.LastArgumentHint = hint;
    w->SetLines(hint.Lines);
    w->SetHintSelect(hint.Selected);
    w->HintLeftPar = hint.LeftPar;
    w->HintRightPar = hint.RightPar;
    const int bracket = hint.BracketPosition - 1;
    const int caretLine = visualLine(edit, caret);
    const int lastLine = std::max(0, edit->document()->lineCount() - 1);
    const bool below = caretLine != 0 && caretLine == lastLine && visualLine(edit, bracket) == lastLine;
    w->ShowMode = below ? iwsmDown : iwsmUP;
    const QPoint anchor = anchorOf(edit, bracket);
    QPointer<QWidget> owner(aids.Owner);
    QPointer<TOperatorKeyboardInfoWindow> shown(w);
    // A visible window is already served by an earlier frame, so it is only moved. Otherwise
    // ShowAndRun blocks here until the window closes, with the mark set meanwhile.
    if (w->isVisible()) {
        w->THeight = textHeight(edit, QStringLiteral("Lç")) + 2;
        w->ShowAt(anchor);
    } else {
        w->THeight = textHeight(edit, QStringLiteral("Lçp")) + 2;
        const TRunningMark mark(aids, w);
        w->ShowAndRun(anchor);
    }
    // Same order as for the completion list: owner first, as the aids go with it, then the window
    // itself, then whether another frame still runs it.
    if (!owner || !shown || !shown->Closed() || running(aids, shown))
        return;
    if (*aids.ArgumentHintWindow == shown)
        *aids.ArgumentHintWindow = nullptr;
    delete shown.data();
}

namespace {

class TEditorMouseMoves final : public QObject {
public:
    TEditorMouseMoves(QWidget *viewport, std::function<void(QPoint, QPoint)> onMove)
        : QObject(viewport), onMove_(std::move(onMove))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const auto *m = static_cast<QMouseEvent *>(event);
            onMove_(m->position().toPoint(), m->globalPosition().toPoint());
        }
        // Returning false lets the event go on to the editor, so selecting with the mouse works as
        // before.
        return false;
    }

private:
    std::function<void(QPoint, QPoint)> onMove_;
};

} // namespace

// Mouse tracking is needed because a widget otherwise reports moves only while a button is held.
// The filter is a child of the viewport and is destroyed with it. Call this once per edit, as a
// second call would add a second filter and report moves twice.
void ForwardEditorMouseMoves(TEntryRichEdit *edit, std::function<void(QPoint at, QPoint global)> onMove)
{
    QWidget *viewport = edit->viewport();
    viewport->setMouseTracking(true);
    viewport->installEventFilter(new TEditorMouseMoves(viewport, std::move(onMove)));
}

// Shows the description of the operator under the mouse. It gives way to typing, the guided tour,
// a visible argument hint and a hover window that is already there, so at most one is shown at a
// time.
void HoverOperatorDescription(TTypingAids &aids, TEntryRichEdit *edit, QPoint at, QPoint global)
{
    const HintOptions &o = hintOptions();
    if (!edit || !busyState().NotBusy() || !o.BOPHINT || *aids.HoverInfoWindow)
        return;
    if ((aids.TypingIdle && !aids.TypingIdle()) || (aids.TourRunning && aids.TourRunning()))
        return;
    if (const TOperatorKeyboardInfoWindow *hint = *aids.ArgumentHintWindow; hint && hint->isVisible())
        return;
    if (!FarFromLastOperatorInfo(global))
        return;
    const TCharacterAtPoint ch = CharacterAtPoint(edit, at);
    if (!ch.Found)
        return;
    int offset = 0;
    const int entry = SearchOperatorName(ch.Line, ch.Column, offset);
    const QStringList &help = helpLists().ShortHelpList;
    if (entry < 0 || entry >= help.size())
        return;
    auto *w = new TOperatorInfoWindow(aids.Owner);
    w->setObjectName(QStringLiteral("HoverInfoWindow"));
    *aids.HoverInfoWindow = w;
    w->AlphaBlend = o.OPHINT_BLENDING;
    aids.LastHoverText = StrAfterBar(help.at(entry));
    aids.LastHoverTitle = StrBeforeBar(help.at(entry));
    ++aids.HoverCount;
    w->SetHintText(aids.LastHoverText);
    w->SetHintTextTitle(aids.LastHoverTitle);
    w->THeight = ch.TextHeight + 2;
    QPointer<QWidget> owner(aids.Owner);
    QPointer<TOperatorInfoWindow> shown(w);
    // The name may begin before or after the character hit; the offset moves the anchor
    // accordingly. Owner and window are watched by QPointer, since either may be gone when this
    // call returns.
    w->ShowAt(anchorOf(edit, ch.LineStart + ch.Column + offset));
    // Without the owner the aids are gone too, so not even the shared pointer may be cleared.
    if (!owner)
        return;
    if (shown) {
        // The cursor position must be read before the window holding it is deleted.
        LastOperatorInfoPosition() = shown->LastCursorPos;
        delete shown.data();
    }
    *aids.HoverInfoWindow = nullptr;
}

// Returns true when the key has been dealt with here, text change included, and the caller must
// not pass it on. False means the edit should handle it as usual.
bool CompletionKeyPress(TTypingAids &aids, TEntryRichEdit *edit, QKeyEvent *event, bool atEndOnly)
{
    // While the guided tour runs the aids rest and the key goes to the edit as usual.
    if (!edit || !event || !hintOptions().BOPLISTHINT || !busyState().NotBusy() ||
        (aids.TourRunning && aids.TourRunning()))
        return false;
    const bool backspace = event->key() == Qt::Key_Backspace;
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Control shortcuts go to the edit. Control together with Alt is let through, because AltGr
    // can arrive that way and types ordinary characters on many keyboards.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
        return false;
    QChar typed;
    if (backspace) {
        if (!*aids.CompletionList)
            return false;
    } else {
        const QString text = event->text();
        // Accepts one character from 33 to 255, which leaves out the space, control characters and
        // keys without text. Those go to the edit.
        if (text.size() != 1 || text.at(0).unicode() < 33 || text.at(0).unicode() > 255)
            return false;
        typed = text.at(0);
    }
    QTextCursor c = edit->textCursor();
    // At the very start of the text the key goes to the edit as it is.
    if (c.selectionStart() == 0 && !(backspace && c.hasSelection()))
        return false;
    // The document's count includes the final separator. For "sin" it is 4, so a caret at 3 passes
    // and one at 2 does not.
    if (atEndOnly && c.selectionEnd() < edit->document()->characterCount() - 1)
        return false;
    if (backspace) {
        // The key is applied first: the completion follows the text that is left.
        if (c.hasSelection())
            c.removeSelectedText();
        else
            c.deletePreviousChar();
        edit->setTextCursor(c);
        const int caret = edit->CaretPosition();
        if (caret > 0)
            ExtendText(aids, edit, edit->Text().left(caret) + QChar(8));
        else
            ShowCompletionList(aids, QStringList(), edit, 0, 0);
        return true;
    }
    // The typed character replaces the selection, so the text is cut at the selection's start and
    // not at the caret. ExtendText does the insertion.
    ExtendText(aids, edit, edit->Text().left(c.selectionStart()) + typed);
    return true;
}

// Runs on release because the key has then already changed the text and moved the caret. With
// editingKeysRest set, deleting keys, modifiers and Escape leave the hint unchanged.
void ArgumentHintKeyRelease(TTypingAids &aids, TEntryRichEdit *edit, int key, bool editingKeysRest)
{
    if (!edit || !hintOptions().BOPARGHINT || !busyState().NotBusy())
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return;
    if (editingKeysRest) {
        switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Clear:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            return;
        default:
            break;
        }
    }
    ShowArgumentHint(aids, edit, edit->Text());
}

namespace {

// The probe lives in a function-local static, so it is constructed on first use whatever the order
// in which other statics are set up.
std::function<bool()> &guidedTourProbe()
{
    static std::function<bool()> probe;
    return probe;
}

} // namespace

void SetGuidedTourProbe(std::function<bool()> probe)
{
    guidedTourProbe() = std::move(probe);
}

// Without a probe set, the tour counts as not running; calling an empty std::function would throw.
bool GuidedTourRunning()
{
    const std::function<bool()> &probe = guidedTourProbe();
    return probe && probe();
}

} // namespace jorvane
