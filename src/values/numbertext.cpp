#include "values/numbertext.h"

#include "common/text/numberformat.h"
#include "common/maths/rounding.h"
#include "values/evalstate.h"
#include "values/variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace jorvane {

namespace {

enum class CharClass { None, Digit, Exponent, Separator, Sign, Unit };

bool IsSignChar(QChar c)
{
    return c == u'+' || c == u'-';
}

bool IsDigitOrExponent(CharClass k)
{
    return k == CharClass::Digit || k == CharClass::Exponent;
}

// The largest doubles are written rounded up past the largest ("1.79769313486232E308" with 15
// digits, "2E308" with one): such a text, which overflows, is the largest double again.
bool NearLargestDouble(const QString &text, double &value)
{
    const std::string ascii = text.startsWith(u'+') ? text.mid(1).toStdString() : text.toStdString();
    long double x = 0.0L;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), x);
    if (error != std::errc() || end != ascii.data() + ascii.size() || std::isnan(x)
        || std::fabs(x) > 2e308L)
        return false;
    value = std::copysign(std::numeric_limits<double>::max(), double(x < 0 ? -1.0 : 1.0));
    return std::fabs(x) > std::numeric_limits<double>::max();
}

// One part of a split number: "" is 0; without a separator one goes before the last "e" (or
// at the end) as the number reader wants one; values from 1.7e308 on are refused, but in a
// table text, which holds every double the program computed.
double ConvertPart(QString s, bool &ok, bool tableText)
{
    if (s.isEmpty())
        return 0.0;
    if (!s.contains(u',') && !s.contains(u'.')) {
        const qsizetype e = s.lastIndexOf(u'e');
        if (e >= 0)
            s.insert(e, u',');
        else
            s += u',';
    }
    s.replace(u',', u'.');
    double v = 0.0;
    if (!ParseReal(s, v, u'.')) {
        if (tableText && NearLargestDouble(s, v))
            return v;
        ok = false;
        return 0.0;
    }
    if (!tableText && std::fabs(v) >= 1.7e308) {
        ok = false;
        return 0.0;
    }
    return v;
}

// The parser; `units` holds the characters taken as the imaginary unit (lower case). A table
// text keeps its imaginary part in real mode too, as a table file does.
TComplexData ParseNumber(const QString &text, const QString &units, bool &ok, bool tableText = false)
{
    ok = true;
    // A plain whole number of up to 15 digits (every token of "1+1+...") is read directly:
    // its value is exact, as the general reading gives it.
    if (!text.isEmpty() && text.size() <= 15
        && std::none_of(units.begin(), units.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        std::int64_t whole = 0;
        for (QChar c : text)
            whole = whole * 10 + (c.unicode() - u'0');
        return {double(whole), 0.0};
    }
    QString l;
    l.reserve(text.size());
    for (QChar c : text)
        if (c != u' ')
            l += c;
    if (l.isEmpty())
        return ComplexZero;
    l = l.toLower();

    const auto invalid = [&ok]() {
        ok = false;
        return ComplexZero;
    };
    if (IsSignChar(l.back()))
        return invalid();

    std::vector<CharClass> cls;
    int units_ = 0, signs = 0, innerSigns = 0, separators = 0;
    qsizetype unitPos = -1;
    bool allRecognised = true;
    for (;;) {
        const qsizetype n = l.size();
        cls.assign(size_t(n), CharClass::None);
        units_ = signs = innerSigns = separators = 0;
        unitPos = -1;
        allRecognised = true;
        for (qsizetype p = 0; p < n; ++p) {
            const QChar c = l[p];
            CharClass &k = cls[size_t(p)];
            if (c >= u'0' && c <= u'9') {
                k = CharClass::Digit;
            } else if (c == u'e') {
                k = CharClass::Exponent;
            } else if (c == u'.' || c == u',') {
                k = CharClass::Separator;
                ++separators;
            } else if (IsSignChar(c)) {
                if (p == 0) {
                    k = CharClass::Sign;
                    ++signs;
                } else {
                    if (IsSignChar(l[p - 1]))
                        return invalid();
                    if (cls[size_t(p - 1)] == CharClass::Exponent) {
                        k = CharClass::Exponent; // the sign of an exponent
                    } else {
                        k = CharClass::Sign;
                        ++signs;
                        ++innerSigns;
                    }
                }
            } else if (units.contains(c)) {
                k = CharClass::Unit;
                ++units_;
                unitPos = p;
            } else {
                allRecognised = false;
            }
        }
        // An exponent needs something before it and digits after it; no unit right after it.
        for (qsizetype p = 0; p < n; ++p) {
            if (cls[size_t(p)] == CharClass::Exponent) {
                if (p == 0 || p == n - 1)
                    return invalid();
                const CharClass before = cls[size_t(p - 1)];
                if (before != CharClass::Digit && before != CharClass::Exponent
                    && before != CharClass::Separator && before != CharClass::Unit)
                    return invalid();
            } else if (cls[size_t(p)] == CharClass::Unit && p > 0
                       && cls[size_t(p - 1)] == CharClass::Exponent) {
                return invalid();
            }
        }
        // A unit written right before an exponent stands for the coefficient 1: "ie3", "2+ie3".
        qsizetype insertAt = -1;
        if (n >= 2 && cls[0] == CharClass::Unit && cls[1] == CharClass::Exponent)
            insertAt = 1;
        for (qsizetype p = 1; insertAt < 0 && p <= n - 3; ++p) {
            if (cls[size_t(p)] == CharClass::Unit && cls[size_t(p + 1)] == CharClass::Exponent
                && cls[size_t(p - 1)] == CharClass::Sign)
                insertAt = p + 1;
        }
        if (insertAt < 0)
            break;
        l.insert(insertAt, u'1');
    }

    const qsizetype n = l.size();
    if (unitPos > 0 && unitPos < n - 1) {
        const CharClass before = cls[size_t(unitPos - 1)];
        const CharClass after = cls[size_t(unitPos + 1)];
        // "2ie3" is 2000i, but "2i3" means nothing.
        if (IsDigitOrExponent(before) && IsDigitOrExponent(after)
            && !(before == CharClass::Digit && after == CharClass::Exponent))
            return invalid();
    }
    if (!allRecognised)
        return invalid();
    if (units_ == 0 && signs + innerSigns > 1)
        return invalid();
    if (signs > units_ + 1 || separators > units_ + 1 || units_ > 1)
        return invalid();

    // Split into the imaginary text (around the unit) and the real text (the rest).
    std::vector<bool> used(size_t(n), false);
    QString imaginary;
    if (unitPos >= 0) {
        used[size_t(unitPos)] = true;
        for (qsizetype p = unitPos - 1; p >= 0; --p) {
            const CharClass k = cls[size_t(p)];
            if (k == CharClass::Sign) {
                used[size_t(p)] = true;
                if (l[p] == u'-')
                    imaginary.prepend(u'-');
                if (p == unitPos - 1 && (unitPos == n - 1 || cls[size_t(unitPos + 1)] == CharClass::Sign))
                    imaginary += u'1';
                break;
            }
            if (k == CharClass::Digit || k == CharClass::Exponent || k == CharClass::Separator) {
                used[size_t(p)] = true;
                imaginary.prepend(l[p]);
            }
        }
        for (qsizetype p = unitPos + 1; p < n; ++p) {
            const CharClass k = cls[size_t(p)];
            if (k == CharClass::Sign)
                break;
            if (k == CharClass::Digit || k == CharClass::Exponent || k == CharClass::Separator) {
                used[size_t(p)] = true;
                imaginary += l[p];
            }
        }
        if (imaginary.isEmpty() && unitPos == 0)
            imaginary = QStringLiteral("1");
    }
    QString real;
    for (qsizetype p = 0; p < n; ++p)
        if (!used[size_t(p)])
            real += l[p];

    const double re = ConvertPart(real, ok, tableText);
    const double im = ConvertPart(imaginary, ok, tableText);
    if (evalState().BNumberModeReal && !tableText)
        return {re, 0.0};
    return {re, im};
}

QString UnitChars(const QString &unit)
{
    return unit.isEmpty() ? QString() : QString(unit.front().toLower());
}

} // namespace

TComplexData StrToNumberVariant(const QString &text, const QString &unit, bool &ok)
{
    return ParseNumber(text, UnitChars(unit), ok);
}

TComplexData StrToVariantValue(const QString &text, const QString &unit)
{
    bool ok = false;
    return StrToNumberVariant(text, unit, ok);
}

TComplexData StrToNumberVariantIJ(const QString &text, bool &ok)
{
    return ParseNumber(text, QStringLiteral("ij"), ok);
}

TComplexData StrToVariantValueIJ(const QString &text)
{
    bool ok = false;
    return StrToNumberVariantIJ(text, ok);
}

namespace {

bool IsTableUnit(QChar c)
{
    return c == u'i' || c == u'j';
}

// One part of a table value that is no finite number, as the writers put it: "INF", "-INF" or
// "NAN", the unit after it or before it (after the sign) for an imaginary part; a sign first
// when it follows the real part ("+NANi", "-iINF").
bool SpecialTablePart(QStringView piece, bool afterRealPart, double &value, bool &imaginary)
{
    bool negative = false;
    if (!piece.isEmpty() && (piece.front() == u'+' || piece.front() == u'-')) {
        negative = piece.front() == u'-';
        // A "+" only joins the imaginary part to the real one.
        if (!negative && !afterRealPart)
            return false;
        piece = piece.mid(1);
    } else if (afterRealPart) {
        return false;
    }
    imaginary = false;
    if (!piece.isEmpty() && IsTableUnit(piece.front())) {
        imaginary = true;
        piece = piece.mid(1);
    } else if (!piece.isEmpty() && IsTableUnit(piece.back())) {
        imaginary = true;
        piece.chop(1);
    }
    // "NAN" is never written with a minus sign.
    if (piece.startsWith(u'-') || !ParseSpecialReal(piece, value) || (negative && std::isnan(value)))
        return false;
    if (negative)
        value = -value;
    return true;
}

} // namespace

bool IsTableValueChar(QChar c)
{
    // What ParseNumber recognises (letters in either case, as it lowers them) and the letters
    // of the parts no finite number has, which are read in capitals only.
    return (c >= u'0' && c <= u'9') || QStringView(u".,+- eEiIjJNAF").contains(c);
}

TComplexData StrToTableValue(const QString &text, bool &ok)
{
    const QString units = QStringLiteral("ij");
    if (!text.contains(u"INF") && !text.contains(u"NAN"))
        return ParseNumber(text, units, ok, true);
    ok = false;
    QString s = text;
    s.remove(u' ');
    // The imaginary part starts at the first sign that neither begins the text nor belongs to
    // an exponent: "INF+2i", "1E+020-INFi".
    qsizetype split = -1;
    for (qsizetype p = 1; p < s.size() && split < 0; ++p)
        if ((s[p] == u'+' || s[p] == u'-') && s[p - 1] != u'E' && s[p - 1] != u'e')
            split = p;
    const QStringView all(s);
    const QStringView pieces[2] = {split < 0 ? all : all.left(split),
                                   split < 0 ? QStringView() : all.mid(split)};
    TComplexData value;
    for (int k = 0; k < (split < 0 ? 1 : 2); ++k) {
        const QStringView piece = pieces[k];
        double part = 0.0;
        bool imaginary = false;
        if (piece.contains(u"INF") || piece.contains(u"NAN")) {
            if (!SpecialTablePart(piece, k == 1, part, imaginary))
                return ComplexZero;
        } else {
            bool partOk = false;
            const TComplexData finite = ParseNumber(piece.toString(), units, partOk, true);
            imaginary = std::any_of(piece.begin(), piece.end(),
                                    [](QChar c) { return IsTableUnit(c.toLower()); });
            if (!partOk || (imaginary ? finite.Real != 0.0 : finite.Imaginary != 0.0))
                return ComplexZero;
            part = imaginary ? finite.Imaginary : finite.Real;
        }
        // Of two parts the first is the real one, the second the imaginary one.
        if (split >= 0 && imaginary != (k == 1))
            return ComplexZero;
        (imaginary ? value.Imaginary : value.Real) = part;
    }
    ok = true;
    return value;
}

QList<double> ParseReals(const QString &text, int n)
{
    QList<double> values(n > 0 ? n : 0, 0.0);
    int i = 0;
    QString word;
    const auto flush = [&]() {
        if (!word.isEmpty() && i < n)
            values[i++] = StrToVariantValue(word, evalState().ComplexNumberString).Real;
        word.clear();
    };
    for (QChar c : text) {
        if (c == u' ' || c == u'\r' || c == u'\n')
            flush();
        else
            word += c;
    }
    flush();
    return values;
}

int ParseSixReals(const QString &text, double &v1, double &v2, double &v3, double &v4, double &v5,
                  double &v6)
{
    const QList<double> v = ParseReals(text, 6);
    v1 = v[0];
    v2 = v[1];
    v3 = v[2];
    v4 = v[3];
    v5 = v[4];
    v6 = v[5];
    return 0;
}

namespace {

// The display form of a value with each part written by Part (the general format).
template <typename PartText>
QString ComplexText(TComplexData value, const QString &unit, PartText part)
{
    const double re = value.Real;
    const double im = evalState().BNumberModeReal ? 0.0 : value.Imaginary;
    const bool before = evalState().ComplexNumberStringBeforeImaginary;
    if (re == 0.0 && im == 0.0)
        return QStringLiteral("0");
    if (im == 0.0)
        return part(re);
    const QString absIm = part(std::fabs(im));
    if (re == 0.0) {
        if (im == 1.0)
            return unit;
        if (im == -1.0)
            return QLatin1Char('-') + unit;
        if (!before)
            return part(im) + unit;
        return im < 0 ? QLatin1Char('-') + unit + absIm : unit + part(im);
    }
    QString out = part(re);
    out += im < 0 ? u'-' : u'+';
    if (std::fabs(im) == 1.0)
        out += unit;
    else
        out += before ? unit + absIm : absIm + unit;
    return out;
}

// The general format with the fewest of 15, 16 and 17 significant digits that reads back as
// X itself (17 always do). Every number of at most 15 digits is written as the display shows it.
QString RoundTripGeneral(double x)
{
    for (int digits = 15; digits < 17; ++digits) {
        const QString text = FormatGeneral(x, digits);
        double back = 0.0;
        if (!std::isfinite(x) || (ParseReal(text, back) && back == x))
            return text;
    }
    return FormatGeneral(x, 17);
}

} // namespace

QString VariantToDisplayText(TComplexData value, const QString &unit)
{
    return ComplexText(value, unit, [](double x) { return FormatGeneral(x); });
}

QString VariantToEntryText(TComplexData value, const QString &unit)
{
    return ComplexText(value, unit, RoundTripGeneral);
}

QString VariantToDisplayText(const TVariant &value, const QString &unit)
{
    return VariantToDisplayText(value.ToComplex(), unit);
}

QString RealToDisplayText(double x)
{
    return x == 0.0 ? QStringLiteral("0") : FormatGeneral(x);
}

QString VariantToFormattedText(TComplexData value, const QString &unit, const QString &pattern,
                               int width, int precision)
{
    const double re = value.Real;
    const double im = evalState().BNumberModeReal ? 0.0 : value.Imaginary;
    const bool before = evalState().ComplexNumberStringBeforeImaginary;
    const auto f = [&](double x) { return FormatPattern(x, pattern, width, precision); };
    QString blanks, rest;
    if (im == 0.0)
        return f(re);
    if (re == 0.0) {
        if (before)
            return im < 0 ? QLatin1Char('-') + unit + f(std::fabs(im)) : unit + f(im);
        SplitBlanks(f(im), blanks, rest);
        return rest + unit + blanks;
    }
    SplitBlanks(f(re), blanks, rest);
    QString out = rest;
    out += im < 0 ? u'-' : u'+';
    if (before)
        return out + unit + f(std::fabs(im));
    SplitBlanks(f(std::fabs(im)), blanks, rest);
    return out + rest + unit + blanks;
}

void SplitBlanks(const QString &text, QString &blanks, QString &rest)
{
    blanks.clear();
    rest.clear();
    for (QChar c : text) {
        if (c == u' ' || c == QChar(0xA0))
            blanks += u' ';
        else
            rest += c;
    }
}

bool IsAllDigits(const QString &text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The prefix is first guessed from the mean character width, then shortened one character
// at a time until it fits, or lengthened until it reaches the width (it may then pass it by
// part of a character, which lets the marker take the last bit of room).
bool FitTextToWidth(const QString &text, const QString &tail, const QString &marker, int maxWidth,
                    const TTextWidthFunction &measure, QString &result, int &width)
{
    result = text + tail;
    width = measure(result);
    if (width <= maxWidth)
        return false;
    const qsizetype total = result.size();
    qsizetype i = 0;
    if (total > 0 && width > 0) {
        const double meanWidth = double(width) / double(total);
        const int64_t guess = TruncToInt64(double(maxWidth) / meanWidth);
        i = guess < 0 ? 0 : (guess > text.size() ? text.size() : qsizetype(guess));
    }
    const auto compute = [&](qsizetype count) {
        result = text.left(count) + marker;
        width = measure(result);
    };
    compute(i);
    if (width > maxWidth) {
        while (width > maxWidth && i > 1)
            compute(--i);
    } else if (width < maxWidth) {
        while (width < maxWidth && i < text.size() - 1)
            compute(++i);
    }
    return true;
}

int FilterEditKey(const TEditKeyState &edit, int key)
{
    const bool left = key == Qt::Key_Left || key == Qt::Key_Backspace;
    if (edit.IsRichEdit) {
        const qsizetype lineCount = edit.Lines.size();
        const bool lastLine = edit.CaretLine >= lineCount - 1;
        if (key == Qt::Key_Up && edit.CaretLine == 0)
            return 0;
        if (left && edit.CaretLine == 0 && edit.CaretColumn == 0)
            return 0;
        if (key == Qt::Key_Down && (lineCount == 0 || lastLine))
            return 0;
        if (key == Qt::Key_Right
            && (lineCount == 0
                || (lastLine && edit.CaretLine < lineCount
                    && edit.CaretColumn == edit.Lines[edit.CaretLine].size())))
            return 0;
    }
    if (left && edit.CaretPosition == 0)
        return 0;
    if (key == Qt::Key_Right && edit.CaretPosition == edit.TextLength)
        return 0;
    return key;
}

} // namespace jorvane
