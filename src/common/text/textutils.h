#pragma once
// Text helpers of the entry analysis and of the drawing objects, and the fixed 100-byte text
// field of the binary records. Every comparison is exact and case-sensitive.
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace jorvane {

// 100 bytes of Windows-1252: at most 99 characters, then a 0 byte.
using TChar100 = std::array<uint8_t, 100>;
inline constexpr int Char100MaxChars = 99;

// The first 99 characters of s (at most), a 0 byte, and zeros up to the end of the field
// (so that nothing of an earlier content goes into a file).
void StrToChar100(const QString &s, TChar100 &field);
// The characters up to the first 0 byte, at most 100.
QString Char100ToStr(const TChar100 &field);

// What follows the first occurrence of sub in s; empty when either is empty or sub is absent.
QString StrAfterStr(const QString &s, const QString &sub);
// Both non-empty and sub occurs in s.
bool ContainsStr(const QString &s, const QString &sub);
// Every occurrence of find, from the left, replaced by repl; s unchanged when s or find is empty.
QString ReplaceAllStr(const QString &find, const QString &s, const QString &repl);
// s is not empty and each of its characters is one of chars.
bool StrOnlyOfChars(QStringView s, QStringView chars);
// The characters a text frame counts as no text: blank, non-breaking space, CR, LF.
inline constexpr char16_t BlankChars[] = u" \u00A0\r\n";
QString StrWithoutBars(const QString &s);
// s without the characters of code 32 or below and without the non-breaking space.
QString StrWithoutBlanks(const QString &s);
// s, or when longer than maxLen its first maxLen - 3 characters and "...".
QString ShortenText(int maxLen, const QString &s);
// Joins the lines of an entry: every CR followed by something other than a CR becomes a
// blank (never the last character), unless the text holds a blank followed by "[".
QString UnwrapLines(const QString &s);
// A table listing on one line: unless it holds a blank followed by "[", every CR not followed
// by another CR becomes a blank (the last character too).
QString FlattenTableListing(const QString &s);

} // namespace jorvane
