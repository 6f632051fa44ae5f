// links: jv_drawing jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Gui
// Reads arbitrary bytes as a line's record, as its stream form or as its document form; the
// first byte chooses. A reader must succeed or refuse, never end the program, never read past
// the end; what it accepts writes back as the same record and draws on both paths.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <cstdlib>

#include "common/files/binaryfields.h"
#include "common/program/options.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/objects/plaindrawinghost.h"

using namespace jorvane;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// An accepted line draws on both paths, makes its clipboard picture and writes back the
// record it was read from.
void exercise(TArrowObject &line, const QByteArray &record, bool placed)
{
    for (bool smooth : {false, true}) {
        options().AntiAliasingOn = smooth;
        line.Draw(smooth, 1);
    }
    QImage picture;
    line.RenderToBitmap(picture);
    check(!picture.isNull());
    int part = -1;
    line.IsSelect = true;
    line.HitTest(10, 10, part);
    line.IsInRect({0, 0, 63, 47});
    TClipArrowObjectVS1p0 rec;
    line.GetClipRecord(rec);
    TClipArrowObjectVS1p0 original;
    check(DecodeClipArrowRecord(record, original));
    rec.IZProf = original.IZProf;
    if (placed) { // the paste placement moved the ends
        original.XStart = rec.XStart;
        original.YStart = rec.YStart;
        original.XEnd = rec.XEnd;
        original.YEnd = rec.YEnd;
    }
    check(EncodeClipArrowRecord(rec) == EncodeClipArrowRecord(original));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % 3;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    static TPlainDrawingHost host(64, 48);
    TArrowObject line(&host, host.GraphBitmap());
    line.SetWorldWindow(-10, 10, -5, 5);
    switch (mode) {
    case 0: {
        TClipArrowObjectVS1p0 rec;
        if (DecodeClipArrowRecord(bytes, rec)) {
            const QByteArray again = EncodeClipArrowRecord(rec);
            TClipArrowObjectVS1p0 back;
            check(DecodeClipArrowRecord(again, back));
            check(EncodeClipArrowRecord(back) == again);
            line.SetClipRecord(rec);
            line.UpdateGeometry();
            exercise(line, again, false);
        }
        break;
    }
    case 1: {
        BinaryReader r(bytes);
        const uint8_t placement = bytes.isEmpty() ? 0 : uint8_t(bytes[0]) % 2;
        try {
            line.LoadFromStream(r, 2, placement);
            check(r.pos() >= 8 + ClipArrowRecordSize && r.pos() <= bytes.size());
            exercise(line, bytes.mid(8, ClipArrowRecordSize), placement == 0);
        } catch (const BinaryFieldError &) {
        }
        break;
    }
    default: {
        BinaryReader r(bytes);
        bool error = false;
        try {
            line.LoadFromFile(r, error);
            if (!error) {
                check(r.pos() <= bytes.size());
                exercise(line, bytes.mid(int(r.pos()) - ClipArrowRecordSize, ClipArrowRecordSize),
                         false);
            }
        } catch (const BinaryFieldError &) {
        }
        break;
    }
    }
    options().reset();
    return 0;
}
