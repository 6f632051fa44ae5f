#pragma once
// The bytes of RIFF chunks and of a small AVI header, for the tests and the fuzz target of the
// AVI reader.
#include <QByteArray>
#include <QImage>
#include <QList>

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

inline void putU16(QByteArray &b, uint16_t v)
{
    b.append(char(v));
    b.append(char(v >> 8));
}

// The uncompressed frame of a picture: rows of blue, green, red bytes, the bottom row first,
// each padded to a multiple of four bytes (top-down: the top row first).
inline QByteArray dibFrame(const QImage &picture, bool topDown = false)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray b;
    for (int r = 0; r < image.height(); ++r) {
        const int y = topDown ? r : image.height() - 1 - r;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            b.append(char(qBlue(c)));
            b.append(char(qGreen(c)));
            b.append(char(qRed(c)));
        }
        while (b.size() % 4)
            b.append('\0');
    }
    return b;
}

// A whole AVI file of one video stream of width x height (a negative height: top-down rows)
// whose frames are given as their data: uncompressed 24-bit ("00db") when compression is 0,
// otherwise compressed chunks ("00dc") of that four-character code. The index gives offsets
// from the "movi" type, or from the start of the file with absoluteOffsets.
inline QByteArray aviFile(uint32_t width, int32_t height, uint32_t compression,
                          const QList<QByteArray> &frames, bool absoluteOffsets = false,
                          uint32_t rate = 25)
{
    QByteArray avih;
    putU32(avih, 1000000 / (rate ? rate : 1));
    for (int i = 0; i < 3; ++i)
        putU32(avih, 0);
    putU32(avih, uint32_t(frames.size()));
    putU32(avih, 0);
    putU32(avih, 1);
    putU32(avih, 0);
    putU32(avih, width);
    putU32(avih, uint32_t(height < 0 ? -height : height));
    for (int i = 0; i < 4; ++i)
        putU32(avih, 0);
    QByteArray strh("vids", 4);
    putU32(strh, compression);
    for (int i = 0; i < 3; ++i)
        putU32(strh, 0);
    putU32(strh, 1);
    putU32(strh, rate);
    putU32(strh, 0);
    putU32(strh, uint32_t(frames.size()));
    for (int i = 0; i < 5; ++i)
        putU32(strh, 0);
    QByteArray strf;
    putU32(strf, 40);
    putU32(strf, width);
    putU32(strf, uint32_t(height));
    putU16(strf, 1);
    putU16(strf, 24);
    putU32(strf, compression);
    for (int i = 0; i < 5; ++i)
        putU32(strf, 0);
    const QByteArray hdrl =
        list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    const char *id = compression == 0 ? "00db" : "00dc";
    QByteArray movi, idx1;
    const qsizetype moviType = 12 + hdrl.size() + 8;
    for (const QByteArray &frame : frames) {
        idx1 += QByteArray(id, 4);
        putU32(idx1, 0x10);
        putU32(idx1, uint32_t(4 + movi.size() + (absoluteOffsets ? moviType : 0)));
        putU32(idx1, uint32_t(frame.size()));
        movi += chunk(id, frame);
    }
    return chunk("RIFF", QByteArray("AVI ") + hdrl + list("movi", movi) + chunk("idx1", idx1));
}

// The body of the chunk found by path from the top of a RIFF file: "LIST:hdrl" enters a list
// of that type, any other name is a chunk; empty when there is none.
inline QByteArray chunkAt(const QByteArray &file, const QList<QByteArray> &path)
{
    qsizetype begin = 12, end = file.size();
    for (qsizetype step = 0; step < path.size(); ++step) {
        const QByteArray &want = path[step];
        const bool isList = want.startsWith("LIST:");
        qsizetype pos = begin;
        bool found = false;
        while (end - pos >= 8) {
            const auto *u = reinterpret_cast<const uchar *>(file.constData() + pos + 4);
            const qsizetype size = qsizetype(u[0] | u[1] << 8 | u[2] << 16 | uint32_t(u[3]) << 24);
            const QByteArray id = file.mid(pos, 4);
            if (isList ? id == "LIST" && file.mid(pos + 8, 4) == want.mid(5) : id == want) {
                begin = pos + 8 + (isList ? 4 : 0);
                end = pos + 8 + size;
                found = true;
                break;
            }
            pos += 8 + size + (size & 1);
        }
        if (!found)
            return QByteArray();
    }
    return file.mid(begin, end - begin);
}

inline uint32_t u32In(const QByteArray &b, qsizetype pos)
{
    const auto *u = reinterpret_cast<const uchar *>(b.constData() + pos);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

} // namespace jorvane::avibytes
