#pragma once
// The characters the tests of the text fields that a file keeps type and paste: four that
// Windows-1252 has not (a mathematical sign, an arrow, an emoji outside the basic plane, a CJK
// character), kept out, and three it has (two of them in its 80-9F range), kept.
#include <QString>

#include <vector>

struct KeptOutCharacter {
    QString Character;
    bool Kept;
};

inline std::vector<KeptOutCharacter> KeptOutCharacters()
{
    return {
        {QStringLiteral("\u2248"), false},              // ≈
        {QStringLiteral("\u2192"), false},              // →
        {QString::fromUtf8("\xF0\x9F\x98\x80"), false}, // an emoji
        {QStringLiteral("\u6F22"), false},              // a CJK character
        {QStringLiteral("\u00E9"), true},               // é
        {QStringLiteral("\u20AC"), true},               // €
        {QStringLiteral("\u0153"), true},               // œ
    };
}
