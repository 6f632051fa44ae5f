#pragma once
// What the 2D window's menus open beyond the window itself: its option tool windows, the value
// export dialog and viewer, and the calculator's own commands (history, text options, entry
// font, menu icons, stored-operator files). Each is reached through a small interface with a
// settable factory or link: while none is installed the items that need it are present and
// disabled, and tests install fakes.
#include <QList>
#include <QPixmap>
#include <QString>

#include "graphwidgets/documents/pictureopen.h"
#include "graphwidgets/documents/workcommands.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "graphwidgets/menus/filemenus.h"

class QObject;

#include <functional>
#include <memory>

class QWidget;

namespace jorvane {

class TFGraphiques;
class TRecentFileList;

// The three dockable option tool windows of a graph window.
enum TOptionToolKind : int { otkAxes, otkLabels, otkColors };
inline constexpr int OptionToolKindCount = 3;

class IOptionToolWindow2D {
public:
    virtual ~IOptionToolWindow2D() = default;
    virtual void ShowToolWindow() = 0;
    virtual void HideToolWindow() = 0;
    virtual bool ToolWindowVisible() const = 0;
    // The colours window: its controls and its palette read again from the graph.
    virtual void AllRefresh() {}
    // The graduations window: every control read again from the graph.
    virtual void UpdateAllComponent() {}
    // The edits read again from the graph at each redraw (labels and domain windows).
    virtual void RefreshEdit() {}
    // The colours window: its function menu rebuilt after an analysis.
    virtual void FunctionsRefresh() {}
    // The domain window: its pending edits committed (before an entry line is analysed).
    virtual void CommitEdits() {}
};
// Makes the tool window of that kind for a graph window (nullptr: could not be made).
using TOptionToolFactory =
    std::function<std::unique_ptr<IOptionToolWindow2D>(TFGraphiques &owner, TOptionToolKind kind)>;
void SetOptionToolFactory(TOptionToolFactory factory);
const TOptionToolFactory &optionToolFactory();

// The export of the drawn functions' values as text: runs modally on the window's copy of the
// dialog's settings, which it gives back whatever the user answered.
class ITabExportDialog2D {
public:
    virtual ~ITabExportDialog2D() = default;
    virtual void Execute() = 0;
};
using TTabExportFactory = std::function<std::unique_ptr<ITabExportDialog2D>(TFGraphiques &owner)>;
void SetTabExportFactory(TTabExportFactory factory);
const TTabExportFactory &tabExportFactory();

// The viewer of the drawn functions' values ("Données numériques des fonctions 2D tracées"),
// one per graph window, kept once made.
class ITabViewer2D {
public:
    virtual ~ITabViewer2D() = default;
    virtual bool Minimised() const = 0;
    virtual void Restore() = 0;
    virtual void ShowViewer() = 0;
    // Shown on the screen: the window's redraws rebuild it (DataRefresh).
    virtual bool ViewerVisible() const { return false; }
    virtual void DataRefresh() {}
};
using TTabViewerFactory = std::function<std::unique_ptr<ITabViewer2D>(TFGraphiques &owner)>;
void SetTabViewerFactory(TTabViewerFactory factory);
const TTabViewerFactory &tabViewerFactory();

// The one-function writers of the per-function export items (table file, Excel workbook).
struct TFunctionTableWriters {
    std::function<bool(TFGraphiques &window, int index)> TableFile;
    std::function<bool(TFGraphiques &window, int index)> Excel;
};
TFunctionTableWriters &functionTableWriters();


} // namespace jorvane
