#include "graphwidgets/documents/calculatorworkspace.h"

#include "common/files/binaryfields.h"
#include "controls/entries/entryrichedit.h"
#include "documents/calculatorstate.h"
#include "graphwidgets/menus/entryfontbar.h"
#include "settings/documentoptions.h"

namespace jorvane {

void TCalculatorDocumentWorkspace::WriteCalculatorState(BinaryWriter &f)
{
    jorvane::WriteCalculatorState(f);
}

PendingSectionPtr TCalculatorDocumentWorkspace::ReadCalculatorState(BinaryReader &f, const QString &version)
{
    return ReadCalculatorStateSection(f, version);
}

TDocumentTextOptions TCalculatorDocumentWorkspace::TextOptions() const
{
    return DocumentTextOptions();
}

TDocumentHintOptions TCalculatorDocumentWorkspace::HintOptions() const
{
    return DocumentHintOptions();
}

void TCalculatorDocumentWorkspace::RestoreTextOptions(const TDocumentTextOptions &text)
{
    RestoreDocumentTextOptions(text);
}

void TCalculatorDocumentWorkspace::RestoreHintOptions(const TDocumentHintOptions &hint)
{
    RestoreDocumentHintOptions(hint);
}

void TCalculatorDocumentWorkspace::DocumentApplied()
{
    // The document's entry font reaches every window, as a change from no control would; the
    // carets stay where the document put them.
    const TEntryCaretsKept carets;
    ApplyEntryFontToAll(nullptr);
}

} // namespace jorvane
