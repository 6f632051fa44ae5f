#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "common/text/numberformat.h"
#include "valuestestfixture.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "values/variant.h"

using namespace jorvane;

namespace {

using NumberTextTest = ValuesTest;

struct ParseCase {
    const char *text;
    bool ok;
    double re, im;
};

void CheckParse(const ParseCase &c, TComplexData v, bool ok)
{
    EXPECT_EQ(ok, c.ok) << "'" << c.text << "'";
    EXPECT_DOUBLE_EQ(v.Real, c.re) << "'" << c.text << "'";
    EXPECT_DOUBLE_EQ(v.Imaginary, c.im) << "'" << c.text << "'";
}

} // namespace

TEST_F(NumberTextTest, ParserAcceptsTheUsualForms)
{
    const ParseCase cases[] = {
        {"3+4i", true, 3, 4},        {"3 + 4 i", true, 3, 4},     {"-2.5e-3i", true, 0, -0.0025},
        {"1,5", true, 1.5, 0},       {"+5", true, 5, 0},          {"1e5", true, 1e5, 0},
        {"1E5", true, 1e5, 0},       {"i", true, 0, 1},           {"-i", true, 0, -1},
        {"2-i", true, 2, -1},        {"i+2", true, 2, 1},         {"i4", true, 0, 4},
        {"2-i3", true, 2, -3},       {"ie3", true, 0, 1000},      {"2+ie3", true, 2, 1000},
        {"2ie3", true, 0, 2000},     {"", true, 0, 0},            {"   ", true, 0, 0},
        {"-1.5e+2", true, -150, 0},  {"3-4.5e-1i", true, 3, -0.45}, {"I", true, 0, 1},
        {".5", true, 0.5, 0},        {"5.", true, 5, 0},          {"4i-1", true, -1, 4},
        {"-i-1", true, -1, -1},
    };
    for (const ParseCase &c : cases) {
        bool ok = false;
        const TComplexData v = StrToNumberVariant(QString::fromLatin1(c.text), QStringLiteral("i"), ok);
        CheckParse(c, v, ok);
    }
}

TEST_F(NumberTextTest, ParserRefusals)
{
    const ParseCase cases[] = {
        {"2-3", false, 0, 0},   {"1.2.3", false, 0, 0}, {"5-", false, 0, 0},  {"e5", false, 0, 0},
        {"1e", false, 0, 0},    {"2i3", false, 0, 0},   {"3+4j", false, 0, 0}, {"abc", false, 0, 0},
        {"1+-2", false, 0, 0},  {"1e400", false, 0, 0}, {"-1e400", false, 0, 0}, {"ii", false, 0, 0},
        {"1ei", false, 0, 0},   {"1e+", false, 0, 0},
        {"1+2+3i", false, 0, 3}, // the real text "1+2" does not convert, the imaginary part does
        {"1e400+2i", false, 0, 2},
    };
    for (const ParseCase &c : cases) {
        bool ok = true;
        const TComplexData v = StrToNumberVariant(QString::fromLatin1(c.text), QStringLiteral("i"), ok);
        CheckParse(c, v, ok);
    }
}

TEST_F(NumberTextTest, ParserSettings)
{
    // unit nullptr: the IJ variant.
    const auto check = [](const char *text, const char *unit, bool expectOk, double re, double im) {
        bool ok = !expectOk;
        const TComplexData v = unit ? StrToNumberVariant(QString::fromLatin1(text), QString::fromLatin1(unit), ok)
                                    : StrToNumberVariantIJ(QString::fromLatin1(text), ok);
        CheckParse({text, expectOk, re, im}, v, ok);
    };
    // "j" as the unit.
    check("3+4j", "j", true, 3, 4);
    check("3+4i", "j", false, 0, 0);
    // Both units in the IJ variant, but only one of them at a time.
    check("3+4j", nullptr, true, 3, 4);
    check("3-i", nullptr, true, 3, -1);
    check("3i+4j", nullptr, false, 0, 0);
    EXPECT_EQ(StrToVariantValueIJ("2j"), TComplexData(0, 2));
    // A "," separator in the running program changes nothing for the reader.
    SetDecimalSeparator(u',');
    check("1.5+2,5i", "i", true, 1.5, 2.5);
    // Real mode drops the imaginary part.
    evalState().BNumberModeReal = true;
    check("3+4i", "i", true, 3, 0);
    EXPECT_EQ(StrToVariantValue("7", "i"), TComplexData(7, 0));
}

TEST_F(NumberTextTest, ParseReals)
{
    const QList<double> v = ParseReals(QStringLiteral("1 -2.5\r\n  x 3+4i 1e2 9"), 5);
    ASSERT_EQ(v.size(), 5);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], -2.5);
    EXPECT_EQ(v[2], 0); // not a number
    EXPECT_EQ(v[3], 3);
    EXPECT_EQ(v[4], 100);
    double a = 9, b = 9, c = 9, d = 9, e = 9, f = 9;
    EXPECT_EQ(ParseSixReals(QStringLiteral("-10 10 -5 5"), a, b, c, d, e, f), 0);
    EXPECT_EQ(a, -10);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(e, 0); // missing words
    EXPECT_EQ(f, 0);
}

TEST_F(NumberTextTest, DisplayText)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct D {
        double re, im;
        const char *after, *before;
    };
    const D cases[] = {
        {3, 4, "3+4i", "3+i4"},
        {3, -1, "3-i", "3-i"},
        {3, 1, "3+i", "3+i"},
        {0, -4, "-4i", "-i4"},
        {0, 4, "4i", "i4"},
        {0, 1, "i", "i"},
        {0, -1, "-i", "-i"},
        {0, 0, "0", "0"},
        {0, -2.5, "-2.5i", "-i2.5"},
        {5e-5, 0, "5E-5", "5E-5"},
        {123456789012345678.0, 0, "1.23456789012346E17", "1.23456789012346E17"},
        {1e20, 1e-5, "1E20+1E-5i", "1E20+i1E-5"},
        {-inf, std::nan(""), "-INF+NANi", "-INF+iNAN"},
        {inf, -2, "INF-2i", "INF-i2"},
    };
    for (const D &c : cases) {
        evalState().ComplexNumberStringBeforeImaginary = false;
        EXPECT_EQ(VariantToDisplayText(TComplexData(c.re, c.im), "i"), c.after);
        evalState().ComplexNumberStringBeforeImaginary = true;
        EXPECT_EQ(VariantToDisplayText(TComplexData(c.re, c.im), "i"), c.before);
    }
    evalState().ComplexNumberStringBeforeImaginary = false;
    EXPECT_EQ(VariantToDisplayText(TComplexData(2, -3), "j"), "2-3j");
    EXPECT_EQ(VariantToDisplayText(TVariant::FromInteger(-7), "i"), "-7");
    evalState().BNumberModeReal = true;
    EXPECT_EQ(VariantToDisplayText(TComplexData(3, 4), "i"), "3");
    EXPECT_EQ(VariantToDisplayText(TComplexData(0, 4), "i"), "0");
    EXPECT_EQ(RealToDisplayText(-0.0), "0");
    EXPECT_EQ(RealToDisplayText(0.25), "0.25");
}

TEST_F(NumberTextTest, DisplayRoundTrip)
{
    // What is displayed reads back through the parser.
    const TComplexData values[] = {{3, -1}, {0, 2.5e-7}, {-1e20, 1}, {0.1, -0.3}, {0, -1}};
    for (bool before : {false, true}) {
        evalState().ComplexNumberStringBeforeImaginary = before;
        for (const TComplexData &z : values) {
            bool ok = false;
            const QString text = VariantToDisplayText(z, "i");
            EXPECT_EQ(StrToNumberVariant(text, "i", ok), z) << text.toStdString();
            EXPECT_TRUE(ok) << text.toStdString();
        }
    }
}

TEST_F(NumberTextTest, FormattedText)
{
    const QString g = QStringLiteral("%-*.*g");
    EXPECT_EQ(VariantToFormattedText({3, 4}, "i", g, 6, 15), "3+4i     ");    // blanks of 4 behind the unit
    EXPECT_EQ(VariantToFormattedText({0, -2}, "i", g, 4, 15), "-2i  ");
    EXPECT_EQ(VariantToFormattedText({0, 1}, "i", g, 3, 15), "1i  ");          // coefficient kept
    EXPECT_EQ(VariantToFormattedText({2.5, 0}, "i", g, 5, 15), "2.5  ");
    EXPECT_EQ(VariantToFormattedText({0, 0}, "i", g, 3, 15), "0  ");
    EXPECT_EQ(VariantToFormattedText({1.5e-7, 0}, "i", g, 0, 15), "1.5E-007");
    EXPECT_EQ(VariantToFormattedText({3, -1}, "i", QStringLiteral("%-*.*f"), 6, 2), "3.00-1.00i  ");
    EXPECT_EQ(VariantToFormattedText({12346, 0}, "i", QStringLiteral("%-*.*e"), 0, 4), "1.235E+004");
    evalState().ComplexNumberStringBeforeImaginary = true;
    EXPECT_EQ(VariantToFormattedText({3, -4}, "i", g, 3, 15), "3-i4  ");
    EXPECT_EQ(VariantToFormattedText({0, -4}, "i", g, 3, 15), "-i4  ");
    EXPECT_EQ(VariantToFormattedText({0, 4}, "i", g, 3, 15), "i4  ");
    evalState().BNumberModeReal = true;
    EXPECT_EQ(VariantToFormattedText({3, -4}, "i", g, 3, 15), "3  ");
}

TEST_F(NumberTextTest, TextHelpers)
{
    QString blanks, rest;
    SplitBlanks(QString::fromUtf8("a b\u00a0c  "), blanks, rest);
    EXPECT_EQ(blanks, "    ");
    EXPECT_EQ(rest, "abc");
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123456789"));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_FALSE(IsAllDigits("-1"));
    EXPECT_FALSE(IsAllDigits(QString::fromUtf8("\u0663"))); // an Arabic-Indic digit is not 0-9
}

TEST_F(NumberTextTest, FitTextToWidth)
{
    // Every character is 10 pixels wide except "W" (30).
    const TTextWidthFunction measure = [](const QString &s) {
        int w = 0;
        for (QChar c : s)
            w += c == u'W' ? 30 : 10;
        return w;
    };
    QString result;
    int width = 0;
    EXPECT_FALSE(FitTextToWidth("abc", " ]", "... ]", 50, measure, result, width));
    EXPECT_EQ(result, "abc ]");
    EXPECT_EQ(width, 50);

    // 20 characters + tail into 100 pixels: guess 100/10 = 10, "abcdefghij... ]" is 150 wide,
    // shrink until the prefix + marker fits: 5 characters.
    EXPECT_TRUE(FitTextToWidth("abcdefghijklmnopqrst", " ]", "... ]", 100, measure, result, width));
    EXPECT_EQ(result, "abcde... ]");
    EXPECT_EQ(width, 100);

    // A wide tail makes the guess too short (mean 500/30, 155 pixels give 9 characters):
    // grow until the width is reached or passed, here by half a character.
    EXPECT_TRUE(FitTextToWidth(QString(20, u'a'), QString(10, u'W'), "...", 155, measure, result, width));
    EXPECT_EQ(result, QString(13, u'a') + "...");
    EXPECT_EQ(width, 160);

    // Wide letters make the guess too long (mean 12, guess 10): shrink.
    EXPECT_TRUE(FitTextToWidth("WWaaaaaaaaaaaaaaaaaa", "", "...", 125, measure, result, width));
    EXPECT_EQ(result, "WWaaa...");
    EXPECT_EQ(width, 120);

    // No room at all: the marker alone.
    EXPECT_TRUE(FitTextToWidth("abcdef", "", "...", 0, measure, result, width));
    EXPECT_EQ(result, "...");
}

TEST_F(NumberTextTest, FilterEditKey)
{
    TEditKeyState edit;
    EXPECT_EQ(FilterEditKey(edit, Qt::Key_Backspace), 0); // empty edit
    EXPECT_EQ(FilterEditKey(edit, Qt::Key_Right), 0);
    edit.CaretPosition = 2;
    edit.TextLength = 5;
    EXPECT_EQ(FilterEditKey(edit, Qt::Key_Right), int(Qt::Key_Right));
    EXPECT_EQ(FilterEditKey(edit, Qt::Key_Left), int(Qt::Key_Left));
    EXPECT_EQ(FilterEditKey(edit, Qt::Key_Up), int(Qt::Key_Up)); // a plain edit lets it pass
    EXPECT_EQ(FilterEditKey(edit, Qt::Key_A), int(Qt::Key_A));

    TEditKeyState rich;
    rich.IsRichEdit = true;
    rich.Lines = QStringList{QStringLiteral("abc"), QStringLiteral("de")};
    rich.TextLength = 6;
    rich.CaretLine = 0;
    rich.CaretColumn = 2;
    rich.CaretPosition = 2;
    EXPECT_EQ(FilterEditKey(rich, Qt::Key_Up), 0);
    EXPECT_EQ(FilterEditKey(rich, Qt::Key_Down), int(Qt::Key_Down));
    EXPECT_EQ(FilterEditKey(rich, Qt::Key_Right), int(Qt::Key_Right));
    rich.CaretLine = 1;
    rich.CaretColumn = 2;
    rich.CaretPosition = 5; // caret at the end of the last line, before a trailing character count
    EXPECT_EQ(FilterEditKey(rich, Qt::Key_Down), 0);
    EXPECT_EQ(FilterEditKey(rich, Qt::Key_Right), 0);
    EXPECT_EQ(FilterEditKey(rich, Qt::Key_Up), int(Qt::Key_Up));
    rich.Lines.clear();
    rich.CaretLine = 0;
    rich.CaretColumn = 1;
    EXPECT_EQ(FilterEditKey(rich, Qt::Key_Down), 0);
}

// A table text file holds what the writers of values write, in every number mode, with either
// unit before or after its coefficient and either decimal separator: the reader of table values
// gives each part back, an infinity with its sign, a no-number as a no-number and a finite part
// to the digits written, keeping the imaginary part whatever the mode it reads in.
TEST_F(NumberTextTest, TableValuesReadWhatTheWritersWrite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double largest = std::numeric_limits<double>::max();
    const TComplexData values[] = {{inf, 0},    {-inf, 0},  {nan, 0},      {inf, 2},     {1, -inf},
                                   {nan, nan},  {0, inf},   {0, -inf},     {0, nan},     {-inf, nan},
                                   {1e20, inf}, {nan, -1},  {nan, 1},      {-2.5e-7, 3}, {1.0 / 3, -0.1},
                                   {largest, 0}, {-largest, largest}, {0, 1},   {0, -1}};
    // Each part as read against the value written: the same infinity, a no-number, or the same
    // number to the digits the pattern writes (the largest double written rounded up, read as
    // the largest again).
    const auto samePart = [](double read, double written, int digits, double decimals) {
        if (std::isnan(written))
            return std::isnan(read);
        if (std::isinf(written))
            return read == written;
        return std::fabs(read - written)
               <= std::max(std::fabs(written) * std::pow(10.0, 1 - digits), std::pow(10.0, -decimals));
    };
    struct Writer {
        const char *pattern;
        int precision;
    };
    const Writer writers[] = {{nullptr, 15}, {"%-*.*g", 15}, {"%-*.*e", 15}, {"%-*.*f", 6}, {"%-*.*e", 3}};
    for (const bool real : {false, true})
        for (const char *unit : {"i", "j"})
            for (const bool before : {false, true})
                for (const QChar separator : {QChar(u'.'), QChar(u',')})
                    for (const Writer &w : writers)
                        for (const TComplexData &z : values) {
                            evalState().BNumberModeReal = real;
                            evalState().ComplexNumberStringBeforeImaginary = before;
                            SetDecimalSeparator(separator);
                            const QString u = QString::fromLatin1(unit);
                            const QString text =
                                w.pattern ? VariantToFormattedText(z, u, QString::fromLatin1(w.pattern), 21, w.precision)
                                          : VariantToDisplayText(z, u);
                            // The column reader splits at blanks: the formatted texts' padding goes.
                            const QString token = text.trimmed();
                            // The settings the file is read with are others than it was written with.
                            evalState().BNumberModeReal = !real;
                            evalState().ComplexNumberStringBeforeImaginary = !before;
                            SetDecimalSeparator(separator == u'.' ? QChar(u',') : QChar(u'.'));
                            bool ok = false;
                            const TComplexData back = StrToTableValue(token, ok);
                            // The fixed pattern writes its decimals, the others their digits.
                            const bool fixed = w.pattern && w.pattern[5] == 'f';
                            const int digits = fixed ? 15 : w.precision;
                            const double decimals = fixed ? w.precision : 400;
                            const double im = real ? 0.0 : z.Imaginary;
                            EXPECT_TRUE(ok && samePart(back.Real, z.Real, digits, decimals)
                                        && samePart(back.Imaginary, im, digits, decimals))
                                << token.toStdString() << " read as " << back.Real << ", " << back.Imaginary;
                        }
}

TEST_F(NumberTextTest, TableValuesRefuseWhatNoWriterWrites)
{
    for (const char *text : {"inf", "Inf", "INFINITY", "+INF", "-NAN", "nan", "INFINF", "1INF", "INF+", "INFii",
                             "INF+INF", "iINFi", "INF2", "2+3i+INF", "INF-", "NANi+1", "2E309", "1E999", "-3E308",
                             "INF 2", "NAN+NANk", "1,5,2+INFi"}) {
        bool ok = true;
        StrToTableValue(QString::fromLatin1(text), ok);
        EXPECT_FALSE(ok) << text;
    }
}

// Every character of a text the reader of table values takes is one IsTableValueChar names, as
// the table readers, which refuse a value holding another before they read it, rely on: each
// character of the Basic Multilingual Plane tried alone and in the places of a number where a
// character may stand (before, inside, after it; in its exponent, its imaginary part, an
// infinity). The characters named are those of the numbers the writers write.
TEST_F(NumberTextTest, TheCharactersOfATableValueAreTheOnesItsReadersLookFor)
{
    // The character goes between each prefix and its suffix.
    const std::pair<const char *, const char *> places[] = {{"", ""},    {"1", ""},      {"", "2"},     {"1", "2"},
                                                            {"2+3", ""}, {"2", "3i"},    {"1E", "2"},   {"", "INF"},
                                                            {"INF", ""}, {"1-", "INF"},  {"2", "+1i"},  {"1", "E3"}};
    int accepted = 0;
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QChar c{char16_t(u)};
        for (const auto &[before, after] : places) {
            for (const QString &text : {QLatin1String(before) + c + QLatin1String(after), QString(2, c)}) {
                bool ok = false;
                StrToTableValue(text, ok);
                if (!ok)
                    continue;
                ++accepted;
                EXPECT_TRUE(std::all_of(text.begin(), text.end(), IsTableValueChar))
                    << "U+" << std::hex << u << " in " << text.toStdString();
            }
        }
    }
    EXPECT_GT(accepted, 50);
    for (const char *written : {"-1.5E-300", "2,5+3,25i", "i2", "1E+020-INFi", "NAN+NANi", "-iINF", "-2j"})
        EXPECT_TRUE(std::all_of(written, written + std::strlen(written),
                                [](char c) { return IsTableValueChar(QLatin1Char(c)); }))
            << written;
}
