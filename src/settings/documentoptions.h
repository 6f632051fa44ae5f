#pragma once
// The text and hint options as documents keep them, for the window layer's document host.
#include "documents/documentblocks.h"

namespace jorvane {

// The current options; the character set comes from the font catalogue.
TDocumentTextOptions DocumentTextOptions();
TDocumentHintOptions DocumentHintOptions();

// Restores the options a document holds. Values the option dialogs could not give (a colour
// that is neither plain nor a system colour, a size outside 1..400, an empty font name) keep
// the current ones. The shared entry fonts follow the text options (the character set looked
// up again by name), the application's hints the hint switch and colour.
void RestoreDocumentTextOptions(const TDocumentTextOptions &text);
void RestoreDocumentHintOptions(const TDocumentHintOptions &hint);

} // namespace jorvane
