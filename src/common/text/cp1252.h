#pragma once
// Windows-1252, the one-byte character set of every text stored in the program's binary
// files. Texts are QString inside the program and become these bytes only at the file boundary.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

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

// True when the character has a byte of its own (so that it reads back as itself).
bool Cp1252Holds(char32_t ch);
// True when every character of the text has a byte of its own.
bool Cp1252HoldsAll(QStringView text);

// One change that keeps a text to the characters the set holds: Length characters from Start
// (a character outside the basic plane is two) become Replacement, or are left out when it is
// null. A letter followed by a combining accent (the way some systems paste "é") becomes the one
// accented letter when the set has it.
struct TCp1252Change {
    qsizetype Start = 0;
    qsizetype Length = 0;
    QChar Replacement;
};
// The changes, in order and apart from one another, in one pass over the text. Characters of
// alsoHeld count as held (a text document's own paragraph and object marks).
std::vector<TCp1252Change> Cp1252Changes(QStringView text, QStringView alsoHeld = {});
// The text with the changes made (those Cp1252Changes gives for it); keptOut, when given,
// receives the characters left out, in order.
QString ApplyCp1252Changes(QStringView text, const std::vector<TCp1252Change> &changes,
                           QString *keptOut = nullptr);
// The text kept to the set: ApplyCp1252Changes of its Cp1252Changes.
QString KeepCp1252(QStringView text, QString *keptOut = nullptr);

} // namespace jorvane
