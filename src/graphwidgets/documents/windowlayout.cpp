/*
 * Writes a graph window's layout to a stream and reads it back, field by field in one fixed order.
 * The two functions add no tag or count of their own, so both must keep the same sequence, and a
 * docked flag decides whether the sizes after it are present. A change on one side alone shifts
 * every value read after it.
 */
#include "graphwidgets/documents/windowlayout.h"

#include <initializer_list>

namespace jorvane {

void WriteGraphLayout(BinaryWriter &f, const TGraphWindowLayout &l)
{
    WriteBool8(f, l.OperatorListDocked);
    if (l.OperatorListDocked)
        WriteInt32(f, l.OperatorListWidth);
    for (int32_t v : {l.FormWidth, l.FormHeight, l.ImageWidth, l.ImageHeight, l.PanelGraphiqueWidth,
                      l.PanelGraphiqueHeight, l.PanelHautWidth, l.PanelHautHeight,
                      l.PanelHautBasViewWidth, l.PanelHautBasViewHeight, l.PanelBasWidth,
                      l.PanelBasHeight})
        WriteInt32(f, v);
    WriteBool8(f, l.EntriesViewDocked);
    if (l.EntriesViewDocked) {
        WriteInt32(f, l.EntriesViewWidth);
        WriteInt32(f, l.EntriesViewHeight);
    }
    WriteBool8(f, l.ModeSuperpo);
}

void ReadGraphLayout(BinaryReader &f, TGraphWindowLayout &l)
{
    ReadBool8(f, l.OperatorListDocked);
    // An undocked list has no width in the stream, so l keeps the width it came with.
    if (l.OperatorListDocked)
        ReadInt32(f, l.OperatorListWidth);
    for (int32_t *v : {&l.FormWidth, &l.FormHeight, &l.ImageWidth, &l.ImageHeight,
                       &l.PanelGraphiqueWidth, &l.PanelGraphiqueHeight, &l.PanelHautWidth,
                       &l.PanelHautHeight, &l.PanelHautBasViewWidth, &l.PanelHautBasViewHeight,
                       &l.PanelBasWidth, &l.PanelBasHeight})
        ReadInt32(f, *v);
    ReadBool8(f, l.EntriesViewDocked);
    if (l.EntriesViewDocked) {
        ReadInt32(f, l.EntriesViewWidth);
        ReadInt32(f, l.EntriesViewHeight);
    }
    ReadBool8(f, l.ModeSuperpo);
}

} // namespace jorvane
