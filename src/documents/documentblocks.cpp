/*
 * Turns options into fixed-size blocks of bytes and back. Tables pairing an offset with a pointer
 * to member drive both directions, so a field is written and read at the same place. The
 * configuration and computing-parameter functions work directly on the shared objects from
 * options(), evalState() and precisionParams(), while the text and hint functions convert
 * structures that the caller passes or receives. Restoring checks the block size before touching
 * any field, then takes configuration and parameter values one by one, mostly keeping the current
 * value where the stored one is out of range. After the computing parameters, an installed
 * notifier is called.
 */
#include "documents/documentblocks.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

#include "common/text/cp1252.h"
#include "common/program/options.h"
#include "documents/documentfile.h"
#include "numerics/precision.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

// ---- Fields at their offsets in a block of bytes (little-endian).

void putByte(QByteArray &b, int at, uint8_t v) { b[at] = char(v); }
void putBool(QByteArray &b, int at, bool v) { putByte(b, at, v ? 1 : 0); }
void putInt32(QByteArray &b, int at, int32_t v)
{
    // The bytes are laid down low byte first whatever the machine's order: 332 (0x14C) becomes 4C
    // 01 00 00. The block must already have its full size, since writing through data() doesn't
    // enlarge it.
    qToLittleEndian<int32_t>(v, b.data() + at);
}
void putDouble(QByteArray &b, int at, double v)
{
    // The double goes through an integer of the same size, copied with memcpy, so that its bytes
    // can be ordered without breaking the aliasing rules.
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    qToLittleEndian<uint64_t>(bits, b.data() + at);
}
// At most 99 characters then a 0; the rest of the field stays 0.
void putText100(QByteArray &b, int at, const QString &text)
{
    // Cut at an embedded 0 character, because getText100 stops at the first 0 and could not give
    // back what follows. The limit of 99 counts converted bytes, and leaves the hundredth as the
    // terminator from the zero-filled block.
    const qsizetype nul = text.indexOf(QChar(0));
    const QByteArray bytes = StringToCp1252(nul < 0 ? text : text.left(nul)).left(99);
    std::memcpy(b.data() + at, bytes.constData(), size_t(bytes.size()));
}

uint8_t getByte(const QByteArray &b, int at) { return uint8_t(b.at(at)); }
// Only the byte 1 is true.
bool getBool(const QByteArray &b, int at) { return getByte(b, at) == 1; }
int32_t getInt32(const QByteArray &b, int at) { return qFromLittleEndian<int32_t>(b.constData() + at); }
double getDouble(const QByteArray &b, int at)
{
    const uint64_t bits = qFromLittleEndian<uint64_t>(b.constData() + at);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
// The characters up to the first 0, at most 100.
QString getText100(const QByteArray &b, int at)
{
    const char *p = b.constData() + at;
    // The search stays within the field's 100 bytes. When they hold no 0, all 100 are taken and
    // the next field is not read into.
    const void *nul = std::memchr(p, 0, 100);
    return Cp1252ToString(p, nul ? static_cast<const char *>(nul) - p : 100);
}

// ---- Configuration block

struct ConfBool {
    int Offset;
    bool ConfOptions::*Member;
    // False for a field that is written to the block but left alone by RestoreConfigBlock.
    bool Restored;
};
// The gaps in the offsets belong to the other tables and constants: 7 and 9 to confSmalls, 10 to
// 309 to confTexts, 310 and 311 to the imaginary unit, 316 to 327 to confInts, 329 to the number
// mode. A new entry must not overlap them.
const ConfBool confBools[] = {
    {0, &ConfOptions::BANIM, true},
    {1, &ConfOptions::BLABELANIM, true},
    {2, &ConfOptions::BWINDOWSXPASPECT, true},
    // Whether tool bars and graph settings are saved at exit is the user's, not the work's.
    {3, &ConfOptions::BSAVETOOLBARCONF, false},
    {4, &ConfOptions::BAUTOMSAVE, true},
    {5, &ConfOptions::BSAVEGRAPHPARAM, false},
    {6, &ConfOptions::MessagesReshown, true},
    {8, &ConfOptions::BMENUICONES, true},
    {312, &ConfOptions::BCOMPRESSBITMAPS, true},
    {313, &ConfOptions::BRECENTDOCFILELISTVISIBLE, true},
    {314, &ConfOptions::BRECENTOPRFILELISTVISIBLE, true},
    {315, &ConfOptions::BRECENTPICFILELISTVISIBLE, true},
    {328, &ConfOptions::BUSETEMPDOCFILEOPENING, true},
};

struct ConfSmall {
    int Offset;
    unsigned char ConfOptions::*Member;
};
// The configuration dialog offers 0 and 1 for both.
const ConfSmall confSmalls[] = {{7, &ConfOptions::PRINT_QUALITY}, {9, &ConfOptions::DRAGGINGMODE}};

struct ConfText {
    int Offset;
    QString ConfOptions::*Member;
};
// Three fields of 100 bytes each, the last ending at 309, just before UnitOffset.
const ConfText confTexts[] = {
    {10, &ConfOptions::FGenText0}, {110, &ConfOptions::FGenText1}, {210, &ConfOptions::FGenText2}};

struct ConfInt {
    int Offset;
    int ConfOptions::*Member;
};
const ConfInt confInts[] = {{316, &ConfOptions::NMAXRECENTDOCFILE},
                            {320, &ConfOptions::NMAXRECENTOPRFILE},
                            {324, &ConfOptions::NMAXRECENTPICFILE}};

constexpr int UnitOffset = 310;
constexpr int UnitBeforeOffset = 311;
constexpr int NumberModeOffset = 329;

// The name prefixes of memorised operators: letters only, as the configuration dialog takes
// them (anything else would name operators the analysis refuses).
bool isNamePrefix(const QString &text)
{
    // The loop below accepts an empty text, so it has to be refused here.
    if (text.isEmpty())
        return false;
    // One character that is not a letter refuses the whole text: "f2" fails because of its digit.
    for (QChar c : text)
        if (!c.isLetter())
            return false;
    return true;
}

// ---- Computing-parameters block

struct ParamField {
    // In each entry exactly one of Real and Integer is set. The null one tells the code whether
    // the field is an 8-byte double or a 4-byte integer.
    int Offset;
    double PrecisionParams::*Real;
    int32_t PrecisionParams::*Integer;
    bool ZeroAllowed; // a tolerance of 0 means "as far as it goes"
};
// The two integers at 16 and 20 together fill the space of one double, so the doubles stay on
// multiples of 8. The last one, at 192, ends at 200, the size of the block.
const ParamField paramFields[] = {
    {0, &PrecisionParams::STEP_DERIV, nullptr, false},
    {8, &PrecisionParams::PREC_DERIV, nullptr, false},
    {16, nullptr, &PrecisionParams::METHOD_DERIV, false},
    {20, nullptr, &PrecisionParams::NCHEB_DERIV, false},
    {24, &PrecisionParams::PREC_INTEG, nullptr, false},
    {32, &PrecisionParams::PREC_INTEG_GRAPH, nullptr, false},
    {40, &PrecisionParams::PREC_INTEGMINF_NOINF, nullptr, false},
    {48, &PrecisionParams::PREC_INTEGMINF_MINF, nullptr, false},
    {56, &PrecisionParams::PREC_INTEGPINF_NOINF, nullptr, false},
    {64, &PrecisionParams::PREC_INTEGPINF_PINF, nullptr, false},
    {72, &PrecisionParams::PREC_INTEGINFINF_NOINF, nullptr, false},
    {80, &PrecisionParams::PREC_INTEGINFINF_MINF, nullptr, false},
    {88, &PrecisionParams::PREC_INTEGINFINF_PINF, nullptr, false},
    {96, &PrecisionParams::PREC_CONVOL_NOINF, nullptr, false},
    {104, &PrecisionParams::PREC_CONVOL_MINF, nullptr, false},
    {112, &PrecisionParams::PREC_CONVOL_PINF, nullptr, false},
    {120, &PrecisionParams::PREC_FINVERSE, nullptr, false},
    {128, &PrecisionParams::PREC_IGAMMA, nullptr, false},
    {136, &PrecisionParams::PREC_IBETA, nullptr, false},
    {144, &PrecisionParams::PREC_SI_CI, nullptr, false},
    {152, &PrecisionParams::PREC_EI, nullptr, false},
    {160, &PrecisionParams::PREC_SCFRESNEL, nullptr, false},
    {168, &PrecisionParams::PREC_SOMME, nullptr, true},
    {176, &PrecisionParams::PREC_PRODUIT, nullptr, true},
    {184, &PrecisionParams::PREC_BESSEL, nullptr, false},
    {192, &PrecisionParams::PREC_HYPERGEOM, nullptr, false},
};

// A value the parameters window could have given; anything else keeps the current one.
bool validParameter(const ParamField &f, double real, int32_t integer)
{
    // The two integer fields are recognised by their member pointer. For a double field Integer is
    // null, so neither test matches and the check on the real value decides.
    if (f.Integer == &PrecisionParams::METHOD_DERIV)
        return integer == 0 || integer == 1;
    if (f.Integer == &PrecisionParams::NCHEB_DERIV)
        return integer >= MinChebDegree && integer <= MaxChebDegree;
    // NaN and the infinities are refused first; then 0 passes only where ZeroAllowed is set, and
    // negative values never do.
    return std::isfinite(real) && (real > 0 || (f.ZeroAllowed && real == 0));
}

std::function<void()> &parametersRestored()
{
    // Built on the first call, so a notifier can be installed even during static initialisation.
    // The reference lets the setter and the restore share one object.
    static std::function<void()> notifier;
    return notifier;
}

// ---- Text-options block

struct TextColor {
    int Offset;
    int32_t TDocumentTextOptions::*Member;
};
// Bytes 144 to 147 have no entry here: they stay 0 when written and are skipped when read.
const TextColor textColors[] = {
    {108, &TDocumentTextOptions::COLBKG_FRAPPE},   {112, &TDocumentTextOptions::COLTXT_FRAPPE},
    {116, &TDocumentTextOptions::COLBKG_ANA},      {120, &TDocumentTextOptions::COLTXT_ANAOPVAL},
    {124, &TDocumentTextOptions::COLTXT_ANAREVAL}, {128, &TDocumentTextOptions::COLTXT_ANAIMVAL},
    {132, &TDocumentTextOptions::COLTXT_ANAERR},   {136, &TDocumentTextOptions::COLBKG_PAJOUT},
    {140, &TDocumentTextOptions::COLTXT_PAJOUT},   {148, &TDocumentTextOptions::COLTXT_RAPPEL},
    {152, &TDocumentTextOptions::COLBKG_SUPERPO},  {156, &TDocumentTextOptions::COLTXT_SUPERPO},
};

// ---- Hint-options block: three kinds of bubble, each a switch and a look.

struct HintKind {
    // Start of the kind's record: the switch at +0, the colours at +4 and +8, the text size at +12
    // and the font name at +16.
    int Offset;
    bool TDocumentHintOptions::*On;
    int32_t TDocumentHintOptions::*Back;
    int32_t TDocumentHintOptions::*Text;
    int32_t TDocumentHintOptions::*Size;
    QString TDocumentHintOptions::*FontName; // the plain hints have none
};
// A record with a font name takes 16 + 100 = 116 bytes, hence the starts 0, 116 and 232. The last
// has no name and ends at 232 + 16 = 248, the size of the block.
const HintKind hintKinds[] = {
    {0, &TDocumentHintOptions::BOPARGHINT, &TDocumentHintOptions::OPARGHINT_COLBKG,
     &TDocumentHintOptions::OPARGHINT_COLTXT, &TDocumentHintOptions::OPARGHINT_SIZETXT,
     &TDocumentHintOptions::OPARGHINT_POLNAME},
    {116, &TDocumentHintOptions::BOPHINT, &TDocumentHintOptions::OPHINT_COLBKG,
     &TDocumentHintOptions::OPHINT_COLTXT, &TDocumentHintOptions::OPHINT_SIZETXT,
     &TDocumentHintOptions::OPHINT_POLNAME},
    {232, &TDocumentHintOptions::BHINT, &TDocumentHintOptions::HINT_COLBKG,
     &TDocumentHintOptions::HINT_COLTXT, &TDocumentHintOptions::HINT_SIZETXT, nullptr},
};

} // namespace

QByteArray ConfigBlock()
{
    const ConfOptions &o = options();
    const EvalState &e = evalState();
    QByteArray b(ConfigBlockSize, '\0');
    for (const ConfBool &f : confBools)
        putBool(b, f.Offset, o.*f.Member);
    for (const ConfSmall &f : confSmalls)
        putByte(b, f.Offset, o.*f.Member);
    for (const ConfText &f : confTexts)
        putText100(b, f.Offset, o.*f.Member);
    for (const ConfInt &f : confInts)
        putInt32(b, f.Offset, o.*f.Member);
    // The imaginary unit as its first character.
    const QByteArray unit = StringToCp1252(e.ComplexNumberString.left(1));
    // An empty unit is stored as 0. RestoreConfigBlock takes only i or j, so it then keeps the
    // unit in use.
    putByte(b, UnitOffset, unit.isEmpty() ? 0 : uint8_t(unit.at(0)));
    putBool(b, UnitBeforeOffset, e.ComplexNumberStringBeforeImaginary);
    putBool(b, NumberModeOffset, e.BNumberModeReal);
    return b;
}

QByteArray ComputingParametersBlock()
{
    const PrecisionParams &p = precisionParams();
    QByteArray b(ComputingParametersBlockSize, '\0');
    for (const ParamField &f : paramFields) {
        if (f.Integer)
            putInt32(b, f.Offset, p.*f.Integer);
        else
            putDouble(b, f.Offset, p.*f.Real);
    }
    return b;
}

QByteArray TextOptionsBlock(const TDocumentTextOptions &t)
{
    QByteArray b(TextOptionsBlockSize, '\0');
    putText100(b, 0, t.POLNAME_ALL);
    putInt32(b, 100, t.POLSIZE_ALL);
    putByte(b, 104, t.Charset);
    // Only the four style bits are kept, as when reading: 0x13 is stored as 3, bold and italic.
    putByte(b, 105, uint8_t(t.POLSTYLE_ALL & 0x0F));
    for (const TextColor &f : textColors)
        putInt32(b, f.Offset, t.*f.Member);
    putBool(b, 160, t.BCOLFUNCTION_SUPERPO);
    putByte(b, 161, uint8_t(t.POLSTYLE_SUPERPO & 0x0F));
    return b;
}

QByteArray HintOptionsBlock(const TDocumentHintOptions &h)
{
    QByteArray b(HintOptionsBlockSize, '\0');
    for (const HintKind &k : hintKinds) {
        putBool(b, k.Offset, h.*k.On);
        putInt32(b, k.Offset + 4, h.*k.Back);
        putInt32(b, k.Offset + 8, h.*k.Text);
        putInt32(b, k.Offset + 12, h.*k.Size);
        // Using a null member pointer would be undefined, and for the last kind the name would
        // begin at 248, past the end of the block.
        if (k.FontName)
            putText100(b, k.Offset + 16, h.*k.FontName);
    }
    return b;
}

void RestoreConfigBlock(const QByteArray &b, const QString &version)
{
    // A block of another size changes nothing. The fixed offsets below are valid only for the full
    // size.
    if (b.size() != ConfigBlockSize)
        return;
    ConfOptions &o = options();
    EvalState &e = evalState();
    for (const ConfBool &f : confBools)
        if (f.Restored)
            o.*f.Member = getBool(b, f.Offset);
    // A byte from 2 to 255 leaves the current setting in place.
    for (const ConfSmall &f : confSmalls)
        if (getByte(b, f.Offset) <= 1)
            o.*f.Member = getByte(b, f.Offset);
    // An empty prefix, or one with something other than letters, leaves the current one in place.
    for (const ConfText &f : confTexts)
        if (const QString prefix = getText100(b, f.Offset); isNamePrefix(prefix))
            o.*f.Member = prefix;
    // The recent lists hold 1 to 9 names, as the configuration dialog offers.
    for (const ConfInt &f : confInts)
        if (const int32_t n = getInt32(b, f.Offset); n >= 1 && n <= 9)
            o.*f.Member = n;
    // Only the two units the configuration dialog offers.
    const char unit = char(getByte(b, UnitOffset));
    if (unit == 'i' || unit == 'j')
        e.ComplexNumberString = QString(QLatin1Char(unit));
    e.ComplexNumberStringBeforeImaginary = getBool(b, UnitBeforeOffset);
    // Older documents were made before the real mode was kept: they open in complex mode.
    e.BNumberModeReal = version == CurrentDocumentHeader() && getBool(b, NumberModeOffset);
}

void SetComputingParametersRestoredNotifier(std::function<void()> notifier)
{
    // Replaces the notifier installed before; an empty function turns the notification off.
    parametersRestored() = std::move(notifier);
}

void RestoreComputingParametersBlock(const QByteArray &b)
{
    if (b.size() != ComputingParametersBlockSize)
        return;
    PrecisionParams &p = precisionParams();
    for (const ParamField &f : paramFields) {
        // Only the member that the entry uses is read; the other value stays 0 and is not looked
        // at by validParameter.
        const double real = f.Real ? getDouble(b, f.Offset) : 0.0;
        const int32_t integer = f.Integer ? getInt32(b, f.Offset) : 0;
        // Each field is judged alone, so one refused value does not stop the others from being
        // restored.
        if (!validParameter(f, real, integer))
            continue;
        if (f.Integer)
            p.*f.Integer = integer;
        else
            p.*f.Real = real;
    }
    // Called once after the loop, so the notifier sees the complete set, even when some or all
    // values were refused. The test is needed because calling an empty std::function throws.
    if (parametersRestored())
        parametersRestored()();
}

TDocumentTextOptions TextOptionsOfBlock(const QByteArray &b)
{
    TDocumentTextOptions t;
    // A block of another size gives the default structure, with a font size of 8 and an empty font
    // name.
    if (b.size() != TextOptionsBlockSize)
        return t;
    t.POLNAME_ALL = getText100(b, 0);
    t.POLSIZE_ALL = getInt32(b, 100);
    t.Charset = getByte(b, 104);
    t.POLSTYLE_ALL = getByte(b, 105) & 0x0F;
    for (const TextColor &f : textColors)
        t.*f.Member = getInt32(b, f.Offset);
    t.BCOLFUNCTION_SUPERPO = getBool(b, 160);
    // The upper four bits of the byte are dropped, so the style holds 0 to 15.
    t.POLSTYLE_SUPERPO = getByte(b, 161) & 0x0F;
    return t;
}

TDocumentHintOptions HintOptionsOfBlock(const QByteArray &b)
{
    TDocumentHintOptions h;
    if (b.size() != HintOptionsBlockSize)
        return h;
    for (const HintKind &k : hintKinds) {
        h.*k.On = getBool(b, k.Offset);
        h.*k.Back = getInt32(b, k.Offset + 4);
        h.*k.Text = getInt32(b, k.Offset + 8);
        h.*k.Size = getInt32(b, k.Offset + 12);
        // The plain hints have no name field to read, as in HintOptionsBlock.
        if (k.FontName)
            h.*k.FontName = getText100(b, k.Offset + 16);
    }
    return h;
}

} // namespace jorvane
