// links: jv_drawing jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Gui
// Reads arbitrary bytes as a fill zone's document form, as the zone part of an objects block
// or as the zone's record alone, raw or as a patched copy of a valid sample (shapeinputs.h);
// the first byte chooses. A reader must take the data or refuse it (false or
// BinaryFieldError), never end the program or read past the data; a zone it takes writes back
// stably, and draws.
#include "shapeinputs.h"

#include "drawing/zones/fillzoneobject.h"
#include "drawing/records/objectblock.h"

#include "common/program/options.h"

using namespace shapefuzz;

namespace {

std::unique_ptr<TFillZoneObject> newZone()
{
    auto z = std::make_unique<TFillZoneObject>(&host(), host().GraphBitmap());
    z->SetDomain(-10, 10, -5, 10);
    return z;
}

QByteArray documentOf(const TFillZoneObject &z)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    z.SaveToFile(w, QStringLiteral("fuzz.jdf"));
    return bytes;
}

void checkStable(TFillZoneObject &z)
{
    for (const QImage *p : {&z.BkgBrushBitMap, &z.TextureBitMap})
        if (qint64(p->width()) * p->height() > 65536)
            return;
    const QByteArray first = documentOf(z);
    auto again = newZone();
    BinaryReader r(first);
    bool unknown = false;
    again->LoadFromFile(r, QStringLiteral("fuzz.jdf"), unknown);
    check(!unknown && r.atEnd());
    check(documentOf(*again) == first);
    // Whatever it read, the zone fills the window's picture without harm.
    QImage &picture = host().Bitmap;
    picture.fill(Qt::white);
    host().Tables.FillZoneRefill = true;
    z.Draw(&picture, 1);
    host().Tables.FillZoneRefill = false;
    int code = 0;
    z.PointInZone(z.Left, z.Top, code);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    ensureGuiApplication();
    // Pictures are written back as BMP: a JPEG written again is not the same bytes.
    options().BCOMPRESSBITMAPS = false;
    static const QByteArray sampleDocument = [] {
        auto z = newZone();
        z->SetStartPoint(1.5, 2);
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(qRgb(0, 90, 200));
        z->SetBkgStyle(bksBitMap);
        z->SetBkgBrushBitMap(picture);
        z->TextureName = QStringLiteral("Pierre é");
        return documentOf(*z);
    }();
    static const QByteArray sampleBlock = [] {
        QByteArray bytes;
        BinaryWriter w(&bytes);
        WriteInt32(w, 2);
        bytes += sampleDocument + sampleDocument;
        return bytes;
    }();
    const int mode = data[0] % 3;
    const bool patch = data[1] % 2 == 0;
    const QByteArray bytes =
        inputBytes(data, size, 2, patch, mode == 1 ? sampleBlock : sampleDocument);
    switch (mode) {
    case 0: {
        auto z = newZone();
        BinaryReader r(bytes);
        bool unknown = false;
        try {
            z->LoadFromFile(r, QStringLiteral("fuzz.jdf"), unknown);
            check(r.pos() <= bytes.size());
            if (!unknown)
                checkStable(*z);
        } catch (const BinaryFieldError &) {
        }
        break;
    }
    case 1: {
        host().Tables.FillZoneObjects.clear();
        BinaryReader r(bytes);
        try {
            ReadFillZones(r, QStringLiteral("fuzz.jdf"), host(), {-10, 10, -5, 10});
        } catch (const BinaryFieldError &) {
        }
        for (const auto &z : host().Tables.FillZoneObjects)
            checkStable(*z);
        host().Tables.FillZoneObjects.clear();
        break;
    }
    default: {
        // The record alone: what is taken writes back as it reads.
        const QByteArray record = bytes.mid(25);
        TFillZoneRecord rec;
        if (DecodeFillZoneRecord(record, rec)) {
            const QByteArray again = EncodeFillZoneRecord(rec);
            TFillZoneRecord back;
            check(DecodeFillZoneRecord(again, back));
            check(EncodeFillZoneRecord(back) == again);
        }
        break;
    }
    }
    return 0;
}
