#pragma once
// The third bar under a graph window's entry: a little figure and the state's text in the colour
// the text options give that state.
#include <QRect>
#include <QString>

class QFont;
class QPainter;

namespace jorvane {

class TEntryStatusBar;

// Draws the bar for the entry state (0 .. 7; others are held at the ends) in rectangle r.
void DrawEntryStatePanel(QPainter &p, const QRect &r, int state, const QString &text);
// The width the bar needs to show text whole in the bar's font: 0 when the text is one
// character or less.
int EntryStatePanelWidth(const QFont &font, const QString &text);

// The hint of the bar: "Status de l'entrée en cours" while it shows one of the texts that say
// no more than the state of the entry; otherwise its text itself, so that a long message can be
// read whole.
QString EntryStatusHint(const QString &panelText);
// The bar's hint follows its text each time the mouse comes over it, and shows over a window
// that is not the active one as well.
void FollowEntryStatusHint(TEntryStatusBar *bar);

// What the bar shows for the state and text an entry was given. While the window's picture
// stops short of its last column (its plot stopped, or the window closed during the plot), a
// state that says the function is drawn ("analysé et tracé", "fonction actuellement tracée")
// shows as the typing state with "tracé incomplet" instead.
struct TEntryStatusShown {
    int State = 4;
    QString Text;
};
TEntryStatusShown EntryStatusShown(int state, const QString &text, bool pictureIncomplete);

} // namespace jorvane
