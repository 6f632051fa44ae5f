#pragma once
// Example mode of the pad family (the calculator's own buttons and the pads): a click shows an
// example of the operator instead of inserting it, numeric ones in the examples window, graphic
// ones in the graph windows the member is attached to; insert-example mode inserts the text of
// the next example; the illustration items show one example on request.
#include <QString>

namespace jorvane {

// The member's words: the examples window's title and the graph windows' caption phrase.
QString ExampleWindowTitle(int kind);
QString ExampleCaptionPhrase(int kind);

// "Exemple" of the member of that kind: enters or leaves example mode.
void cmdExemplesClick(int kind);
// A button clicked in example mode: its next example shown.
void ExemplesAffiche(int kind, const QString &caption);
// Insert-example mode: the text of the button's next example (empty when none).
QString ExemplesInserer(int kind, const QString &caption);
// "voir une illustration numérique" (graphic false) or "... graphique" of a button's menu.
void TBItemExempleClick(int kind, const QString &caption, bool graphic);

} // namespace jorvane
