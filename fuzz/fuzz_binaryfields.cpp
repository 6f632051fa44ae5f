// links: jv_common
// Reads arbitrary bytes as a sequence of binary file fields and grids, each chosen by the
// byte before it, from a byte array or through a device. A reader must stop with
// BinaryFieldError or succeed, never read past the end, and fixed-size fields read back
// must write out as the very bytes they came from.
#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "common/files/binaryfields.h"

using namespace jorvane;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The bytes of the last fixed-size field must write out unchanged.
template <typename Write>
void sameBytes(const QByteArray &input, qint64 from, qint64 to, Write write)
{
    QByteArray out;
    BinaryWriter w(&out);
    write(w);
    check(out == input.mid(from, to - from));
}

void readAll(BinaryReader &r, const QByteArray &input)
{
    const qint64 size = input.size();
    uint8_t op = 0;
    while (r.readByteIfAny(op)) {
        const qint64 start = r.pos();
        switch (op % 11) {
        case 0: {
            int32_t v = 0;
            ReadInt32(r, v);
            sameBytes(input, start, r.pos(), [&](BinaryWriter &w) { WriteInt32(w, v); });
            break;
        }
        case 1: {
            bool v = false;
            ReadBool8(r, v);
            check(v == (uint8_t(input[start]) == 1));
            break;
        }
        case 2: {
            double v = 0;
            ReadDouble(r, v);
            sameBytes(input, start, r.pos(), [&](BinaryWriter &w) { WriteDouble(w, v); });
            break;
        }
        case 3: {
            double re = 0, im = 0;
            ReadComplex(r, re, im);
            sameBytes(input, start, r.pos(), [&](BinaryWriter &w) { WriteComplex(w, re, im); });
            break;
        }
        case 4: {
            QString s;
            ReadZString(r, s);
            // A text is taken only whole: its bytes, then the 0 byte that ends it.
            check(s.size() + 1 == r.pos() - start && input[r.pos() - 1] == 0);
            break;
        }
        case 5: {
            QString s;
            const int limit = op / 11; // 0 to 23
            ReadZStringMax(r, limit, s);
            check(r.pos() - start <= limit && s.size() <= limit);
            break;
        }
        case 6: {
            TFuncData3D n;
            ReadFuncData3D(r, n);
            break;
        }
        case 7: {
            TFuncData3DArrayArray g;
            ReadGrid(r, g);
            break;
        }
        case 8: {
            TParamFuncData3DArrayArray g;
            ReadGrid(r, g);
            break;
        }
        case 10: {
            TChar100 field;
            ReadChar100(r, field);
            check(Char100ToStr(field).size() <= 100);
            break;
        }
        case 9: {
            TDataFuncData3DArrayArray g;
            ReadGrid(r, g);
            size_t nodes = 0;
            for (const auto &row : g)
                nodes += row.size();
            check(qint64(nodes) * 24 <= r.pos() - start);
            break;
        }
        }
        check(r.pos() <= size);
    }
    check(r.pos() == size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool viaDevice = data[0] & 1;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer buffer;
    buffer.setData(input);
    buffer.open(QIODevice::ReadOnly);
    BinaryReader r = viaDevice ? BinaryReader(&buffer) : BinaryReader(input);
    try {
        readAll(r, input);
    } catch (const BinaryFieldError &) {
        check(r.pos() <= input.size());
    }
    return 0;
}
