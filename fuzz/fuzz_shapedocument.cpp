// links: jv_drawing jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Gui
// Reads arbitrary bytes as the objects block of a 2D document (count, tagged objects, zone
// count), raw or as a patched copy of a block of two shapes with BMP and JPEG pictures. The
// reader must take the block or throw BinaryFieldError, never end the program or read past
// the data; a block it takes writes back, and that reads and writes back to the same bytes.
#include "shapeinputs.h"

#include "common/program/options.h"
#include "drawing/records/objectblock.h"

using namespace shapefuzz;

namespace {

QByteArray writeBlock(const TGraphObjectTables &tables)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    WriteObjectBlock(w, QStringLiteral("fuzz.jgr"), tables);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QByteArray sample = [] {
        TPlainDrawingHost h(201, 151);
        auto shape = sampleObject(false);
        auto picture = sampleObject(true);
        options().BCOMPRESSBITMAPS = false;
        QByteArray bytes;
        BinaryWriter w(&bytes);
        WriteInt32(w, 2);
        WriteZString(w, u"gotBitMapObject");
        shape->SaveToFile(w, QString());
        options().BCOMPRESSBITMAPS = true;
        WriteZString(w, u"gotBitMapObject");
        picture->SaveToFile(w, QString());
        WriteInt32(w, 0);
        return bytes;
    }();
    const bool patch = (data[0] & 1) != 0;
    const QByteArray bytes = inputBytes(data, size, 1, patch, sample);
    const TObjectWorldWindow window{-10, 10, -5, 10};
    TPlainDrawingHost first(201, 151);
    try {
        BinaryReader r(bytes);
        ReadObjectBlock(r, QString(), first, window);
        check(r.pos() <= bytes.size());
    } catch (const BinaryFieldError &) {
        return 0;
    }
    for (const auto &o : first.Tables.BitMapObjects)
        for (const QImage *p : {&o->BitMapSource, &o->BkgBrushBitMap, &o->TextureBitMap})
            if (qint64(p->width()) * p->height() > 65536)
                return 0; // seconds to write and read again; the others are checked
    // JPEG pictures change when encoded again: the stable form is the second one.
    options().BCOMPRESSBITMAPS = false;
    const QByteArray once = writeBlock(first.Tables);
    TPlainDrawingHost second(201, 151);
    BinaryReader r2(once);
    ReadObjectBlock(r2, QString(), second, window);
    check(r2.atEnd());
    check(writeBlock(second.Tables) == once);
    options().BCOMPRESSBITMAPS = true;
    return 0;
}
