#pragma once
// The tagged value of the calculator: one of the scalar kinds or a complex number.
// The evaluator moves TComplexData around; TVariant is for the places that meet other kinds
// (texts, integers, Booleans, casts): tables read from text, settings, the number parser.
// Errors are thrown as EVariantError; the analysis reports one that leaves an evaluation as
// "erreur machine".
#include "values/complexdata.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <stdexcept>

namespace jorvane {

enum class TVarKind : uint8_t {
    Empty,
    SmallInt, // 16-bit signed
    Integer,  // 32-bit signed
    Single,   // 32-bit float
    Double,
    Currency, // 64-bit fixed point, 10000 stands for 1.0
    Date,     // date-time as a double
    WideText,
    Boolean,  // true is held as -1 when it becomes a number
    Byte,
    Text,     // 8-bit text (a QString here; the codec works at the file boundary)
    Complex,
};

enum class TVarOp : uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    IntDivide,
    Modulus,
    ShiftLeft,
    ShiftRight,
    And,
    Or,
    Xor,
    Negate,
    Not,
    CmpEQ,
    CmpNE,
    CmpLT,
    CmpLE,
    CmpGT,
    CmpGE,
};

class EVariantError : public std::runtime_error {
public:
    enum class Kind { InvalidOperation, Conversion, Range };
    EVariantError(Kind kind, const QString &message);
    Kind kind() const { return kind_; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    Kind kind_;
};

class TVariant {
public:
    TVariant() = default; // empty
    explicit TVariant(TComplexData c) : kind_(TVarKind::Complex) { u_.c = c; }

    static TVariant FromSmallInt(int16_t v) { return MakeInt(TVarKind::SmallInt, v); }
    static TVariant FromInteger(int32_t v) { return MakeInt(TVarKind::Integer, v); }
    static TVariant FromSingle(float v) { return MakeReal(TVarKind::Single, v); }
    static TVariant FromDouble(double v) { return MakeReal(TVarKind::Double, v); }
    // 15000 -> 1.5
    static TVariant FromCurrencyScaled(int64_t scaled) { return MakeInt(TVarKind::Currency, scaled); }
    static TVariant FromDate(double v) { return MakeReal(TVarKind::Date, v); }
    static TVariant FromWideText(const QString &v) { return MakeText(TVarKind::WideText, v); }
    static TVariant FromBoolean(bool v) { return MakeInt(TVarKind::Boolean, v ? 1 : 0); }
    static TVariant FromByte(uint8_t v) { return MakeInt(TVarKind::Byte, v); }
    static TVariant FromText(const QString &v) { return MakeText(TVarKind::Text, v); }
    static TVariant FromComplex(double re, double im) { return TVariant(TComplexData(re, im)); }

    TVarKind Kind() const { return kind_; }
    bool IsEmpty() const { return kind_ == TVarKind::Empty; }
    bool IsComplex() const { return kind_ == TVarKind::Complex; }
    bool IsTextKind() const { return kind_ == TVarKind::Text || kind_ == TVarKind::WideText; }
    void Clear() { *this = TVariant(); }

    // The payload of a complex value, read or written in place (Real, Imaginary).
    // Refused (invalid operation) on another kind.
    TComplexData &ComplexData();
    const TComplexData &ComplexData() const;

    // Casts out. Integer kinds round halves to even and raise a range error outside their
    // range; a complex value gives its real part (the imaginary part is dropped).
    int16_t ToSmallInt() const;
    int32_t ToInteger() const;
    uint8_t ToByte() const;
    float ToSingle() const;
    double ToDouble() const;
    int64_t ToCurrencyScaled() const;
    double ToDate() const { return ToDouble(); }
    bool ToBoolean() const;
    QString ToText() const;
    // Numbers become (value, 0), true becomes -1, texts are read in the complex text form.
    TComplexData ToComplex() const;

    TVariant CastTo(TVarKind kind) const;

private:
    static TVariant MakeInt(TVarKind kind, int64_t v);
    static TVariant MakeReal(TVarKind kind, double v);
    static TVariant MakeText(TVarKind kind, const QString &v);
    // Small integer, integer, byte or Boolean (held as 0 / 1).
    bool IsIntegral() const;

    TVarKind kind_ = TVarKind::Empty;
    union Payload {
        int64_t i;      // small integer, integer, byte, Boolean, currency (scaled)
        double d;       // single, double, date
        TComplexData c; // complex
        Payload() : i(0) {}
    } u_;
    QString text_; // the two text kinds

    friend TVariant VarBinaryOp(const TVariant &, TVarOp, const TVariant &);
    friend TVariant VarUnaryOp(TVarOp, const TVariant &);
    friend bool VarCompareOp(const TVariant &, TVarOp, const TVariant &);
};

// The kind that marks complex values.
constexpr TVarKind ComplexVariantKind()
{
    return TVarKind::Complex;
}

void MakeComplexVariant(TVariant &dest, double re, double im);
void MakeComplexZero(TVariant &dest);

// Text form of a complex value: "3 + 4i", "1 - 2.5i", "7 + 0i", "1E020 + 0i" (15 digits, the
// current decimal separator, exponents of at least three digits).
QString ComplexToText(TComplexData z);
// Reads the text form back (blanks around the sign optional, "i" in either case, anything
// after the "i" ignored). Throws a conversion error with the failing step's message.
TComplexData TextToComplex(QStringView text);

// Binary and unary operations (Add .. Xor, Negate / Not) and the comparisons (CmpEQ ..
// CmpGE). A complex operand allows + - * / negate = <> only; its division by zero sets
// "erreur machine" and keeps the left operand.
TVariant VarBinaryOp(const TVariant &left, TVarOp op, const TVariant &right);
TVariant VarUnaryOp(TVarOp op, const TVariant &value);
bool VarCompareOp(const TVariant &left, TVarOp op, const TVariant &right);

inline TVariant operator+(const TVariant &a, const TVariant &b) { return VarBinaryOp(a, TVarOp::Add, b); }
inline TVariant operator-(const TVariant &a, const TVariant &b) { return VarBinaryOp(a, TVarOp::Subtract, b); }
inline TVariant operator*(const TVariant &a, const TVariant &b) { return VarBinaryOp(a, TVarOp::Multiply, b); }
inline TVariant operator/(const TVariant &a, const TVariant &b) { return VarBinaryOp(a, TVarOp::Divide, b); }
inline TVariant operator-(const TVariant &a) { return VarUnaryOp(TVarOp::Negate, a); }
inline bool operator==(const TVariant &a, const TVariant &b) { return VarCompareOp(a, TVarOp::CmpEQ, b); }
inline bool operator!=(const TVariant &a, const TVariant &b) { return VarCompareOp(a, TVarOp::CmpNE, b); }

} // namespace jorvane
