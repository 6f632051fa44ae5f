/*
 * Converts variant values from one kind to another and evaluates operators on them. The kind tells
 * where the value lies: integers, Booleans and scaled currency in u_.i, reals and dates in u_.d,
 * complex numbers in u_.c, texts in text_. An operator first chooses the domain it works in:
 * complex when either side is complex, then text, then integers where they apply, and doubles for
 * the rest. The operands reach that domain through the casts, so the rules of the casts, such as
 * True being -1, show in the results. Whatever has no meaning ends in an EVariantError whose kind
 * separates invalid operations, failed conversions and values out of range.
 */
#include "values/variant.h"

#include "common/text/numberformat.h"
#include "common/maths/rounding.h"
#include "values/complexarith.h"

#include <cmath>
#include <limits>

namespace jorvane {

namespace {

// Being [[noreturn]], this can stand as the default of a switch in a function that must return a
// value, as in CompareResult.
[[noreturn]] void InvalidOperation()
{
    throw EVariantError(EVariantError::Kind::InvalidOperation,
                        QStringLiteral("opération invalide sur une valeur"));
}

[[noreturn]] void ConversionError()
{
    throw EVariantError(EVariantError::Kind::Conversion,
                        QStringLiteral("conversion de valeur impossible"));
}

[[noreturn]] void RangeError()
{
    throw EVariantError(EVariantError::Kind::Range, QStringLiteral("valeur hors limites"));
}

// Empty, the two text kinds and Complex are left out, which is why an Empty value cannot become
// complex in ToComplex.
bool IsNumericKind(TVarKind k)
{
    switch (k) {
    case TVarKind::SmallInt:
    case TVarKind::Integer:
    case TVarKind::Single:
    case TVarKind::Double:
    case TVarKind::Currency:
    case TVarKind::Date:
    case TVarKind::Boolean:
    case TVarKind::Byte:
        return true;
    default:
        return false;
    }
}

// The range is tested on the rounded value, not on x itself.
int64_t RoundedInRange(double x, int64_t lo, int64_t hi)
{
    const int64_t n = RoundToInt64(x);
    // NaN and values past the 64-bit range come back as INT64_MIN, below every range here.
    if (n < lo || n > hi)
        RangeError();
    return n;
}

// Relies on the order of TVarOp: the comparisons must stay at its end, starting with CmpEQ.
bool IsCompare(TVarOp op)
{
    return op >= TVarOp::CmpEQ;
}

// Only the sign of order counts, so the result of QString::compare can be passed as it is.
bool CompareResult(int order, TVarOp op)
{
    switch (op) {
    case TVarOp::CmpEQ: return order == 0;
    case TVarOp::CmpNE: return order != 0;
    case TVarOp::CmpLT: return order < 0;
    case TVarOp::CmpLE: return order <= 0;
    case TVarOp::CmpGT: return order > 0;
    case TVarOp::CmpGE: return order >= 0;
    default: InvalidOperation();
    }
}

// Results that leave the 32-bit range become doubles instead of wrapping: 2147483647 + 1 gives the
// Double 2147483648.
TVariant IntegerResult(int64_t v)
{
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return TVariant::FromInteger(static_cast<int32_t>(v));
    return TVariant::FromDouble(static_cast<double>(v));
}

// Integer-only operations (div, mod, shifts, logic) on two integers.
TVariant IntegerOp(int64_t a, TVarOp op, int64_t b)
{
    switch (op) {
    case TVarOp::IntDivide:
    case TVarOp::Modulus:
        // Integer division by zero is undefined in C++, so it is turned into an exception first.
        if (b == 0)
            throw EVariantError(EVariantError::Kind::InvalidOperation,
                                QStringLiteral("division par zéro"));
        // The one quotient that does not fit in 64 bits. For 32-bit operands, -2147483648 div -1
        // fits and becomes a Double in IntegerResult.
        if (a == std::numeric_limits<int64_t>::min() && b == -1)
            return op == TVarOp::Modulus ? IntegerResult(0) : TVariant::FromDouble(-double(a));
        // C++ truncates towards zero, so -7 div 2 is -3 and -7 mod 2 is -1.
        return IntegerResult(op == TVarOp::IntDivide ? a / b : a % b);
    // Shifts work on 32 bits, and the count is taken modulo 32, so a shift by 33 acts as a shift
    // by 1. The unsigned type keeps the shift of a negative value defined.
    case TVarOp::ShiftLeft:
        return IntegerResult(int32_t(uint32_t(a) << (b & 31)));
    // Zeros come in from the left, also for negative values: -1 shifted right by 1 gives
    // 2147483647.
    case TVarOp::ShiftRight:
        return IntegerResult(int32_t(uint32_t(a) >> (b & 31)));
    case TVarOp::And: return IntegerResult(a & b);
    case TVarOp::Or: return IntegerResult(a | b);
    case TVarOp::Xor: return IntegerResult(a ^ b);
    default: InvalidOperation();
    }
}

// Skips blanks from i on.
qsizetype SkipBlanks(QStringView s, qsizetype i)
{
    // May return s.size(), so callers test the position before they read a character there.
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

// The number reader of the text form: "." always, and the running program's separator too,
// so that a text form written under "," reads back.
qsizetype ReadNumber(QStringView s, qsizetype from, double &v)
{
    double a = 0.0;
    double b = 0.0;
    const qsizetype la = ParseRealPrefix(s.mid(from), a, u'.');
    const qsizetype lb = DecimalSeparator() == u'.' ? 0 : ParseRealPrefix(s.mid(from), b, DecimalSeparator());
    // 0 means that no number was read, and v is then untouched. On success the result is the
    // position after the number, not its length.
    if (la == 0 && lb == 0)
        return 0;
    // The longer reading wins: under ",", the text "1,5" reads as 1 with the point but as 1.5 with
    // the comma. On a tie the point is kept.
    v = lb > la ? b : a;
    return from + (lb > la ? lb : la);
}

[[noreturn]] void ParseFailure(const char *message, QStringView text, qsizetype at)
{
    // The mark "<?>" shows where reading stopped: "1 x 2i" failing at position 2 is shown as "[1
    // <?>x 2i]".
    throw EVariantError(EVariantError::Kind::Conversion,
                        QString::fromLatin1(message) + QStringLiteral(" [")
                            + text.left(at).toString() + QStringLiteral("<?>")
                            + text.mid(at).toString() + QLatin1Char(']'));
}

[[noreturn]] void EndOfText(QStringView text)
{
    throw EVariantError(EVariantError::Kind::Conversion,
                        QStringLiteral("Unexpected end of string [") + text.toString()
                            + QLatin1Char(']'));
}

} // namespace

// toStdString encodes in UTF-8, so what() must be read back as UTF-8 for the accented messages.
EVariantError::EVariantError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString()), kind_(kind)
{
}

// ---- construction ----------------------------------------------------------------------

TVariant TVariant::MakeInt(TVarKind kind, int64_t v)
{
    // Nothing here tests that v fits the kind; the range checks are in the casts.
    TVariant r;
    r.kind_ = kind;
    r.u_.i = v;
    return r;
}

TVariant TVariant::MakeReal(TVarKind kind, double v)
{
    TVariant r;
    r.kind_ = kind;
    r.u_.d = v;
    return r;
}

TVariant TVariant::MakeText(TVarKind kind, const QString &v)
{
    TVariant r;
    r.kind_ = kind;
    r.text_ = v;
    return r;
}

void MakeComplexVariant(TVariant &dest, double re, double im)
{
    dest = TVariant(TComplexData(re, im));
}

void MakeComplexZero(TVariant &dest)
{
    MakeComplexVariant(dest, 0.0, 0.0);
}

// ---- casts ------------------------------------------------------------------------------

bool TVariant::IsIntegral() const
{
    // Currency is left out although it is held in u_.i, because that integer is scaled by 10000.
    // Boolean counts as integral, but the casts treat it apart for its value of -1.
    return kind_ == TVarKind::SmallInt || kind_ == TVarKind::Integer || kind_ == TVarKind::Byte
           || kind_ == TVarKind::Boolean;
}

// Gives a reference to the stored parts, so a caller can change them in place. It never converts:
// another kind throws.
TComplexData &TVariant::ComplexData()
{
    if (kind_ != TVarKind::Complex)
        InvalidOperation();
    return u_.c;
}

const TComplexData &TVariant::ComplexData() const
{
    if (kind_ != TVarKind::Complex)
        InvalidOperation();
    return u_.c;
}

// A Currency holding 12345 gives 1.2345, and True gives -1. A complex value loses its imaginary
// part without an error, while a text that is not a number throws.
double TVariant::ToDouble() const
{
    switch (kind_) {
    case TVarKind::Empty: return 0.0;
    case TVarKind::SmallInt:
    case TVarKind::Integer:
    case TVarKind::Byte: return static_cast<double>(u_.i);
    case TVarKind::Boolean: return u_.i ? -1.0 : 0.0;
    case TVarKind::Single:
    case TVarKind::Double:
    case TVarKind::Date: return u_.d;
    case TVarKind::Currency: return static_cast<double>(u_.i) / 10000.0;
    case TVarKind::Complex: return u_.c.Real;
    case TVarKind::WideText:
    case TVarKind::Text: {
        double v = 0.0;
        if (!ParseReal(text_, v))
            ConversionError();
        return v;
    }
    }
    ConversionError();
}

int16_t TVariant::ToSmallInt() const
{
    if (IsIntegral() && kind_ != TVarKind::Boolean)
        return static_cast<int16_t>(RoundedInRange(double(u_.i), -32768, 32767));
    return static_cast<int16_t>(RoundedInRange(ToDouble(), -32768, 32767));
}

int32_t TVariant::ToInteger() const
{
    // There is no range check on this path, so an integral variant must hold a value that fits in
    // 32 bits. IntegerResult keeps to that by moving larger results to Double.
    if (IsIntegral() && kind_ != TVarKind::Boolean)
        return static_cast<int32_t>(u_.i);
    return static_cast<int32_t>(RoundedInRange(ToDouble(), std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
}

uint8_t TVariant::ToByte() const
{
    return static_cast<uint8_t>(RoundedInRange(ToDouble(), 0, 255));
}

float TVariant::ToSingle() const
{
    return static_cast<float>(ToDouble());
}

int64_t TVariant::ToCurrencyScaled() const
{
    if (kind_ == TVarKind::Currency)
        return u_.i;
    // 1.23456 becomes 12345.6, then 12346, that is 1.2346. The upper bound below is strict because
    // 2^63 itself does not fit in the integer, and the negated test also catches NaN, which fails
    // every comparison.
    const double scaled = RoundHalfEven(ToDouble() * 10000.0);
    // The currency range is that of its 64-bit integer; NaN and infinities are outside it.
    if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
        ConversionError();
    return static_cast<int64_t>(scaled);
}

bool TVariant::ToBoolean() const
{
    switch (kind_) {
    case TVarKind::Complex: return u_.c.Real != 0.0 || u_.c.Imaginary != 0.0;
    case TVarKind::WideText:
    case TVarKind::Text:
        if (text_.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text_.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0)
            return false;
        // Other texts count as numbers, so "0" is false and "2" is true; a text that is neither
        // throws a conversion error.
        return ToDouble() != 0.0;
    case TVarKind::Boolean: return u_.i != 0;
    default: return ToDouble() != 0.0;
    }
}

QString TVariant::ToText() const
{
    switch (kind_) {
    case TVarKind::Empty: return QString();
    case TVarKind::SmallInt:
    case TVarKind::Integer:
    case TVarKind::Byte: return FormatInteger(u_.i);
    case TVarKind::Boolean: return u_.i ? QStringLiteral("True") : QStringLiteral("False");
    case TVarKind::WideText:
    case TVarKind::Text: return text_;
    case TVarKind::Complex: return ComplexToText(u_.c);
    // Single, Double, Currency and Date come here, so a date is written as its number.
    default: return FormatGeneral(ToDouble());
    }
}

TComplexData TVariant::ToComplex() const
{
    if (kind_ == TVarKind::Complex)
        return u_.c;
    if (IsNumericKind(kind_))
        return {ToDouble(), 0.0};
    // The text must have both parts: "5" alone fails in TextToComplex, while the number 5 becomes
    // 5 + 0i.
    if (IsTextKind())
        return TextToComplex(text_);
    ConversionError();
}

TVariant TVariant::CastTo(TVarKind kind) const
{
    switch (kind) {
    case TVarKind::Empty: return TVariant();
    case TVarKind::SmallInt: return FromSmallInt(ToSmallInt());
    case TVarKind::Integer: return FromInteger(ToInteger());
    case TVarKind::Single: return FromSingle(ToSingle());
    case TVarKind::Double: return FromDouble(ToDouble());
    case TVarKind::Currency: return FromCurrencyScaled(ToCurrencyScaled());
    case TVarKind::Date: return FromDate(ToDate());
    case TVarKind::WideText: return FromWideText(ToText());
    case TVarKind::Boolean: return FromBoolean(ToBoolean());
    case TVarKind::Byte: return FromByte(ToByte());
    case TVarKind::Text: return FromText(ToText());
    case TVarKind::Complex: return TVariant(ToComplex());
    }
    // The switch has no default, so a compiler can warn when a kind is added without its case;
    // this line handles a value outside the enumeration.
    ConversionError();
}

// ---- text form --------------------------------------------------------------------------

QString ComplexToText(TComplexData z)
{
    // The sign is written apart from the number, hence the fabs below: {1, -2} gives "1 - 2i".
    // Negative zero takes " + ", and NaN takes " - ".
    const bool nonNegative = z.Imaginary >= 0.0;
    return FormatGeneral3(z.Real) + (nonNegative ? QStringLiteral(" + ") : QStringLiteral(" - "))
           + FormatGeneral3(std::fabs(z.Imaginary)) + QLatin1Char('i');
}

TComplexData TextToComplex(QStringView text)
{
    double re = 0.0;
    double im = 0.0;
    // For "1 - 2i" the position goes 1 after the real part, 2 at the sign, 4 at the second number
    // and 5 at the "i", giving {1, -2}.
    qsizetype i = ReadNumber(text, 0, re);
    if (i == 0)
        ParseFailure("Could not parse real portion", text, 0);
    i = SkipBlanks(text, i);
    // Each end test comes before text[i] is read, so a text that stops early reports its end and
    // is not read past it.
    if (i >= text.size())
        EndOfText(text);
    double sign = 1.0;
    if (text[i] == u'-')
        sign = -1.0;
    else if (text[i] != u'+')
        ParseFailure("Could not parse required '+' (or '-') symbol", text, i);
    i = SkipBlanks(text, i + 1);
    if (i >= text.size())
        EndOfText(text);
    const qsizetype j = ReadNumber(text, i, im);
    if (j == 0)
        ParseFailure("Could not parse imaginary portion", text, i);
    i = SkipBlanks(text, j);
    if (i >= text.size())
        EndOfText(text);
    if (text[i] != u'i' && text[i] != u'I')
        ParseFailure("Could not parse required 'i' symbol", text, i);
    return {re, sign * im};
}

// ---- operations -------------------------------------------------------------------------

namespace {

// The complex meeting of a binary operator: both sides as complex, or an exception.
TComplexData PromoteForComplex(const TVariant &v, bool leftSide)
{
    if (v.IsComplex())
        return v.ComplexData();
    if (IsNumericKind(v.Kind()))
        return v.ToComplex();
    // Only a right-hand text is parsed. VarBinaryOp and VarCompareOp deal with a left-hand text
    // before they come here. Empty falls through to the exception.
    if (v.IsTextKind() && !leftSide)
        return TextToComplex(v.ToText());
    InvalidOperation();
}

} // namespace

TVariant VarBinaryOp(const TVariant &left, TVarOp op, const TVariant &right)
{
    // Comparisons and unary operators have their own functions, VarCompareOp and VarUnaryOp.
    if (IsCompare(op) || op == TVarOp::Negate || op == TVarOp::Not)
        InvalidOperation();

    if (left.IsComplex() || right.IsComplex()) {
        // A text on the left stays text: only "+" applies, as a concatenation.
        if (left.IsTextKind()) {
            if (op != TVarOp::Add)
                InvalidOperation();
            return TVariant::FromText(left.text_ + right.ToText());
        }
        const TComplexData a = PromoteForComplex(left, true);
        const TComplexData b = PromoteForComplex(right, false);
        switch (op) {
        case TVarOp::Add: return TVariant(ComplexAdd(a, b));
        case TVarOp::Subtract: return TVariant(ComplexSubtract(a, b));
        case TVarOp::Multiply: return TVariant(ComplexMultiply(a, b));
        case TVarOp::Divide: return TVariant(ComplexDivide(a, b));
        default: InvalidOperation();
        }
    }

    // Empty beside a text acts as an empty text, so Empty + "a" gives "a". A number beside a text
    // does not: 1 + "2" goes on to the doubles and gives 3.
    const bool leftText = left.IsTextKind() || (left.IsEmpty() && right.IsTextKind());
    const bool rightText = right.IsTextKind() || (right.IsEmpty() && left.IsTextKind());
    if (op == TVarOp::Add && leftText && rightText) {
        // Wide unless one side is of kind Text; Empty beside a wide text keeps it wide.
        const bool wide = left.Kind() != TVarKind::Text && right.Kind() != TVarKind::Text;
        const QString s = left.ToText() + right.ToText();
        return wide ? TVariant::FromWideText(s) : TVariant::FromText(s);
    }

    // Integers (and Booleans) stay integers where the operation allows it.
    const bool integral = (left.IsIntegral() || left.IsEmpty()) && (right.IsIntegral() || right.IsEmpty());
    if (op == TVarOp::And || op == TVarOp::Or || op == TVarOp::Xor) {
        // Two Booleans give a Boolean. Beside an integer, True enters the bitwise path as -1, so
        // True And 6 gives 6.
        if (left.Kind() == TVarKind::Boolean && right.Kind() == TVarKind::Boolean) {
            const bool a = left.u_.i != 0;
            const bool b = right.u_.i != 0;
            return TVariant::FromBoolean(op == TVarOp::And ? (a && b) : op == TVarOp::Or ? (a || b) : (a != b));
        }
    }
    // Relies on IntDivide through Xor being neighbours in TVarOp. Real and text operands are
    // converted by ToInteger, which throws when they do not fit in 32 bits.
    if (op >= TVarOp::IntDivide && op <= TVarOp::Xor) {
        return IntegerOp(left.ToInteger(), op, right.ToInteger());
    }
    // Divide is kept out so that 1 / 2 gives 0.5. The 64-bit operands hold any sum or product of
    // two 32-bit values: 100000 * 100000 is computed exactly, then becomes a Double.
    if (integral && op != TVarOp::Divide) {
        const int64_t a = left.IsEmpty() ? 0 : int64_t(left.ToInteger());
        const int64_t b = right.IsEmpty() ? 0 : int64_t(right.ToInteger());
        switch (op) {
        case TVarOp::Add: return IntegerResult(a + b);
        case TVarOp::Subtract: return IntegerResult(a - b);
        case TVarOp::Multiply: return IntegerResult(a * b);
        default: InvalidOperation();
        }
    }
    // Currency, Date and Single operands end here too, and the result is a Double whatever their
    // kind.
    const double a = left.ToDouble();
    const double b = right.ToDouble();
    switch (op) {
    case TVarOp::Add: return TVariant::FromDouble(a + b);
    case TVarOp::Subtract: return TVariant::FromDouble(a - b);
    case TVarOp::Multiply: return TVariant::FromDouble(a * b);
    case TVarOp::Divide: return TVariant::FromDouble(a / b);
    default: InvalidOperation();
    }
}

TVariant VarUnaryOp(TVarOp op, const TVariant &value)
{
    if (value.IsComplex()) {
        if (op != TVarOp::Negate)
            InvalidOperation();
        return TVariant(ComplexNegate(value.u_.c));
    }
    switch (op) {
    case TVarOp::Negate:
        switch (value.Kind()) {
        // Negating Empty keeps it Empty rather than making it 0.
        case TVarKind::Empty: return value;
        case TVarKind::SmallInt:
        case TVarKind::Integer:
        // Negated in 64 bits, so -2147483648 gives the Double 2147483648.
        case TVarKind::Byte: return IntegerResult(-value.u_.i);
        case TVarKind::Boolean: return TVariant::FromInteger(value.u_.i ? 1 : 0); // -(-1)
        case TVarKind::Single: return TVariant::FromSingle(-float(value.u_.d));
        case TVarKind::Date: return TVariant::FromDate(-value.u_.d);
        case TVarKind::Currency:
            // The lowest 64-bit integer has no positive counterpart, so negating it would
            // overflow.
            if (value.u_.i == std::numeric_limits<int64_t>::min())
                RangeError();
            return TVariant::FromCurrencyScaled(-value.u_.i);
        // Double lands here, and so does a text, which is read as a number and must be one.
        default: return TVariant::FromDouble(-value.ToDouble());
        }
    case TVarOp::Not:
        if (value.Kind() == TVarKind::Boolean)
            return TVariant::FromBoolean(value.u_.i == 0);
        // Bitwise complement for everything but Booleans: Not 5 gives -6, and Not Empty gives -1.
        return IntegerResult(~int64_t(value.ToInteger()));
    default: InvalidOperation();
    }
}

bool VarCompareOp(const TVariant &left, TVarOp op, const TVariant &right)
{
    if (!IsCompare(op))
        InvalidOperation();
    if (left.IsComplex() || right.IsComplex()) {
        // Complex values have no order: only = and <> exist for them.
        if (op != TVarOp::CmpEQ && op != TVarOp::CmpNE)
            InvalidOperation();
        bool equal;
        if (left.IsTextKind()) {
            // A text on the left is compared as written with the text form of the complex value,
            // so "1+2i" does not match 1 + 2i for lack of blanks. On the right the same text is
            // parsed and does match.
            equal = left.text_.compare(ComplexToText(right.u_.c), Qt::CaseInsensitive) == 0;
        } else {
            const TComplexData a = PromoteForComplex(left, true);
            const TComplexData b = PromoteForComplex(right, false);
            // Both parts must be exactly equal; there is no tolerance.
            equal = a.Real == b.Real && a.Imaginary == b.Imaginary;
        }
        return op == TVarOp::CmpEQ ? equal : !equal;
    }
    // Two texts compare as texts, with case: "10" comes before "9". A text beside a number is
    // compared as a number further down.
    if (left.IsTextKind() && right.IsTextKind())
        return CompareResult(left.text_.compare(right.text_), op);
    if (left.IsEmpty() && right.IsEmpty())
        return CompareResult(0, op);
    // Empty stands for the empty text here, so it equals "" and comes before a longer text.
    if ((left.IsTextKind() && right.IsEmpty()) || (left.IsEmpty() && right.IsTextKind()))
        return CompareResult(left.ToText().compare(right.ToText()), op);
    const double a = left.ToDouble();
    const double b = right.ToDouble();
    // Without this test NaN would be neither less nor greater, give order 0 and pass for equal.
    if (std::isnan(a) || std::isnan(b))
        return op == TVarOp::CmpNE;
    return CompareResult(a < b ? -1 : (a > b ? 1 : 0), op);
}

} // namespace jorvane
