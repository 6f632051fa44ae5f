#pragma once
// What the entry-line analysis needs of the graph windows: the functions a window draws, its
// surfaces (3D), its caches, annotations, menus and redraw, and the window a drawing command
// acts on. The core never sees a widget: the 2D and 3D windows implement IGraphWindow, the
// window layer installs an IGraphHost that hands them out by window number. Tests use fakes.
#include "language/optable/operatortable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace jorvane {

class CFcomposite;
class IFunctionOwner;

// Window numbers of the graph windows (the analysis's WindowNumber).
enum TGraphWindowNumber : int {
    gwMain2D = 1,
    gwClone2D = 2,
    gwMain3D = 5,
    gwClone3D = 6,
};

// The functions a graph window draws, in drawing order, and what links them to its entries.
struct TGraphFunctionList {
    std::vector<CFcompositePtr> Functions; // owned copies; FunctionCount is their number
    std::vector<int> FunctionOrder;         // the function indices, back (drawn first) to front
    // (entry index, function index): the entry of the window's list that produced a function.
    std::vector<std::pair<int, int>> EntryFunctionPairs;
    bool AddFunctions = false; // add mode (keep earlier functions); replace mode when false

    int FunctionCount() const { return int(Functions.size()); }
    // The function index of the last pair whose entry index is `entryIndex`; -1 when none.
    int IsThisIndiceADrawnFunction(int entryIndex) const;
    // Function r has left Functions: it leaves the drawing order and the pairs, and every
    // later function index moves down one place.
    void DropFunctionIndex(int r);
    // Erases what entry `entryIndex` drew, one function at a time: remove(f) takes function f
    // out (with whatever the window keeps for it) and calls DropFunctionIndex, so that a second
    // pair of the entry still names its own function. Then every later entry moves down one
    // place. The number of the entry's pairs.
    int RemoveEntryFunctions(int entryIndex, const std::function<void(int)> &remove);
};

// One graph window (2D or 3D, main or clone). Surface members do nothing in a 2D window.
class IGraphWindow {
public:
    virtual ~IGraphWindow() = default;
    virtual bool Is3D() const = 0;
    // The owner handed to the window's new functions (their defaults come from it).
    virtual IFunctionOwner *FunctionOwner() = 0;
    virtual TGraphFunctionList &FunctionList() = 0;

    // ---- Surfaces (3D): one per function, at the function's index.
    // Makes the surface of function `index` by its nature (explicit, parametric or data, with
    // the window's callbacks) and sets it up. False when a data surface refuses its data; the
    // surface is then not kept.
    virtual bool MakeHeightField(int index) = 0;
    // Removes the surface of function `index` from the scene and frees it.
    virtual void RemoveHeightField(int index) = 0;
    virtual void RemoveAllHeightFields() = 0;
    // Surface `i` becomes a copy of surface `j` (made again when their kinds differ); a
    // parametric surface is set up again for its new index.
    virtual void TabHeightFieldAssign(int i, int j) = 0;
    // Exchanges the surfaces of functions `i` and `j` (they follow their functions).
    virtual void ExchangeHeightFields(int i, int j) = 0;

    // ---- Samples (2D): forgets the samples kept under this expression text.
    virtual void ClearSampleCacheKey(const QString &expressionText) = 0;

    // ---- Status of the window's entry box.
    virtual void SetAnalysisState(int state) = 0;
    virtual void LabelErreurHasNewText(const QString &text) = 0;
    // The memorise offer of the window's entry: its button and menu item take the caption and
    // show; an empty caption withdraws it.
    virtual void SetMemoriseOffer(const QString &caption) { (void)caption; }
    // The text of the entry box and the status shown under it (the history record of an entry
    // is made of them).
    virtual QString EntryText() const { return {}; }
    virtual QString StatusText() const { return {}; }

    // ---- Entry list: the window's buttons and caret follow its list and index.
    virtual void EntryAppended() = 0;
    virtual void UpdateCursorAndBlockPos(bool showEntryNumber) = 0;
    virtual void EntryCommandsAfterStore() = 0;

    // ---- Redraw.
    // The entry's function is function `index` (the one it added, redefined or drew again);
    // the redraw that follows draws it. A window that reports what was drawn keeps it.
    virtual void EntryFunctionStored(int index) { (void)index; }
    // The domain tool window commits its edits (when it exists and is not refreshing them).
    virtual void CommitDomainEdits() = 0;
    // Replace mode: drops the text, bitmap, fill-zone and arrow objects not marked to be kept.
    virtual void DropUnkeptObjects() = 0;
    // Full redraw of the graph into its image and onto the screen.
    virtual void Redraw() = 0;
    // The per-function menu and the colours tool window's function menu.
    virtual void RebuildFunctionMenus() = 0;
};

// The graph windows as the analysis reaches them.
class IGraphHost {
public:
    virtual ~IGraphHost() = default;
    // The window of that number (gwMain2D, gwClone2D, gwMain3D, gwClone3D); nullptr when it
    // does not exist.
    virtual IGraphWindow *GraphWindow(int windowNumber) = 0;
    // The host this one hands the other window numbers to (window layers chain their hosts);
    // nullptr at the end of the chain.
    virtual IGraphHost *NextGraphHost() const { return nullptr; }
};

// nullptr while no graph window layer is attached.
IGraphHost *graphHost();
void setGraphHost(IGraphHost *host);
// Whether the host is the installed one or one the installed chain hands numbers to (a window
// layer installs itself once, or its chain would loop).
bool GraphHostInstalled(const IGraphHost *host);
// The window of that number, or nullptr without host or window.
IGraphWindow *graphWindow(int windowNumber);

// The window a drawing command acts on while its handler runs; nullptr at any other time. The
// command pass sets it around the handler call, the drawing handlers read it.
IGraphWindow *drawingTarget();

// Sets the drawing target for the life of the object and restores the previous one.
class TDrawingTargetScope {
public:
    explicit TDrawingTargetScope(IGraphWindow *window);
    ~TDrawingTargetScope();
    TDrawingTargetScope(const TDrawingTargetScope &) = delete;
    TDrawingTargetScope &operator=(const TDrawingTargetScope &) = delete;

private:
    IGraphWindow *previous_;
};

// The entry list and current index of a graph window in entryLists() (both nullptr for any
// other window number).
struct TGraphEntryList {
    QStringList *Texts = nullptr;
    int *Index = nullptr;
};
TGraphEntryList GraphEntryList(int windowNumber);

} // namespace jorvane
