// links: jv_drawing jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Gui
// Reads arbitrary bytes as a label's record in its four forms, as its stream form or as its
// document form, raw or as a patched copy of a valid sample (shapeinputs.h); the first byte
// chooses. A reader must take the data or refuse it (false or BinaryFieldError), never end the
// program or read past the data; a label it takes writes back stably.
#include "shapeinputs.h"

#include "drawing/text/textobject.h"
#include "drawing/text/textobjectrecord.h"

using namespace shapefuzz;

namespace {

std::unique_ptr<TTextObject> newLabel()
{
    auto o = std::make_unique<TTextObject>(&host(), host().GraphBitmap(), QStringLiteral("x"));
    o->SetWorldWindow(-10, 10, -5, 10);
    return o;
}

QByteArray streamOf(const TTextObject &o)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    o.SaveToStream(w);
    return bytes;
}

void checkStable(const TTextObject &o)
{
    for (const QImage *p : {&o.BkgBrushBitMap, &o.TextureBitMap})
        if (qint64(p->width()) * p->height() > 65536)
            return;
    const QByteArray first = streamOf(o);
    auto again = newLabel();
    BinaryReader r(first);
    again->LoadFromStream(r, 2, 1);
    check(r.atEnd());
    check(streamOf(*again) == first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    ensureGuiApplication();
    static const QByteArray sampleStream = [] {
        auto o = newLabel();
        o->SetText(QStringLiteral("Aire é\r\nsous la courbe"));
        QImage brush(4, 3, QImage::Format_RGB32);
        brush.fill(qRgb(0, 90, 200));
        o->SetBkgBrushBitMap(brush);
        o->SetBkgStyle(bksBitMap);
        o->SetBBkgColor(true);
        o->SetPosition(-2, 3);
        return streamOf(*o);
    }();
    static const QByteArray sampleDocument = [] {
        auto o = newLabel();
        BinaryReader r(sampleStream);
        o->LoadFromStream(r, 2, 1);
        QByteArray bytes;
        BinaryWriter w(&bytes);
        o->SaveToFile(w, QStringLiteral("fuzz.jgr"));
        return bytes;
    }();
    const int mode = data[0] % 3;
    const bool patch = data[1] % 2 == 0;
    const QByteArray bytes =
        inputBytes(data, size, 2, patch, mode == 1 ? sampleDocument : sampleStream);
    auto o = newLabel();
    switch (mode) {
    case 0: {
        const uint8_t version = uint8_t(data[1] % 3);
        BinaryReader r(bytes);
        try {
            o->LoadFromStream(r, version, 1);
            check(r.pos() <= bytes.size());
            checkStable(*o);
        } catch (const BinaryFieldError &) {
        }
        break;
    }
    case 1: {
        BinaryReader r(bytes);
        bool unknown = false;
        try {
            o->LoadFromFile(r, QStringLiteral("fuzz.jgr"), unknown);
            check(r.pos() <= bytes.size());
            if (!unknown)
                checkStable(*o);
        } catch (const BinaryFieldError &) {
        }
        break;
    }
    default: {
        // The record alone in each form: what is taken writes back as it reads.
        const TTextRecordForm forms[] = {TTextRecordForm::Clip, TTextRecordForm::ClipOld,
                                         TTextRecordForm::Document, TTextRecordForm::DocumentOld};
        const QByteArray record = bytes.mid(8);
        for (TTextRecordForm form : forms) {
            TClipTextObjectVS1p1 rec;
            if (!DecodeTextRecord(record, form, rec))
                continue;
            const QByteArray again = EncodeTextRecord(rec, form);
            TClipTextObjectVS1p1 back;
            check(DecodeTextRecord(again, form, back));
            check(EncodeTextRecord(back, form) == again);
        }
        break;
    }
    }
    return 0;
}
