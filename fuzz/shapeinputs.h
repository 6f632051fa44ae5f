#pragma once
// Inputs of the shape form readers' fuzz targets. Random bytes seldom make a 6 kB record that
// gets past its first checks, so an input either is the data itself or patches a valid
// sample: after its mode bytes it is a list of (offset high, offset low, value) triples
// applied to the sample, the first triple with an offset high byte of 0xFF cutting the sample
// at the offset its low byte scales.
#include "common/files/binaryfields.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/plaindrawinghost.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace shapefuzz {

using namespace jorvane;

inline void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Objects that measure text or scale pictures need the application object (offscreen).
inline void ensureGuiApplication()
{
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// One window for every object of a run: 201 x 151 pixels on -10..10 x -5..10.
inline TPlainDrawingHost &host()
{
    static TPlainDrawingHost h(201, 151);
    return h;
}

inline std::unique_ptr<TBitMapObject> newObject()
{
    auto o = std::make_unique<TBitMapObject>(&host(), host().GraphBitmap(), botRectangle);
    o->SetWorldWindow(-10, 10, -5, 10);
    return o;
}

// A free shape with a brush fill and text, and a small picture object.
inline std::unique_ptr<TBitMapObject> sampleObject(bool picture)
{
    auto o = newObject();
    if (picture) {
        QImage p(5, 3, QImage::Format_RGB32);
        p.fill(qRgb(10, 200, 30));
        o->SetBitMapSource(p);
    } else {
        o->BitMapObjectType = botFreeSPolygon;
        o->ParamArray = {{0, 0}, {1, 0}, {0.5, 1}};
        o->ParamSupArray = {{0.1, 0.1}, {0.2, 0.3}};
        QImage brush(4, 4, QImage::Format_RGB32);
        brush.fill(qRgb(200, 0, 0));
        o->BkgStyle = bksBitMap;
        o->BBkgColor = true;
        o->BkgBrushBitMap = brush;
        o->Text = QStringLiteral("Forme é");
    }
    o->SetWorldRect(-3, 4, 2, -1);
    o->IZProf = picture ? 2 : 1;
    return o;
}

// The input as the data (patch false) or as the sample patched; skip mode bytes first.
// Patches fall within the first `reach` bytes of the sample (all of it when 0): pictures
// made as large as the decoders allow take a second each to copy, so the smoke runs leave
// the pixels of the sample's pictures alone (the picture readers have their own target).
inline QByteArray inputBytes(const uint8_t *data, size_t size, size_t skip, bool patch,
                             const QByteArray &sample, int reach = 0)
{
    if (size < skip)
        return QByteArray();
    data += skip;
    size -= skip;
    if (!patch)
        return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray bytes = sample;
    for (size_t i = 0; i + 2 < size && !bytes.isEmpty(); i += 3) {
        const int high = data[i], low = data[i + 1];
        if (high == 0xFF) {
            bytes.truncate(qsizetype(qint64(bytes.size()) * low / 256));
            continue;
        }
        const int span = reach > 0 ? int(std::min<qsizetype>(reach, bytes.size())) : int(bytes.size());
        bytes[((high << 8) | low) % span] = char(data[i + 2]);
    }
    return bytes;
}

// What a stream reader of a group member writes back, read and written once more, is what it
// wrote: reading is stable after one pass.
inline void checkStable(TBitMapObject &o)
{
    // Pictures as large as the decoders allow (64 M pixels) take seconds to write and read
    // again; the round trip is checked on the others.
    for (const QImage *p : {&o.BitMapSource, &o.BkgBrushBitMap, &o.TextureBitMap})
        if (qint64(p->width()) * p->height() > 65536)
            return;
    QByteArray first;
    BinaryWriter w1(&first);
    o.SaveToStream(w1);
    auto again = newObject();
    BinaryReader r(first);
    again->LoadFromStream(r, 2, 1);
    check(r.atEnd());
    QByteArray second;
    BinaryWriter w2(&second);
    again->SaveToStream(w2);
    check(first == second);
}

} // namespace shapefuzz
