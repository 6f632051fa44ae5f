#pragma once
// A graph window's layout as a document keeps it: the sizes of its parts and its docked tools.
#include <cstdint>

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

// The layout as documents keep it: the operator list's flag and width, the twelve sizes, the
// entries view's flag and size, then the superposition mode (the 3D share keeps the same).
void WriteGraphLayout(BinaryWriter &f, const TGraphWindowLayout &layout);
void ReadGraphLayout(BinaryReader &f, TGraphWindowLayout &layout);

} // namespace jorvane
