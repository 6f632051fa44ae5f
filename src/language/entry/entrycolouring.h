#pragma once
// Redrawing an entry from its tokens in the colours of their classes, writing a message or a
// value into a result box, and marking the tokens the compilation added.
#include "language/engine/commondecl.h"
#include "values/complexdata.h"

#include <QString>

namespace jorvane {

class CFcomposite;
class IEntryEditor;

// Rewrites the control from the head text and the tokens of `function`: the head in `textColour`
// (in `errorColour` where its flag is cleared when `markHeadErrors`), "=", then each token in
// the colour of its class, an invalid one (`tokenValid` false) in `errorColour`. Only a rich text
// control is redrawn.
void RedrawEntryColoured(IEntryEditor *control, int backgroundColour, int textColour,
                         const QString &headText, int operatorColour, int realColour,
                         int imaginaryColour, int errorColour, const CFcomposite &function,
                         const std::vector<bool> &tokenValid, const TBoolArray &headFlags,
                         bool markHeadErrors);

// An error text in the error colour, or the value in the colours of the result.
void ShowInResultBox(IEntryEditor *control, bool isError, const QString &text,
                     const TComplexData &value);

// Colours the text of every token whose inserted flag is set, starting after the head and its
// "=", and gives the control the background of added text.
void HighlightInsertedTokens(IEntryEditor *control, const QString &headText,
                             const CFcomposite &function);

} // namespace jorvane
