#pragma once
// The bytes of RIFF chunks and of a small AVI header, for the tests and the fuzz target of the
// AVI reader.
#include <QByteArray>

#include <cstdint>

namespace jorvane::avibytes {

inline void putU32(QByteArray &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char(v >> (8 * i)));
}

inline QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray b(id, 4);
    putU32(b, uint32_t(body.size()));
    b += body;
    if (body.size() % 2)
        b += '\0';
    return b;
}

inline QByteArray list(const char *type, const QByteArray &body)
{
    return chunk("LIST", QByteArray(type, 4) + body);
}

// A header of a video of 320 x 240 with its stream's scale and rate.
inline QByteArray aviHeader(uint32_t scale, uint32_t rate, bool withStream = true)
{
    QByteArray avih;
    putU32(avih, 40000); // microseconds per frame
    for (int i = 1; i < 8; ++i)
        putU32(avih, 0);
    putU32(avih, 320);
    putU32(avih, 240);
    for (int i = 0; i < 4; ++i)
        putU32(avih, 0);
    QByteArray strh("vidsDIB ", 8);
    for (int i = 0; i < 3; ++i)
        putU32(strh, 0);
    putU32(strh, scale);
    putU32(strh, rate);
    for (int i = 0; i < 7; ++i)
        putU32(strh, 0);
    QByteArray hdrl = chunk("avih", avih);
    if (withStream)
        hdrl += list("strl", chunk("strh", strh) + chunk("strf", QByteArray(40, '\0')));
    QByteArray body = QByteArray("AVI ") + list("hdrl", hdrl) + list("movi", QByteArray(5, 'x'));
    return chunk("RIFF", body);
}

} // namespace jorvane::avibytes
