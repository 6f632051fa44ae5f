/*
 * Converts between Windows-1252 bytes and QString text, and reduces a text to the characters that
 * set holds. Reading indexes a 256-entry table built at compile time; writing searches the 32
 * irregular entries. Reducing takes two steps: Cp1252Changes lists the edits, and
 * ApplyCp1252Changes copies the text around them.
 */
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
    // The codes 80 to 9F must go through the search: U+0081 is found there, while U+0080 has no
    // entry and gives '?'.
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
    // All positions are written here, as the string starts uninitialized. The cast keeps bytes
    // from 80 up from becoming negative indexes where char is signed.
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

bool Cp1252Holds(char32_t ch)
{
    // CharToCp1252 gives '?' both for the question mark itself and for a failure, so the real one
    // is tested first.
    return ch == U'?' || CharToCp1252(ch) != '?';
}

bool Cp1252HoldsAll(QStringView text)
{
    // Surrogates need no pairing here: neither half has a byte, so a pair fails at its first half.
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && !Cp1252Holds(c.unicode()))
            return false;
    return true;
}

namespace {

bool isCombiningMark(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: return false;
    }
}

} // namespace

// Walks the text once and records an edit for each stretch that can't stay. Neighbouring removals
// merge into one change, while a composed letter keeps a change of its own. For e, U+0301, U+03A9
// the result is {0, 2, é} and {2, 1, null}.
std::vector<TCp1252Change> Cp1252Changes(QStringView text, QStringView alsoHeld)
{
    std::vector<TCp1252Change> changes;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        char32_t code = c.unicode();
        qsizetype length = 1;
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            length = 2;
        }
        if (Cp1252Holds(code) || (length == 1 && alsoHeld.contains(c))) {
            i += length;
            continue;
        }
        // The previous change counts only when it ends exactly at i. When none does, text[i - 1]
        // was held and can serve as the base letter. An accent whose base was removed is removed
        // with it.
        TCp1252Change *last = changes.empty() || changes.back().Start + changes.back().Length != i
                                  ? nullptr
                                  : &changes.back();
        // An accent after a letter that stays: the accented letter when the set has it (the
        // letter is the one an earlier accent made, when there was one).
        if (length == 1 && i > 0 && isCombiningMark(code) && !(last && last->Replacement.isNull())) {
            const QChar base = last ? last->Replacement : text[i - 1];
            const QString composed = (QString(base) + c).normalized(QString::NormalizationForm_C);
            // Normalizing leaves two characters when no single accented letter exists, and a
            // single one may still be outside the set. In both cases the accent alone is dropped
            // and the letter stays.
            if (composed.size() == 1 && Cp1252Holds(composed[0].unicode())) {
                if (last) {
                    last->Length += 1;
                    last->Replacement = composed[0];
                } else {
                    changes.push_back({i - 1, 2, composed[0]});
                }
                ++i;
                continue;
            }
        }
        if (last && last->Replacement.isNull())
            last->Length += length;
        else
            changes.push_back({i, length, QChar()});
        i += length;
    }
    return changes;
}

// Needs the changes in ascending order without overlap, because at only moves forward. Characters
// are added to the end of keptOut, which isn't cleared first; an accent merged into its letter
// isn't reported there.
QString ApplyCp1252Changes(QStringView text, const std::vector<TCp1252Change> &changes, QString *keptOut)
{
    QString kept;
    kept.reserve(text.size());
    qsizetype at = 0;
    for (const TCp1252Change &change : changes) {
        kept.append(text.mid(at, change.Start - at));
        if (change.Replacement.isNull()) {
            if (keptOut)
                keptOut->append(text.mid(change.Start, change.Length));
        } else {
            kept.append(change.Replacement);
        }
        at = change.Start + change.Length;
    }
    kept.append(text.mid(at));
    return kept;
}

QString KeepCp1252(QStringView text, QString *keptOut)
{
    // A text that needs no change skips the list of edits and leaves keptOut as it was.
    if (Cp1252HoldsAll(text))
        return text.toString();
    return ApplyCp1252Changes(text, Cp1252Changes(text), keptOut);
}

} // namespace jorvane
