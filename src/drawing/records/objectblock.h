#pragma once
// The objects block of a 2D graph document: the number of objects (Int32), then each object
// in the order of its depth as its kind tag (a zero-terminated string) followed by the
// object's own document form, then the number of fill zones (Int32) and each zone.
//
// Each kind is one entry of a small table: its tag, how one is written, read and drawn. A kind
// joins the block by adding its entry; a tag without an entry makes the block damaged.
#include "common/files/binaryfields.h"
#include "drawing/objects/baseobject.h"

#include <QString>

#include <vector>

namespace jorvane {

class IDrawingHost;
struct TGraphObjectTables;

// The world window the objects are read at.
struct TObjectWorldWindow {
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

struct TObjectBlockKind {
    const char *Tag;
    TGraphObjectType Type;
    // The object's document form (the tag is written before).
    void (*Save)(TBaseGraphObject &object, BinaryWriter &f, const QString &fileName);
    // A new object of the kind for host, given the world window, read and appended to the
    // host's tables; false (nothing kept) when its header is unknown.
    bool (*Load)(IDrawingHost &host, const TObjectWorldWindow &window, BinaryReader &f,
                 const QString &fileName);
    // The object drawn on its window's graph picture.
    void (*Draw)(TBaseGraphObject &object);
};

const std::vector<TObjectBlockKind> &ObjectBlockKinds();
// The entry of a tag or of a kind; null when there is none.
const TObjectBlockKind *ObjectBlockKindOfTag(const QString &tag);
const TObjectBlockKind *ObjectBlockKindOfType(TGraphObjectType type);

// The objects of the depth table (the selection left out) by increasing depth, objects of
// one depth in table order; the sort is stable, one pass.
std::vector<TBaseGraphObject *> ObjectsByDepth(const TGraphObjectTables &tables);

// Writes the block; throws BinaryFieldError when a write fails or an object has no entry.
void WriteObjectBlock(BinaryWriter &f, const QString &fileName,
                      const TGraphObjectTables &tables);
// Reads a block into the host's tables (the depth table rebuilt at the end). Throws
// BinaryFieldError when the block is damaged: a negative count, an unknown tag, an object
// with an unknown header, or data that ends too early. What was
// read before the damage stays in the tables.
void ReadObjectBlock(BinaryReader &f, const QString &fileName, IDrawingHost &host,
                     const TObjectWorldWindow &window);

// Fill zones: the zone part of the block alone (the count, then each zone). A count beyond
// the bytes left or a zone with an unknown header makes it damaged (BinaryFieldError).
void WriteFillZones(BinaryWriter &f, const QString &fileName, const TGraphObjectTables &tables);
void ReadFillZones(BinaryReader &f, const QString &fileName, IDrawingHost &host,
                   const TObjectWorldWindow &window);

} // namespace jorvane
