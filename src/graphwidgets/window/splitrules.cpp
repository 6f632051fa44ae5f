// The rules of a graph window's splitters, apart from the widgets.
#include "graphwidgets/window/splitrules.h"

#include <algorithm>

namespace jorvane {

TSplitResult SplitHautBas(const TSplitHeights &in, int split)
{
    TSplitResult r{in.Haut, in.View};
    if (split > 0) {
        if (in.ViewDocked) {
            if (in.View - split >= in.ViewMin) {
                r.Haut += split;
                r.View -= split;
            } else {
                // The view goes down to its minimum; the editor's panel gives the rest.
                const int e = split - (in.View - in.ViewMin);
                r.Haut += in.Bas - e >= PanelBasFloor
                              ? split
                              : std::max(0, in.Bas - PanelBasFloor + in.View - in.ViewMin);
                r.View = in.ViewMin;
            }
        } else {
            r.Haut += in.Bas - split >= PanelBasFloor ? split : std::max(0, in.Bas - PanelBasFloor);
        }
    } else if (split < 0) {
        if (in.Haut + split >= in.HautMin)
            r.Haut += split;
        else if (in.HautMin < in.Haut)
            r.Haut = in.HautMin;
    }
    return r;
}

TSplitResult SplitView(const TSplitHeights &in, int split)
{
    TSplitResult r{in.Haut, in.View};
    if (!in.ViewDocked)
        return r;
    if (split > 0) {
        r.View += in.Bas - split >= PanelBasFloor ? split : std::max(0, in.Bas - PanelBasFloor);
    } else if (split < 0) {
        if (in.View + split >= in.ViewMin) {
            r.View += split;
        } else {
            // What the view cannot give comes from the graph panel: only that much, so that
            // the splitter stops where it was dragged.
            const int e = -split - (in.View - in.ViewMin);
            r.View = std::min(in.View, in.ViewMin);
            if (in.Haut - e >= in.HautMin)
                r.Haut -= e;
            else if (in.HautMin < in.Haut)
                r.Haut = in.HautMin;
        }
    }
    return r;
}

int SplitBas(int editorWidth, int editorMinWidth, int rightWidth, int rightMinWidth, int split)
{
    if (split < 0) {
        if (editorWidth + split >= editorMinWidth)
            return rightWidth - split;
        if (editorWidth >= editorMinWidth)
            return rightWidth + std::max(0, editorWidth - editorMinWidth);
        return rightWidth;
    }
    if (split > 0)
        return std::max(rightMinWidth, rightWidth - split);
    return rightWidth;
}

} // namespace jorvane
