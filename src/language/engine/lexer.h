#pragma once
// The lexer: an entry line becomes the token list of a compiled function. Operator names are
// found by longest match at every position without regard to case or word boundaries, then the
// formal variables, the pieces of numbers and the quoted texts.
#include "language/engine/commondecl.h"
#include "values/complexdata.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace jorvane {

class CFcomposite;

// The pieces numbers are made of, in the order they are tried: "e+", "e-", "e", ".", ",", the
// imaginary unit, "0" ... "9". Rebuilt from the unit of evalState() whenever it changed.
const QStringList &NumberAlphabetPieces();
// "|e+|e-|e|.|,|i|0|1|2|3|4|5|6|7|8|9|" with the current unit.
QString BuildNumberAlphabet();
QStringList SplitNumberAlphabet(const QString &text);
// The index in `pieces` (NumberAlphabetPieces, tried in their order) of the number piece that
// starts at `at` of a cleaned text, -1 where none does.
int NumberPieceAt(const QStringList &pieces, QStringView cleaned, qsizetype at);
// Whether the lexer reads the whole of `text` as the pieces of one number, `pieces` being
// NumberAlphabetPieces with the unit it is read with: each character, in lower case as the
// clean-up leaves it, belongs to a piece, and no built-in row's name starts among them ("ei" is
// read as the row's name with the unit i). The user's names are not looked at: a number saved
// reads alike whatever the user defined since.
bool LexesAsOneNumber(QStringView text, const QStringList &pieces);

inline constexpr int FormalVariableCount = 7; // x y z n t u v

// What a cleaned character was recognised as. Each character keeps the kind and the index of
// its match (a row of the operator table, a formal variable 0..6, a number piece), and whether
// the match starts there, so no index range can collide with another.
struct TLexCode {
    enum TKind : std::uint8_t { lcNone, lcText, lcOperator, lcVariable, lcNumber };
    TKind Kind = lcNone;
    bool Start = false;
    int Index = 0;
};

// The entry after clean-up and recognition.
struct TLexedCharacters {
    QString Cleaned;               // the characters recognition worked on
    std::vector<int> Origin;       // for each cleaned character, its index in the typed text
    std::vector<TLexCode> Codes;   // one per cleaned character
    bool allRecognised() const;
};

// Steps 1 and 2 of lexing: clean-up (mode 0: lower case, blanks dropped, quoted texts kept as
// typed; mode 1, the head of a definition: lower case without blanks, quotation marks kept) and
// recognition. `formalArguments` enables the rows named "@" plus an argument.
TLexedCharacters LexCharacters(const QString &characters, int mode, bool formalArguments);

// The state of one analysis that the lexer reads and writes.
struct TLexContext {
    int Context = 0;                // calling context (TAnalysisContext)
    QString ErrorText;              // the analysis's error text being collected
    bool EntryValid = true;         // still valid so far
    int FormalArgCount = 0;         // formal arguments of the definition being compiled
    int FirstFormalRow = -1;        // first temporary row holding them
    TBoolArray HeadFlags;           // per character of the head (mode 1 or the part before "=")
    int EqualPos = -1;              // index of the "=" in the whole entry, -1 without one
    int ErrorKind = -1;             // 0 syntax, 2 too many constants, 3 invalid number
    std::vector<bool> TokenValid;   // per token appended, false for an unconvertible number
};

// Turns `characters` into tokens appended to `function`. `allCharacters` is the whole entry;
// when `characters` is its tail, what comes before is the head and its "=". On failure `failed`
// is set, context.ErrorKind says why and the entry control of the calling context is redrawn.
void LexEntry(CFcomposite &function, const QString &characters, int mode, bool &failed,
              const QString &allCharacters, TLexContext &context);

} // namespace jorvane
