#pragma once
// The typing aids of the entry edits, shared by every window that has an expression box: the
// completion list of operator names, the argument hint inside an operator call and the hover
// description of an operator name. A window keeps its three pop-ups in its own fields and hands
// them here with a TTypingAids.
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "language/hosts/analysishost.h"

class QKeyEvent;
class QWidget;

namespace jorvane {

class TEntryRichEdit;
class TOpPopupDownComboList;
class TOperatorKeyboardInfoWindow;
class TOperatorInfoWindow;

// ---- What the aids compute from the text (no window involved)

// The name being typed at the end of text (the text before the caret followed by the typed
// character, or by character 8 for a Backspace already applied).
struct TNameCompletion {
    bool Quoted = false;      // the caret stands inside a quoted text
    int PrefixLength = 0;     // 0: no name of two characters or more is being typed
    int PrefixStart = 0;      // 1-based position of the prefix in text
    QString Prefix;           // in lower case
    QString Shortest;         // the shortest name beginning with Prefix
    QStringList Names;        // every name beginning with Prefix, in list order
    bool Complete() const { return Names.size() == 1 && Shortest.size() == PrefixLength; }
};
TNameCompletion NameCompletionFor(const QString &text);

// The argument hint for the text before the caret and the whole text of the edit.
struct TArgumentHint {
    bool Shown = false;
    QString Name;             // the operator called
    QStringList Lines;        // one per argument
    int Selected = 0;         // 0-based line of the argument being typed
    QChar LeftPar = QLatin1Char('('), RightPar = QLatin1Char(')');
    int BracketPosition = 0;  // 1-based position of the call's bracket
};
TArgumentHint ArgumentHintFor(const QString &beforeCaret, const QString &text);

// ---- The aids of one window

struct TTypingAids {
    // The window that owns the pop-ups, and its three fields.
    QWidget *Owner = nullptr;
    TOpPopupDownComboList **CompletionList = nullptr;
    TOperatorKeyboardInfoWindow **ArgumentHintWindow = nullptr;
    TOperatorInfoWindow **HoverInfoWindow = nullptr;
    // Nothing happens while the window's guided tour runs.
    std::function<bool()> TourRunning;
    // Hover descriptions need the typing idle.
    std::function<bool()> TypingIdle;
    // The entry look of the window's edits.
    std::function<TEntryLook()> Look;
    // The operator pictures of the completion list.
    QList<QPixmap> Pictures;

    // The pop-ups whose loop runs in a frame of the aids: only that frame frees them.
    QList<const QObject *> RunningPopups;

    // What the windows were last given, as they were given it.
    TArgumentHint LastArgumentHint;
    QString LastHoverTitle, LastHoverText;
    int HoverCount = 0;
};

// A key typed into edit (the aids' completion). text: the text before the caret followed by the
// typed character; for Backspace, the text left before the caret followed by character 8. A
// typed character is inserted here.
void ExtendText(TTypingAids &aids, TEntryRichEdit *edit, const QString &text);
// Shows, moves or closes the completion list (names empty: closes it). prefixStart is 1-based.
void ShowCompletionList(TTypingAids &aids, const QStringList &names, TEntryRichEdit *edit,
                        int prefixLength, int prefixStart);
// The argument hint after a key up in edit; text is its whole text.
void ShowArgumentHint(TTypingAids &aids, TEntryRichEdit *edit, const QString &text);
// Closes the argument hint.
void CloseArgumentHint(TTypingAids &aids);
// The mouse moved over edit's viewport (at: viewport point, global: screen point).
void HoverOperatorDescription(TTypingAids &aids, TEntryRichEdit *edit, QPoint at, QPoint global);
// The completion list is open and not closing.
bool CompletionListOpen(const TTypingAids &aids);
// Hands every mouse move over edit's text to onMove (viewport point, screen point) for the
// hover description, for as long as the edit lives.
void ForwardEditorMouseMoves(TEntryRichEdit *edit, std::function<void(QPoint at, QPoint global)> onMove);

// ---- The keys of an entry edit, as every window hands them to its aids

// A key pressed in edit, after the window's own key handling: the completion when BOPLISTHINT
// is on, the program is not busy and the guided tour does not run, for a character from "!"
// (33) up to 255, or Backspace while the completion list exists, with the caret past the start
// of the text (atEndOnly: and the selection ending at the end of the text). True when the aids
// took the key: the character was inserted, or the Backspace applied, here.
bool CompletionKeyPress(TTypingAids &aids, TEntryRichEdit *edit, QKeyEvent *event, bool atEndOnly);
// A key released in edit: the argument hint when BOPARGHINT is on and the program is not
// busy. Enter never asks for it; with editingKeysRest neither do Backspace, Clear, Ctrl, Alt,
// Esc and Delete.
void ArgumentHintKeyRelease(TTypingAids &aids, TEntryRichEdit *edit, int key, bool editingKeysRest);

// The calculator's guided tour, as the other windows' aids ask about it (false when no probe).
void SetGuidedTourProbe(std::function<bool()> probe);
bool GuidedTourRunning();

} // namespace jorvane
