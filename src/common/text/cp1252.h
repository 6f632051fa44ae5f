#pragma once
// Windows-1252, the one-byte character set of every text stored in the program's binary
// files. Texts are QString inside the program and become these bytes only at the file boundary.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace jorvane {

// The character a file byte stands for. Every byte has one: the five bytes that Windows-1252
// leaves undefined (81, 8D, 8F, 90, 9D) become the control characters of the same code,
// so that any byte sequence survives a read and a write unchanged.
char16_t Cp1252ToChar(uint8_t byte);

// The byte of a character, or '?' when the character set has none.
uint8_t CharToCp1252(char32_t ch);

QString Cp1252ToString(const char *bytes, qsizetype count);
QString Cp1252ToString(const QByteArray &bytes);

// One byte per character; a character outside the set (a surrogate pair counting as one
// character) becomes '?'.
QByteArray StringToCp1252(QStringView text);

} // namespace jorvane
