#pragma once
// The Edit menu of a graph window and its twins on the standard tool bar, the same in the 2D
// and 3D windows: which command an item runs (chosen with its caption each time the menu is
// prepared), the clipboard formats of the drawing objects, the standard edit commands on the
// focused edit control.
#include <QString>

#include <array>

class QAction;
class QImage;
class QMimeData;

namespace jorvane {

struct TGraphObjectTables;
class IDrawingHost;
class TRecentFileList;

// What an item of the Edit menu (or its twin) runs when clicked.
enum EditCommand : int {
    ecNone,
    ecCopy,         // Copier1Click
    ecCopyGraph,    // CopierLeGraphiqueClick
    ecCut,          // Couper1Click
    ecCutGraph,     // CouperGraphClick
    ecDelete,       // TBItemSupprimer1Click
    ecDeleteGraph,  // SupprimerGraphClick
    ecPaste,        // coller1Click
    ecSelectAll,    // ToutSelectionner1Click
    // The standard edit commands on the focused edit control.
    ecStdCut,
    ecStdCopy,
    ecStdPaste,
    ecStdDelete,
    ecStdSelectAll,
};

void SetEditCommand(QAction *item, EditCommand command);
EditCommand EditCommandOf(const QAction *item);

// ---- Clipboard
enum class TObjectFormat { Group, Bitmap, Text, Arrow };
// The clipboard's contents (null without a clipboard).
const QMimeData *ClipboardMimeData();
// The clipboard holds an object of that kind, in its current or older form.
bool ClipboardHoldsObject(const QMimeData *data, TObjectFormat kind);
bool ClipboardHoldsText(const QMimeData *data);
bool ClipboardHoldsPicture(const QMimeData *data);

// What a paste takes from the clipboard, by priority: a group, a shape or picture object, a
// text object, plain text (for the text tool), a line or arrow, a picture (for the picture
// tool).
enum class TPasteKind { None, Group, Shape, Text, PlainText, Arrow, Picture };
TPasteKind ClipboardPasteKind(const QMimeData *data);

// An object of the kind (Group, Shape, Text or Arrow) read from the clipboard and appended to
// its list, in the world window given. On success it is the one selected object (a group that
// only carried several objects leaves them, selected); a read that fails changes nothing.
bool PasteObjectFromClipboard(IDrawingHost *owner, QImage *bitmap, TGraphObjectTables &tables,
                              TPasteKind kind, double xMin, double xMax, double yMin, double yMax);

// A picture file read for a picture object: it joins the recent pictures (recent, when set);
// one that cannot be read leaves them and the user is told ("Chargement de l'image
// impossible!"); failed then, and picture null.
void LoadObjectPicture(const QString &path, QImage &picture, bool &failed, TRecentFileList *recent);

// ---- Standard commands on the focused edit control
bool StandardEditCommandEnabled(EditCommand command);
void RunStandardEditCommand(EditCommand command);

// ---- The items and their refresh
struct TEditMenuItems {
    std::array<QAction *, 2> Cut{}, Copy{}, Paste{}, Delete{}, SelectAll{};
    std::array<QAction *, 2> Modify{}, Grouping{}, Ungrouping{};
};

// The Edit items prepared: while the graph has the focus they act on the objects (the
// selection) or on the whole graph (nothing selected); otherwise on the focused edit control.
// hasFunctions: the window draws a function; graphSelected: the whole graph is selected.
void RefreshEditItems(const TEditMenuItems &items, TGraphObjectTables &tables, bool graphFocused,
                      bool hasFunctions, bool graphSelected);

} // namespace jorvane
