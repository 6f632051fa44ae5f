// links: jv_platform jv_common
// Reads arbitrary bytes as the header of an AVI video, raw or wrapped in a RIFF "AVI " form and
// a "hdrl" list whose sizes come from the data (true or lying): the reader must answer or
// refuse, never read past the end, and a refusal leaves every result at 0.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "platform/systemhelpers.h"

using namespace jorvane;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void putU32(QByteArray &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char(v >> (8 * i)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int mode = data[0] % 3;
    const QByteArray rest(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    QByteArray bytes;
    if (mode == 0) {
        bytes = rest;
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
    return 0;
}
