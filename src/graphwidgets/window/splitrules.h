#pragma once
// The rules of a graph window's splitters, apart from the widgets: the graph panel above,
// the docked view of all entries under it, the function editor's panel at the bottom, and the
// panel at the right of the editor. Each takes the sizes before a drag and the signed distance
// of the drag (positive down or right) and gives the sizes after it.

namespace jorvane {

// The bottom panel keeps at least this height for the editor.
inline constexpr int PanelBasFloor = 105;
// The smallest widths of the editor's panel and of the panel at its right, and the width the
// panel at the right starts with.
inline constexpr int PanelRichEditFonctionMinWidth = 130;
inline constexpr int PanelBasDroitMinWidth = 80;
inline constexpr int PanelBasDroitStartWidth = 90;

struct TSplitHeights {
    int Haut = 0;        // the graph panel
    int HautMin = 0;     // its smallest height
    int Bas = 0;         // the editor's panel (without the view)
    bool ViewDocked = false;
    int View = 0;        // the docked view's height (H)
    int ViewMin = 0;     // its smallest: its minimum client height + 4 (m)
};

struct TSplitResult {
    int Haut = 0;
    int View = 0;
};

// The splitter under the graph panel: the graph panel grows or shrinks; going down it takes
// from the docked view first, then from the editor's panel down to its floor.
TSplitResult SplitHautBas(const TSplitHeights &in, int split);

// The splitter under the docked view: the view grows down to the editor's floor; going up it
// shrinks to its minimum, and the graph panel gives the rest down to its own minimum. The
// splitter never moves farther than it was dragged.
TSplitResult SplitView(const TSplitHeights &in, int split);

// The splitter at the left of the panel right of the editor: returns that panel's new width.
// Dragged left, the editor gives what it has above its minimum; dragged right, the panel keeps
// its minimum.
int SplitBas(int editorWidth, int editorMinWidth, int rightWidth, int rightMinWidth, int split);

} // namespace jorvane
