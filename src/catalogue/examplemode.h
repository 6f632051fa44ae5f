#pragma once
// Example mode of the pad family (the calculator's own buttons and the pads): a click shows an
// example of the operator instead of inserting it, numeric ones in the examples window, graphic
// ones in the graph windows the member is attached to; insert-example mode inserts the text of
// the next example; the illustration items show one example on request.
#include <QRect>
#include <QString>

#include "language/optable/operatorexamples.h"

namespace jorvane {

// The member's words: the examples window's title and the graph windows' caption phrase.
QString ExampleWindowTitle(int kind);
QString ExampleCaptionPhrase(int kind);

// The label line of an example: "illustration", k "/" n, "de" and the operator's name.
QString ExampleLabelLine(int index, int count, const QString &name);
// The operator's name in a label line: the text after " de ", cut before "(" or "[" when it has
// two characters or more.
QString ExampleLabelName(const QString &label);
// Where the examples window goes beside the calculator (frame rectangles): to its right, or
// below it for the calculator's own example mode and illustration items; kept on the screen with
// 30 pixels free at its bottom. The window takes the calculator's width.
QRect ExamplesWindowPlace(QRect calculator, int height, QSize screen, bool below);

// "Exemple" of the member of that kind: enters or leaves example mode.
void cmdExemplesClick(int kind);
// A button clicked in example mode: its next example shown.
void ExemplesAffiche(int kind, const QString &caption);
// Insert-example mode: the text of the button's next example (empty when none).
QString ExemplesInserer(int kind, const QString &caption);
// "voir une illustration numérique" (graphic false) or "... graphique" of a button's menu.
void TBItemExempleClick(int kind, const QString &caption, bool graphic);
// The same items of a graph window's entry menu for the operator named by pattern: a numeric
// example goes to the examples window; the first graphic example is returned for the window
// to show (not Found when none, or for a numeric one).
TOperatorExample EntryMenuIllustration(const QString &pattern, bool graphic);

} // namespace jorvane
