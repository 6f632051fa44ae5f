// The file form of a compiled function: its definition (tokens, stores, nested functions,
// dependance lists, parametric domains) and its drawing attributes (2D style, 3D style, surface
// image), as documents and operator files keep them.
//
// Records are written and read field by field at fixed offsets; padding is written as zero.
// Readers check every count and enumeration against its range and read into a scratch copy
// first, so that a damaged file fails with BinaryFieldError and leaves the function as it was.
#include "language/compiled/cfcomposite.h"
#include "language/compiled/storedcalls.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "language/engine/lexer.h"
#include "language/engine/reductionplan.h"
#include "language/optable/namecheck.h"
#include "language/optable/oplookup.h"

#include "common/files/binaryfields.h"
#include "common/files/bitmapblock.h"
#include "common/maths/surfacegrid.h"
#include "common/text/cp1252.h"
#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "numerics/precision.h"
#include "values/complexfields.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "values/tablefile.h"

#include <QLatin1StringView>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace jorvane {

namespace {

// ---- Limits of what a file may hold.

constexpr int TokenRecordSize = 28;
constexpr int Style2DRecordSize = 60;
constexpr int Style3DRecordSize = 456;
// The 3D record of version 2.0 lacks the six point and error-bar fields at its head.
constexpr int Style3DPointsHeadSize = 24;
constexpr int Style3DRecordSize20 = Style3DRecordSize - Style3DPointsHeadSize;
constexpr int TextureNameFieldSize = 200;
// Nested functions inside nested functions: far deeper than any entry line gives, and shallow
// enough that a crafted file cannot exhaust the stack.
constexpr int MaxNestedFileDepth = 64;
// `table` takes any number of arguments, noted 999999 in its argument counts; the file keeps
// only the low 16 bits of the counts.
constexpr std::int32_t AnyArgumentCountInFile = AnyArgumentCount & 0xFFFF;

constexpr std::uint8_t MaxPenMode = 2;
constexpr std::uint8_t MaxPointShape = 10;
constexpr std::int32_t MinPointSize = 1;
constexpr std::int32_t MaxPointSize = 13;
constexpr std::uint8_t MaxErrorBarStyle = 2;
constexpr std::uint8_t MaxShowMode = 15;      // four flags
constexpr std::uint8_t MaxShowModeOrdinal = 3; // version 2.0: one mode, 0 .. 3

// Header texts whose definitions end with the three parametric domains.
constexpr std::array<const char *, 10> DomainVersions = {
    "documentJorvane2.1.1",  "operatorsJorvane2.1.1", "documentJorvane2.1",
    "operatorsJorvane2.1",   "documentJorvane2.0.2",  "operatorsJorvane2.0.2",
    "documentJorvane2.0.1",  "operatorsJorvane2.0.1", "documentJorvane2.0",
    "operatorsJorvane2.0"};

enum class TAttributeLayout { None, Setters10, Style2D, Style2D3D20, Style2D3D };

bool IsOneOf(const QString &text, std::initializer_list<const char *> texts)
{
    for (const char *t : texts)
        if (text == QLatin1StringView(t)) return true;
    return false;
}

bool HasParamDomains(const QString &version)
{
    return std::any_of(DomainVersions.begin(), DomainVersions.end(),
                       [&](const char *t) { return version == QLatin1StringView(t); });
}

TAttributeLayout AttributeLayout(const QString &version)
{
    if (IsOneOf(version, {"documentJorvane2.1.1", "documentJorvane2.1", "documentJorvane2.0.2",
                          "documentJorvane2.0.1"}))
        return TAttributeLayout::Style2D3D;
    if (version == QLatin1StringView("documentJorvane2.0")) return TAttributeLayout::Style2D3D20;
    if (IsOneOf(version, {"documentJorvane1.1.1", "documentJorvane1.1"}))
        return TAttributeLayout::Style2D;
    if (version == QLatin1StringView("documentJorvane1.0")) return TAttributeLayout::Setters10;
    return TAttributeLayout::None;
}

[[noreturn]] void RefuseFile(BinaryFieldError::Kind kind)
{
    throw BinaryFieldError(kind);
}

// A value read (an enumeration, a flag, a setting) must be one the program knows.
void Require(bool condition)
{
    if (!condition) RefuseFile(BinaryFieldError::Kind::BadValue);
}

// A count, a length or a nesting depth read must be one the file can hold.
void RequireSize(bool condition)
{
    if (!condition) RefuseFile(BinaryFieldError::Kind::BadSize);
}

// A count of items that each take at least bytesEach bytes must fit in what is left.
void CheckCount(const BinaryReader &f, std::int32_t count, qint64 bytesEach)
{
    const qint64 left = f.bytesLeft();
    RequireSize(count >= 0 && (left < 0 || qint64(count) * bytesEach <= left));
}

// ---- Record fields. One walk over a record's fields serves both directions, so the writer
// and the reader cannot drift apart.

class RecordWriter {
public:
    explicit RecordWriter(BinaryWriter &f) : f_(f) {}
    void i32(std::int32_t &v) { WriteInt32(f_, v); }
    void f32(float &v) { WriteInt32(f_, std::bit_cast<std::int32_t>(v)); }
    void u8(std::uint8_t &v)
    {
        const char c = char(v);
        f_.writeBytes(&c, 1);
    }
    void b8(bool &v) { WriteBool8(f_, v); }
    void u16(std::int32_t &v)
    {
        const char bytes[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
        f_.writeBytes(bytes, 2);
    }
    void s16(std::int32_t &v) { u16(v); }
    void complex(TComplexData &v) { WriteComplexValue(f_, v); }
    void raw(QByteArray &bytes, int size)
    {
        const qint64 n = std::min<qint64>(bytes.size(), size);
        f_.writeBytes(bytes.constData(), n);
        f_.writeZeros(size - n);
    }
    void pad(int n) { f_.writeZeros(n); }

private:
    BinaryWriter &f_;
};

class RecordReader {
public:
    explicit RecordReader(BinaryReader &f) : f_(f) {}
    void i32(std::int32_t &v) { ReadInt32(f_, v); }
    void f32(float &v)
    {
        std::int32_t bits = 0;
        ReadInt32(f_, bits);
        v = std::bit_cast<float>(bits);
    }
    void u8(std::uint8_t &v)
    {
        char c = 0;
        f_.readBytes(&c, 1);
        v = std::uint8_t(c);
    }
    void b8(bool &v) { ReadBool8(f_, v); }
    // Zero-extended.
    void u16(std::int32_t &v) { v = word(); }
    // Sign-extended: levels and maximum counts hold -1.
    void s16(std::int32_t &v) { v = std::int16_t(word()); }
    void complex(TComplexData &v) { ReadComplexValue(f_, v); }
    void raw(QByteArray &bytes, int size)
    {
        bytes.resize(size);
        f_.readBytes(bytes.data(), size);
    }
    void pad(int n) { f_.skip(n); }

private:
    std::uint16_t word()
    {
        char b[2] = {0, 0};
        f_.readBytes(b, 2);
        return std::uint16_t(std::uint8_t(b[0]) | (std::uint16_t(std::uint8_t(b[1])) << 8));
    }
    BinaryReader &f_;
};

// Reads a whole fixed-size record first, so that the file moves by exactly its size.
QByteArray ReadRecordBytes(BinaryReader &f, int size)
{
    QByteArray bytes(size, '\0');
    f.readBytes(bytes.data(), size);
    return bytes;
}

// ---- Token record.

struct TTokenFileRecord {
    std::int32_t Reference = 0; // 1 and 2: the variable markers
    std::uint8_t Kind = ot_None;
    std::int32_t Level = 0, MaxArgs = 0, MinArgs = 0, ExprArgs = 0, TabArgs = 0;
    std::uint8_t Flag = 0;
    std::int32_t Reserved = 0;
    std::uint8_t Result = or_None;
    std::int32_t FormalIndex = -1;
};

template <typename A> void WalkTokenRecord(A &a, TTokenFileRecord &r)
{
    a.i32(r.Reference);
    a.u8(r.Kind);
    a.pad(1);
    a.s16(r.Level);
    a.s16(r.MaxArgs);
    a.u16(r.MinArgs);
    a.u16(r.ExprArgs);
    a.u16(r.TabArgs);
    a.u8(r.Flag);
    a.pad(1);
    a.u16(r.Reserved);
    a.u8(r.Result);
    a.pad(3);
    a.i32(r.FormalIndex);
}

TTokenFileRecord ReadTokenRecord(BinaryReader &f)
{
    const QByteArray bytes = ReadRecordBytes(f, TokenRecordSize);
    BinaryReader in(bytes);
    RecordReader a(in);
    TTokenFileRecord r;
    WalkTokenRecord(a, r);
    Require(r.Kind < ObjetTypeCount && r.Result <= or_Graph && r.Flag <= 1);
    // Files keep the argument counts of `table` cut to 16 bits; the evaluator knows `table`
    // only by its full count.
    if (r.MinArgs == AnyArgumentCountInFile) r.MinArgs = AnyArgumentCount;
    if (r.MaxArgs == AnyArgumentCountInFile) r.MaxArgs = AnyArgumentCount;
    return r;
}

// ---- Calls of built-in operators.

// The number of built-in operator rows whose columns can all be read.
int CheckedBuiltInRows(const TOperatorTable &t)
{
    return std::min({t.BuiltInOperatorCount, t.rowCount(), int(t.OpFunctions.size()), int(t.OpKind.size()),
                     int(t.OpMaxArgs.size()), int(t.OpMinArgs.size()), int(t.OpExprArgs.size()),
                     int(t.OpTabArgs.size()), int(t.OpReserved.size())});
}

// The built-in operator row a token of kind Kind calls under Name, or -1: the first row of that
// name, as references are looked up; "binomial" is the former name of cnk.
int CalledBuiltInRow(const QString &name, TObjetType kind)
{
    if (kind != ot_OpUnaire && kind != ot_OpBinaire && kind != ot_Command) return -1;
    const TOperatorTable &t = operatorTable();
    if (name == QLatin1StringView("binomial")) return t.RowCnk;
    const int row = SearchOperatorIndexWhole(name);
    return row < CheckedBuiltInRows(t) ? row : -1;
}

// Whether a token of the record's kind and counts is what the analysis makes of row U.
bool IsCallOfRow(const TTokenFileRecord &r, size_t u)
{
    const TOperatorTable &t = operatorTable();
    const TObjetType rowKind = t.OpKind[u] == 2   ? ot_OpBinaire
                               : t.OpKind[u] == 9 ? ot_Command
                                                  : ot_OpUnaire;
    return r.Kind == rowKind && r.MaxArgs == t.OpMaxArgs[u] && r.MinArgs == t.OpMinArgs[u]
           && r.ExprArgs == t.OpExprArgs[u] && r.TabArgs == t.OpTabArgs[u]
           && r.Reserved == t.OpReserved[u] && u < t.OpResult.size() && r.Result == t.OpResult[u];
}

// A token that calls a built-in operator has a kind and argument counts the analysis gives that
// operator: the evaluator takes its operands and calls the handler by them, so other counts (a
// damaged file) would have it read operands that are not there. A call is saved under the name
// of the first row of its handler, so the forms of every row of that handler are the
// operator's ("(" is saved as "="); "=" also calls one operand at the head of a sub-function
// the analysis makes of an expression argument holding no function (the x of integ(x;0;1)).
// A name that is no built-in operator's calls nothing the counts could be checked against.
void CheckBuiltInCall(const TTokenFileRecord &r, const QString &name)
{
    const int row = CalledBuiltInRow(name, TObjetType(r.Kind));
    Require(row >= 0);
    const TOperatorTable &t = operatorTable();
    const int rows = CheckedBuiltInRows(t);
    bool known = row == t.RowEqual && r.Kind == ot_OpUnaire && r.MaxArgs == 1 && r.MinArgs == 1
                 && r.ExprArgs == 0 && r.TabArgs == 0 && r.Reserved == 0 && r.Result == or_Cons;
    for (int k = 0; k < rows && !known; ++k)
        known = t.OpFunctions[size_t(k)] == t.OpFunctions[size_t(row)] && IsCallOfRow(r, size_t(k));
    Require(known);
}

// Whether a stored operator (a definition of the user's) can be saved under NAME. It may be
// defined later in the file, or in another one, so only the names no definition can take are
// known to be wrong: the calculator's variables and the built-in rows'. A call that found no
// definition when its function was read is saved without a name, and reads back as such.
bool IsStoredOperatorName(const QString &name)
{
    if (name.isEmpty()) return true;
    if (name == QLatin1StringView("x") || name == QLatin1StringView("y")
        || name == QLatin1StringView("binomial"))
        return false;
    const int row = SearchOperatorIndexWhole(name);
    return row < 0 || row >= operatorTable().BuiltInRowCount;
}

// Every token the evaluation applies as an operator (a built-in call, a stored constant or
// operator) or runs as a command, and every nested function, refers to what it is by its
// name: the variable markers in its reference field, or a name that cannot be what it
// calls, are a damaged file. The evaluator would apply such a token with the counts it holds
// whatever it refers to.
void CheckOperatorToken(const TTokenFileRecord &r, const QString &name)
{
    const TObjetType kind = TObjetType(r.Kind);
    switch (kind) {
    case ot_OpUnaire:
    case ot_OpBinaire:
    case ot_Command:
        Require(r.Reference != 1 && r.Reference != 2);
        CheckBuiltInCall(r, name);
        break;
    case ot_ConstanteComposite:
    case ot_OpUnaireComposite:
        Require(r.Reference != 1 && r.Reference != 2 && IsStoredOperatorName(name));
        break;
    case ot_CFcomposite: Require(r.Reference != 1 && r.Reference != 2); break;
    default: break;
    }
}

// ---- Forms of the tokens the analysis leaves.

// The brackets and semicolons the analysis takes out of the list leave their characters on
// the neighbouring tokens' texts, so that the entry still reads as typed.
bool IsMergedMark(QChar c)
{
    return c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('[')
           || c == QLatin1Char(']') || c == QLatin1Char(';');
}

QString WithoutMergedMarks(const QString &text)
{
    QString own;
    for (QChar c : text)
        if (!IsMergedMark(c)) own += c;
    return own;
}

bool IsQuoteMark(QChar c)
{
    return c == QLatin1Char('"') || c == QChar(0x00AB) || c == QChar(0x00BB);
}

// Texts come from the entry line without its control characters; a quoted text keeps what was
// typed between its quotation marks.
bool IsTokenText(const QString &text, bool quotesAllowed)
{
    bool quoted = false;
    for (QChar c : text) {
        if (quotesAllowed && IsQuoteMark(c))
            quoted = !quoted;
        else if (!quoted && c.unicode() < 0x20)
            return false;
    }
    return true;
}

// The text of one number as the analysis shows it, or of one signed number it computed, with the
// brackets and semicolons taken out next to it: what the lexer reads as one number with either
// imaginary unit (a file keeps the unit it was written with), a sign before it, and what the
// number reader reads. The unit alone is a number too (the names i and j are kept for it); a
// name that ends in digits ("epsilon0", "a0") is not one.
bool IsNumberText(const QString &text);

// A value as the display shows it (VariantToDisplayText: 15 significant digits, both zeros
// alike, a coefficient of 1 or -1 of the unit left out: "1.5+i" is not "1.5+1i"), whatever
// the settings of the moment: in complex mode with the unit after its coefficient (real mode
// would drop the imaginary part). Values that show alike have the same key.
QString ShownKey(const TComplexData &value)
{
    EvalState &s = evalState();
    const bool real = std::exchange(s.BNumberModeReal, false);
    const bool before = std::exchange(s.ComplexNumberStringBeforeImaginary, false);
    QString shown = VariantToDisplayText(value, QStringLiteral("i"));
    s.BNumberModeReal = real;
    s.ComplexNumberStringBeforeImaginary = before;
    return shown;
}

// Whether two values are the same numbers, both zeros alike: what a value held to the last bit
// must be.
bool SameValue(const TComplexData &a, const TComplexData &b)
{
    return a.Real == b.Real && a.Imaginary == b.Imaginary;
}

// The imaginary units a value of a stored function may have been computed with. The analysis
// computes in the number mode and with the unit of the moment, and a stored operator is not
// analysed again when the user changes either: a file (a document as much as an operator file)
// may hold values made under each mode and unit, whatever it records, so a value is checked
// against each in turn and never against the settings of the moment.
constexpr QLatin1StringView StoredNumberUnits[] = {QLatin1StringView("i"), QLatin1StringView("j")};

// Puts a mode and a unit in force for its lifetime (the lexer, the number reader and the
// evaluator read them), then those of the moment again.
class TStoredNumberSettingsScope
{
public:
    TStoredNumberSettingsScope(bool real, QLatin1StringView unit)
        : real_(evalState().BNumberModeReal), unit_(evalState().ComplexNumberString)
    {
        evalState().BNumberModeReal = real;
        evalState().ComplexNumberString = unit;
    }
    ~TStoredNumberSettingsScope()
    {
        evalState().BNumberModeReal = real_;
        evalState().ComplexNumberString = unit_;
    }
    TStoredNumberSettingsScope(const TStoredNumberSettingsScope &) = delete;
    TStoredNumberSettingsScope &operator=(const TStoredNumberSettingsScope &) = delete;

private:
    bool real_;
    QString unit_;
};

// The value a number's text gives as typed in complex mode with Unit; nothing when it does not
// read as a number of that unit.
std::optional<TComplexData> NumberOfText(const QString &text, QLatin1StringView unit)
{
    const TStoredNumberSettingsScope settings(false, unit);
    bool ok = false;
    const TComplexData value = StrToNumberVariant(text, evalState().ComplexNumberString, ok);
    if (!ok) return std::nullopt;
    return value;
}

bool IsNumberText(const QString &text)
{
    QStringView signedNumber(text);
    while (!signedNumber.isEmpty() && (signedNumber.front() == QLatin1Char('(') || signedNumber.front() == QLatin1Char(';')))
        signedNumber = signedNumber.mid(1);
    while (!signedNumber.isEmpty() && (signedNumber.back() == QLatin1Char(')') || signedNumber.back() == QLatin1Char(';')))
        signedNumber.chop(1);
    QStringView number = signedNumber;
    if (!number.isEmpty() && (number.front() == QLatin1Char('+') || number.front() == QLatin1Char('-')))
        number = number.mid(1);
    // Names are passed over at once.
    for (const QChar c : number)
        if (c.isLetter() && !QStringView(u"eEiIjJ").contains(c)) return false;
    // The lexer's pieces of numbers with each unit, made once.
    static const std::array<QStringList, std::size(StoredNumberUnits)> pieces = [] {
        std::array<QStringList, std::size(StoredNumberUnits)> made;
        for (size_t k = 0; k < made.size(); ++k) {
            const TStoredNumberSettingsScope settings(false, StoredNumberUnits[k]);
            made[k] = NumberAlphabetPieces();
        }
        return made;
    }();
    for (size_t k = 0; k < pieces.size(); ++k)
        if (LexesAsOneNumber(number, pieces[k]) && NumberOfText(signedNumber.toString(), StoredNumberUnits[k]))
            return true;
    return false;
}

// Whether a text holds a number with an imaginary part as the lexer reads it with Unit. The
// analysis in real mode writes every number back into the entry without its imaginary part:
// such a text was analysed in complex mode, and has no value in real mode.
bool TextHoldsImaginaryNumber(const QString &text, QLatin1StringView unit)
{
    if (!text.contains(unit, Qt::CaseInsensitive)) return false;
    const TStoredNumberSettingsScope settings(false, unit);
    const TLexedCharacters lexed = LexCharacters(text, 0, false);
    const qsizetype n = qsizetype(lexed.Codes.size());
    for (qsizetype k = 0; k < n;) {
        if (lexed.Codes[size_t(k)].Kind != TLexCode::lcNumber) {
            ++k;
            continue;
        }
        qsizetype end = k + 1;
        while (end < n && lexed.Codes[size_t(end)].Kind == TLexCode::lcNumber) ++end;
        if (const std::optional<TComplexData> v = NumberOfText(lexed.Cleaned.mid(k, end - k), unit);
            v && v->Imaginary != 0.0)
            return true;
        k = end;
    }
    return false;
}

std::optional<TComplexData> IndexedLiteralElement(const QString &text, QLatin1StringView unit);
std::optional<QString> IndexedLiteralElementText(const QString &text);

// The text of a run of tokens the analysis computed into one value, without the marks of the
// call around the run that its ends took over: a leading or trailing semicolon, and the brackets
// at its ends that have no partner inside it. Nothing when it does not read as one expression
// (brackets crossed, a quoted text).
std::optional<QString> FoldedRunText(const QString &text)
{
    QString own = text;
    while (own.startsWith(QLatin1Char(';'))) own.remove(0, 1);
    while (own.endsWith(QLatin1Char(';'))) own.chop(1);
    const auto opens = [](QChar c) { return c == QLatin1Char('(') || c == QLatin1Char('['); };
    const auto closes = [](QChar c) { return c == QLatin1Char(')') || c == QLatin1Char(']'); };
    qsizetype balance = 0;
    for (QChar c : own) {
        if (IsQuoteMark(c)) return std::nullopt;
        balance += opens(c) ? 1 : closes(c) ? -1 : 0;
    }
    for (; balance > 0 && !own.isEmpty() && opens(own.front()); --balance) own.remove(0, 1);
    for (; balance < 0 && !own.isEmpty() && closes(own.back()); ++balance) own.chop(1);
    qsizetype depth = 0;
    for (QChar c : own) {
        depth += opens(c) ? 1 : closes(c) ? -1 : 0;
        if (depth < 0) return std::nullopt;
    }
    if (depth != 0 || own.isEmpty()) return std::nullopt;
    return own;
}

// What a compiled run computes whenever it is evaluated.
enum class TRunKind {
    // Numbers, the built-in constants and calls of built-in operators that draw no random
    // number: the same value every time.
    Alike,
    // A name of the user's (a stored constant or operator, read with what it holds now, or one
    // the program does not know now, which it reads as a product of shorter names): the value
    // is whatever that name held, infinities and values that are not numbers included.
    UserNames,
    // A variable, a command, a sub-function, a random number, an operator whose data the
    // analysis puts in afterwards, a number alone: nothing this reader computes again (a
    // number's text is read as a number).
    Other,
};

// Whether token I is a product the compilation put in right after a number written in digits
// ("2pi", "3.5e"): what comes after it starts a name of its own.
bool ProductAfterNumber(const CFcomposite &run, int i)
{
    const TOperatorTable &t = operatorTable();
    if (i < 1 || !TokenIsRow(run, i, t.RowTimes) || run.TokenKinds[size_t(i - 1)] != ot_Constante
        || run.TokenFlags[size_t(i - 1)])
        return false;
    const QString own = WithoutMergedMarks(run.TokenTexts[i - 1]);
    return !own.isEmpty() && (own.front().isDigit() || own.front() == QLatin1Char('.') || own.front() == QLatin1Char(','))
           && IsNumberText(own);
}

TRunKind KindOfRun(const CFcomposite &run)
{
    const TOperatorTable &t = operatorTable();
    bool calls = false, constants = false,
         other = run.NestedCount != 0 || run.RefersToHandler(ohRandom) || run.RefersToHandler(ohRandomg);
    for (int i = 0; i < run.TokenCount; ++i) {
        const size_t u = size_t(i);
        // A product the compilation puts in between two names ("kc" read as k*c) says the
        // text held a name it does not know now: the user's, when the analysis read it. One
        // after a number written in digits ("2pi") says nothing of the kind: no name starts
        // with a digit, and the product computes what it computes.
        if (run.TokenFlags[u] && !ProductAfterNumber(run, i)) return TRunKind::UserNames;
        switch (run.TokenKinds[u]) {
        case ot_ConstanteComposite:
        case ot_OpUnaireComposite: return TRunKind::UserNames;
        case ot_Constante: {
            const QString own = WithoutMergedMarks(run.TokenTexts[i]);
            // The 0 the compilation puts before a leading sign ("-4") has no text.
            if (own.isEmpty() || IsNumberText(own)) break;
            const int row = SearchOperatorIndexWhole(own);
            if (row < t.BuiltInOperatorCount || row >= t.BuiltInRowCount) other = true;
            else constants = true;
            break;
        }
        case ot_OpUnaire:
        case ot_OpBinaire:
            if (run.TokenReserved[u] != 0) other = true;
            calls = true;
            break;
        default: other = true; break;
        }
    }
    // A built-in constant's name, alone too, gives its row's value, as the lexer reads it.
    return other || !(calls || constants) ? TRunKind::Other : TRunKind::Alike;
}

// The value the lexer gives the name of a built-in constant ("pi", "c"...), whatever bracket
// or semicolon its text took over; nothing for any other text.
std::optional<TComplexData> BuiltInConstantOfText(const QString &text)
{
    const TOperatorTable &t = operatorTable();
    const int row = SearchOperatorIndexWhole(WithoutMergedMarks(text));
    if (row < t.BuiltInOperatorCount || row >= t.BuiltInRowCount) return std::nullopt;
    const size_t slot = size_t(row - t.BuiltInOperatorCount);
    if (slot >= t.ConstantValues.size()) return std::nullopt;
    return t.ConstantValues[slot];
}

// Whether a name could be one of the user's: a name the program takes for a definition, no
// built-in row's nor a formal variable's.
bool IsUserName(const QString &name)
{
    TBoolArray flags(size_t(name.size()), true);
    bool valid = true;
    QString message;
    CheckOperatorName(name, flags, valid, message, false, true);
    return valid;
}

// A text without the brackets and semicolons its ends took over.
QString WithoutEndMarks(const QString &text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && IsMergedMark(text[first])) ++first;
    while (last > first && IsMergedMark(text[last - 1])) --last;
    return text.mid(first, last - first);
}

// Whether a text names something that may be the user's: a name (letters first, then letters,
// digits or underscores; not the letters of a number, "1e5" or "2i") that is one of the user's
// (IsUserName). Quoted texts are passed over.
bool NamesSomethingOfTheUser(const QString &text)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (IsQuoteMark(c)) quoted = !quoted;
        if (quoted || !c.isLetter()) {
            ++i;
            continue;
        }
        const bool inNumber = i > 0 && (text[i - 1].isDigit() || text[i - 1] == QLatin1Char('.')
                                        || text[i - 1] == QLatin1Char(','));
        qsizetype end = i + 1;
        while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == QLatin1Char('_'))) ++end;
        if (!inNumber && IsUserName(text.mid(i, end - i))) return true;
        i = end;
    }
    return false;
}

// What the analysis computes from a run's text under one number mode and unit.
struct TComputedAgain {
    TRunKind Kind = TRunKind::Other;
    // For a run computed alike: its value, or nothing where it fails or gives a table.
    std::optional<TComplexData> Value;
    // For a run computed alike that gives a table without failing: that table.
    TTableResult Table;
    // Where it fails giving no table: the value the failing computation leaves, which the
    // analysis keeps as a constant's value when the operator reports its error without throwing.
    std::optional<TComplexData> LeftOnFailure;
    // The computation read the precision parameters (erf, the Bessel functions...): it gives
    // what the parameters of the moment give, and those of the analysis may have been others.
    bool Approximate = false;
};

// What a compiled run computes once as the analysis evaluates it: its semicolons gone, the
// error texts cleared before.
struct TRunComputedOnce {
    TComplexData Value = ComplexZero;
    TTableResult Table;       // the table it computed, if any
    bool Failed = false;      // it left an error text
    bool Approximate = false; // it read the precision parameters
};

TRunComputedOnce ComputeRunOnce(CFcomposite &run)
{
    // The semicolons leave, as in a run the analysis evaluates.
    const int semicolon = operatorTable().RowSemicolon;
    std::vector<bool> semicolons(size_t(std::max(run.TokenCount, 0)), false);
    for (int i = 0; i < run.TokenCount; ++i) semicolons[size_t(i)] = TokenIsRow(run, i, semicolon);
    run.DeleteTokens(semicolons);
    EvalState &s = evalState();
    s.clearErrors();
    TTableResult table;
    TRunComputedOnce once;
    const std::uint64_t reads = PrecisionParamsReads();
    EvaluateOnce(run, ComplexZero, ComplexZero, ComplexZero, table, once.Value);
    once.Approximate = PrecisionParamsReads() != reads;
    once.Table = std::move(table);
    once.Failed = !s.ErrorText.isEmpty() || !s.MathErrorText.isEmpty() || !s.DeferredErrorText.isEmpty();
    return once;
}

// The value the analysis computes from a run's text in the mode and with the unit given.
TComputedAgain FoldAgainIn(const QString &text, bool realMode, QLatin1StringView unit)
{
    // The lexer reads the numbers of the text, and the compilation computes, in the mode and
    // with the unit given.
    const TStoredNumberSettingsScope scope(realMode, unit);
    EvalState &s = evalState();
    const EvalState before = s;
    TComputedAgain again;
    const auto restored = [&]() {
        s = before;
        return std::move(again);
    };
    s.clearErrors();
    CFcomposite run(nullptr);
    if (!CompileExpression(text, run, 0, false)) {
        // A name of the user's not defined now does not compile: the value is whatever it held.
        if (NamesSomethingOfTheUser(text)) again.Kind = TRunKind::UserNames;
        return restored();
    }
    again.Kind = KindOfRun(run);
    if (again.Kind != TRunKind::Alike) return restored();
    TRunComputedOnce once = ComputeRunOnce(run);
    again.Approximate = once.Approximate;
    if (once.Table) {
        if (!once.Failed) again.Table = std::move(once.Table);
    } else if (!once.Failed) {
        again.Value = once.Value;
    } else {
        again.LeftOnFailure = once.Value;
    }
    return restored();
}

// Whether a character is one of the imaginary units' (a text holds the unit it was analysed
// with).
bool IsUnitLetter(QChar c)
{
    return c == QLatin1Char('i') || c == QLatin1Char('j') || c == QLatin1Char('I') || c == QLatin1Char('J');
}

// The value of a text that computes without rounding anywhere: built-in constants' names
// (their rows' values), numbers, the imaginary unit (before or after its coefficient), signs
// opening the text, a bracket or a factor, and products that a double holds exactly ("2*kj",
// "-pi", "(cexp)", "2pi", "-2i", "i2", "2*i*pi"). A number is read with either decimal
// separator: the analysis writes it with the separator of its moment, which need not be the
// one of this moment ("0,5*pi"). Every setting that reads the text, every precision, computes
// that very value, so a stored value is held to it to the last bit. Nothing for any other
// text.
std::optional<TComplexData> ExactValueOfText(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("(\\d+[.,]?\\d*|[.,]\\d+)([eE][+-]?\\d+)?"));
    double value = 1.0;
    bool negative = false;
    // The factors of the imaginary unit (quarter turns), and the unit's letter: one text, one
    // unit.
    int turns = 0;
    QChar unit;
    // Where a sign may stand (the start, after "(" or "*"), where a factor may, and whether the
    // factor before was a number written just before (a name after it is a product) or the
    // unit written before its coefficient (a number after it is one).
    bool signAllowed = true, factorAllowed = true, afterNumber = false, afterUnit = false;
    qsizetype depth = 0, factors = 0;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == QLatin1Char('(')) {
            if (!factorAllowed) return std::nullopt;
            ++depth, ++i;
            signAllowed = true, afterNumber = afterUnit = false;
            continue;
        }
        if (c == QLatin1Char(')')) {
            if (--depth < 0 || factorAllowed) return std::nullopt;
            ++i;
            afterNumber = afterUnit = false;
            continue;
        }
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            if (!signAllowed) return std::nullopt;
            negative = negative != (c == QLatin1Char('-'));
            ++i;
            signAllowed = false;
            continue;
        }
        if (c == QLatin1Char('*')) {
            if (factorAllowed) return std::nullopt;
            ++i;
            signAllowed = factorAllowed = true, afterNumber = afterUnit = false;
            continue;
        }
        double factor = 1.0;
        bool isNumber = false, isUnit = false;
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (!factorAllowed && !afterUnit) return std::nullopt;
            // Matched where it stands, the text not copied: one pass over it.
            const QRegularExpressionMatch m =
                number.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch()) return std::nullopt;
            const std::optional<TComplexData> read = NumberOfText(m.captured(0), StoredNumberUnits[0]);
            if (!read || read->Imaginary != 0.0) return std::nullopt;
            factor = read->Real;
            i += m.capturedLength(0);
            isNumber = true;
        } else if (c.isLetter()) {
            if (!factorAllowed && !afterNumber) return std::nullopt;
            qsizetype end = i + 1;
            while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == QLatin1Char('_'))) ++end;
            // The unit, alone or before the digits of its coefficient ("i2.5").
            if (IsUnitLetter(c) && (end == i + 1 || text[i + 1].isDigit())) {
                if (!unit.isNull() && unit != c.toLower()) return std::nullopt;
                unit = c.toLower();
                ++turns;
                i = i + 1;
                isUnit = true;
            } else {
                const std::optional<TComplexData> row = BuiltInConstantOfText(text.mid(i, end - i));
                if (!row || row->Imaginary != 0.0) return std::nullopt;
                factor = row->Real;
                i = end;
            }
        } else {
            return std::nullopt;
        }
        const double product = value * factor;
        // Exactly the product: nothing rounded away, nothing beyond the doubles.
        if (!std::isfinite(product) || std::fma(value, factor, -product) != 0.0
            || (product == 0.0 && value != 0.0 && factor != 0.0))
            return std::nullopt;
        value = product;
        ++factors;
        signAllowed = factorAllowed = false;
        afterNumber = isNumber;
        afterUnit = isUnit;
    }
    if (depth != 0 || factorAllowed || factors == 0) return std::nullopt;
    if (negative) value = -value;
    switch (turns % 4) {
    case 0: return TComplexData(value, 0.0);
    case 1: return TComplexData(0.0, value);
    case 2: return TComplexData(-value, 0.0);
    default: return TComplexData(0.0, -value);
    }
}

// What a text says of the value the analysis stored for it, over every number mode and unit
// (see StoredNumberUnits). The analysis in real mode writes every number back into the entry
// without its imaginary part ("arg(i)" becomes "arg(0)"): a text that holds an imaginary number
// was analysed in complex mode, and has no value in real mode (TextHoldsImaginaryNumber).
struct TTextValues {
    // What it computes, exactly where nothing read the precision parameters.
    std::vector<TComplexData> Exact, Approximate;
    // It is computed alike but fails under some setting.
    bool Fails = false;
    // The values its failing computations leave (see TComputedAgain).
    std::vector<TComplexData> LeftOnFailure;
    // It names something of the user's under some setting.
    bool UserNames = false;
    // It computes without rounding (ExactValueOfText), the same value in every setting that
    // computes it: a stored value is held to it to the last bit.
    std::optional<TComplexData> Held;
};

TTextValues ValuesOfText(const QString &text)
{
    TTextValues values;
    for (const QLatin1StringView unit : StoredNumberUnits) {
        for (const bool real : {false, true}) {
            if (real && TextHoldsImaginaryNumber(text, unit)) continue;
            const TComputedAgain again = FoldAgainIn(text, real, unit);
            values.UserNames = values.UserNames || again.Kind == TRunKind::UserNames;
            if (again.Kind != TRunKind::Alike) continue;
            if (!again.Value) {
                values.Fails = true;
                if (again.LeftOnFailure) values.LeftOnFailure.push_back(*again.LeftOnFailure);
            } else
                (again.Approximate ? values.Approximate : values.Exact).push_back(*again.Value);
        }
    }
    // Held to the last bit where every setting computed that very value.
    if (const std::optional<TComplexData> held = ExactValueOfText(text);
        held && !values.UserNames && !values.Fails && values.Approximate.empty() && !values.Exact.empty()
        && std::all_of(values.Exact.begin(), values.Exact.end(),
                       [&](const TComplexData &v) { return SameValue(v, *held); }))
        values.Held = held;
    return values;
}

// A part of a value computed again as the analysis computed it, where either is no finite
// number: the same infinity, or both not a number.
bool NonFiniteAlike(double stored, double again)
{
    if (std::isnan(stored) || std::isnan(again)) return std::isnan(stored) && std::isnan(again);
    return !std::isinf(stored) && !std::isinf(again) ? true : stored == again;
}

// A value computed again as the analysis computed it: shown alike by the display (ShownKey:
// the 15 digits the program shows, which a computation in long double or in double gives
// alike, and the unit's coefficient 1 left out); parts that are no finite number the same
// infinity, or both not a number. A value shown otherwise is another number under the same
// text.
bool ValuesAlike(const TComplexData &stored, const TComplexData &again)
{
    return NonFiniteAlike(stored.Real, again.Real) && NonFiniteAlike(stored.Imaginary, again.Imaginary)
           && ShownKey(stored) == ShownKey(again);
}

// Whether both parts of a value are finite.
bool IsFiniteValue(const TComplexData &value)
{
    return std::isfinite(value.Real) && std::isfinite(value.Imaginary);
}

bool HasNaNPart(const TComplexData &value)
{
    return std::isnan(value.Real) || std::isnan(value.Imaginary);
}

// What the analysis could have stored for a text, as ValuesOfText tells it: one of the values
// it computes; where it names something of the user's, anything; else a finite value (computed
// with other precision parameters, or drawn at random), or the same infinity an approximate
// computation gives. ErrorValue: the value stored where the computation fails, besides the
// value the failing computation leaves (none for a fold: a run that fails is not folded).
bool ValueFitsText(const TComplexData &value, const TTextValues &text,
                   std::optional<TComplexData> errorValue)
{
    if (text.Held) return SameValue(value, *text.Held);
    for (const TComplexData &v : text.Exact)
        if (ValuesAlike(value, v)) return true;
    if (text.Fails && errorValue) {
        if (value.Real == errorValue->Real && value.Imaginary == errorValue->Imaginary) return true;
        for (const TComplexData &v : text.LeftOnFailure)
            if (ValuesAlike(value, v)) return true;
    }
    if (!text.Exact.empty()) return false;
    if (text.UserNames) return true;
    for (const TComplexData &v : text.Approximate)
        if (ValuesAlike(value, v)) return true;
    // A text that fails wherever it is computed gives its error value only.
    if (text.Fails && errorValue && text.Approximate.empty()) return false;
    return IsFiniteValue(value);
}

// How a number's text holds the value read from it. The analysis writes a number back with
// the digits that read back as the very number it read (15, 16 or 17): the number of a literal's
// element and of a stored constant's definition are held to it to the last bit. A number
// among a function's tokens is held to what the display shows of it (15 digits): files written
// before numbers were written back with all their digits keep only those in the text.
enum class TNumberHold { Exactly, AsShown };

// A constant whose text is a number (or one the analysis computed by taking a sign into it)
// holds the value that text reads as, with the unit that reads it (TNumberHold): a value
// changed in the file would compute another number under the same text (in real mode the
// analysis writes the number back without its imaginary part, so the text holds none). Texts
// the number reader takes with neither unit (a product folded with a named constant, "2pi")
// hold what they compute, as any other run does; where they name something of the user's
// ("2ka"), whatever it held.
bool ConstantMatchesText(const TComplexData &value, const QString &text, TNumberHold hold = TNumberHold::AsShown)
{
    const QString own = WithoutMergedMarks(text);
    bool read = false;
    for (const QLatin1StringView unit : StoredNumberUnits) {
        const std::optional<TComplexData> number = NumberOfText(own, unit);
        if (!number) continue;
        read = true;
        if (hold == TNumberHold::Exactly ? SameValue(value, *number) : ValuesAlike(value, *number)) return true;
    }
    return read ? false : ValueFitsText(value, ValuesOfText(own), std::nullopt);
}

// An element the table passes took from a literal, held to its own text: a number the value
// it reads as, to the last bit, any other run what it computes (an infinity or a value that is
// not a number as much as another; to the last bit where it computes without rounding).
bool ElementFitsText(const TComplexData &value, const QString &element)
{
    if (IsNumberText(element)) return IsFiniteValue(value) && ConstantMatchesText(value, element, TNumberHold::Exactly);
    return ValueFitsText(value, ValuesOfText(element), std::nullopt);
}

// The literals of a run's text ("som_vect(table[1;cosh(800)])", "point_hist(table[[0;1];[1;2]];0)",
// "table[[1;2];[3;4]][1;0]"): where each stands with the indices written after it, and its
// form as steps: a list opened (by "[" or, as an element, by a literal of its own), an element's
// text, a list closed. Nothing when the text holds a square bracket of anything else, an
// element that is empty or holds brackets of its own, or an index that is not a whole number.
struct TLiteralStep {
    enum Kind { OpenList, OpenLiteral, Element, Close } What = Element;
    QString Text;
};

struct TRunLiteral {
    qsizetype Start = 0, End = 0;
    std::vector<TLiteralStep> Steps;
    std::vector<int> Indices;
};

std::optional<std::vector<TRunLiteral>> LiteralsOfRun(const QString &text)
{
    const TOperatorTable &t = operatorTable();
    if (!t.validRow(t.RowTable)) return std::nullopt;
    const QString name = t.OpStringNames[t.RowTable] + QLatin1Char('[');
    const auto literalAt = [&](qsizetype at) {
        return QStringView(text).mid(at).startsWith(name, Qt::CaseInsensitive)
               && !(at > 0 && (text[at - 1].isLetterOrNumber() || text[at - 1] == QLatin1Char('_')));
    };
    std::vector<TRunLiteral> literals;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, from, Qt::CaseInsensitive)) {
        // Brackets before the literal, or its name the end of a longer one: another form.
        const QStringView before = QStringView(text).mid(from, at - from);
        if (before.contains(QLatin1Char('[')) || before.contains(QLatin1Char(']')) || !literalAt(at))
            return std::nullopt;
        TRunLiteral literal;
        literal.Start = at;
        literal.Steps.push_back({TLiteralStep::OpenLiteral, {}});
        // Walked without recursion: a damaged text may nest without bound.
        qsizetype i = at + name.size(), open = 1;
        bool elementStart = true;
        while (open > 0) {
            if (i >= text.size()) return std::nullopt;
            const QChar c = text[i];
            if (elementStart) {
                if (c == QLatin1Char('[')) {
                    literal.Steps.push_back({TLiteralStep::OpenList, {}});
                    ++open, ++i;
                } else if (literalAt(i)) {
                    literal.Steps.push_back({TLiteralStep::OpenLiteral, {}});
                    ++open, i += name.size();
                } else {
                    qsizetype depth = 0, end = i;
                    for (; end < text.size(); ++end) {
                        const QChar e = text[end];
                        if (e == QLatin1Char('[')) return std::nullopt;
                        if (e == QLatin1Char('(')) ++depth;
                        if (e == QLatin1Char(')') && --depth < 0) return std::nullopt;
                        if (depth == 0 && (e == QLatin1Char(';') || e == QLatin1Char(']'))) break;
                    }
                    if (end == i || end >= text.size()) return std::nullopt;
                    literal.Steps.push_back({TLiteralStep::Element, text.mid(i, end - i)});
                    i = end;
                    elementStart = false;
                }
                continue;
            }
            if (c == QLatin1Char(';')) {
                elementStart = true;
            } else if (c == QLatin1Char(']')) {
                literal.Steps.push_back({TLiteralStep::Close, {}});
                --open;
            } else {
                return std::nullopt;
            }
            ++i;
        }
        // The indices written after it, whole numbers counted from 0.
        if (i < text.size() && text[i] == QLatin1Char('[')) {
            const qsizetype close = text.indexOf(QLatin1Char(']'), i);
            if (close < 0) return std::nullopt;
            for (const QStringView index : QStringView(text).mid(i + 1, close - i - 1).split(QLatin1Char(';'))) {
                bool ok = index.size() <= 9 && !index.isEmpty();
                for (const QChar c : index) ok = ok && c.isDigit();
                if (!ok) return std::nullopt;
                literal.Indices.push_back(index.toInt());
            }
            i = close + 1;
        }
        literal.End = i;
        literals.push_back(std::move(literal));
        from = i;
    }
    const QStringView rest = QStringView(text).mid(from);
    if (literals.empty() || rest.contains(QLatin1Char('[')) || rest.contains(QLatin1Char(']'))) return std::nullopt;
    return literals;
}

// What one number mode and unit make of a text computed again: what it computes; nothing (the
// text does not read so with that unit, or fails there: the analysis stored nothing from it in
// that setting, which adds no value to compare with); or what this reader cannot tell (a name
// of the user's, the precision parameters, a form the table passes fill in), where the stored
// value is not known from the text.
enum class TSettingReading { Computed, Nothing, Untold };

// The reading of a run computed again in one setting (FoldAgainIn's kind and precision).
TSettingReading ReadingOf(const TComputedAgain &again)
{
    if (again.Kind == TRunKind::UserNames || (again.Kind == TRunKind::Alike && again.Approximate))
        return TSettingReading::Untold;
    return again.Kind == TRunKind::Alike ? TSettingReading::Computed : TSettingReading::Nothing;
}

// The value an element of a literal takes under one number mode and unit: a number its value,
// any other element what it computes alike; one that fails, what its computation leaves (the
// table passes clear its error and keep it). Nothing where it computes nothing alike, Reading
// telling why.
std::optional<TComplexData> LiteralElementValue(const QString &element, bool realMode, QLatin1StringView unit,
                                                TSettingReading &reading)
{
    reading = TSettingReading::Nothing;
    if (IsNumberText(element)) {
        const std::optional<TComplexData> value = NumberOfText(WithoutMergedMarks(element), unit);
        // The analysis in real mode writes its numbers back without imaginary parts.
        if (!value || (realMode && value->Imaginary != 0.0)) return std::nullopt;
        reading = TSettingReading::Computed;
        return value;
    }
    const TComputedAgain again = FoldAgainIn(element, realMode, unit);
    reading = ReadingOf(again);
    if (reading != TSettingReading::Computed) return std::nullopt;
    return again.Value ? again.Value : again.LeftOnFailure;
}

// Whether two lists of a literal have one shape: as many elements, lists where lists stand.
bool SameLiteralShape(const TDynVarArray &a, const TDynVarArray &b)
{
    std::vector<std::pair<const TDynVarArray *, const TDynVarArray *>> pairs = {{&a, &b}};
    while (!pairs.empty()) {
        const auto [x, y] = pairs.back();
        pairs.pop_back();
        if (x->Count() != y->Count()) return false;
        for (int k = 0; k < x->Count(); ++k) pairs.emplace_back(x->GetChild(k), y->GetChild(k));
    }
    return true;
}

// What a literal and its indices give under one number mode and unit: its table, rows as
// nested lists and each element what it computes, a literal written as an element its own
// table; then the part its indices take, a value where they reach an element. Nothing for a
// form whose shape the table passes would fill in (lists of several lengths, lists beside
// elements) or an element that computes nothing alike.
struct TLiteralValue {
    TDynVarArray Table;
    std::optional<TComplexData> Value;
};

std::optional<TLiteralValue> LiteralValueOf(const TRunLiteral &literal, bool realMode, QLatin1StringView unit,
                                            TSettingReading &reading)
{
    // A form the table passes fill in is the same in every setting: not told.
    reading = TSettingReading::Untold;
    struct TOpen {
        TDynVarArray Node;
        bool Literal = false;
        // Children that are lists ("[1;2]"), and the others.
        int Lists = 0, Others = 0;
    };
    std::vector<TOpen> open;
    std::optional<TDynVarArray> whole;
    for (const TLiteralStep &step : literal.Steps) {
        switch (step.What) {
        case TLiteralStep::OpenList:
        case TLiteralStep::OpenLiteral:
            if (!open.empty()) ++(step.What == TLiteralStep::OpenList ? open.back().Lists : open.back().Others);
            open.push_back({TDynVarArray(), step.What == TLiteralStep::OpenLiteral, 0, 0});
            break;
        case TLiteralStep::Element: {
            const std::optional<TComplexData> value = LiteralElementValue(step.Text, realMode, unit, reading);
            if (!value || open.empty()) return std::nullopt;
            reading = TSettingReading::Untold;
            open.back().Node.AppendChild(TDynVarArray(*value));
            ++open.back().Others;
            break;
        }
        case TLiteralStep::Close: {
            if (open.empty()) return std::nullopt;
            TOpen done = std::move(open.back());
            open.pop_back();
            if (done.Node.Count() == 0 || (done.Lists > 0 && done.Others > 0)) return std::nullopt;
            for (int k = 1; done.Lists > 0 && k < done.Node.Count(); ++k)
                if (!SameLiteralShape(*done.Node.GetChild(0), *done.Node.GetChild(k))) return std::nullopt;
            if (open.empty())
                whole = std::move(done.Node);
            else
                open.back().Node.AppendChild(std::move(done.Node));
            break;
        }
        }
    }
    if (!whole || !open.empty()) return std::nullopt;
    const TDynVarArray *node = &*whole;
    for (const int index : literal.Indices) {
        if (index >= node->Count()) return std::nullopt;
        node = node->GetChild(index);
    }
    TLiteralValue result;
    if (!literal.Indices.empty() && node->Count() == 0)
        result.Value = node->Value;
    else
        result.Table = *node;
    return result;
}

// What a run through literals computes under one number mode and unit, a value or a table:
// each literal (with its indices) made what it gives, in place of a built-in constant's name
// the run does not hold, then the run computed with them. Nothing where a literal or the run
// computes nothing alike, or fails, Reading telling why.
std::optional<TRunComputedOnce> ComputedThroughLiterals(const QString &text, const std::vector<TRunLiteral> &literals,
                                                        bool realMode, QLatin1StringView unit,
                                                        TSettingReading &reading)
{
    const TOperatorTable &t = operatorTable();
    std::vector<TLiteralValue> values;
    values.reserve(literals.size());
    for (const TRunLiteral &literal : literals) {
        std::optional<TLiteralValue> value = LiteralValueOf(literal, realMode, unit, reading);
        if (!value) return std::nullopt;
        values.push_back(std::move(*value));
    }
    reading = TSettingReading::Untold;
    // Each literal stands for a constant's name the text does not hold, which the compilation
    // reads as one operand.
    QStringList names;
    for (int row = t.BuiltInOperatorCount; row < t.BuiltInRowCount && names.size() < qsizetype(literals.size()); ++row) {
        const QString &name = t.OpStringNames[row];
        if (name.size() >= 2 && !text.contains(name, Qt::CaseInsensitive)) names << name;
    }
    if (names.size() < qsizetype(literals.size())) return std::nullopt;
    QString replaced = text;
    for (size_t k = literals.size(); k-- > 0;)
        replaced.replace(literals[k].Start, literals[k].End - literals[k].Start, names[qsizetype(k)]);
    const TStoredNumberSettingsScope scope(realMode, unit);
    EvalState &s = evalState();
    const EvalState before = s;
    const auto restored = [&](std::optional<TRunComputedOnce> computed) {
        s = before;
        return computed;
    };
    s.clearErrors();
    CFcomposite run(nullptr);
    if (!CompileExpression(replaced, run, 0, false)) {
        if (!NamesSomethingOfTheUser(replaced)) reading = TSettingReading::Nothing;
        return restored(std::nullopt);
    }
    if (const TRunKind kind = KindOfRun(run); kind != TRunKind::Alike) {
        if (kind == TRunKind::Other) reading = TSettingReading::Nothing;
        return restored(std::nullopt);
    }
    int placed = 0;
    for (int i = 0; i < run.TokenCount; ++i) {
        const size_t u = size_t(i);
        const qsizetype k = run.TokenKinds[u] == ot_Constante ? names.indexOf(run.TokenTexts[i]) : -1;
        if (k < 0) continue;
        const TLiteralValue &value = values[size_t(k)];
        if (value.Value) {
            run.TokenPointers[u] = run.AddConstant(*value.Value);
        } else {
            run.TokenPointers[u] = run.AddTable(value.Table);
            run.TokenKinds[u] = ot_Tableau;
            run.TokenResults[u] = or_Tab;
        }
        ++placed;
    }
    if (placed != qsizetype(literals.size())) return restored(std::nullopt);
    TRunComputedOnce once = ComputeRunOnce(run);
    if (once.Approximate) return restored(std::nullopt);
    reading = once.Failed ? TSettingReading::Nothing : TSettingReading::Computed;
    if (once.Failed) return restored(std::nullopt);
    return restored(std::move(once));
}

// A run of calls that gives a table, taken by whole indices counted from 0 ("create_vect(3;2)[1]",
// "create_squaremat(2;sqrt(3))[0]"): the run's text and the indices.
struct TIndexedRun {
    QString Run;
    std::vector<int> Indices;
};

std::optional<TIndexedRun> IndexedRunOf(const QString &text)
{
    static const QRegularExpression indexed(QStringLiteral("^([^\\[\\]]+)\\[(\\d{1,9}(;\\d{1,9})*)\\]$"));
    const QRegularExpressionMatch m = indexed.match(text);
    if (!m.hasMatch()) return std::nullopt;
    TIndexedRun run{m.captured(1), {}};
    for (const QString &index : m.captured(2).split(QLatin1Char(';'))) run.Indices.push_back(index.toInt());
    return run;
}

// What an indexed run computes under one number mode and unit: the part of its table the
// indices take, a value where they reach an element. Nothing where the run computes no table
// alike or the indices fall outside it (the analysis then folds nothing), Reading telling why.
std::optional<TRunComputedOnce> ComputedThroughIndices(const TIndexedRun &indexed, bool realMode,
                                                       QLatin1StringView unit, TSettingReading &reading)
{
    TComputedAgain again = FoldAgainIn(indexed.Run, realMode, unit);
    reading = ReadingOf(again);
    if (reading != TSettingReading::Computed) return std::nullopt;
    reading = TSettingReading::Nothing;
    if (!again.Table) return std::nullopt;
    const TDynVarArray *node = again.Table.get();
    for (const int index : indexed.Indices) {
        if (index >= node->Count()) return std::nullopt;
        node = node->GetChild(index);
    }
    reading = TSettingReading::Computed;
    TRunComputedOnce once;
    if (node->Count() == 0)
        once.Value = node->Value;
    else
        once.Table = std::make_unique<TDynVarArray>(*node);
    return once;
}

// What a run through literals, or an indexed run, computes over every number mode and unit (see
// ValuesOfText): values, or tables. A setting that computes nothing from the text (it does
// not read so with that unit, or fails there) adds nothing; nothing when its text holds other
// brackets, where no setting computes it, or where some setting computes what this reader
// cannot tell (a name of the user's, the precision parameters): the value is then not known
// from the text.
struct TComputedThrough {
    std::vector<TComplexData> Values;
    std::vector<TDynVarArray> Tables;
};

std::optional<TComputedThrough> ComputedThroughLiterals(const QString &text)
{
    const std::optional<std::vector<TRunLiteral>> literals = LiteralsOfRun(text);
    const std::optional<TIndexedRun> indexed = literals ? std::nullopt : IndexedRunOf(text);
    if (!literals && !indexed) return std::nullopt;
    TComputedThrough computed;
    for (const QLatin1StringView unit : StoredNumberUnits)
        for (const bool real : {false, true}) {
            if (real && TextHoldsImaginaryNumber(text, unit)) continue;
            TSettingReading reading = TSettingReading::Untold;
            std::optional<TRunComputedOnce> once = literals
                                                       ? ComputedThroughLiterals(text, *literals, real, unit, reading)
                                                       : ComputedThroughIndices(*indexed, real, unit, reading);
            if (reading == TSettingReading::Untold) return std::nullopt;
            if (!once) continue;
            if (once->Table)
                computed.Tables.push_back(std::move(*once->Table));
            else
                computed.Values.push_back(once->Value);
        }
    if (computed.Values.empty() && computed.Tables.empty()) return std::nullopt;
    return computed;
}

// The value a call of a table maker fills its table with ("create_vect(3;pi)",
// "create_diagmat(3;2*pi)": every element is that value, or 0 off the diagonal), where its
// text computes without rounding (ExactValueOfText); nothing for any other text.
std::optional<TComplexData> ExactFillingOfMaker(const QString &run)
{
    const qsizetype open = run.indexOf(QLatin1Char('('));
    if (open <= 0 || !run.endsWith(QLatin1Char(')'))) return std::nullopt;
    const TOperatorTable &t = operatorTable();
    const int row = SearchOperatorIndexWhole(run.left(open));
    if (row < 0 || row >= t.BuiltInOperatorCount || size_t(row) >= t.OpFunctions.size()) return std::nullopt;
    switch (t.OpFunctions[size_t(row)].handlerId()) {
    case ohCreateVect:
    case ohCreateMat:
    case ohCreateSquaremat:
    case ohCreateDiagmat: break;
    default: return std::nullopt;
    }
    // The filling is the last argument: after the last semicolon outside the arguments' own
    // brackets, the call's bracket closing at the end.
    qsizetype depth = 0, last = -1;
    for (qsizetype i = open; i < run.size(); ++i) {
        const QChar c = run[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('[')) ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            if (--depth == 0 && i + 1 != run.size()) return std::nullopt;
        } else if (c == QLatin1Char(';') && depth == 1)
            last = i;
    }
    if (depth != 0 || last < 0) return std::nullopt;
    return ExactValueOfText(run.mid(last + 1, run.size() - 2 - last));
}

// What a run's text says of the leaves of the table it gives, or of the value it takes from
// one by indices, that compute without rounding anywhere: a stored leaf computed so is held to
// the last bit. A literal alone, with indices or not ("table[[1;2];[3;pi]][1]"): the elements
// whose texts compute so (ExactValueOfText), in the order of the leaves of the part taken; a
// table maker filled with a value that does, with indices or not ("create_diagmat(3;pi)[2;2]"):
// every leaf, that value or 0. Nothing for any other text.
struct TExactLeaves {
    std::vector<std::optional<TComplexData>> Elements;
    std::optional<TComplexData> Filling;

    // Whether leaf K of a table the text computed again, or the value it took, computes without
    // rounding: AGAIN then is that very value.
    bool Holds(size_t k, const TComplexData &again) const
    {
        if (Filling) return SameValue(again, *Filling) || SameValue(again, ComplexZero);
        return k < Elements.size() && Elements[k] && SameValue(again, *Elements[k]);
    }
    // The same for a leaf of that table sorted (a histogram's): AGAIN is one of those values.
    bool HoldsSomewhere(const TComplexData &again) const
    {
        if (Filling) return Holds(0, again);
        return std::any_of(Elements.begin(), Elements.end(),
                           [&](const std::optional<TComplexData> &e) { return e && SameValue(again, *e); });
    }
};

std::optional<TExactLeaves> ExactLeavesOf(const QString &run)
{
    if (const std::optional<std::vector<TRunLiteral>> literals = LiteralsOfRun(run)) {
        const TRunLiteral &literal = literals->front();
        if (literals->size() != 1 || literal.Start != 0 || literal.End != run.size()) return std::nullopt;
        // The literal's nodes, as the table passes make them: each list or literal a node of
        // its own, each element a leaf.
        struct TNode {
            std::optional<TComplexData> Exact;
            std::vector<size_t> Children;
        };
        std::vector<TNode> nodes;
        std::vector<size_t> open;
        for (const TLiteralStep &step : literal.Steps) {
            if (step.What == TLiteralStep::Close) {
                if (open.empty()) return std::nullopt;
                open.pop_back();
                continue;
            }
            const size_t node = nodes.size();
            if (step.What == TLiteralStep::Element && open.empty()) return std::nullopt;
            nodes.push_back({step.What == TLiteralStep::Element ? ExactValueOfText(step.Text) : std::nullopt, {}});
            if (!open.empty()) nodes[open.back()].Children.push_back(node);
            if (step.What != TLiteralStep::Element) open.push_back(node);
        }
        if (nodes.empty() || !open.empty()) return std::nullopt;
        size_t at = 0;
        for (const int index : literal.Indices) {
            if (size_t(index) >= nodes[at].Children.size()) return std::nullopt;
            at = nodes[at].Children[size_t(index)];
        }
        // The leaves of the part taken, in order.
        TExactLeaves exact;
        std::vector<size_t> stack = {at};
        while (!stack.empty()) {
            const TNode &node = nodes[stack.back()];
            stack.pop_back();
            if (node.Children.empty()) exact.Elements.push_back(node.Exact);
            for (size_t k = node.Children.size(); k-- > 0;) stack.push_back(node.Children[k]);
        }
        return exact;
    }
    const std::optional<TIndexedRun> indexed = IndexedRunOf(run);
    if (const std::optional<TComplexData> filling = ExactFillingOfMaker(indexed ? indexed->Run : run))
        return TExactLeaves{{}, filling};
    return std::nullopt;
}

// What a run through literals computes as a value, over every number mode and unit (see
// ComputedThroughLiterals); nothing where it is not known from the text, or gives a table. A
// value every setting computed without rounding (ExactLeavesOf) is held to the last bit.
std::optional<TTextValues> ValuesThroughLiterals(const QString &text)
{
    const std::optional<TComputedThrough> computed = ComputedThroughLiterals(text);
    if (!computed || computed->Values.empty() || !computed->Tables.empty()) return std::nullopt;
    TTextValues values;
    values.Exact = computed->Values;
    if (const std::optional<TExactLeaves> exact = ExactLeavesOf(text);
        exact && std::all_of(values.Exact.begin(), values.Exact.end(), [&](const TComplexData &v) {
            return exact->Holds(0, v) && SameValue(v, values.Exact.front());
        }))
        values.Held = values.Exact.front();
    return values;
}

// A constant the analysis computed from a run of constant calls ("cnk(6;2)", "sqrt(2)/2")
// holds the value that run computes: one changed in the file would answer another number
// under the same text. The run is computed again under each number mode and unit, and the
// value must be shown as one of them gives it (ValueFitsText). The analysis folds no value
// that is not a number (the run is then left to the evaluation), except an element the table
// passes take from a literal.
bool FoldedConstantMatchesText(const TComplexData &value, const QString &text)
{
    const std::optional<QString> run = FoldedRunText(text);
    if (!run) return IsFiniteValue(value);
    // Square brackets are the table passes' (literals, indices), which the compilation here
    // does not run: an element taken from a literal of numbers is read from its text.
    if (run->contains(QLatin1Char('['))) {
        bool computed = false;
        for (const QLatin1StringView unit : StoredNumberUnits) {
            const std::optional<TComplexData> element = IndexedLiteralElement(*run, unit);
            if (!element) continue;
            computed = true;
            // A number of the literal: the value it reads as, to the last bit.
            if (SameValue(value, *element)) return true;
        }
        if (computed) return false;
        // An element of a literal that holds more than numbers ("table[1;cosh(800)][1]"):
        // what the element's own text computes, which the table passes take as it comes, no
        // number too.
        if (const std::optional<QString> element = IndexedLiteralElementText(*run))
            return ElementFitsText(value, *element);
        // A run through literals ("som_vect(table[1;2])"): what it computes with them.
        if (const std::optional<TTextValues> through = ValuesThroughLiterals(*run))
            return ValueFitsText(value, *through, std::nullopt);
        return IsFiniteValue(value);
    }
    if (HasNaNPart(value)) return false;
    return ValueFitsText(value, ValuesOfText(*run), std::nullopt);
}

// The numbers a literal table's text gives, in the order written, when the text is one
// literal of numbers only: "table" and brackets around elements that are each a number, or a
// number and a number of the imaginary unit ("2-3i"), signed, with either decimal separator
// (the analysis writes its numbers with the one of its moment). Nothing for any other text (an
// element that is an expression, a name or another literal, a literal indexed, a unit
// written before its coefficient, a number of another unit): its elements' values are not read
// from it here. The analysis in real mode writes its numbers back without their imaginary
// parts, so a text's numbers are the values it gave in either mode.
std::optional<std::vector<TComplexData>> LiteralTableNumbers(const QString &text, QLatin1StringView unitName)
{
    const TOperatorTable &t = operatorTable();
    if (!t.validRow(t.RowTable)) return std::nullopt;
    QString own = text;
    // The brackets and semicolons the analysis took out next to it.
    while (!own.isEmpty() && (own.front() == QLatin1Char('(') || own.front() == QLatin1Char(';')))
        own.remove(0, 1);
    while (!own.isEmpty() && (own.back() == QLatin1Char(')') || own.back() == QLatin1Char(';')))
        own.chop(1);
    const QString name = t.OpStringNames[t.RowTable];
    if (!own.startsWith(name + QLatin1Char('['), Qt::CaseInsensitive)) return std::nullopt;
    const QString unit = QRegularExpression::escape(unitName);
    if (unit.isEmpty()) return std::nullopt;
    static const QString real = QStringLiteral("(\\d+[.,]?\\d*|[.,]\\d+)([eE][+-]?\\d+)?");
    const QRegularExpression number(QStringLiteral("^[+-]?%1(([+-]%1)?%2)?$").arg(real, unit));
    std::vector<TComplexData> numbers;
    int depth = 0;
    QString element;
    for (qsizetype i = name.size(); i < own.size(); ++i) {
        const QChar c = own[i];
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char(';')) {
            // An element ends at the mark after it; a "[" opens only where no element began.
            if (!element.isEmpty()) {
                if (c == QLatin1Char('[')) return std::nullopt;
                if (!number.match(element).hasMatch()) return std::nullopt;
                const std::optional<TComplexData> value = NumberOfText(element, unitName);
                if (!value) return std::nullopt;
                numbers.push_back(*value);
                element.clear();
            }
            depth += c == QLatin1Char('[') ? 1 : c == QLatin1Char(']') ? -1 : 0;
            // The literal's own "]" ends the text; a ";" stands inside it only.
            if (depth < 0 || (depth == 0 && (c != QLatin1Char(']') || i + 1 != own.size())))
                return std::nullopt;
        } else {
            element += c;
        }
    }
    if (depth != 0 || !element.isEmpty() || numbers.empty()) return std::nullopt;
    return numbers;
}

// The element a text takes from a literal of numbers of one dimension by one index counted
// from 0, "table[10;20;30][1]" (20), or nothing for any other text.
std::optional<TComplexData> IndexedLiteralElement(const QString &text, QLatin1StringView unit)
{
    static const QRegularExpression indexed(QStringLiteral("^([^\\[]+\\[[^\\[\\]]*\\])\\[(\\d{1,9})\\]$"));
    const QRegularExpressionMatch m = indexed.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const std::optional<std::vector<TComplexData>> numbers = LiteralTableNumbers(m.captured(1), unit);
    const qsizetype index = m.captured(2).toLongLong();
    if (!numbers || index >= qsizetype(numbers->size())) return std::nullopt;
    return (*numbers)[size_t(index)];
}

// The text of the element a text takes from a literal of one dimension by one index counted
// from 0, "table[1;cosh(800);3][1]" ("cosh(800)"), or nothing for any other text.
std::optional<QString> IndexedLiteralElementText(const QString &text)
{
    static const QRegularExpression indexed(QStringLiteral("^([^\\[]+)\\[([^\\[\\]]*)\\]\\[(\\d{1,9})\\]$"));
    const TOperatorTable &t = operatorTable();
    const QRegularExpressionMatch m = indexed.match(text);
    if (!m.hasMatch() || !t.validRow(t.RowTable)
        || m.captured(1).compare(t.OpStringNames[t.RowTable], Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // The elements are separated by the semicolons outside the brackets of their calls.
    const QString elements = m.captured(2);
    const qsizetype index = m.captured(3).toLongLong();
    qsizetype depth = 0, start = 0, k = 0;
    for (qsizetype i = 0; i <= elements.size(); ++i) {
        const QChar c = i < elements.size() ? elements[i] : QLatin1Char(';');
        depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        if (c != QLatin1Char(';') || depth != 0) continue;
        if (k++ == index) {
            const QString element = elements.mid(start, i - start);
            if (element.isEmpty()) return std::nullopt;
            return element;
        }
        start = i + 1;
    }
    return std::nullopt;
}

// A table whose text is a literal of numbers holds those numbers as its elements (the leaves,
// in their order), to the last bit: a value changed in the file would compute another table
// under the same text. A histogram's table is sorted by the analysis (its elements then in
// another order, each still there); leaves of 0 besides the text's numbers, as a shape filled
// in would hold, are let pass.
bool TableMatchesText(const TDynVarArray &table, const QString &text)
{
    std::vector<QString> leaves;
    bool leavesRead = false, read = false;
    // A value's parts to the last bit, both zeros alike.
    const auto key = [](const TComplexData &v) {
        const auto bits = [](double x) { return QString::number(std::bit_cast<quint64>(x == 0.0 ? 0.0 : x), 16); };
        return bits(v.Real) + QLatin1Char('|') + bits(v.Imaginary);
    };
    const QString zero = key(ComplexZero);
    // The numbers in order among the leaves, every other leaf a 0.
    const auto within = [&](const std::vector<QString> &all, const std::vector<QString> &some) {
        size_t j = 0;
        for (const QString &leaf : all) {
            if (j < some.size() && leaf == some[j])
                ++j;
            else if (leaf != zero)
                return false;
        }
        return j == some.size();
    };
    for (const QLatin1StringView unit : StoredNumberUnits) {
        const std::optional<std::vector<TComplexData>> numbers = LiteralTableNumbers(text, unit);
        if (!numbers) continue;
        read = true;
        if (!leavesRead) {
            // The leaves in pre-order, without recursion (tables may be deep).
            std::vector<const TDynVarArray *> stack = {&table};
            while (!stack.empty()) {
                const TDynVarArray *node = stack.back();
                stack.pop_back();
                if (node->Count() == 0) leaves.push_back(key(node->Value));
                for (int k = node->Count() - 1; k >= 0; --k) stack.push_back(node->GetChild(k));
            }
            leavesRead = true;
        }
        std::vector<QString> wanted;
        wanted.reserve(numbers->size());
        for (const TComplexData &v : *numbers) wanted.push_back(key(v));
        if (within(leaves, wanted)) return true;
        std::vector<QString> sortedLeaves = leaves;
        std::sort(sortedLeaves.begin(), sortedLeaves.end());
        std::sort(wanted.begin(), wanted.end());
        if (within(sortedLeaves, wanted)) return true;
    }
    return !read;
}

// The tables a text the analysis computed a table from gives, over every number mode and unit
// (see ValuesOfText): a literal, with its indices or not, a run of calls through literals, a
// run of calls without one ("create_vect(3;2)"), with indices or not. A setting that computes
// no table from the text adds none; nothing where no setting computes one, or where some
// setting computes what this reader cannot tell (a name of the user's, the precision
// parameters, a literal whose shape the table passes fill in).
std::optional<std::vector<TDynVarArray>> TablesOfText(const QString &text)
{
    const std::optional<QString> run = FoldedRunText(text);
    if (!run) return std::nullopt;
    if (run->contains(QLatin1Char('['))) {
        std::optional<TComputedThrough> computed = ComputedThroughLiterals(*run);
        if (!computed || !computed->Values.empty() || computed->Tables.empty()) return std::nullopt;
        return std::move(computed->Tables);
    }
    std::vector<TDynVarArray> tables;
    for (const QLatin1StringView unit : StoredNumberUnits)
        for (const bool real : {false, true}) {
            if (real && TextHoldsImaginaryNumber(*run, unit)) continue;
            TComputedAgain again = FoldAgainIn(*run, real, unit);
            const TSettingReading reading = ReadingOf(again);
            if (reading == TSettingReading::Untold) return std::nullopt;
            // A setting that computes no table from the text adds none.
            if (reading == TSettingReading::Computed && again.Table) tables.push_back(std::move(*again.Table));
        }
    if (tables.empty()) return std::nullopt;
    return tables;
}

// Whether two tables are alike: the same shape, and the value of each node alike as a folded
// value is (FoldedAlike: an infinity the same one, a value that is no number none).
bool TablesAlike(const TDynVarArray &stored, const TDynVarArray &again)
{
    std::vector<std::pair<const TDynVarArray *, const TDynVarArray *>> pairs = {{&stored, &again}};
    while (!pairs.empty()) {
        const auto [a, b] = pairs.back();
        pairs.pop_back();
        if (!a || !b || a->Count() != b->Count() || !ValuesAlike(a->Value, b->Value)) return false;
        for (int k = 0; k < a->Count(); ++k) pairs.emplace_back(a->GetChild(k), b->GetChild(k));
    }
    return true;
}

// Whether a table alike to one its text computed again holds each leaf that computes without
// rounding (EXACT) to the last bit, as a stored constant does; SORTED: the table computed again
// was sorted (its leaves in another order than the text's). The two have one shape.
bool LeavesHeldExactly(const TDynVarArray &stored, const TDynVarArray &again, const TExactLeaves &exact,
                       bool sorted = false)
{
    std::vector<std::pair<const TDynVarArray *, const TDynVarArray *>> stack = {{&stored, &again}};
    size_t leaf = 0;
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (b->Count() == 0) {
            const bool held = sorted ? exact.HoldsSomewhere(b->Value) : exact.Holds(leaf, b->Value);
            ++leaf;
            if (held && !SameValue(a->Value, b->Value)) return false;
            continue;
        }
        for (int k = b->Count() - 1; k >= 0; --k) stack.emplace_back(a->GetChild(k), b->GetChild(k));
    }
    return true;
}

// A table the analysis computed from a text holds what that text computes, as a folded value
// does: a node changed in the file would answer another table under the same text. The text is
// computed again under each number mode and unit (TablesOfText) and the table must be alike to
// one of them, or to it sorted (the analysis sorts the table of a histogram); each leaf its text
// computes without rounding (ExactLeavesOf) to the last bit. Where the text tells no table, the
// numbers of a literal of numbers are still held (TableMatchesText).
bool TableFitsText(const TDynVarArray &table, const QString &text)
{
    const std::optional<std::vector<TDynVarArray>> computed = TablesOfText(text);
    if (!computed) return TableMatchesText(table, text);
    const std::optional<QString> run = FoldedRunText(text);
    const std::optional<TExactLeaves> exact = run ? ExactLeavesOf(*run) : std::nullopt;
    for (const TDynVarArray &again : *computed) {
        if (TablesAlike(table, again) && (!exact || LeavesHeldExactly(table, again, *exact))) return true;
        if (!again.IsSorted(true)) {
            TDynVarArray sorted = again;
            sorted.Sort(true);
            if (TablesAlike(table, sorted) && (!exact || LeavesHeldExactly(table, sorted, *exact, true))) return true;
        }
    }
    return false;
}

// The kinds the analysis makes operands or markers of: they take no argument and reserve
// nothing (the data token after an operator reserving some carries no count of its own).
bool IsPlainOperandKind(TObjetType kind)
{
    switch (kind) {
    case ot_Variable:
    case ot_FormalVariable:
    case ot_Constante:
    case ot_ConstanteRef:
    case ot_CFcomposite:
    case ot_SupData: return true;
    default: return false;
    }
}

// The fields of a token record the analysis gives every token of its kind, and its texts as
// the program writes them: the evaluator takes operands and applies tokens by these fields,
// so a record damaged in place would compute another value with no warning.
void CheckTokenForm(const TTokenFileRecord &r, const QString &name, const QString &text,
                    TTokenPointer ref)
{
    const TObjetType kind = TObjetType(r.Kind);
    const TOperatorTable &t = operatorTable();
    // The analysis leaves no token without a kind, and no text token.
    Require(kind != ot_None && kind != ot_Text);
    // -1 marks the tokens the analysis puts in after the levels are set. The others stand at
    // their priority plus a bracket's 6 for every bracket around them; a constant the analysis
    // computed from an argument stands one above its function, and a table element it took
    // out stands on the level it was found at.
    if (kind == ot_SupData || kind == ot_CFcomposite) {
        Require(r.Level == -1);
    } else {
        const bool computedValue = kind == ot_Constante || kind == ot_Tableau;
        // The priority the analysis gives the token's operator; the "=" at the head of a
        // sub-function stands at the operands' priority.
        const int row = CalledBuiltInRow(name, kind);
        const int priority = row == t.RowEqual && text.isEmpty() ? t.OperandPriority
                                                                 : TokenPriority(ref, kind);
        Require(r.Level >= (computedValue ? 0 : priority)
                && (computedValue || (r.Level - priority) % 6 == 0));
    }
    // Result classes: numbers for the variables, the sub-functions and the calculator's cells,
    // none for a data token; calls have their rows' (checked with their counts).
    switch (kind) {
    case ot_Variable:
    case ot_FormalVariable:
    case ot_ConstanteRef:
    case ot_CFcomposite: Require(r.Result == or_Cons); break;
    case ot_SupData: Require(r.Result == or_None); break;
    case ot_Constante:
    case ot_Tableau: Require(r.Result == or_Cons || r.Result == or_Tab); break;
    default: break;
    }
    // The reference field holds the two variable markers, or 0 for a reference by name.
    Require(r.Reference >= 0 && r.Reference <= 2);
    // The markers stand for the variables of graph functions and of formal arguments only; the
    // calculator's x and y are read by name (older files leave x without one), and a formal
    // argument refers to one of the two.
    if (r.Reference != 0)
        Require(kind == ot_Variable || kind == ot_FormalVariable);
    if (kind == ot_ConstanteRef)
        Require(name.isEmpty() || name == QLatin1StringView("x") || name == QLatin1StringView("y"));
    if (kind == ot_FormalVariable && r.Reference == 0)
        Require(name.isEmpty() || name == QLatin1StringView("x") || name == QLatin1StringView("y"));
    Require(IsTokenText(name, false) && IsTokenText(text, kind == ot_Constante));
    if (IsPlainOperandKind(kind))
        Require(r.MaxArgs == 0 && r.MinArgs == 0 && r.ExprArgs == 0 && r.TabArgs == 0
                && r.Reserved == 0);
    else
        Require(r.MinArgs >= 0 && r.ExprArgs >= 0 && r.TabArgs >= 0 && r.Reserved >= 0);
    // The variables of a graph function are the two markers.
    if (kind == ot_Variable) Require(r.Reference == 1 || r.Reference == 2);
    // Formal arguments are counted from 0 (their bound is the definition's head, checked once
    // the definition is read), and a formal argument that became the variable of a
    // sub-function keeps its index; other tokens keep 0, or -1 where a pass made them.
    if (kind == ot_FormalVariable)
        Require(r.FormalIndex >= 0);
    else if (kind == ot_Variable)
        Require(r.FormalIndex >= -1);
    else
        Require(r.FormalIndex == 0 || r.FormalIndex == -1);
    switch (kind) {
    case ot_OpUnaire:
    case ot_OpBinaire:
    case ot_Command: {
        // The name of one of the rows of the operator it calls, or none (the head of a
        // sub-function).
        const QString own = WithoutMergedMarks(text);
        if (own.isEmpty()) break;
        const int called = CalledBuiltInRow(name, kind);
        const int named = SearchOperatorIndexWhole(own);
        Require(called >= 0 && named >= 0 && named < CheckedBuiltInRows(t)
                && t.OpFunctions[size_t(named)] == t.OpFunctions[size_t(called)]);
        break;
    }
    case ot_ConstanteComposite:
    case ot_OpUnaireComposite:
        // A call keeps the name of the operator it calls; one saved without it (it found no
        // definition when it was read) keeps its text.
        if (!name.isEmpty()) Require(WithoutMergedMarks(text) == name);
        break;
    default: break;
    }
}

// ---- References by name.

TTokenPointer CnkReference()
{
    const TOperatorTable &t = operatorTable();
    if (!t.validRow(t.RowCnk) || size_t(t.RowCnk) >= t.OpFunctions.size()) return {};
    return TTokenPointer::FromOpFunction(t.OpFunctions[size_t(t.RowCnk)]);
}

// The name a token's reference is saved under: its operator-table row, or the calculator's
// x and y cells (x so that a definition stored from the calculator keeps its operand).
QString ReferenceName(TTokenPointer p)
{
    const TOpFunction function = p.ToOpFunction();
    if (!function.isNil()) {
        const TOperatorTable &t = operatorTable();
        const size_t rows = std::min(size_t(t.rowCount()), t.OpFunctions.size());
        for (size_t r = 0; r < rows; ++r)
            if (t.OpFunctions[r] == function) return t.OpStringNames[qsizetype(r)];
    }
    if (p == YMarker || p == CalculatorYCell) return QStringLiteral("y");
    if (p == CalculatorXCell) return QStringLiteral("x");
    return {};
}

// Older files save the calculator's x cell under an empty name; the calculator's variable
// tokens are the only ones of their kind that refer to it.
TTokenPointer ReferenceForToken(const QString &name, TObjetType kind)
{
    if (name.isEmpty() && kind == ot_ConstanteRef) return CalculatorXCell;
    return CFcomposite::LookupReference(name);
}

std::int32_t FileReference(TTokenPointer p)
{
    if (p == XMarker) return 1;
    if (p == YMarker) return 2;
    return 0;
}

// ---- Definition.

void WriteNameList(BinaryWriter &f, const TStringArray &names)
{
    WriteInt32(f, std::int32_t(names.size()));
    for (const QString &name : names) WriteZString(f, name);
}

void ReadNameList(BinaryReader &f, TStringArray &names, std::int32_t &count)
{
    std::int32_t k = 0;
    ReadInt32(f, k);
    CheckCount(f, k, 1);
    names.clear();
    for (std::int32_t i = 0; i < k; ++i) {
        // Every saved name has at least its 0 byte.
        if (f.atEnd()) throw BinaryFieldError(BinaryFieldError::Kind::EndOfData);
        QString name;
        ReadZString(f, name);
        names << name;
    }
    count = k;
}

void WriteDomain(BinaryWriter &f, const TComplexData &low, const TComplexData &high,
                 std::int32_t steps)
{
    WriteComplexValue(f, low);
    WriteComplexValue(f, high);
    WriteInt32(f, steps);
}

void ReadDomain(BinaryReader &f, TComplexData &low, TComplexData &high, std::int32_t &steps)
{
    ReadComplexValue(f, low);
    ReadComplexValue(f, high);
    ReadInt32(f, steps);
    // The bounds are the defaults or values the program computed from the definition's
    // arguments, which may be infinite or not a number: CheckDomainsOfText holds them to what
    // the definition gives.
    // Counts above what the dialogs offer are kept (the count edits take more than their
    // arrows reach); the sampling checks the total it sizes a grid from.
    RequireSize(SoundStepCount(low.Real, high.Real, steps));
}

// How a definition is written: as the program saves it, or again as the reader found it, to
// compare with the bytes read (the domains only where the file's version has them; the nature
// as read, since it depends on operators that are only bound once the whole file is read).
struct TSaveForm {
    bool Domains = true;
    bool NatureAsRead = false;
};

void SaveDefinition(CFcomposite &g, BinaryWriter &f, int depth, TSaveForm form = {})
{
    WriteInt32(f, g.TokenCount);
    WriteInt32(f, g.NestedCount);
    WriteInt32(f, g.ConstantCount);
    WriteInt32(f, g.TableCount);
    RecordWriter a(f);
    for (size_t i = 0; i < size_t(g.TokenCount); ++i) {
        const TTokenPointer p = g.TokenPointers[i];
        const TObjetType kind = g.TokenKinds[i];
        TTokenFileRecord r;
        r.Reference = FileReference(p);
        r.Kind = kind;
        r.Level = g.TokenLevels[i];
        r.MaxArgs = g.TokenMaxArgs[i];
        r.MinArgs = g.TokenMinArgs[i];
        r.ExprArgs = g.TokenExprArgs[i];
        r.TabArgs = g.TokenTabArgs[i];
        r.Flag = g.TokenFlags[i] ? 1 : 0;
        r.Reserved = g.TokenReserved[i];
        r.Result = g.TokenResults[i];
        r.FormalIndex = g.TokenFormalIndices[i];
        WalkTokenRecord(a, r);
        // A reference not resolved yet keeps the name it was read under: written empty, a
        // reference to a value would come back as the calculator's x.
        QString name = ReferenceName(p);
        if (name.isEmpty() && p.IsNil() && qsizetype(i) < g.SavedRefNames.size())
            name = g.SavedRefNames[qsizetype(i)];
        WriteZString(f, name);
        WriteZString(f, g.TokenTexts[qsizetype(i)]);
        switch (kind) {
        case ot_Constante: {
            const TComplexData *v = p.AsValue();
            WriteComplexValue(f, v ? *v : ComplexZero);
            break;
        }
        case ot_FormalVariable: WriteComplexValue(f, ComplexZero); break;
        case ot_Tableau:
            if (const TDynVarArray *table = p.AsTable()) {
                // Its reader would refuse it: the file is given up before it is written.
                if (!TableFileHolds(*table)) throw TableTooDeepToWrite();
                table->SaveToFile(f);
            }
            else
                TDynVarArray().SaveToFile(f);
            break;
        case ot_CFcomposite: {
            CFcomposite *nested = p.Kind == TTokenPointer::tpNested
                                      ? g.NestedFunction(p.Index)
                                      : nullptr;
            // The reader makes a nested function for every such token, so one is always
            // written; a function can only be nested that deep if it was built so.
            if (nested && depth < MaxNestedFileDepth) {
                SaveDefinition(*nested, f, depth + 1, form);
            } else {
                CFcomposite empty(nullptr);
                SaveDefinition(empty, f, depth + 1, form);
            }
            break;
        }
        default: break;
        }
    }
    WriteNameList(f, g.UsedBy);
    WriteNameList(f, g.Uses);
    WriteInt32(f, g.ConstantStore.Count());
    WriteInt32(f, std::int32_t(form.NatureAsRead ? g.Nature : g.GetNature()));
    WriteInt32(f, g.HistPointCount);
    WriteBool8(f, g.NeedsRecompute);
    WriteZString(f, g.EntryText);
    if (!form.Domains) return;
    WriteDomain(f, g.TMin, g.TMax, g.NTStep);
    WriteDomain(f, g.UMin, g.UMax, g.NUStep);
    WriteDomain(f, g.VMin, g.VMax, g.NVStep);
}

// Sizes of stores.
struct TStoreCounts {
    std::int32_t Nested = 0, Constants = 0, Tables = 0;
};

// What the stores of a function and of its sub-functions (through every depth) hold.
TStoreCounts StoreCountsOfTree(const CFcomposite &g, int depth)
{
    TStoreCounts counts{g.NestedCount, g.ConstantCount, g.TableCount};
    if (depth >= MaxNestedFileDepth) return counts;
    for (int slot = 1; slot <= g.NestedCount; ++slot) {
        const CFcomposite *nested = g.NestedFunction(slot);
        if (!nested) continue;
        const TStoreCounts inner = StoreCountsOfTree(*nested, depth + 1);
        counts.Nested += inner.Nested;
        counts.Constants += inner.Constants;
        counts.Tables += inner.Tables;
    }
    return counts;
}

QByteArray Int32Bytes(std::int32_t v)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    WriteInt32(w, v);
    return bytes;
}

// The bytes of a definition as read, and the fields where the program writes, for what was
// read, other bytes than the file's (older files' forms the reader takes over): replaced there
// before the bytes are compared with the definition written again.
struct TReadEcho {
    QByteArray Bytes;
    struct TPatch {
        qsizetype At = 0, Size = 0;
        QByteArray With;
    };
    std::vector<TPatch> Patches;
    // Store counts read (kind 0: nested functions, 1: constants, 2: tables) and the count
    // written again.
    struct TStoreCount {
        int Kind = 0;
        std::int32_t Read = 0;
    };
    std::vector<TStoreCount> StoreCounts;

    void storeCount(qsizetype at, int kind, std::int32_t read, std::int32_t written)
    {
        StoreCounts.push_back({kind, read});
        if (read != written) patch(at, 4, Int32Bytes(written));
    }

    qsizetype here() const { return Bytes.size(); }
    void patch(qsizetype at, qsizetype size, const QByteArray &with)
    {
        Patches.push_back({at, size, with});
    }
    void patchText(qsizetype at, qsizetype size, const QString &with)
    {
        QByteArray bytes;
        BinaryWriter w(&bytes);
        WriteZString(w, with);
        patch(at, size, bytes);
    }
    // The bytes the program writes for what was read.
    QByteArray normalised() const
    {
        std::vector<TPatch> patches = Patches;
        std::stable_sort(patches.begin(), patches.end(),
                         [](const TPatch &a, const TPatch &b) { return a.At < b.At; });
        QByteArray b = Bytes;
        for (auto p = patches.rbegin(); p != patches.rend(); ++p) b.replace(p->At, p->Size, p->With);
        return b;
    }
};

// Reads a definition into G, a function that holds nothing yet. Echo (when given) records the
// bytes read, from the reader's recording.
void ReadDefinition(CFcomposite &g, BinaryReader &f, bool withDomains, int depth,
                    TReadEcho *echo = nullptr)
{
    RequireSize(depth <= MaxNestedFileDepth);
    std::int32_t n = 0;
    ReadInt32(f, n);
    // The sizes of the nested, constant and table stores the function had: read only to be
    // compared with what the tokens use, once they are read.
    const qsizetype storesAt = echo ? echo->here() : 0;
    std::array<std::int32_t, 3> stores = {0, 0, 0};
    for (std::int32_t &count : stores) ReadInt32(f, count);
    CheckCount(f, n, TokenRecordSize);
    const TTokenPointer cnk = CnkReference();
    bool storedValueRead = false;
    for (std::int32_t i = 0; i < n; ++i) {
        const TTokenFileRecord r = ReadTokenRecord(f);
        const TObjetType kind = TObjetType(r.Kind);
        QString name, text;
        const qsizetype nameAt = echo ? echo->here() : 0;
        ReadZString(f, name);
        const qsizetype textAt = echo ? echo->here() : 0;
        ReadZString(f, text);
        const qsizetype textEnd = echo ? echo->here() : 0;
        const QString nameRead = name, textRead = text;
        // Every reference but the two variable markers is taken by name.
        CheckOperatorToken(r, name);
        TTokenPointer ref = r.Reference == 1   ? XMarker
                            : r.Reference == 2 ? YMarker
                                               : ReferenceForToken(name, kind);
        if (!cnk.IsNil() && ref == cnk) {
            // binomial was renamed cnk; older texts still call it by its former name.
            const QString current = operatorTable().OpStringNames[operatorTable().RowCnk];
            if (name == QLatin1StringView("binomial"))
                text.replace(QLatin1StringView("binomial"), current);
            name = current;
        }
        if (echo) {
            // The calculator's x of older files, saved without a name, is written under its
            // name, and binomial as cnk.
            const QString written =
                ref == CalculatorXCell && name.isEmpty() ? QStringLiteral("x") : name;
            if (written != nameRead) echo->patchText(nameAt, textAt - nameAt, written);
            if (text != textRead) echo->patchText(textAt, textEnd - textAt, text);
        }
        CheckTokenForm(r, name, text, ref);
        // The data token of an operator that reserves some comes right after it, under its
        // name, and only there.
        const bool afterReserving = i > 0 && g.TokenReserved[size_t(i - 1)] >= 1;
        Require((kind == ot_SupData) == afterReserving);
        if (kind == ot_SupData) Require(name == g.SavedRefNames.last() && text.isEmpty());
        g.SavedRefNames << name;
        switch (kind) {
        case ot_Constante:
        case ot_FormalVariable: {
            TComplexData value;
            ReadComplexValue(f, value);
            // A stored constant keeps its value alone, as one token shown "0" that no pass
            // made (formal index -1), with no entry text: the text its value is held to is its
            // definition's, which the record of the operator holds (StoredValueMatchesText).
            const bool storedValue =
                depth == 0 && n == 1 && r.FormalIndex == -1 && text == QLatin1StringView("0");
            if (kind == ot_Constante) {
                if (WithoutMergedMarks(text).isEmpty())
                    // The 0 the analysis puts before a sign that opens the entry or a bracket
                    // ("-(x+1)" is computed as 0-(x+1)), whatever bracket or semicolon its text
                    // took over: exactly +0, or a minus would compute another value.
                    Require(std::bit_cast<std::uint64_t>(value.Real) == 0
                            && std::bit_cast<std::uint64_t>(value.Imaginary) == 0);
                else if (storedValue)
                    storedValueRead = true;
                else if (IsUserName(WithoutEndMarks(text)))
                    // The value a stored constant held when the analysis put it in place of
                    // its name (the constant may have been redefined since): whatever it held,
                    // an infinity or a value that is not a number too.
                    ;
                else if (const std::optional<TComplexData> constant = BuiltInConstantOfText(text))
                    // A built-in constant's name: the lexer put its row's value in its place.
                    Require(value.Real == constant->Real && value.Imaginary == constant->Imaginary);
                else if (IsNumberText(text))
                    // A number written in the entry is read only when it is one a double holds.
                    Require(IsFiniteValue(value) && ConstantMatchesText(value, text));
                else
                    Require(FoldedConstantMatchesText(value, text));
            }
            if (kind == ot_Constante && !ref.IsMarker()) ref = g.AddConstant(value);
            break;
        }
        case ot_Tableau: {
            ref = g.AddTable(TDynVarArray());
            TDynVarArray *child = ref.TablePtr;
            bool ok = false;
            int nodes = 0;
            // A constant holds any table the evaluation made, some larger than a table typed or
            // built may be (a Fourier transform of 2^16 samples, tables of such): what the bytes
            // left can hold bounds it.
            child->LoadFromFile(f, ok, nodes, TableNodesBytesHold(f));
            if (!ok) *child = TDynVarArray();
            else Require(TableFitsText(*child, text));
            break;
        }
        case ot_CFcomposite: {
            const int slot = g.CreateNestedFunction();
            // The limit message has been shown.
            if (slot == 0) RefuseFile(BinaryFieldError::Kind::BadSize);
            CFcomposite &nested = *g.Nested[size_t(slot)];
            nested.Loading = true;
            ReadDefinition(nested, f, withDomains, depth + 1, echo);
            nested.Loading = false;
            ref = TTokenPointer::NestedSlot(slot);
            break;
        }
        default: break;
        }
        g.InsertTokenFull(i, ref, kind, r.Level, r.MaxArgs, text, r.MinArgs, r.ExprArgs,
                          r.TabArgs, r.Flag != 0, r.Reserved, TObjetRes(r.Result), r.FormalIndex);
    }
    ReadNameList(f, g.UsedBy, g.UsedByCount);
    ReadNameList(f, g.Uses, g.UsesCount);
    std::int32_t value = 0;
    const qsizetype constantsAt = echo ? echo->here() : 0;
    ReadInt32(f, value);
    RequireSize(value >= 0);
    g.MaxConstants = value;
    if (echo) {
        // The stores keep what their function's tokens use, or what the tokens the analysis
        // moved into sub-functions use (their own stores then hold less): the counts are
        // checked against the whole definition once it is read, and written again as what the
        // tokens read use.
        const std::array<std::int32_t, 4> own = {g.NestedCount, g.ConstantCount, g.TableCount,
                                                 g.ConstantCount};
        for (size_t k = 0; k < 3; ++k)
            echo->storeCount(storesAt + qsizetype(4 * k), int(k), stores[k], own[k]);
        echo->storeCount(constantsAt, 1, value, own[3]);
    }
    ReadInt32(f, value);
    // The whole field: the program writes the nature as it is.
    Require(value >= 0 && value <= fnDiscret3D);
    g.Nature = TFCompositeNature(value);
    ReadInt32(f, g.HistPointCount);
    ReadBool8(f, g.NeedsRecompute);
    ReadZString(f, g.EntryText);
    // A stored constant is written without an entry text; a function drawn from a text is not
    // one.
    if (storedValueRead) Require(g.EntryText.isEmpty());
    if (withDomains) {
        ReadDomain(f, g.TMin, g.TMax, g.NTStep);
        ReadDomain(f, g.UMin, g.UMax, g.NUStep);
        ReadDomain(f, g.VMin, g.VMax, g.NVStep);
    }
    g.DefaultShapes = true;
    g.Changed();
}

// The formal arguments of the definition whose entry is Entry, in their order: those of its
// head "name(a;b;...)=". An entry without such a head has none; Known is false for a head this
// does not read (an older form).
struct TFormalArguments {
    QStringList Names;
    bool Known = true;
};

TFormalArguments FormalArgumentsOf(const QString &entry)
{
    TFormalArguments formals;
    const qsizetype equal = entry.indexOf(QLatin1Char('='));
    if (equal < 0) return formals;
    const QString head = entry.left(equal).toLower();
    const qsizetype open = head.indexOf(QLatin1Char('('));
    if (open < 0) {
        formals.Known = !head.contains(QLatin1Char('['));
        return formals;
    }
    if (!head.endsWith(QLatin1Char(')'))) {
        formals.Known = false;
        return formals;
    }
    formals.Names = head.mid(open + 1, head.size() - open - 2).split(QLatin1Char(';'));
    return formals;
}

// The bracket depth at each token, from the characters of the brackets the analysis took out
// and left on the tokens' texts: a bracket at the head of a text (before any other character)
// stands before its token, one elsewhere after it. A bracket still in the list stands inside
// the brackets it closes and outside the one it opens, its own character first in its text.
// Characters between quotation marks are a text's own.
std::vector<int> BracketDepths(const CFcomposite &g)
{
    const TOperatorTable &t = operatorTable();
    std::vector<int> depths(size_t(std::max(g.TokenCount, 0)), 0);
    int running = 0;
    for (int i = 0; i < g.TokenCount; ++i) {
        const TTokenPointer p = g.TokenPointers[size_t(i)];
        const bool opens = TokenRefersToRow(p, t.RowOpenBracket) || TokenRefersToRow(p, t.RowOpenParen);
        const bool closes = TokenRefersToRow(p, t.RowCloseBracket) || TokenRefersToRow(p, t.RowCloseParen);
        bool head = !opens && !closes, quoted = false;
        if (!head) depths[size_t(i)] = closes ? running - 1 : running;
        for (const QChar c : g.TokenTexts[i]) {
            if (IsQuoteMark(c)) quoted = !quoted;
            const int step = quoted ? 0
                             : c == QLatin1Char('(') || c == QLatin1Char('[') ? 1
                             : c == QLatin1Char(')') || c == QLatin1Char(']') ? -1
                                                                                : 0;
            if (head && step == 0 && c != QLatin1Char(';')) {
                depths[size_t(i)] = running;
                head = false;
            }
            running += step;
        }
        if (head) depths[size_t(i)] = running;
    }
    return depths;
}

// The highest priority of the operator table.
int HighestPriority()
{
    const TOperatorTable &t = operatorTable();
    int priority = t.OperandPriority;
    for (const std::int32_t p : t.OpPriority) priority = std::max(priority, int(p));
    return priority;
}

// Each token stands at the level the analysis gives it: its priority plus a bracket's 6 for
// every bracket around it (BracketDepths). A sub-function holds tokens taken out of the
// brackets of the function around it, so its levels all stand the same number of brackets
// higher (or, for a bracket its first text opens, lower) than its own texts give; at the top,
// none. Exceptions: the tokens a pass put in after the levels were set (-1, checked with their
// kind), the "=" at the head of a sub-function (at the operands' priority), and the values the
// analysis computed, which stand one above the function they were an argument of, or where the
// table element they were found at stood: within their brackets, no higher than a priority and
// one above them.
void CheckLevels(const CFcomposite &g, bool nested)
{
    const TOperatorTable &t = operatorTable();
    const std::vector<int> depths = BracketDepths(g);
    // Unknown for a sub-function until its first token says it: the bracket its texts open at
    // their head may stand around it in the function it was taken from, or not.
    std::optional<std::int64_t> offset;
    if (!nested) offset = 0;
    for (int i = 0; i < g.TokenCount; ++i) {
        const size_t u = size_t(i);
        const TObjetType kind = g.TokenKinds[u];
        const std::int64_t level = g.TokenLevels[u];
        if (kind == ot_SupData || kind == ot_CFcomposite || kind == ot_Constante
            || kind == ot_Tableau)
            continue;
        const TTokenPointer p = g.TokenPointers[u];
        if (CalledBuiltInRow(g.SavedRefNames.value(i), kind) == t.RowEqual
            && g.TokenTexts[i].isEmpty()) {
            Require(level == t.OperandPriority);
            continue;
        }
        const std::int64_t above = level - TokenPriority(p, kind) - 6 * std::int64_t(depths[u]);
        if (!offset) offset = above;
        Require(above == *offset && above % 6 == 0);
    }
    // A function of values only: its own texts give its levels.
    const std::int64_t shift = offset.value_or(0);
    const int highest = HighestPriority();
    for (int i = 0; i < g.TokenCount; ++i) {
        const size_t u = size_t(i);
        const TObjetType kind = g.TokenKinds[u];
        if (kind != ot_Constante && kind != ot_Tableau) continue;
        const std::int64_t level = g.TokenLevels[u];
        Require(level >= 0 && level <= shift + 6 * std::int64_t(depths[u]) + highest + 1);
    }
}

// Once a definition is read with its entry: every level the one its brackets give, every
// formal argument one of its head's, through the nested functions (which take their formal
// arguments from the definition around them).
void CheckDefinitionBounds(const CFcomposite &g, const TFormalArguments &formals, int depth)
{
    CheckLevels(g, depth > 0);
    for (int i = 0; i < g.TokenCount; ++i) {
        const size_t u = size_t(i);
        // A formal argument's index is the place of its name in the head; a variable that was a
        // formal argument before it became a sub-function's keeps it, any other keeps 0.
        const TObjetType kind = g.TokenKinds[u];
        // A formal argument's name reads as that argument wherever the body holds it: no
        // constant the analysis makes is shown by it (values it computes show what they were
        // computed from, variables it freezes their value), unless it is a built-in's name.
        if (kind == ot_Constante && formals.Known) {
            const QString own = WithoutMergedMarks(g.TokenTexts[i]);
            Require(!formals.Names.contains(own) || SearchOperatorIndexWhole(own) >= 0);
        }
        if (kind == ot_FormalVariable || kind == ot_Variable) {
            const int index = g.TokenFormalIndices[u];
            const int place = int(formals.Names.indexOf(WithoutMergedMarks(g.TokenTexts[i])));
            if (!formals.Known)
                Require(index < 100);
            else if (kind == ot_FormalVariable)
                Require(index == place);
            else
                Require(index == (place >= 0 ? place : 0));
        }
        if (g.TokenKinds[u] != ot_CFcomposite) continue;
        const TTokenPointer p = g.TokenPointers[u];
        const CFcomposite *nested =
            p.Kind == TTokenPointer::tpNested ? g.NestedFunction(p.Index) : nullptr;
        if (nested && depth < MaxNestedFileDepth)
            CheckDefinitionBounds(*nested, formals, depth + 1);
    }
}

// ---- Domains a definition's text gives.

// One domain as the file keeps it.
struct TStoredDomain {
    TComplexData Low, High;
    std::int32_t Steps = 0;
};

// What the call of param (T) or param3d (U, then V) of a definition gives its domains when the
// evaluation applies it: the value arguments of that call, as the reduction hands them over.
// An argument counts only when it computes alike from the definition's own tokens (numbers and
// the values the analysis computed, each held to its text, and built-in operators): then the
// domain the file keeps is the one those tokens compute. Any other argument (a formal argument,
// a name of the user's, a random number) gives no text to hold the domain to.
class TDomainsOfText
{
public:
    explicit TDomainsOfText(const CFcomposite &g) : g_(g)
    {
        plan_ = BuildReductionPlan(g.TokenCount, g.TokenKinds.Vector(), g.TokenLevels.Vector(),
                                   g.TokenMaxArgs.Vector());
        // The tokens each slot stands for: a token its own, an application its operator and
        // its window's.
        first_.resize(size_t(plan_.SlotCount()));
        last_.resize(size_t(plan_.SlotCount()));
        for (int i = 0; i < plan_.TokenCount; ++i) first_[size_t(i)] = last_[size_t(i)] = i;
        for (size_t k = 0; k < plan_.Steps.size(); ++k) {
            const TPlanStep &step = plan_.Steps[k];
            int lo = step.Token, hi = step.Token;
            for (int w = 0; w < step.WindowCount; ++w) {
                const int slot = plan_.Windows[size_t(step.WindowBegin + w)];
                if (slot < 0) continue;
                lo = std::min(lo, first_[size_t(slot)]);
                hi = std::max(hi, last_[size_t(slot)]);
            }
            first_[size_t(plan_.TokenCount) + k] = lo;
            last_[size_t(plan_.TokenCount) + k] = hi;
        }
    }

    // What an argument computes: the analysis reads a domain from it whether or not its
    // computation fails (the value that computation leaves).
    struct TArgumentValue {
        TComplexData Value;
        bool Failed = false;
    };
    // The parts (low, high, steps) of the domains the only application of Handler gives from its
    // value arguments, three per domain; nothing for a part whose argument does not compute
    // alike, and for every part when the definition applies the handler more than once or not
    // at all.
    using TGivenDomain = std::array<std::optional<TArgumentValue>, 3>;
    std::vector<TGivenDomain> Domains(TOperatorHandlerId handler, int domains) const
    {
        std::vector<TGivenDomain> result(static_cast<size_t>(domains));
        const TPlanStep *call = nullptr;
        for (const TPlanStep &step : plan_.Steps)
            if (g_.TokenPointers[size_t(step.Token)] == TTokenPointer::Handler(handler)) {
                if (call) return result;
                call = &step;
            }
        if (!call) return result;
        const int count = std::clamp(int(g_.TokenMinArgs[size_t(call->Token)]), 0, 16);
        if (count < 3 * domains) return result;
        for (int d = 0; d < domains; ++d)
            for (int k = 0; k < 3; ++k) {
                const int at = call->WindowCount - count + 3 * d + k;
                const int slot = at >= 0 ? plan_.Windows[size_t(call->WindowBegin + at)] : -1;
                if (slot >= 0)
                    result[size_t(d)][size_t(k)] = ValueOfRange(first_[size_t(slot)], last_[size_t(slot)]);
            }
        return result;
    }

private:
    std::optional<TArgumentValue> ValueOfRange(int first, int last) const
    {
        for (int i = first; i <= last; ++i) {
            const size_t u = size_t(i);
            if (g_.TokenFlags[u]) return std::nullopt;
            const TObjetType kind = g_.TokenKinds[u];
            const TOperatorHandlerId id = g_.TokenPointers[u].HandlerId();
            const bool alike = kind == ot_Constante
                               || ((kind == ot_OpUnaire || kind == ot_OpBinaire) && g_.TokenReserved[u] == 0
                                   && id != ohNone && id != ohRandom && id != ohRandomg);
            if (!alike) return std::nullopt;
        }
        CFcomposite argument(nullptr);
        argument.CopyTokenRange(&g_, first, last);
        EvalState &s = evalState();
        const EvalState before = s;
        s.clearErrors();
        TTableResult table;
        TComplexData value = ComplexZero;
        EvaluateOnce(argument, ComplexZero, ComplexZero, ComplexZero, table, value);
        const bool failed = !s.ErrorText.isEmpty() || !s.MathErrorText.isEmpty()
                            || !s.DeferredErrorText.isEmpty();
        s = before;
        if (table) return std::nullopt;
        return TArgumentValue{value, failed};
    }

    const CFcomposite &g_;
    TReductionPlan plan_;
    std::vector<int> first_, last_;
};

// The step counts a step argument gives: as the analysis reads it, and as the evaluation
// applies it (through single precision, truncated).
bool StepsFromArgument(std::int32_t steps, const TComplexData &argument, std::int32_t lowest)
{
    const std::int64_t whole = TruncToInt64(std::fabs(argument.Real));
    const std::int32_t read = std::int32_t(std::min<std::int64_t>(MaxParamSteps, std::max<std::int64_t>(lowest, whole)));
    const float single = std::fabs(float(argument.Real));
    const std::int32_t applied = !(single >= float(lowest))        ? lowest
                                 : single >= float(MaxParamSteps) ? MaxParamSteps
                                                                  : std::int32_t(single);
    return steps == read || steps == applied;
}

// Whether a part of a domain is what the text gives.
enum class TDomainFit {
    // No argument of the definition computes it alike (see TDomainsOfText).
    NoText,
    // Its argument fails, leaving a value the part does not hold: the analysis kept another
    // value of its own, a finite one.
    Finite,
    Fits,
    Differs,
};

// The fit of the parts of the T, U and V domains of a definition (low, high and steps each) to
// what its arguments give, computed under each number mode the file may have been written in
// (the evaluation computes the operators in the mode of the moment).
std::array<TDomainFit, 9> FitOfDomains(const CFcomposite &g, const std::array<TStoredDomain, 3> &stored)
{
    std::array<TDomainFit, 9> fit;
    fit.fill(TDomainFit::NoText);
    for (const bool real : {false, true}) {
        const TStoredNumberSettingsScope scope(real, StoredNumberUnits[0]);
        const TDomainsOfText text(g);
        const auto curve = text.Domains(ohParam, 1);
        const auto surface = text.Domains(ohParam3d, 2);
        const std::array<const TDomainsOfText::TGivenDomain *, 3> given = {&curve[0], &surface[0], &surface[1]};
        for (size_t d = 0; d < 3; ++d)
            for (size_t k = 0; k < 3; ++k) {
                const std::optional<TDomainsOfText::TArgumentValue> &a = (*given[d])[k];
                TDomainFit &f = fit[3 * d + k];
                if (!a || f == TDomainFit::Fits) continue;
                const bool fits = k == 0   ? ValuesAlike(stored[d].Low, a->Value)
                                  : k == 1 ? ValuesAlike(stored[d].High, a->Value)
                                           : StepsFromArgument(stored[d].Steps, a->Value, d == 0 ? 5 : 0);
                f = fits ? TDomainFit::Fits : !a->Failed ? TDomainFit::Differs
                                            : f == TDomainFit::Differs ? f : TDomainFit::Finite;
            }
    }
    return fit;
}

// The domains of a definition just read, through its nested functions: each one its text gives
// (the arguments of its call of param or param3d) holds what the text computes. Any other is
// the default, or what the evaluation last applied: what a call gave the arguments of its
// param or param3d (an infinity or a value that is not a number too), or the domain of a stored
// operator it calls, copied; a definition with neither keeps finite domains. False when the U
// and V domains of the definition itself are not what its text gives: the window of a param3d
// surface lets the user change them (to numbers), which only the surface's own record can
// confirm (ReadAttributes).
bool CheckDomainsOfText(const CFcomposite &g, int depth)
{
    const std::array<TStoredDomain, 3> stored = {TStoredDomain{g.TMin, g.TMax, g.NTStep},
                                                 TStoredDomain{g.UMin, g.UMax, g.NUStep},
                                                 TStoredDomain{g.VMin, g.VMax, g.NVStep}};
    std::array<TDomainFit, 9> fit = FitOfDomains(g, stored);
    // The analysis of earlier releases read the domains only of a function of the nature of its
    // call (a histogram among the arguments of param makes it discrete) and never of a nested
    // one, keeping the defaults: a domain left whole at its defaults there is what they wrote.
    const CFcomposite defaults(nullptr);
    const TFCompositeNature nature = g.ComputeNature();
    const auto keptDefaults = [&](size_t d, TFCompositeNature own) {
        const TStoredDomain &was = d == 0   ? TStoredDomain{defaults.TMin, defaults.TMax, defaults.NTStep}
                                   : d == 1 ? TStoredDomain{defaults.UMin, defaults.UMax, defaults.NUStep}
                                            : TStoredDomain{defaults.VMin, defaults.VMax, defaults.NVStep};
        const auto same = [](const TComplexData &a, const TComplexData &b) {
            return std::bit_cast<std::uint64_t>(a.Real) == std::bit_cast<std::uint64_t>(b.Real)
                   && std::bit_cast<std::uint64_t>(a.Imaginary) == std::bit_cast<std::uint64_t>(b.Imaginary);
        };
        return (depth > 0 || nature != own) && same(stored[d].Low, was.Low) && same(stored[d].High, was.High)
               && stored[d].Steps == was.Steps;
    };
    const bool surfaceDefaults = keptDefaults(1, fnParam3D) && keptDefaults(2, fnParam3D);
    for (size_t d = 0; d < 3; ++d)
        if (d == 0 ? keptDefaults(0, fnParam2D) : surfaceDefaults)
            for (size_t k = 0; k < 3; ++k)
                if (fit[3 * d + k] == TDomainFit::Differs) fit[3 * d + k] = TDomainFit::Fits;
    bool callsStored = false;
    for (int i = 0; i < g.TokenCount && !callsStored; ++i)
        callsStored = g.TokenKinds[size_t(i)] == ot_OpUnaireComposite;
    const std::array<bool, 3> applied = {callsStored || g.RefersToHandler(ohParam),
                                         callsStored || g.RefersToHandler(ohParam3d),
                                         callsStored || g.RefersToHandler(ohParam3d)};
    for (size_t d = 0; d < 3; ++d)
        for (size_t k = 0; k < 2; ++k) {
            const TComplexData &bound = k == 0 ? stored[d].Low : stored[d].High;
            switch (fit[3 * d + k]) {
            case TDomainFit::NoText: Require(applied[d] || IsFiniteValue(bound)); break;
            case TDomainFit::Finite: Require(IsFiniteValue(bound)); break;
            case TDomainFit::Differs: Require(!HasNaNPart(bound)); break;
            case TDomainFit::Fits: break;
            }
        }
    for (size_t k = 0; k < 3; ++k) Require(fit[k] != TDomainFit::Differs);
    const bool surfaceOwn = std::none_of(fit.begin() + 3, fit.end(),
                                         [](TDomainFit f) { return f == TDomainFit::Differs; });
    Require(surfaceOwn || depth == 0);
    if (depth < MaxNestedFileDepth)
        for (int i = 0; i < g.TokenCount; ++i) {
            const TTokenPointer p = g.TokenPointers[size_t(i)];
            if (g.TokenKinds[size_t(i)] != ot_CFcomposite || p.Kind != TTokenPointer::tpNested) continue;
            if (const CFcomposite *nested = g.NestedFunction(p.Index)) CheckDomainsOfText(*nested, depth + 1);
        }
    return surfaceOwn;
}

// Moves the definition read into Staged over the one of G.
void TakeDefinition(CFcomposite &g, CFcomposite &staged, bool withDomains)
{
    using std::swap;
    swap(g.TokenPointers, staged.TokenPointers);
    swap(g.TokenKinds, staged.TokenKinds);
    swap(g.TokenLevels, staged.TokenLevels);
    swap(g.TokenMaxArgs, staged.TokenMaxArgs);
    swap(g.TokenTexts, staged.TokenTexts);
    swap(g.TokenMinArgs, staged.TokenMinArgs);
    swap(g.TokenExprArgs, staged.TokenExprArgs);
    swap(g.TokenTabArgs, staged.TokenTabArgs);
    swap(g.TokenFlags, staged.TokenFlags);
    swap(g.TokenReserved, staged.TokenReserved);
    swap(g.TokenResults, staged.TokenResults);
    swap(g.TokenFormalIndices, staged.TokenFormalIndices);
    swap(g.TokenCount, staged.TokenCount);
    // The stores move their children without copying: the tokens' references stay valid.
    swap(g.ConstantStore, staged.ConstantStore);
    swap(g.ConstantCount, staged.ConstantCount);
    swap(g.TableStore, staged.TableStore);
    swap(g.TableCount, staged.TableCount);
    swap(g.Nested, staged.Nested);
    swap(g.NestedCount, staged.NestedCount);
    swap(g.UsedBy, staged.UsedBy);
    swap(g.UsedByCount, staged.UsedByCount);
    swap(g.Uses, staged.Uses);
    swap(g.UsesCount, staged.UsesCount);
    swap(g.SavedRefNames, staged.SavedRefNames);
    g.MaxConstants = staged.MaxConstants;
    g.Nature = staged.Nature;
    g.HistPointCount = staged.HistPointCount;
    g.NeedsRecompute = staged.NeedsRecompute;
    g.EntryText = staged.EntryText;
    if (withDomains) {
        g.TMin = staged.TMin;
        g.TMax = staged.TMax;
        g.NTStep = staged.NTStep;
        g.UMin = staged.UMin;
        g.UMax = staged.UMax;
        g.NUStep = staged.NUStep;
        g.VMin = staged.VMin;
        g.VMax = staged.VMax;
        g.NVStep = staged.NVStep;
    }
}

void Resolve(CFcomposite &g, int depth)
{
    const int n = std::min(g.TokenCount, int(g.SavedRefNames.size()));
    for (int i = 0; i < n; ++i) {
        const size_t u = size_t(i);
        const TObjetType kind = g.TokenKinds[u];
        const TTokenPointer p = g.TokenPointers[u];
        if (kind == ot_FormalVariable || kind == ot_Constante || kind == ot_Tableau) continue;
        if (kind == ot_CFcomposite) {
            CFcomposite *nested =
                p.Kind == TTokenPointer::tpNested ? g.NestedFunction(p.Index) : nullptr;
            if (nested && depth < MaxNestedFileDepth) Resolve(*nested, depth + 1);
            continue;
        }
        if (p.IsMarker()) continue;
        g.TokenPointers[u] = ReferenceForToken(g.SavedRefNames[i], kind);
    }
    g.SavedRefNames.clear();
}

// ---- Calls of stored operators, against the definitions they call.

bool HasCallForm(const CFcomposite &g, size_t i, const TStoredCallForm &form)
{
    return g.TokenKinds[i] == form.Kind && g.TokenMaxArgs[i] == form.MaxArgs
           && g.TokenMinArgs[i] == form.MinArgs && g.TokenExprArgs[i] == form.ExprArgs
           && g.TokenTabArgs[i] == form.TabArgs && g.TokenReserved[i] == form.Reserved;
}

// Whether token I has the form of a call of some stored operator: the rows the memorising
// makes take as many arguments at most as at least, no expression argument and a table count
// of 0 or 1 (crossed in the token), and none of the reserved column.
bool HasSomeCallForm(const CFcomposite &g, size_t i)
{
    const int arguments = g.TokenMaxArgs[i];
    const int tables = g.TokenExprArgs[i];
    return arguments >= 0 && g.TokenMinArgs[i] == arguments && (tables == 0 || tables == 1)
           && HasCallForm(g, i, StoredCallForm(arguments, arguments, 0, tables, 0));
}

void CheckCalls(const CFcomposite &g, const QMultiHash<QString, TStoredCallForm> &forms, int depth)
{
    const int n = std::min(g.TokenCount, int(g.SavedRefNames.size()));
    // Made at the first call that is not of its definition's form.
    std::vector<bool> fitting;
    for (int i = 0; i < n; ++i) {
        const size_t u = size_t(i);
        const TObjetType kind = g.TokenKinds[u];
        if (kind == ot_CFcomposite) {
            const TTokenPointer p = g.TokenPointers[u];
            const CFcomposite *nested =
                p.Kind == TTokenPointer::tpNested ? g.NestedFunction(p.Index) : nullptr;
            if (nested && depth < MaxNestedFileDepth) CheckCalls(*nested, forms, depth + 1);
            continue;
        }
        if (kind != ot_OpUnaireComposite && kind != ot_ConstanteComposite) continue;
        const QString &name = g.SavedRefNames[i];
        const auto [first, last] = forms.equal_range(name);
        if (first == last) {
            // Any other name is a predefined constant's, or none (a call that found no
            // definition is saved without one): a name nothing bears would leave the call
            // bound to nothing, applied with the counts it holds.
            const int row = name.isEmpty() ? 0 : SearchOperatorIndexWhole(name);
            Require(row >= 0 && row < operatorTable().BuiltInRowCount);
            continue;
        }
        if (std::any_of(first, last, [&](const TStoredCallForm &f) { return HasCallForm(g, u, f); }))
            continue;
        // A call made before its operator was redefined with another number of arguments keeps
        // the counts it was made with, and its brackets hold that many arguments; any other
        // counts would have the evaluation take operands that are not its arguments.
        if (fitting.empty())
            fitting = ApplicationsFittingTheirArguments(g.TokenCount, g.TokenKinds.Vector(),
                                                        g.TokenLevels.Vector(),
                                                        g.TokenMaxArgs.Vector());
        Require(HasSomeCallForm(g, u) && fitting[u]);
    }
}

// ---- Attributes.

struct TStyle2DRecord {
    TFunctionStyle2D Style;
    std::int32_t HistPointCount = 0;
    bool NeedsRecompute = false;
    bool ShowErrors = false, ShowErrorStat = false, ShowErrorSystUp = false,
         ShowErrorSystDown = false;
};

template <typename A> void WalkStyle2DRecord(A &a, TStyle2DRecord &r)
{
    TFunctionStyle2D &s = r.Style;
    a.i32(s.Color);
    a.i32(s.Width);
    a.u8(s.PenMode);
    a.u8(s.LineStyle);
    a.u8(s.DashCap);
    a.pad(1);
    a.i32(s.PointColor);
    a.u8(s.PointShape);
    a.pad(3);
    a.i32(s.PointSize);
    a.i32(s.ErrorStatColor);
    a.u8(s.ErrorStatStyle);
    a.pad(3);
    a.i32(s.ErrorSystUpColor);
    a.u8(s.ErrorSystUpStyle);
    a.pad(3);
    a.i32(s.ErrorSystDownColor);
    a.u8(s.ErrorSystDownStyle);
    a.pad(3);
    a.i32(r.HistPointCount);
    a.b8(r.NeedsRecompute);
    a.b8(r.ShowErrors);
    a.b8(r.ShowErrorStat);
    a.b8(r.ShowErrorSystUp);
    a.b8(r.ShowErrorSystDown);
    a.pad(3);
}

// withLineStyle: version 1.0 records leave the line style and dash cap unused.
void CheckStyle2D(const TFunctionStyle2D &s, bool withLineStyle)
{
    Require(s.PenMode <= MaxPenMode && s.PointShape <= MaxPointShape
            && s.PointSize >= MinPointSize && s.PointSize <= MaxPointSize
            && s.ErrorStatStyle <= MaxErrorBarStyle && s.ErrorSystUpStyle <= MaxErrorBarStyle
            && s.ErrorSystDownStyle <= MaxErrorBarStyle);
    if (withLineStyle) Require(s.LineStyle <= gpsClear && s.DashCap <= gdCapTriangle);
}

struct TStyle3DRecord : TSurfaceStyle3D, TSurfacePlacement, TSurfaceTexture {
    TComplexData XMin, XMax;
    std::int32_t NXStep = 0;
    TComplexData YMin, YMax;
    std::int32_t NYStep = 0;
    std::int32_t ImageMarker = 0;
    bool TextureBitMapShine = false, TextureAdapteSize = false;
    std::uint8_t BkgBrushStyle = 0;
    std::int32_t BkgBrushStyleColor = 0, BkgBrushStyleWidth = 0, BkgBrushColor = 0;
    std::uint8_t TextureModeFComposite3D = tmfNone;
    QByteArray NameBytes; // the Windows-1252 characters of TextureName
    std::int32_t NameCount = 0;
    bool TextureChanged = false;
};

TStyle3DRecord CaptureStyle3D(const CFcomposite &g)
{
    TStyle3DRecord r;
    static_cast<TSurfaceStyle3D &>(r) = g;
    static_cast<TSurfacePlacement &>(r) = g;
    static_cast<TSurfaceTexture &>(r) = g;
    r.XMin = g.XMin;
    r.XMax = g.XMax;
    r.NXStep = g.NXStep;
    r.YMin = g.YMin;
    r.YMax = g.YMax;
    r.NYStep = g.NYStep;
    r.TextureBitMapShine = g.TextureBitMapShine;
    r.TextureAdapteSize = g.TextureAdapteSize;
    r.BkgBrushStyle = g.BkgBrushStyle;
    r.BkgBrushStyleColor = g.BkgBrushStyleColor;
    r.BkgBrushStyleWidth = g.BkgBrushStyleWidth;
    r.BkgBrushColor = g.BkgBrushColor;
    r.TextureModeFComposite3D = g.TextureModeFComposite3D;
    r.TextureChanged = g.TextureChanged;
    return r;
}

// withPointsHead: the record of versions 2.0.1 and later, which begins with the six point and
// error-bar fields.
template <typename A> void WalkStyle3DRecord(A &a, TStyle3DRecord &r, bool withPointsHead)
{
    if (withPointsHead) {
        a.i32(r.PointsColor3D);
        a.f32(r.PointsSize3D);
        a.i32(r.ErrorsColor3D);
        a.f32(r.ErrorsWidth3D);
        a.i32(r.PointsFinesseX);
        a.i32(r.PointsFinesseY);
    }
    a.i32(r.WireFrameColor);
    a.f32(r.WireFrameWidth);
    a.i32(r.Color1);
    a.i32(r.Color2);
    a.i32(r.Color3);
    a.i32(r.Color4);
    a.u8(r.ShowMode);
    a.pad(3);
    a.i32(r.WireFrameFinesseX);
    a.i32(r.WireFrameFinesseY);
    a.b8(r.TextureBTransparent);
    a.pad(3);
    a.f32(r.TextureTransparence);
    a.pad(4);
    a.complex(r.XMin);
    a.complex(r.XMax);
    a.i32(r.NXStep);
    a.pad(4);
    a.complex(r.YMin);
    a.complex(r.YMax);
    a.i32(r.NYStep);
    for (float *v : {&r.ZMin, &r.ZMax, &r.XScale, &r.YScale, &r.ZScale, &r.XOrigine, &r.YOrigine,
                     &r.ZOrigine, &r.PhiAngle, &r.TetaAngle, &r.PsiAngle})
        a.f32(*v);
    a.i32(r.ImageMarker);
    a.f32(r.BitMapXScale);
    a.f32(r.BitMapYScale);
    a.b8(r.TextureSizeLocked);
    a.pad(3);
    a.f32(r.TextureXScale);
    a.f32(r.TextureYScale);
    a.b8(r.BitMapSizeLocked);
    a.b8(r.TextureBitMapShine);
    a.b8(r.TextureAdapteSize);
    a.pad(1);
    a.u8(r.BkgBrushStyle);
    a.pad(3);
    a.i32(r.BkgBrushStyleColor);
    a.i32(r.BkgBrushStyleWidth);
    a.i32(r.BkgBrushColor);
    a.u8(r.TextureModeFComposite3D);
    a.u8(r.TextureMappingModeFComposite3D);
    a.u8(r.GradientStyle);
    a.pad(1);
    a.i32(r.TextureIndice);
    a.raw(r.NameBytes, TextureNameFieldSize);
    a.i32(r.NameCount);
    a.b8(r.TextureChanged);
    a.u8(r.BitMapAlignment);
    a.pad(6);
}

void CheckStyle3D(const TStyle3DRecord &r)
{
    RequireSize(SoundStepCount(r.XMin.Real, r.XMax.Real, r.NXStep)
                && SoundStepCount(r.YMin.Real, r.YMax.Real, r.NYStep)
                && r.NameCount >= 0 && r.NameCount <= TextureNameFieldSize);
    Require(r.ShowMode <= MaxShowMode && r.BkgBrushStyle < MyBrushStyleCount
            && r.TextureModeFComposite3D <= tmfGrad
            && r.TextureMappingModeFComposite3D <= mtmmCubeMapCamera
            && r.GradientStyle <= tgsfGradCenterRect && r.BitMapAlignment <= tbafBottomRight);
}

bool ShowsImage(std::uint8_t textureMode)
{
    return textureMode != tmfGrad && textureMode != tmfColor;
}

} // namespace

// ---- CFcomposite

TTokenPointer CFcomposite::LookupReference(const QString &name)
{
    if (name.isEmpty()) return {};
    if (name == QLatin1StringView("y")) return CalculatorYCell;
    if (name == QLatin1StringView("x")) return CalculatorXCell;
    if (name == QLatin1StringView("binomial")) return CnkReference();
    const TOperatorTable &t = operatorTable();
    const size_t rows = std::min(size_t(t.rowCount()), t.OpFunctions.size());
    for (size_t r = 0; r < rows; ++r)
        if (t.OpStringNames[qsizetype(r)] == name)
            return TTokenPointer::FromOpFunction(t.OpFunctions[r]);
    return {};
}

namespace {

// Whether a definition's nature is one the program gives its tokens when it saves them (the
// drawing takes the nature as read): the window that owns it may decide between a histogram and
// a surface, and a stored operator it calls (bound only once the whole file is read) decides for
// a definition that is neither, so those leave it open.
bool NatureFits(const CFcomposite &g, TFCompositeNature nature, int depth)
{
    if (depth > MaxNestedFileDepth) return true;
    if (g.RefersToHandler(ohPointHist3d)) return nature == fnDiscret3D;
    const bool surface = g.RefersToHandler(ohParam3d);
    if (g.RefersToHandler(ohPointHist)) return nature == fnDiscret || (surface && nature == fnParam3D);
    if (surface) return nature == fnParam3D;
    if (g.RefersToHandler(ohParam)) return nature == fnParam2D;
    for (int i = 0; i < g.TokenCount; ++i) {
        const TObjetType kind = g.TokenKinds[size_t(i)];
        if (kind == ot_OpUnaireComposite) return true;
        if (kind != ot_CFcomposite) continue;
        const TTokenPointer p = g.TokenPointers[size_t(i)];
        const CFcomposite *nested = p.Kind == TTokenPointer::tpNested ? g.NestedFunction(p.Index) : nullptr;
        return !nested || NatureFits(*nested, nature, depth + 1);
    }
    return nature == fnContinuous;
}

// NatureFits for a definition and each of its nested functions, whose natures are written as
// their own tokens give them as well.
bool NaturesFit(const CFcomposite &g, int depth)
{
    if (depth > MaxNestedFileDepth) return true;
    if (!NatureFits(g, g.Nature, depth)) return false;
    for (int i = 0; i < g.TokenCount; ++i) {
        const TTokenPointer p = g.TokenPointers[size_t(i)];
        if (g.TokenKinds[size_t(i)] != ot_CFcomposite || p.Kind != TTokenPointer::tpNested) continue;
        const CFcomposite *nested = g.NestedFunction(p.Index);
        if (nested && !NaturesFit(*nested, depth + 1)) return false;
    }
    return true;
}

} // namespace

void CFcomposite::SaveToFile(BinaryWriter &f)
{
    SaveDefinition(*this, f, 0);
}

void CFcomposite::LoadFromFile(BinaryReader &f, const QString &version)
{
    struct LoadingScope {
        CFcomposite &g;
        explicit LoadingScope(CFcomposite &function) : g(function) { g.Loading = true; }
        ~LoadingScope() { g.Loading = false; }
    } scope(*this);
    const bool withDomains = HasParamDomains(version);
    CFcomposite staged(nullptr);
    staged.Loading = true;
    TReadEcho echo;
    {
        // The bytes read are kept for the comparison below, and handed on to a recording
        // reader (an enclosing check of the same kind).
        struct RecordingScope {
            BinaryReader &f;
            QByteArray *outer;
            const QByteArray &mine;
            RecordingScope(BinaryReader &reader, QByteArray &bytes)
                : f(reader), outer(reader.recordInto(&bytes)), mine(bytes) {}
            ~RecordingScope()
            {
                f.recordInto(outer);
                if (outer) outer->append(mine);
            }
        } recording(f, echo.Bytes);
        ReadDefinition(staged, f, withDomains, 0, &echo);
    }
    CheckDefinitionBounds(staged, FormalArgumentsOf(staged.EntryText), 0);
    const bool domainsOfText = !withDomains || CheckDomainsOfText(staged, 0);
    // Files of the current version only: earlier versions knew fewer natures.
    if (version == QLatin1StringView("documentJorvane2.1.1")
        || version == QLatin1StringView("operatorsJorvane2.1.1"))
        Require(NaturesFit(staged, 0));
    {
        const TStoreCounts total = StoreCountsOfTree(staged, 0);
        for (const TReadEcho::TStoreCount &c : echo.StoreCounts) {
            const std::int32_t most = c.Kind == 0 ? total.Nested : c.Kind == 1 ? total.Constants : total.Tables;
            Require(c.Read >= 0 && c.Read <= most);
        }
    }
    // A definition is taken only as the program writes it: written again, it gives back the
    // bytes read (up to the older forms the reader takes over).
    {
        QByteArray written;
        BinaryWriter w(&written);
        SaveDefinition(staged, w, 0, TSaveForm{withDomains, true});
        Require(written == echo.normalised());
    }
    TakeDefinition(*this, staged, withDomains);
    DomainChangedByUser = !domainsOfText;
    DefaultShapes = true;
    Changed();
}

void CFcomposite::ResolveReferences()
{
    Resolve(*this, 0);
}

TStoredCallForm StoredCallForm(int maxArgs, int minArgs, int exprArgs, int tabArgs, int reserved)
{
    TStoredCallForm form;
    form.Kind = maxArgs == 0 && tabArgs == 0 ? ot_ConstanteComposite : ot_OpUnaireComposite;
    form.MaxArgs = maxArgs;
    form.MinArgs = minArgs;
    form.ExprArgs = tabArgs;
    form.TabArgs = exprArgs;
    form.Reserved = reserved;
    return form;
}

namespace {

// As NatureFits walks: the built-ins that decide a nature, then the first composite token.
QString NatureDecidingCallAt(const CFcomposite &g, int depth)
{
    if (depth > MaxNestedFileDepth || g.RefersToHandler(ohPointHist3d) || g.RefersToHandler(ohParam3d)
        || g.RefersToHandler(ohPointHist) || g.RefersToHandler(ohParam))
        return {};
    for (int i = 0; i < g.TokenCount; ++i) {
        const TObjetType kind = g.TokenKinds[size_t(i)];
        if (kind == ot_OpUnaireComposite) return i < int(g.SavedRefNames.size()) ? g.SavedRefNames[i] : QString();
        if (kind != ot_CFcomposite) continue;
        const TTokenPointer p = g.TokenPointers[size_t(i)];
        const CFcomposite *nested = p.Kind == TTokenPointer::tpNested ? g.NestedFunction(p.Index) : nullptr;
        return nested ? NatureDecidingCallAt(*nested, depth + 1) : QString();
    }
    return {};
}

} // namespace

QString NatureDecidingCall(const CFcomposite &function)
{
    return NatureDecidingCallAt(function, 0);
}

void CheckStoredValue(const CFcomposite &definition, const QString &text)
{
    const CFcomposite &g = definition;
    if (g.TokenCount != 1 || g.TokenFormalIndices[0] != -1 || g.TokenTexts[0] != QLatin1StringView("0"))
        return;
    const TTokenPointer p = g.TokenPointers[0];
    if (const TComplexData *value = p.AsValue()) {
        if (text.contains(QLatin1Char('['))) {
            // An element of a literal of numbers is read from it, to the last bit; a text that
            // names a table of the user's holds whatever that table held.
            bool literal = false;
            for (const QLatin1StringView unit : StoredNumberUnits)
                if (const std::optional<TComplexData> element = IndexedLiteralElement(text, unit)) {
                    literal = true;
                    if (SameValue(*value, *element)) return;
                }
            Require(!literal);
            // An element of a literal that holds more than numbers: what its own text computes.
            if (const std::optional<QString> element = IndexedLiteralElementText(text))
                Require(ElementFitsText(*value, *element));
            else if (const std::optional<TTextValues> through = ValuesThroughLiterals(text))
                Require(ValueFitsText(*value, *through, std::nullopt));
        } else {
            const TTextValues computed = ValuesOfText(text);
            if (computed.Exact.empty() && !computed.Fails && !computed.UserNames && IsNumberText(text))
                // A number as typed: the value it reads as, to the last bit.
                Require(IsFiniteValue(*value) && ConstantMatchesText(*value, text, TNumberHold::Exactly));
            else
                // Where the computation fails the analysis stores what it leaves, or 0 when
                // the operator throws.
                Require(ValueFitsText(*value, computed, ComplexZero));
        }
    } else if (const TDynVarArray *table = p.AsTable()) {
        Require(TableFitsText(*table, text));
    }
}

void CheckStoredCalls(const CFcomposite &function, const QMultiHash<QString, TStoredCallForm> &forms)
{
    CheckCalls(function, forms, 0);
}

void CFcomposite::WriteAttributes(BinaryWriter &f, const QString &fileName)
{
    TStyle2DRecord style;
    style.Style = *this;
    // The written pen needs a symbol size the reader accepts; a function that never had a
    // window's defaults has none yet.
    style.Style.PointSize = std::clamp(PointSize, MinPointSize, MaxPointSize);
    style.HistPointCount = HistPointCount;
    style.NeedsRecompute = NeedsRecompute;
    style.ShowErrors = UpdateShowErrors();
    style.ShowErrorStat = GetShowErrorStat();
    style.ShowErrorSystUp = GetShowErrorSystUp();
    style.ShowErrorSystDown = GetShowErrorSystDown();
    RecordWriter a(f);
    WalkStyle2DRecord(a, style);
    WriteZString(f, EntryText);

    // The picture is encoded before the record that announces it is written.
    const TBitmapCodec codec = options().BCOMPRESSBITMAPS ? TBitmapCodec::Jpeg : TBitmapCodec::Bmp;
    QByteArray picture;
    const bool withImage = !TextureBitMap.isNull() && TextureBitMap.width() >= 1
                           && TextureBitMap.height() >= 1 && ShowsImage(TextureModeFComposite3D)
                           && EncodeBlockPicture(TextureBitMap, codec, picture);
    TStyle3DRecord surface = CaptureStyle3D(*this);
    surface.ImageMarker = withImage ? 1 : 0;
    surface.NameBytes = StringToCp1252(QStringView(TextureName).left(TextureNameFieldSize));
    surface.NameCount = std::int32_t(std::min<qsizetype>(surface.NameBytes.size(), TextureNameFieldSize));
    WalkStyle3DRecord(a, surface, true);
    if (!withImage) return;
    WriteInt32(f, std::int32_t(codec));
    if (!AppendEncodedBitmapToFile(f, fileName, codec, picture))
        throw BinaryFieldError(BinaryFieldError::Kind::WriteFailed);
}

void CFcomposite::ReadAttributes(BinaryReader &f, const QString &fileName, const QString &version)
{
    const TAttributeLayout layout = AttributeLayout(version);
    // A surface's domain changed by the user is kept by its 3D record too.
    Require(!DomainChangedByUser || layout == TAttributeLayout::Style2D3D
            || layout == TAttributeLayout::Style2D3D20);
    if (layout == TAttributeLayout::None) return;
    struct LoadingScope {
        CFcomposite &g;
        explicit LoadingScope(CFcomposite &function) : g(function) { g.Loading = true; }
        ~LoadingScope() { g.Loading = false; }
    } scope(*this);

    // Everything is read and checked before anything changes.
    TStyle2DRecord style;
    {
        const QByteArray bytes = ReadRecordBytes(f, Style2DRecordSize);
        BinaryReader in(bytes);
        RecordReader a(in);
        WalkStyle2DRecord(a, style);
    }
    CheckStyle2D(style.Style, layout != TAttributeLayout::Setters10);
    QString entryText;
    ReadZString(f, entryText);

    const bool with3D =
        layout == TAttributeLayout::Style2D3D || layout == TAttributeLayout::Style2D3D20;
    TStyle3DRecord surface = CaptureStyle3D(*this);
    QImage image = TextureBitMap;
    bool imageRead = false;
    if (with3D) {
        const bool head = layout == TAttributeLayout::Style2D3D;
        const QByteArray bytes =
            ReadRecordBytes(f, head ? Style3DRecordSize : Style3DRecordSize20);
        BinaryReader in(bytes);
        RecordReader a(in);
        WalkStyle3DRecord(a, surface, head);
        if (!head) {
            // Version 2.0 kept one show mode, as its ordinal.
            Require(surface.ShowMode <= MaxShowModeOrdinal);
            surface.ShowMode = std::uint8_t(1u << surface.ShowMode);
        }
        CheckStyle3D(surface);
        // The window sets a param3d surface's U and V domains and the sampled ones of its
        // record together when the user changes them (and draws it from the U and V domains).
        if (DomainChangedByUser) {
            const auto same = [](const TComplexData &a, const TComplexData &b) {
                return std::bit_cast<std::uint64_t>(a.Real) == std::bit_cast<std::uint64_t>(b.Real)
                       && std::bit_cast<std::uint64_t>(a.Imaginary) == std::bit_cast<std::uint64_t>(b.Imaginary);
            };
            Require(Nature == fnParam3D && same(surface.XMin, UMin) && same(surface.XMax, UMax)
                    && surface.NXStep == NUStep && same(surface.YMin, VMin) && same(surface.YMax, VMax)
                    && surface.NYStep == NVStep);
        }
        // A picture is written only for a mode that shows one, and its marker then announces
        // it; a marker with a gradient or a plain colour announces nothing the file holds.
        Require(surface.ImageMarker == 0 || ShowsImage(surface.TextureModeFComposite3D));
        if (surface.ImageMarker != 0) {
            std::int32_t codec = 0;
            ReadInt32(f, codec);
            const bool ok = codec == std::int32_t(TBitmapCodec::Jpeg)
                                ? ReadJpegBitmapFromFile(f, fileName, image)
                                : ReadBitmapFromFile(f, fileName, image);
            if (!ok) throw BinaryFieldError(BinaryFieldError::Kind::ReadFailed);
            // The program writes a picture of at least one pixel each way, or none.
            Require(!image.isNull() && image.width() >= 1 && image.height() >= 1);
            imageRead = true;
        }
    }

    // From version 1.1 the record repeats members the definition just read holds, written from
    // the same members: a file where they differ was not written so. Its error-bar flags are
    // written as the getters leave them: a kind of bars shown only when the data columns allow
    // it, and bars shown exactly when one kind is.
    if (layout != TAttributeLayout::Setters10) {
        Require(style.HistPointCount == HistPointCount && style.NeedsRecompute == NeedsRecompute
                && entryText == EntryText);
        const std::int32_t columns = style.HistPointCount;
        Require((!style.ShowErrorStat || StatErrorsAllowed(columns))
                && (!style.ShowErrorSystUp || SystErrorsAllowed(columns))
                && (!style.ShowErrorSystDown || SystErrorsAllowed(columns))
                && style.ShowErrors
                       == (style.ShowErrorStat || style.ShowErrorSystUp || style.ShowErrorSystDown));
    }
    // The tilt angles are written as their setters leave them.
    if (with3D)
        Require(std::isfinite(surface.TetaAngle) && std::isfinite(surface.PsiAngle)
                && NormalizeTetaAngle(surface.TetaAngle) == surface.TetaAngle
                && NormalizePhiAngle(surface.PsiAngle) == surface.PsiAngle);

    if (layout == TAttributeLayout::Setters10) {
        const TFunctionStyle2D &s = style.Style;
        SetColor(s.Color);
        SetErrorStatColor(s.ErrorStatColor);
        SetErrorStatStyle(s.ErrorStatStyle);
        SetErrorSystDownColor(s.ErrorSystDownColor);
        SetErrorSystDownStyle(s.ErrorSystDownStyle);
        SetErrorSystUpColor(s.ErrorSystUpColor);
        SetErrorSystUpStyle(s.ErrorSystUpStyle);
        SetWidth(s.Width);
        SetPointColor(s.PointColor);
        SetPointSize(s.PointSize);
        SetPointShape(s.PointShape);
        SetPenMode(s.PenMode);
        HistPointCount = style.HistPointCount;
        SetToRecompute(style.NeedsRecompute);
        SetShowErrors(style.ShowErrors);
        SetShowErrorStat(style.ShowErrorStat);
        SetShowErrorSystUp(style.ShowErrorSystUp);
        SetShowErrorSystDown(style.ShowErrorSystDown);
    } else {
        static_cast<TFunctionStyle2D &>(*this) = style.Style;
        HistPointCount = style.HistPointCount;
        NeedsRecompute = style.NeedsRecompute;
        ShowErrors = style.ShowErrors;
        ShowErrorStat = style.ShowErrorStat;
        ShowErrorSystUp = style.ShowErrorSystUp;
        ShowErrorSystDown = style.ShowErrorSystDown;
    }
    EntryText = entryText;
    if (!with3D) return;

    // The two tilt angles go through their setters, which keep them as the defaults.
    const float teta = surface.TetaAngle;
    const float psi = surface.PsiAngle;
    surface.TetaAngle = TetaAngle;
    surface.PsiAngle = PsiAngle;
    static_cast<TSurfaceStyle3D &>(*this) = surface;
    static_cast<TSurfacePlacement &>(*this) = surface;
    static_cast<TSurfaceTexture &>(*this) = surface;
    TextureName = Cp1252ToString(surface.NameBytes.constData(), surface.NameCount);
    XMin = surface.XMin;
    XMax = surface.XMax;
    NXStep = surface.NXStep;
    YMin = surface.YMin;
    YMax = surface.YMax;
    NYStep = surface.NYStep;
    TextureBitMapShine = surface.TextureBitMapShine;
    TextureAdapteSize = surface.TextureAdapteSize;
    BkgBrushStyle = surface.BkgBrushStyle;
    BkgBrushStyleColor = surface.BkgBrushStyleColor;
    BkgBrushStyleWidth = surface.BkgBrushStyleWidth;
    BkgBrushColor = surface.BkgBrushColor;
    TextureModeFComposite3D = surface.TextureModeFComposite3D;
    TextureChanged = surface.TextureChanged;
    SetTetaAngle(teta);
    SetPsiAngle(psi);
    if (imageRead) {
        TextureChanged = true;
        TextureBitMap = image;
    }
    RecomputeFactors();
}

} // namespace jorvane
