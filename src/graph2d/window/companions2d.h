#pragma once
// What the 2D window's menus open beyond the window itself: its option tool windows, the value
// export dialog and viewer, and the calculator's own commands (history, text options, entry
// font, menu icons, stored-operator files). Each is reached through a small interface with a
// settable factory or link: while none is installed the items that need it are present and
// disabled, and tests install fakes.
#include <QList>
#include <QPixmap>
#include <QString>

#include "graphwidgets/links/calculatorlinks.h"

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

// The entry font of the text options applied to every expression entry of the program and shown
// by every font bar (sender: the control that changed it, left as it is).
void ApplyEntryFontToAll(QObject *sender);

// Plays a video file in "Visualisation vidéo" for a window (the owner of the player); false
// when the player failed. Installed at start-up; while none is, videos are refused as files
// of unknown kind.
using TVideoPlayer2D = std::function<bool(QWidget *owner, const QString &fileName)>;
void SetVideoPlayer2D(TVideoPlayer2D player);
const TVideoPlayer2D &videoPlayer2D();

// The program's recent pictures (kept by the calculator window), when the list exists.
TRecentFileList *RecentPictureList();
// The picture-file question of the graph windows ("Ouverture d'une image..."), remembering the
// folder and the extension; load reads the chosen file (failed: it could not be read).
void AskObjectPictureFile(QWidget *owner, QImage &picture, bool &failed,
                          const std::function<void(const QString &, QImage &, bool &)> &load);

// What Open makes of a file: by its extension (in lower case), else by the header at its
// start ("Unknown": neither a document nor an operator file).
enum class TOpenFileKind { Document, Operators, Table, Picture, Video, Unknown };
TOpenFileKind OpenFileKind(const QString &fileName);
// The entry that draws a table file: point_hist(openfile_tab("<path>")<after>) as a curve, or
// point_hist3d(...) as a surface, with the operators' names of the table; empty when the path
// holds a double quote (it could not be written between the quotes) or an operator is missing.
QString OpenTableEntryText(const QString &fileName, bool surface, const QString &after = {});

// The web page of the program ("" hides its item).
QString MainWebSiteAddress2D();
// Opens the program's web page (a web address only), when it has one.
void OpenMainWebSite2D();

// "&Nouveau" and "Fe&rmer" of every window: the question about unsaved changes, the
// workspace reset, then the graph windows (defaults and erased for a new work, erased for a
// closed one). False when refused or cancelled, or when there was nothing to do.
bool NewDocumentCommand();
bool CloseDocumentCommand();
// The graph windows of the other kind (the 3D ones) take their part of both commands once the
// 2D windows took theirs: newDocument true for New (default parameters, then erased), false
// for Close (erased, parameters kept).
void SetOtherGraphsDocumentReset(std::function<void(bool newDocument)> reset);

} // namespace jorvane
