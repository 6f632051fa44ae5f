#pragma once
// Inputs of the fuzz targets whose readers take one section of a file in one of several
// versions. The first byte picks the version; without its high bit the rest is the section
// itself, with it the rest damages a sound section (random bytes seldom get past a section's
// first fields): the first byte after it cuts the sound section's end, then (position, byte)
// pairs overwrite it, the position spread by positionStep. Bits 0x40 and 0x20 of the first
// byte also put a section in twice (InsertSection), at the place the first pair names.
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace sectionfuzz {

// The language is set up once for all the inputs of a run.
template <void (*SetUp)()> void setUpOnce()
{
    static const bool done = [] {
        SetUp();
        return true;
    }();
    (void)done;
}

// A property every input must keep.
inline void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The two ways a copy of a file gets a part twice. Form 1 repeats the 4 bytes at `at` right
// after themselves (an inserted section), form 2 copies the 64 bytes at `at` in front of the
// byte at `to` (a duplicated section); both cut to what the bytes hold.
inline void InsertSection(QByteArray &bytes, unsigned form, size_t at, size_t to)
{
    if (bytes.isEmpty() || (form != 1 && form != 2))
        return;
    const qsizetype from = qsizetype(at % size_t(bytes.size()));
    const qsizetype length = std::min<qsizetype>(form == 1 ? 4 : 64, bytes.size() - from);
    const QByteArray part = bytes.mid(from, length);
    bytes.insert(form == 1 ? from + length : qsizetype(to % size_t(bytes.size() + 1)), part);
}

struct SectionInput {
    QString version;
    QByteArray bytes;
};

// The version and the bytes the reader is given, none for an empty input; the sound section
// is made once.
template <QByteArray (*SoundSection)(), size_t VersionCount>
std::optional<SectionInput> sectionInput(const uint8_t *data, size_t size,
                                         const char *const (&versions)[VersionCount], unsigned positionStep)
{
    if (size == 0)
        return std::nullopt;
    SectionInput in{QString::fromLatin1(versions[data[0] % VersionCount]),
                    QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1))};
    if (data[0] & 0x80) {
        static const QByteArray seed = SoundSection();
        QByteArray damaged = seed;
        if (size > 1)
            damaged.chop(qsizetype(data[1] % 8) * qsizetype(data[1] % 3));
        if (size > 3)
            InsertSection(damaged, (data[0] >> 5) & 3, size_t(data[2]) * positionStep + data[3],
                          size_t(data[3]) * positionStep + data[2]);
        for (size_t i = 2; i + 1 < size && !damaged.isEmpty(); i += 2)
            damaged[qsizetype((data[i] * positionStep + i) % size_t(damaged.size()))] = char(data[i + 1]);
        in.bytes = damaged;
    }
    return in;
}

} // namespace sectionfuzz
