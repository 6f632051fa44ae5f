#include "common/text/cp1252.h"

namespace jorvane {

namespace {

// Bytes 80 to 9F; the other bytes are the character of the same code.
constexpr char16_t HighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

constexpr auto makeTable()
{
    struct Table { char16_t chars[256]; } t{};
    for (int b = 0; b < 256; ++b)
        t.chars[b] = (b >= 0x80 && b < 0xA0) ? HighTable[b - 0x80] : char16_t(b);
    return t;
}

constexpr auto Table = makeTable();

} // namespace

char16_t Cp1252ToChar(uint8_t byte)
{
    return Table.chars[byte];
}

uint8_t CharToCp1252(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch < 0x100))
        return uint8_t(ch);
    for (int i = 0; i < 32; ++i)
        if (HighTable[i] == ch)
            return uint8_t(0x80 + i);
    return '?';
}

QString Cp1252ToString(const char *bytes, qsizetype count)
{
    QString text(count, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < count; ++i)
        out[i] = QChar(Table.chars[uint8_t(bytes[i])]);
    return text;
}

QString Cp1252ToString(const QByteArray &bytes)
{
    return Cp1252ToString(bytes.constData(), bytes.size());
}

QByteArray StringToCp1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i; // one character outside the set, one '?'
            bytes.append('?');
            continue;
        }
        bytes.append(char(CharToCp1252(c.unicode())));
    }
    return bytes;
}

} // namespace jorvane
