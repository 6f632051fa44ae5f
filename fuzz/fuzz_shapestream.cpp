// links: jv_drawing jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Gui
// Reads arbitrary bytes as the stream form of a shape (as a group carries its members), with
// a version and a placement from the first byte, raw or as a patched copy of a valid stream.
// A reader must stop at the end of the block or throw BinaryFieldError, never end the program
// or read past the data; what it accepts reads back to itself.
#include "shapeinputs.h"

using namespace shapefuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QByteArray sample = [] {
        QByteArray bytes;
        BinaryWriter w(&bytes);
        sampleObject(false)->SaveToStream(w);
        sampleObject(true)->SaveToStream(w);
        return bytes;
    }();
    const uint8_t version = data[0] & 3;
    const uint8_t placement = (data[0] >> 2) % 3;
    const bool patch = (data[0] & 0x10) != 0;
    // The first member's record and the header of its first picture block.
    const QByteArray bytes = inputBytes(data, size, 1, patch, sample, 8 + 6448 + 16);
    BinaryReader r(bytes);
    for (int member = 0; member < 2; ++member) {
        auto o = newObject();
        try {
            const qint64 before = r.pos();
            o->LoadFromStream(r, version, placement);
            check(r.pos() <= bytes.size());
            if (version == 3) {
                check(r.pos() == before);
                break;
            }
        } catch (const BinaryFieldError &) {
            break;
        }
        checkStable(*o);
    }
    return 0;
}
