// links: jv_drawing jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Gui
// Reads arbitrary bytes as what the clipboard holds under the two shape formats (Int64 size,
// then the record and its pictures), raw or as a patched copy of a valid block. A paste must
// succeed or fail with its message, never end the program or read past the block; what it
// accepts writes back as a block that reads back to itself.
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
        return bytes;
    }();
    const int mode = data[0] % 4;
    // The record and the header of the first picture block.
    const QByteArray bytes = inputBytes(data, size, 1, mode >= 2, sample, 8 + 6448 + 16);
    auto o = newObject();
    bool failed = false;
    o->PasteFromClipboardData(bytes, mode % 2 == 1, failed);
    if (!failed)
        checkStable(*o);
    return 0;
}
