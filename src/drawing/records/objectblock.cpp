/*
 * Writes and reads the objects of a graph document through one table of kinds, where each entry
 * joins a tag and a type to the functions that save, load and draw it. Writing sorts the depth
 * table, looks each object up by type and puts the tag before its data; reading looks the tag up
 * and lets the entry's loader append a new object to the host's lists. The fill zones follow the
 * objects in both directions. Damage is raised as an exception, and the depth table is rebuilt
 * even then.
 */
#include "drawing/records/objectblock.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"

#include <algorithm>
#include <memory>

namespace jorvane {

namespace {

// The cast relies on the entry having been chosen by the object's GraphObjectType, as
// WriteObjectBlock does; the same holds for the other save and draw functions.
void saveShape(TBaseGraphObject &object, BinaryWriter &f, const QString &fileName)
{
    static_cast<TBitMapObject &>(object).SaveToFile(f, fileName);
}

// The object belongs to the local pointer until its header is known to be good. A false return or
// an exception thereby frees it, and the host's list receives only objects read to their end. The
// other loaders work the same way.
bool loadShape(IDrawingHost &host, const TObjectWorldWindow &w, BinaryReader &f,
               const QString &fileName)
{
    auto o = std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botRectangle);
    // Set before the reading, because the object is read at this world window.
    o->SetWorldWindow(w.XMin, w.XMax, w.YMin, w.YMax);
    bool unknownHeader = false;
    o->LoadFromFile(f, fileName, unknownHeader);
    if (unknownHeader)
        return false;
    host.ObjectTables().BitMapObjects.push_back(std::move(o));
    return true;
}

void drawShape(TBaseGraphObject &object) { static_cast<TBitMapObject &>(object).Draw(1); }

// Labels and lines.
void saveText(TBaseGraphObject &object, BinaryWriter &f, const QString &fileName)
{
    static_cast<TTextObject &>(object).SaveToFile(f, fileName);
}

bool loadText(IDrawingHost &host, const TObjectWorldWindow &w, BinaryReader &f,
              const QString &fileName)
{
    auto o = std::make_unique<TTextObject>(&host, host.GraphBitmap(), QString());
    o->SetWorldWindow(w.XMin, w.XMax, w.YMin, w.YMax);
    bool unknownHeader = false;
    o->LoadFromFile(f, fileName, unknownHeader);
    if (unknownHeader)
        return false;
    host.ObjectTables().TextObjects.push_back(std::move(o));
    return true;
}

void drawText(TBaseGraphObject &object) { static_cast<TTextObject &>(object).Draw(1); }

// An arrow's document form takes no file name; the unnamed parameter is there only to fit the
// table's function type.
void saveArrow(TBaseGraphObject &object, BinaryWriter &f, const QString &)
{
    static_cast<TArrowObject &>(object).SaveToFile(f);
}

bool loadArrow(IDrawingHost &host, const TObjectWorldWindow &w, BinaryReader &f, const QString &)
{
    auto o = std::make_unique<TArrowObject>(&host, host.GraphBitmap());
    o->SetWorldWindow(w.XMin, w.XMax, w.YMin, w.YMax);
    bool unknownHeader = false;
    o->LoadFromFile(f, unknownHeader);
    if (unknownHeader)
        return false;
    host.ObjectTables().ArrowObjects.push_back(std::move(o));
    return true;
}

void drawArrow(TBaseGraphObject &object) { static_cast<TArrowObject &>(object).Draw(true, 1); }

// Groups: their members follow them in their own forms.
void saveGroup(TBaseGraphObject &object, BinaryWriter &f, const QString &fileName)
{
    static_cast<TGroupObject &>(object).SaveToFile(f, fileName);
}

bool loadGroup(IDrawingHost &host, const TObjectWorldWindow &w, BinaryReader &f,
               const QString &fileName)
{
    auto o = std::make_unique<TGroupObject>(&host, host.GraphBitmap());
    o->SetWorldWindow(w.XMin, w.XMax, w.YMin, w.YMax);
    bool unknownHeader = false;
    o->LoadFromFile(f, fileName, unknownHeader);
    if (unknownHeader)
        return false;
    host.ObjectTables().GroupObjects.push_back(std::move(o));
    return true;
}

void drawGroup(TBaseGraphObject &object) { static_cast<TGroupObject &>(object).Draw(1); }

} // namespace

// Built at the first call and kept until the program ends, so the pointers to entries that the two
// lookups return stay valid. The tags are part of the document format: with one of them changed,
// documents written before would no longer be read.
const std::vector<TObjectBlockKind> &ObjectBlockKinds()
{
    static const std::vector<TObjectBlockKind> kinds = {
        {"gotBitMapObject", gotBitMapObject, saveShape, loadShape, drawShape},
        {"gotTextObject", gotTextObject, saveText, loadText, drawText},
        {"gotArrowObject", gotArrowObject, saveArrow, loadArrow, drawArrow},
        {"gotGroupObject", gotGroupObject, saveGroup, loadGroup, drawGroup},
    };
    return kinds;
}

const TObjectBlockKind *ObjectBlockKindOfTag(const QString &tag)
{
    // The comparison is exact, letter case included.
    for (const TObjectBlockKind &k : ObjectBlockKinds())
        if (tag == QLatin1String(k.Tag))
            return &k;
    return nullptr;
}

const TObjectBlockKind *ObjectBlockKindOfType(TGraphObjectType type)
{
    for (const TObjectBlockKind &k : ObjectBlockKinds())
        if (k.Type == type)
            return &k;
    return nullptr;
}

std::vector<TBaseGraphObject *> ObjectsByDepth(const TGraphObjectTables &tables)
{
    std::vector<TBaseGraphObject *> objects;
    objects.reserve(tables.TabBaseGraphObject.size());
    for (TBaseGraphObject *o : tables.TabBaseGraphObject)
        if (o && o != tables.SelectObject.get() && o->GraphObjectType != gotSelectObject)
            objects.push_back(o);
    // Every object is written, whatever its depth: a depth below the background's would
    // otherwise be counted but never written, and the document could not be read back.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const TBaseGraphObject *a, const TBaseGraphObject *b) {
                         // Depths 3, -1, 3 come out as -1, 3, 3, with the two objects at 3 in
                         // their table order.
                         return a->IZProf < b->IZProf;
                     });
    return objects;
}

void WriteObjectBlock(BinaryWriter &f, const QString &fileName, const TGraphObjectTables &tables)
{
    const std::vector<TBaseGraphObject *> objects = ObjectsByDepth(tables);
    // The count comes from the same filtered list that the loop walks, so the number written
    // matches the objects that follow and leaves the selection out.
    WriteInt32(f, int32_t(objects.size()));
    for (TBaseGraphObject *o : objects) {
        const TObjectBlockKind *kind = ObjectBlockKindOfType(o->GraphObjectType);
        // By now the count and the objects before this one are already written, so the exception
        // leaves an incomplete block behind.
        if (!kind)
            damaged();
        WriteZString(f, QString::fromLatin1(kind->Tag));
        kind->Save(*o, f, fileName);
    }
    WriteFillZones(f, fileName, tables);
}

void ReadObjectBlock(BinaryReader &f, const QString &fileName, IDrawingHost &host,
                     const TObjectWorldWindow &window)
{
    TGraphObjectTables &tables = host.ObjectTables();
    // The depth table follows whatever was read, damaged block or not.
    struct Rebuild {
        TGraphObjectTables &tables;
        // Being a destructor, this runs on the normal return and while an exception unwinds, so
        // objects read before the damage are listed in the depth table too.
        ~Rebuild() { tables.RebuildTabBaseGraphObject(); }
    } rebuild{tables};
    int32_t count = 0;
    ReadInt32(f, count);
    if (count < 0)
        damaged(BinaryFieldError::Kind::BadSize);
    // Every entry takes bytes: a count beyond them ends at the data's end, never sooner.
    for (int32_t i = 0; i < count; ++i) {
        // A count of 5 over data that stops after the third object keeps three objects and then
        // reports the end of the data.
        if (f.atEnd())
            damaged(BinaryFieldError::Kind::EndOfData);
        QString tag;
        ReadZString(f, tag);
        const TObjectBlockKind *kind = ObjectBlockKindOfTag(tag);
        // An unknown tag cannot be skipped, since nothing in the block gives the length of an
        // object; reading stops there.
        if (!kind || !kind->Load(host, window, f, fileName))
            damaged();
    }
    // Still within the life of rebuild, so the depth table is rebuilt only after the zones are
    // read.
    ReadFillZones(f, fileName, host, window);
}

// Fill zones: their count, then each zone's document form.
void WriteFillZones(BinaryWriter &f, const QString &fileName, const TGraphObjectTables &tables)
{
    WriteInt32(f, int32_t(tables.FillZoneObjects.size()));
    for (const auto &zone : tables.FillZoneObjects)
        zone->SaveToFile(f, fileName);
}

void ReadFillZones(BinaryReader &f, const QString &fileName, IDrawingHost &host,
                   const TObjectWorldWindow &window)
{
    int32_t zones = 0;
    ReadInt32(f, zones);
    // Every zone takes its shortest header and its record.
    constexpr qint64 Smallest = 25 + FillZoneRecordSize;
    // A negative value means that the device cannot tell its size, and then only a negative count
    // is refused here. Otherwise the count is held against what could fit: with 1000 bytes left
    // and a Smallest of 300, 1000 / 300 = 3 zones pass and 4 are refused before any is made.
    const qint64 left = f.bytesLeft();
    if (zones < 0 || (left >= 0 && qint64(zones) > left / Smallest))
        damaged(BinaryFieldError::Kind::BadSize);
    for (int32_t i = 0; i < zones; ++i) {
        auto zone = std::make_unique<TFillZoneObject>(&host, host.GraphBitmap());
        zone->SetDomain(window.XMin, window.XMax, window.YMin, window.YMax);
        bool unknownHeader = false;
        zone->LoadFromFile(f, fileName, unknownHeader);
        if (unknownHeader)
            damaged();
        // Appended only once fully read; zones read before a damaged one stay in the host's list.
        host.ObjectTables().FillZoneObjects.push_back(std::move(zone));
    }
}

} // namespace jorvane
