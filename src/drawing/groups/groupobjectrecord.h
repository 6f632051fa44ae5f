#pragma once
// The state record of a group, as the clipboard and stream forms carry it (144 bytes) and as
// documents carry it (152 bytes, after the header text). Little-endian; real frames are four
// Doubles in the order Bottom, Left, Right, Top; reserved bytes are written as 0 and never
// read. The four counts tell how many members of each kind follow the record.
#include "common/maths/planetypes.h"
#include "language/engine/commondecl.h"

#include <QByteArray>

#include <cstdint>

namespace jorvane {

struct TClipGroupObjectVS1p1 {
    int32_t IZProf = 0;       // documents only
    bool CopyCarrier = false; // clipboard and stream forms only
    uint8_t BitMapObjectType = botGroup;
    bool OwnerGroup = false; // written for the record's sake, never used by a reader
    TDRect WorldRect;
    TDRect GroupWorldRect;
    double Teta = 0, TetaStart = 0;
    int32_t Width = 0, Height = 0;
    int32_t WidthSource = 0, HeightSource = 0;
    double RefScaleX = 1, RefScaleY = 1;
    int32_t GroupCount = 0, ShapeCount = 0, TextCount = 0, ArrowCount = 0;
};

enum class TGroupRecordForm { Clip, Document };
int GroupRecordSize(TGroupRecordForm form);

QByteArray EncodeGroupRecord(const TClipGroupObjectVS1p1 &rec, TGroupRecordForm form);
// The record from the first GroupRecordSize(form) bytes of block; false (rec untouched) when
// the block is shorter, the kind is not a group's, a count is negative or a real is not a
// finite number.
bool DecodeGroupRecord(const QByteArray &block, TGroupRecordForm form,
                       TClipGroupObjectVS1p1 &rec);

} // namespace jorvane
