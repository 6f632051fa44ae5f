/*
 * Decides which window and edit receive a pad's text, inserts it there, and keeps the pads' mode
 * switches consistent. Windows are reached only through the interface pointer in padWindows();
 * while it is null, the target functions return an empty target and insertion fails. The pointer,
 * the drop target and the member table are shared process-wide state, so a drop handler must set
 * DropTarget() before it asks for a dropped insertion.
 */
#include "catalogue/padwindows.h"

#include <QAction>

#include "controls/entries/entryrichedit.h"

namespace jorvane {

QString PadName(int kind)
{
    static const char *const names[PadKindCount] = {
        "Fonctions standard", "Fonctions et polynômes étendus", "Intégrales elliptiques..",
        "Constantes", "Opérateurs de tableaux", "Commandes"};
    return kind >= 0 && kind < PadKindCount ? QString::fromUtf8(names[kind]) : QString();
}

QString PadWindowName(int window)
{
    static const char *const names[PadWindowCount] = {"Jorvane", "Graphique 2D", "Clône graphique 2D",
                                                      "Graphique 3D", "Clône graphique 3D"};
    return window >= 0 && window < PadWindowCount ? QString::fromUtf8(names[window]) : QString();
}

IPadWindows *&padWindows()
{
    static IPadWindows *windows = nullptr;
    return windows;
}

QPointer<TEntryRichEdit> &DropTarget()
{
    static QPointer<TEntryRichEdit> target;
    return target;
}

namespace {

void setItem(QAction *a, bool enabled, bool checked)
{
    if (!a)
        return;
    a->setEnabled(enabled);
    a->setChecked(checked);
}

std::array<TPadSwitches *, PadKindCount> &members()
{
    static std::array<TPadSwitches *, PadKindCount> m{};
    return m;
}

} // namespace

void TPadSwitches::cmdglisserdeposerClick()
{
    DragMode = !DragMode;
    if (Glisser)
        Glisser->setChecked(DragMode);
    // With both switches on, turning one off matches neither branch, so Exemple stays disabled
    // until the second goes off too.
    if (DragMode)
        setItem(Exemple, false, false);
    else if (!InsertExampleMode)
        setItem(Exemple, true, false);
}

void TPadSwitches::cmdExemplesInsererClick()
{
    InsertExampleMode = !InsertExampleMode;
    if (Inserer)
        Inserer->setChecked(InsertExampleMode);
    if (InsertExampleMode)
        setItem(Exemple, false, false);
    else if (!DragMode)
        setItem(Exemple, true, false);
}

void TPadSwitches::SetExampleMode(bool on)
{
    ExampleMode = on;
    if (on) {
        // Cleared along with the ticks, so leaving example mode re-enables both items without
        // reviving an earlier mode.
        DragMode = false;
        InsertExampleMode = false;
        setItem(Exemple, true, true);
        setItem(Glisser, false, false);
        setItem(Inserer, false, false);
    } else {
        setItem(Exemple, true, false);
        if (Glisser)
            Glisser->setEnabled(true);
        if (Inserer)
            Inserer->setEnabled(true);
    }
}

void RegisterPadMember(TPadSwitches *member)
{
    if (member && member->Kind >= 0 && member->Kind < PadKindCount)
        members()[size_t(member->Kind)] = member;
}

void UnregisterPadMember(TPadSwitches *member)
{
    // Matched by pointer, not by kind: a newer member registered under the same kind keeps its
    // slot when the older one leaves.
    for (TPadSwitches *&m : members())
        if (m == member)
            m = nullptr;
}

TPadSwitches *PadMember(int kind)
{
    return kind >= 0 && kind < PadKindCount ? members()[size_t(kind)] : nullptr;
}

TPadTarget PadClickTarget(int kind)
{
    IPadWindows *w = padWindows();
    if (!w)
        return {};
    // Relies on the enum order; unlike OperatorModeTarget, it does not skip a minimised window.
    for (int window = pwGraph2D; window <= pwClone3D; ++window)
        if (w->Exists(window) && w->Visible(window) && w->Attached(window, kind))
            return {window, w->FunctionEdit(window)};
    return {pwCalculator, w->FunctionEdit(pwCalculator)};
}

TPadTarget OperatorModeTarget()
{
    IPadWindows *w = padWindows();
    if (!w)
        return {};
    for (int window = pwGraph2D; window <= pwClone3D; ++window)
        if (w->Exists(window) && w->Visible(window) && !w->Minimised(window) && w->Attached(window, pkStandard))
            return {window, w->FunctionEdit(window)};
    return {};
}

TPadTarget PadDropTarget()
{
    IPadWindows *w = padWindows();
    TEntryRichEdit *edit = DropTarget();
    if (!w || !edit)
        return {};
    const int owner = w->OwnerOf(edit);
    if (owner == pwCalculator)
        return {owner, edit};
    // A drop on another edit of a graph window is redirected to its function edit, while the
    // calculator keeps the exact edit.
    if (owner > pwCalculator && owner < PadWindowCount)
        return {owner, w->FunctionEdit(owner)};
    return {};
}

bool InsertFromPad(int kind, bool dropped, const QString &text, const QString &prefix)
{
    IPadWindows *w = padWindows();
    const TPadTarget t = dropped ? PadDropTarget() : PadClickTarget(kind);
    if (!w || t.Window < 0 || !t.Edit)
        return false;
    // Skipped when a drop landed on a different calculator edit, since the expression is then not
    // what changes.
    if (t.Window == pwCalculator && t.Edit == w->FunctionEdit(pwCalculator))
        w->CalculatorExpressionChange();
    w->HideMemorise(t.Window);
    InsertIntoEntryEdit(t.Edit, w->EntryLook(t.Window), text, prefix);
    return true;
}

} // namespace jorvane
