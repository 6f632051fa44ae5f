// "&Nouveau" and "Fe&rmer" of every window.
#include "graphwidgets/documents/workcommands.h"

#include <array>

#include "common/program/dialogs.h"
#include "documents/documentcommands.h"
#include "documents/documenthosts.h"

namespace jorvane {

namespace {

// The parts of the graph windows, by kind: the 2D windows first, then the 3D ones.
std::array<std::function<void(bool)>, 2> &graphWindowsDocumentReset()
{
    static std::array<std::function<void(bool)>, 2> resets;
    return resets;
}

void resetGraphWindows(bool newDocument)
{
    for (const std::function<void(bool)> &reset : graphWindowsDocumentReset())
        if (reset)
            reset(newDocument);
}

} // namespace

void SetGraphWindowsDocumentReset(TGraphKind kind, std::function<void(bool newDocument)> reset)
{
    graphWindowsDocumentReset()[kind == TGraphKind::Graph2D ? 0 : 1] = std::move(reset);
}

bool NewDocumentCommand()
{
    if (!busyState().CanChangeWorkspace())
        return false;
    IDocumentWindows &w = documentWindows();
    TDocumentState &d = documentState();
    if (!w.Modified() && d.DocumentFileName.isEmpty())
        return false;
    if (AskSaveChanges().Cancelled)
        return false;
    ResetWorkspace();
    // The graph windows go back to the default parameters, then are erased.
    resetGraphWindows(true);
    d.DocumentFileName.clear();
    w.SetModified(false);
    w.UpdateAllWindowCaptions();
    return true;
}

bool CloseDocumentCommand()
{
    if (!busyState().CanChangeWorkspace())
        return false;
    IDocumentWindows &w = documentWindows();
    TDocumentState &d = documentState();
    if (d.DocumentFileName.isEmpty())
        return false;
    if (AskSaveChanges().Cancelled)
        return false;
    ResetWorkspace();
    // The graphs are erased; their settings stay.
    resetGraphWindows(false);
    d.DocumentFileName.clear();
    // The untitled work left counts as modified.
    w.SetModified(true);
    w.UpdateAllWindowCaptions();
    return true;
}

} // namespace jorvane
