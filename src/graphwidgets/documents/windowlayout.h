#pragma once
// A graph window's layout as a document keeps it: the sizes of its parts and its docked tools.
#include <QSize>

#include <cstdint>
#include <optional>
#include <utility>

#include "common/files/binaryfields.h"

namespace jorvane {

// The sizes of a graph window's parts as documents keep them (the 3D window keeps the same).
struct TGraphWindowLayout {
    bool OperatorListDocked = false; // the operator list shown and docked in this window
    int32_t OperatorListWidth = 0;   // kept only when docked
    int32_t FormWidth = 0;           // without the docked operator list
    int32_t FormHeight = 0;
    int32_t ImageWidth = 0, ImageHeight = 0;
    int32_t PanelGraphiqueWidth = 0, PanelGraphiqueHeight = 0;
    int32_t PanelHautWidth = 0, PanelHautHeight = 0;
    int32_t PanelHautBasViewWidth = 0, PanelHautBasViewHeight = 0;
    int32_t PanelBasWidth = 0, PanelBasHeight = 0;
    bool EntriesViewDocked = false; // the all-entries view shown and docked in this window
    int32_t EntriesViewWidth = 0, EntriesViewHeight = 0; // kept only when docked
    bool ModeSuperpo = false;

    friend bool operator==(const TGraphWindowLayout &, const TGraphWindowLayout &) = default;
};

// How a graph window tells the user's sizing from its own. The window settles at a size: the
// one the program gave it (its first show, a document's layout) or the one its picture was last
// drawn for; at the end of a size change, only a window size other than the settled one is the
// user's (a picture that followed its layout, a tool window docked or closed, left the window's
// size alone). A document read while the window is hidden waits for its show: a hidden window
// has not laid its panels out, and the width its picture will have is not yet known.
class TWindowSizing {
public:
    void Settle(QSize size) { settled_ = size; }
    // A size change ended with the window at `size`: true when the user sized it. It settles.
    bool EndOfChange(QSize size) { return std::exchange(settled_, size) != size; }
    // The layout of a document just read: kept for the show when the window is hidden (true),
    // any layout kept before dropped.
    bool KeepForShow(const TGraphWindowLayout &layout, bool hidden)
    {
        pending_.reset();
        if (hidden)
            pending_ = layout;
        return hidden;
    }
    // The layout kept for the show, if any; it is given once.
    std::optional<TGraphWindowLayout> TakeForShow() { return std::exchange(pending_, std::nullopt); }
    bool HasLayoutForShow() const { return pending_.has_value(); }

private:
    QSize settled_;
    std::optional<TGraphWindowLayout> pending_;
};

// The layout as documents keep it: the operator list's flag and width, the twelve sizes, the
// entries view's flag and size, then the superposition mode (the 3D share keeps the same).
void WriteGraphLayout(BinaryWriter &f, const TGraphWindowLayout &layout);
void ReadGraphLayout(BinaryReader &f, TGraphWindowLayout &layout);

} // namespace jorvane
