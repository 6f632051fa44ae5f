#pragma once
// The third bar under a graph window's entry: a little figure and the state's text in the colour
// the text options give that state.
#include <QRect>
#include <QString>

class QPainter;

namespace jorvane {

// Draws the bar for the entry state (0 .. 7; others are held at the ends) in rectangle r and
// returns the width the text needs, 0 when it is one character or less.
int DrawEntryStatePanel(QPainter &p, const QRect &r, int state, const QString &text);

} // namespace jorvane
