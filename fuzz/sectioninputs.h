#pragma once
// Inputs of the fuzz targets whose readers take one section of a file in one of several
// versions. The first byte picks the version; without its high bit the rest is the section
// itself, with it the rest damages a sound section (random bytes seldom get past a section's
// first fields): the first byte after it cuts the sound section's end, then (position, byte)
// pairs overwrite it, the position spread by positionStep.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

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

// The version the first byte picks among count (size > 0).
inline QString versionPicked(const uint8_t *data, const char *const *versions, size_t count)
{
    return QString::fromLatin1(versions[data[0] % count]);
}

// The bytes the reader is given (size > 0); the sound section is made once.
template <QByteArray (*SoundSection)()>
QByteArray sectionBytes(const uint8_t *data, size_t size, unsigned positionStep)
{
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] & 0x80) {
        static const QByteArray seed = SoundSection();
        QByteArray damaged = seed;
        if (size > 1)
            damaged.chop(qsizetype(data[1] % 8) * qsizetype(data[1] % 3));
        for (size_t i = 2; i + 1 < size && !damaged.isEmpty(); i += 2)
            damaged[qsizetype((data[i] * positionStep + i) % size_t(damaged.size()))] = char(data[i + 1]);
        bytes = damaged;
    }
    return bytes;
}

} // namespace sectionfuzz
