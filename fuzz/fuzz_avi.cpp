// links: jv_platform jv_common
// Reads arbitrary bytes as the header of an AVI video: raw, wrapped in a RIFF "AVI " form and
// a "hdrl" list whose sizes come from the data (true or lying), or a sound header with bytes
// overwritten where the data says. The reader must answer or refuse, never read past the end,
// and a refusal leaves every result at 0.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "platform/systemhelpers.h"

#include "../tests/platform/avibytes.h"

using namespace jorvane;
using namespace jorvane::avibytes;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int mode = data[0] % 4;
    const QByteArray rest(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    QByteArray bytes;
    if (mode == 0) {
        bytes = rest;
    } else if (mode == 3) {
        bytes = aviHeader(1, 25);
        for (qsizetype i = 0; i + 1 < rest.size(); i += 2)
            bytes[uint8_t(rest[i]) % bytes.size()] = rest[i + 1];
        bytes.truncate(bytes.size() - data[1] % 8);
    } else {
        // Sizes: exact, or off by the second and third bytes.
        const int lie = mode == 2 ? int(int8_t(data[1])) * 256 + data[2] : 0;
        bytes = "RIFF";
        putU32(bytes, uint32_t(16 + rest.size() + lie));
        bytes += "AVI LIST";
        putU32(bytes, uint32_t(4 + rest.size() + lie));
        bytes += "hdrl";
        bytes += rest;
    }
    TAviFileInfo info;
    const bool ok = ParseAviHeader(bytes, info);
    check(info.FramesPerSecond >= 0 && info.Width >= 0 && info.Height >= 0 && info.Scale >= 0);
    if (!ok)
        check(info.FramesPerSecond == 0 && info.Width == 0 && info.Height == 0 && info.Scale == 0);
    if (info.Scale == 0)
        check(info.FramesPerSecond == 0);
    if (mode == 3 && rest.size() < 2 && data[1] % 8 == 0) // the sound header as it is
        check(ok && info.FramesPerSecond == 25 && info.Width == 320 && info.Height == 240);
    return 0;
}
