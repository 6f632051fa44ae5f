// Example mode of the calculator's own buttons: the clicks that the "Exemple" and "Insérer"
// switches change (the switches are those of the calculator's member of the pad family).
#include "calculator/main/tform1.h"

#include "catalogue/examplemode.h"
#include "catalogue/padwindows.h"
#include "controls/entries/entryrichedit.h"

namespace jorvane {

bool TForm1::ExampleModeClick(const QString &caption, bool twoOperands)
{
    TPadSwitches *member = PadMember(pkStandard);
    if (!member)
        return false;
    if (member->DragMode)
        return true; // the button is dragged instead
    if (member->ExampleMode && (twoOperands || caption.size() > 1)) {
        ExemplesAffiche(pkStandard, caption);
        return true;
    }
    if (!member->InsertExampleMode)
        return false;
    const QString text = ExemplesInserer(pkStandard, caption);
    // The first graph window in operator mode, else the expression box.
    if (const TPadTarget graph = OperatorModeTarget(); graph.Edit) {
        padWindows()->HideMemorise(graph.Window);
        InsertIntoEntryEdit(graph.Edit, padWindows()->EntryLook(graph.Window), text, text);
    } else {
        WithdrawMemoriseOffer();
        InsertIntoEntryEdit(RichEditExpression_, EntryLook(), text, text);
    }
    return true;
}

} // namespace jorvane
