/*
 * Checks how the looks, backgrounds, domains and 3D camera of the graph windows travel between the
 * records in graphParams() and the settings store. The usual path is to change the records, save,
 * alter the records or the stored values, load, and compare. The fixture sends the store to a file
 * in a temporary folder and initialises the global records, so its tests start from the design
 * defaults. The field lists below are used twice, for the value names expected in the store and
 * for the members copied into the expected records, so a newly kept field belongs in them.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>

#include "common/text/fontstyles.h"
#include "common/program/options.h"
#include "common/text/textutils.h"
#include "documents/graphparam.h"
#include "platform/settingsstore.h"
#include "settings/graphsettings.h"

using namespace jorvane;

namespace {

constexpr double Pi = 3.14159265358979323846;

// The 2D values the settings keep, by field name (the value bears the field's name).
#define KEPT_2D_FIELDS(X)                                                                              \
    X(BShowRepere) X(POLNAME_GRAPH_AXEX) X(POLNAME_GRAPH_AXEY) X(POLNAME_GRAPH_AXEXLABEL)             \
    X(POLNAME_GRAPH_AXEYLABEL) X(POLSTYLE_GRAPH_AXEX) X(POLSTYLE_GRAPH_AXEY)                          \
    X(POLSTYLE_GRAPH_AXEXLABEL) X(POLSTYLE_GRAPH_AXEYLABEL) X(GraphBackColor) X(BAxeX)                \
    X(GraphAxeXColor) X(AxeXThickness) X(BAxeY) X(GraphAxeYColor) X(AxeYThickness) X(BLabelX)         \
    X(LabelXHeight) X(LabelXColor) X(LabelXThickness) X(BLabelXValues) X(DXLabelX) X(DYLabelX)        \
    X(LabelValXSize) X(LabelValXColor) X(LabelValXPolStyle) X(LabelAxeXSize) X(LabelAxeXColor)        \
    X(LabelAxeXPolStyle) X(LabelAxeXDX) X(LabelAxeXDY) X(LabelAxeXValue) X(BLabelY) X(LabelYWidth)    \
    X(LabelYColor) X(LabelYThickness) X(BLabelYValues) X(DXLabelY) X(DYLabelY) X(LabelValYSize)       \
    X(LabelValYColor) X(LabelValYPolStyle) X(LabelAxeYSize) X(LabelAxeYColor) X(LabelAxeYPolStyle)    \
    X(LabelAxeYDX) X(LabelAxeYDY) X(LabelAxeYValue) X(GraduationsXType) X(GraduationsYType) X(BGrid)  \
    X(GridStyle) X(GridColor) X(xmin) X(xmax) X(ymin) X(ymax) X(xincrement) X(yincrement)            \
    X(xscalestore) X(yscalestore)

// The background values are stored in the same section as the 2D values, but only for the 2D
// windows; the sections of the 3D windows hold the 2D list alone.
#define KEPT_BACKGROUND_FIELDS(X)                                                                      \
    X(BKG_BKG) X(BKGSTYLE_BKG) X(BKGBRUSHCOLOR_BKG) X(BKGBRUSHSTYLE_BKG) X(BKGBRUSHSTYLECOLOR_BKG)    \
    X(BKGBRUSHSTYLEWIDTH_BKG) X(BKGGRADSTYLE_BKG) X(BKGGRADCOLORTYPE_BKG) X(BKGGRADSTARTCOLOR_BKG)    \
    X(BKGGRADENDCOLOR_BKG) X(BKGGRADSUP1COLOR_BKG) X(BKGGRADSUP2COLOR_BKG) X(TEXTUREINDICE_BKG)       \
    X(TEXTURENAME_BKG)

// Turns a field into its name and a comma, so BGrid becomes "BGrid", and the whole list becomes an
// array initialiser.
#define NAME_OF(f) #f,
const char *const Kept2DNames[] = {KEPT_2D_FIELDS(NAME_OF)};
const char *const KeptBackgroundNames[] = {KEPT_BACKGROUND_FIELDS(NAME_OF)};
#undef NAME_OF

// The position of a letter here is also the axis index in the records: AxeYThick belongs to
// Axes[1].Thick.
const char *const Axes[3] = {"X", "Y", "Z"};

// The value names of Params3D, from the layout of the settings.
std::set<QString> params3DNames()
{
    // These 15 names do not depend on an axis. The loop adds 38 for each of the three axes, 129 in
    // all.
    std::set<QString> names = {"LightSourceDiffuseColor", "LightSourceShining", "LightSourceLightStyle",
                               "CameraProjectionMode", "CameraAnglesTeta", "CameraAnglesPhi",
                               "CameraAnglesPsi", "CameraScale", "LightSourcex", "LightSourcey",
                               "LightSourcez", "LightSourcepx", "LightSourcepy", "LightSourcepz",
                               "LightSourceConstAttenuation"};
    for (const char *a : Axes) {
        const QString ax = QString::fromLatin1(a);
        for (const char *s : {"Visible", "Color", "Thick"})
            names.insert("Axe" + ax + s);
        for (const char *s : {"Visible", "Length", "Thick", "GradType", "Color", "Min", "Max", "Step"})
            names.insert("GradAxe" + ax + s);
        for (const char *s : {"Visible", "PolName", "Style", "Size", "DX", "DY", "Color"})
            names.insert("LabelsAxe" + ax + s);
        for (const char *s : {"Value", "Visible", "PolName", "Style", "Size", "DX", "DY", "Color", "Phi", "Psi"})
            names.insert("TextAxe" + ax + s);
        for (const char *s : {"Visible", "Thick", "Color", "PositionAlongPerpAxe"})
            names.insert("Grid" + ax + s);
        for (const char *s : {"GradTeta", "LabPhi", "LabPsi"})
            names.insert("GradLabAngles" + ax + s);
        names.insert("TargetPosition" + ax);
        names.insert("CameraPosition" + ax);
        names.insert("CameraDirection" + ax);
    }
    return names;
}

// Takes a half-open range: last is one past the final name and is not read.
std::set<QString> namesOf(const char *const *first, const char *const *last)
{
    std::set<QString> names;
    for (; first != last; ++first)
        names.insert(QString::fromLatin1(*first));
    return names;
}

// Gives every field of a record another value that the settings can hold: flipped Booleans,
// bytes kept within the style bits, integers that are plain colours, shifted numbers, texts
// naming their offset.
class Perturb final : public TRecordFieldVisitor {
public:
    void Bool(int, bool &v) override { v = !v; }
    // The exclusive or flips two of the low four bits, so the result differs from any starting
    // value: 2 becomes 7 and 0 becomes 5. The mask then keeps it within the 16 style combinations.
    void Byte(int, uint8_t &v) override { v = uint8_t((v ^ 0x05) & 0x0F); }
    // Mixing in the offset gives neighbouring fields different changes, so two exchanged fields
    // show up. With a start value of 0 at offset 4 the result is 0x050305. The mask clears the top
    // byte, and with it the sign, because a negative colour is refused on loading.
    void Int(int at, int32_t &v) override { v = (v ^ (0x050301 + at)) & 0x00FFFFFF; }
    void Single(int, float &v) override { v += 0.75f; }
    void Double(int, double &v) override { v += 0.375; }
    // The accent makes the text leave plain ASCII, so the encoding is tested on the way out and
    // back, for fixed-size texts here and for QString below.
    void Text(int at, TChar100 &v) override { StrToChar100(QStringLiteral("Té%1").arg(at), v); }
    void Text(int at, QString &v) override { v = QStringLiteral("Té%1").arg(at); }
    void Picture(int, QImage &) override {}
    void Fixed(int, int32_t) override {}
};

// The first byte where two file forms differ, or -1.
int firstDifference(const QByteArray &a, const QByteArray &b)
{
    // Forms of different length count as different from the first byte on; only -1 means equal.
    if (a.size() != b.size())
        return 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return int(i);
    return -1;
}

// Gives the stored form of a double: its 8 bytes, lowest first, whatever the byte order of the
// machine. For 1.0 they are six zero bytes, then F0 and 3F.
QByteArray binary(double v)
{
    const uint64_t bits = qToLittleEndian(std::bit_cast<uint64_t>(v));
    return QByteArray(reinterpret_cast<const char *>(&bits), 8);
}

// The reverse of binary(). It copies 8 bytes without looking at the length, so the argument must
// hold at least that many. The copy also avoids reading a double from an unaligned address.
double fromBinary(const QByteArray &bytes)
{
    uint64_t bits = 0;
    std::memcpy(&bits, bytes.constData(), 8);
    return std::bit_cast<double>(qFromLittleEndian(bits));
}

// a - b brought into (-pi, pi].
double angleGap(double a, double b)
{
    // Lets two angles on either side of the half turn compare as close: 3.1 and -3.1 differ by
    // 6.2, and taking off 2 pi leaves about -0.083.
    return std::remainder(a - b, 2 * Pi);
}

// A small vector type in double precision, used to work out the expected camera angles apart from
// the code under test.
struct Vec {
    double x, y, z;
};
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec scaled(Vec a, double k) { return {a.x * k, a.y * k, a.z * k}; }
Vec minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// The vector must not be zero, since its length is the divisor.
Vec unit(Vec a) { return scaled(a, 1 / std::sqrt(dot(a, a))); }

// Gives a test its own settings file and freshly initialised records. The records, the options,
// the file path and the window probe are all global, so TearDown puts each of them back, even for
// tests that changed them halfway.
class GraphSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The store is redirected before anything is saved or loaded, so the user's own settings
        // are not touched.
        setSettingsFileForTests(dir.filePath(QStringLiteral("jorvane.ini")));
        graphParams().Initialize(GraphFontDefault(false));
        options().BSAVEGRAPHPARAM = true;
        setGraph2DWindowProbe(nullptr);
    }
    void TearDown() override
    {
        setSettingsFileForTests(QString());
        setGraph2DWindowProbe(nullptr);
        // The option's default is taken from a fresh ConfOptions instead of being repeated here.
        options().BSAVEGRAPHPARAM = ConfOptions().BSAVEGRAPHPARAM;
        graphParams().reset();
    }
    // Byte arrays are written as binary values and everything else as text. A table can thus plant
    // a value of the wrong kind, such as text where eight bytes are expected.
    void put(const QString &section, const QString &name, const QVariant &value)
    {
        SettingsStore s;
        if (value.typeId() == QMetaType::QByteArray)
            s.WriteBinary(section, name, value.toByteArray());
        else
            s.WriteString(section, name, value.toString());
    }
    void remove(const QString &section, const QString &name)
    {
        SettingsStore s;
        s.DeleteValue(section, name);
    }
    // Returned as a set, so comparisons do not depend on the order of the values in the file.
    std::set<QString> valueNames(const QString &section)
    {
        SettingsStore s;
        const QStringList names = s.ValueNames(section);
        return std::set<QString>(names.begin(), names.end());
    }
    // The folder and the settings file in it are deleted with the fixture, and each test has a
    // fixture of its own.
    QTemporaryDir dir;
};

} // namespace

TEST(FontStyleForms, HexFlagsHoldOneDigitPerStyle)
{
    // bold, italic, underline, strike-out -> one hexadecimal digit each
    const int digit[4] = {0x1, 0x10, 0x100, 0x1000};
    // Covers all 16 combinations both ways. For styles 5, bold and underline, the loop adds 0x1
    // and 0x100, so the flags are 0x101, or 257.
    for (int styles = 0; styles < 16; ++styles) {
        int expected = 0;
        for (int bit = 0; bit < 4; ++bit)
            if (styles & (1 << bit))
                expected += digit[bit];
        EXPECT_EQ(FontStylesToHexFlags(TFontStyles(styles)), expected) << styles;
        EXPECT_EQ(HexFlagsToFontStyles(expected), styles) << styles;
    }
    // Any digit that is not 0 sets its style; digits above the fourth name none.
    const struct {
        // Read from strike-out down to bold, 0x3102 has the digits 3, 1, 0 and 2, so italic alone
        // is off. In 0x10000 the only digit set is the fifth, which is ignored.
        int flags;
        int styles;
    } read[] = {{0x20, fsItalic}, {0xF000, fsStrikeOut}, {0x3102, fsBold | fsUnderline | fsStrikeOut},
                {0x10000, 0},     {0, 0},                {0x0F0F, fsBold | fsUnderline}};
    for (const auto &c : read)
        EXPECT_EQ(HexFlagsToFontStyles(c.flags), c.styles) << c.flags;
}

TEST_F(GraphSettingsTest, AxisTitleStylesAreStoredAsHexFlagsAndReadBack)
{
    GraphParamState &g = graphParams();
    g.GraphParam.POLSTYLE_GRAPH_AXEX = fsItalic;
    ASSERT_TRUE(SaveGraph2DSettings());
    {
        // Italic is the digit 0x10, which the store holds as decimal text, hence "16".
        SettingsStore s;
        EXPECT_EQ(s.ReadString("Graph/Main", "POLSTYLE_GRAPH_AXEX", ""), "16");
    }
    // Cleared first, so the italic found after the load can only come from the store.
    g.GraphParam.POLSTYLE_GRAPH_AXEX = 0;
    LoadGraph2DSettings();
    EXPECT_EQ(g.GraphParam.POLSTYLE_GRAPH_AXEX, fsItalic);

    // Every combination, in each of the four title values of both windows.
    for (int styles = 0; styles < 16; ++styles) {
        // The four values differ from one another for every combination, so a mix-up between
        // titles would show: styles 3 gives 3, 12, 6 and 9.
        for (TGraphParam2D *r : {&g.GraphParam, &g.GraphParamClone}) {
            r->POLSTYLE_GRAPH_AXEX = uint8_t(styles);
            r->POLSTYLE_GRAPH_AXEY = uint8_t(15 - styles);
            r->POLSTYLE_GRAPH_AXEXLABEL = uint8_t(styles ^ 5);
            r->POLSTYLE_GRAPH_AXEYLABEL = uint8_t(styles ^ 10);
        }
        ASSERT_TRUE(SaveGraph2DSettings());
        // Both records lose their styles before the load, which then has to supply them.
        g.GraphParam = g.GraphParamClone = g.GraphParamDefault;
        LoadGraph2DSettings();
        for (TGraphParam2D *r : {&g.GraphParam, &g.GraphParamClone}) {
            EXPECT_EQ(r->POLSTYLE_GRAPH_AXEX, styles);
            EXPECT_EQ(r->POLSTYLE_GRAPH_AXEY, 15 - styles);
            EXPECT_EQ(r->POLSTYLE_GRAPH_AXEXLABEL, styles ^ 5);
            EXPECT_EQ(r->POLSTYLE_GRAPH_AXEYLABEL, styles ^ 10);
        }
    }
    // The other styles keep the plain form: italic is 2.
    g.GraphParam.LabelValXPolStyle = fsItalic;
    ASSERT_TRUE(SaveGraph2DSettings());
    SettingsStore s;
    EXPECT_EQ(s.ReadString("Graph/Main", "LabelValXPolStyle", ""), "2");
}

TEST_F(GraphSettingsTest, EveryKeptValueComesBack)
{
    GraphParamState &g = graphParams();
    Perturb perturb;
    // Every field that Perturb changes now differs from its default, so a field that was not saved
    // or not read comes back with the wrong value.
    VisitGraphParam2D(g.GraphParam, perturb);
    VisitGraphParam2D(g.GraphParamClone, perturb);
    // Perturb makes the same changes to both windows. Without a difference of their own, a load
    // that mixed up the main window and its clone would pass unnoticed; the background, the 3D
    // records and the projection modes get one too.
    g.GraphParamClone.xmin -= 3; // the two windows differ
    VisitGraphBackgroundParam(g.GraphBackground, perturb);
    VisitGraphBackgroundParam(g.GraphBackgroundClone, perturb);
    g.GraphBackgroundClone.BKGBRUSHCOLOR_BKG = 0x123456;
    VisitGraphParam3D(g.GraphParam3D, perturb);
    VisitGraphParam3D(g.GraphParam3DClone, perturb);
    g.GraphParam3DClone.CameraScale = 2.5f;
    g.GraphParam3DExt.ProjectionMode = 3;
    g.GraphParam3DExtClone.ProjectionMode = 4;
    // The records are initialised again before the load, so this copy is the only trace of what
    // was saved.
    const GraphParamState saved = g;
    ASSERT_TRUE(SaveGraph2DSettings());
    ASSERT_TRUE(SaveGraph3DSettings());

    // Exactly the values of the layout are written.
    std::set<QString> main2D = namesOf(std::begin(Kept2DNames), std::end(Kept2DNames));
    // Only the 2D sections carry the background names, so the plain list is kept for the 3D
    // section checked below.
    std::set<QString> withBackground = main2D;
    for (const QString &n : namesOf(std::begin(KeptBackgroundNames), std::end(KeptBackgroundNames)))
        withBackground.insert(n);
    // Comparing whole sets finds a value that is missing as well as one that should not be
    // written.
    EXPECT_EQ(valueNames("Graph/Main"), withBackground);
    EXPECT_EQ(valueNames("Graph/Clone"), withBackground);
    EXPECT_EQ(valueNames("Graph3D/Main3D"), main2D);
    EXPECT_EQ(valueNames("Graph3D/Clone3D/Params3D"), params3DNames());

    // What a load must give: the design defaults with the kept values of the saved records.
    g.Initialize(GraphFontDefault(false));
    GraphParamState expected = g;
// Copies one field from the saved to the expected records of all four windows. The 3D records can
// share the list because they also contain the 2D fields. A field outside the lists keeps its
// design default, which is what a load must leave there.
#define KEEP(f)                                                                                        \
    expected.GraphParam.f = saved.GraphParam.f;                                                        \
    expected.GraphParamClone.f = saved.GraphParamClone.f;                                              \
    expected.GraphParam3D.f = saved.GraphParam3D.f;                                                    \
    expected.GraphParam3DClone.f = saved.GraphParam3DClone.f;
    KEPT_2D_FIELDS(KEEP)
#undef KEEP
#define KEEP(f)                                                                                        \
    expected.GraphBackground.f = saved.GraphBackground.f;                                              \
    expected.GraphBackgroundClone.f = saved.GraphBackgroundClone.f;
    KEPT_BACKGROUND_FIELDS(KEEP)
#undef KEEP
    for (TGraphParam3D *r : {&expected.GraphParam3D, &expected.GraphParam3DClone}) {
        // The 3D windows' domain is kept as -1, 1, -1, 1.
        r->xmin = -1;
        r->xmax = 1;
        r->ymin = -1;
        r->ymax = 1;
    }
    // The pairs hold pointers, so e still leads to the expected record although the loop copies
    // each pair. The 3D values are copied by hand, as the field lists above do not name them.
    for (auto [e, k] : {std::pair(&expected.GraphParam3D, &saved.GraphParam3D),
                        std::pair(&expected.GraphParam3DClone, &saved.GraphParam3DClone)}) {
        e->TargetPosition = k->TargetPosition;
        e->CameraPosition = k->CameraPosition;
        e->CameraDirection = k->CameraDirection;
        e->CameraAnglesTeta = k->CameraAnglesTeta;
        e->CameraAnglesPhi = k->CameraAnglesPhi;
        e->CameraAnglesPsi = k->CameraAnglesPsi;
        e->CameraScale = k->CameraScale;
        e->LightSourceConstAttenuation = k->LightSourceConstAttenuation;
        e->LightSourcex = k->LightSourcex;
        e->LightSourcey = k->LightSourcey;
        e->LightSourcez = k->LightSourcez;
        e->LightSourcepx = k->LightSourcepx;
        e->LightSourcepy = k->LightSourcepy;
        e->LightSourcepz = k->LightSourcepz;
        e->LightSourceShining = k->LightSourceShining;
        e->LightSourceDiffuseColor = k->LightSourceDiffuseColor;
        e->LightSourceLightStyle = k->LightSourceLightStyle;
        e->Axes = k->Axes;
        e->GradAxes = k->GradAxes;
        // GradAxes was copied whole, with the BothSide values that Perturb changed. The layout has
        // no name for them, so they go back to false here.
        for (TGraph3DGradAxis &a : e->GradAxes)
            a.BothSide = false; // not kept
        e->LabelsAxes = k->LabelsAxes;
        e->GradLabAngles = k->GradLabAngles;
        e->TextAxes = k->TextAxes;
        e->Grids = k->Grids;
    }
    expected.GraphParam3DExt.ProjectionMode = 3;
    expected.GraphParam3DExtClone.ProjectionMode = 4;

    LoadGraph2DSettings();
    LoadGraph3DSettings();
    // Comparing the byte forms covers fields that the settings do not keep as well: a load that
    // touched one of those would show as a difference.
    const struct {
        const char *what;
        QByteArray got, want;
    } cases[] = {
        {"2D", GraphParam2DToBytes(g.GraphParam), GraphParam2DToBytes(expected.GraphParam)},
        {"2D clone", GraphParam2DToBytes(g.GraphParamClone), GraphParam2DToBytes(expected.GraphParamClone)},
        {"background", GraphBackgroundParamToBytes(g.GraphBackground),
         GraphBackgroundParamToBytes(expected.GraphBackground)},
        {"clone background", GraphBackgroundParamToBytes(g.GraphBackgroundClone),
         GraphBackgroundParamToBytes(expected.GraphBackgroundClone)},
        {"3D", GraphParam3DToBytes(g.GraphParam3D), GraphParam3DToBytes(expected.GraphParam3D)},
        {"3D clone", GraphParam3DToBytes(g.GraphParam3DClone), GraphParam3DToBytes(expected.GraphParam3DClone)},
    };
    // On failure the message gives the offset of the first differing byte, which leads to the
    // field.
    for (const auto &c : cases)
        EXPECT_EQ(firstDifference(c.got, c.want), -1) << c.what;
    // The projection modes live in records of their own, outside the byte forms compared above.
    EXPECT_EQ(g.GraphParam3DExt.ProjectionMode, 3);
    EXPECT_EQ(g.GraphParam3DExtClone.ProjectionMode, 4);
    // The load changed what it was given: the saved values differ from the defaults.
    EXPECT_NE(firstDifference(GraphParam3DToBytes(g.GraphParam3D),
                              GraphParam3DToBytes(g.GraphParam3DDefault)),
              -1);
}

TEST_F(GraphSettingsTest, DomainOf3DWindowsIsAlwaysTheUnitSquare)
{
    GraphParamState &g = graphParams();
    // The 3D records are reached as 2D records, so one loop gives all four windows the same
    // domain. Its eight values are all different, so exchanged fields would show.
    TGraphParam2D *records[] = {&g.GraphParam, &g.GraphParamClone, &g.GraphParam3D, &g.GraphParam3DClone};
    for (TGraphParam2D *r : records) {
        r->xmin = -7.5;
        r->xmax = 12.25;
        r->ymin = -3;
        r->ymax = 40;
        r->xincrement = 0.5;
        r->yincrement = 4;
        r->xscalestore = 2;
        r->yscalestore = 0.25;
    }
    ASSERT_TRUE(SaveGraph2DSettings());
    ASSERT_TRUE(SaveGraph3DSettings());
    // Only the four bounds are replaced for the 3D windows; their increments and scales are stored
    // as given. These numbers have an exact binary form, so they can be compared for equality.
    const double as2D[8] = {-7.5, 12.25, -3, 40, 0.5, 4, 2, 0.25};
    const double as3D[8] = {-1, 1, -1, 1, 0.5, 4, 2, 0.25};
    const char *names[8] = {"xmin",       "xmax",       "ymin",        "ymax",
                            "xincrement", "yincrement", "xscalestore", "yscalestore"};
    const struct {
        const char *section;
        const double *values;
    } cases[] = {{"Graph/Main", as2D}, {"Graph/Clone", as2D},
                 {"Graph3D/Main3D", as3D}, {"Graph3D/Clone3D", as3D}};
    SettingsStore s;
    for (const auto &c : cases)
        for (int i = 0; i < 8; ++i) {
            const QByteArray bytes = s.ReadBinary(c.section, names[i]);
            // fromBinary() reads 8 bytes without checking, so a wrong length has to stop the test
            // here.
            ASSERT_EQ(bytes.size(), 8) << c.section << " " << names[i];
            EXPECT_EQ(fromBinary(bytes), c.values[i]) << c.section << " " << names[i];
        }
}

TEST_F(GraphSettingsTest, UpVectorOfOlderSettingsBecomesCameraAnglesOnce)
{
    // Positions and up vectors from which the three camera angles are worked out. An up vector
    // need not be perpendicular to the viewing axis: seen from (10, 0, 0), the part 3 along x
    // drops out of (3, 1, 1) and leaves (0, 1, 1), the same as the case before it.
    const struct {
        Vec position, up;
    } cases[] = {
        {{8, 8, 6}, {0, 0, 1}},       // straight up: no roll
        {{10, 0, 0}, {0, 1, 1}},      // tilted by 45 degrees
        {{10, 0, 0}, {3, 1, 1}},      // the same once made perpendicular to the viewing axis
        {{8, 8, 6}, {-1, 1, 0}},      // lying sideways
        {{3, -4, 2}, {0.2, 0.1, -1}}, // upside down, below the x axis
    };
    GraphParamState &g = graphParams();
    for (const auto &c : cases) {
        const QString key = QStringLiteral("Graph3D/Main3D/Params3D");
        g.GraphParam3D = g.GraphParam3DDefault;
        g.GraphParam3D.CameraPosition = {float(c.position.x), float(c.position.y), float(c.position.z)};
        // The save writes the present layout. The block below turns it into the older one by
        // deleting the three angles and adding the up vector.
        ASSERT_TRUE(SaveGraph3DSettings());
        {
            SettingsStore s;
            for (const char *n : {"CameraAnglesTeta", "CameraAnglesPhi", "CameraAnglesPsi"})
                s.DeleteValue(key, n);
            s.WriteBinary(key, "CameraUpX", binary(c.up.x));
            s.WriteBinary(key, "CameraUpY", binary(c.up.y));
            s.WriteBinary(key, "CameraUpZ", binary(c.up.z));
        }
        g.GraphParam3D = g.GraphParam3DDefault;
        LoadGraph3DSettings();

        // Independent: teta (from the z axis) and turn of the camera position; the roll is the angle of the
        // up vector, made perpendicular to the viewing axis, from the natural up (the vertical
        // made perpendicular) towards minus the horizontal side (-sin turn, cos turn, 0).
        const Vec d = unit(c.position);
        // For the position (8, 8, 6) the length is about 12.81 and d.z about 0.47, so teta is
        // about 1.08 radians and phi, the turn, is a quarter of pi.
        const double teta = std::acos(d.z);
        const double phi = std::atan2(c.position.y, c.position.x);
        // This needs a position off the z axis; on it the vertical has no part perpendicular to
        // the viewing axis. The cases keep to that.
        const Vec natural = unit(minus({0, 0, 1}, scaled(d, d.z)));
        const Vec side = {-std::sin(phi), std::cos(phi), 0};
        const Vec up = unit(minus(c.up, scaled(d, dot(c.up, d))));
        // For the position (10, 0, 0) and the up vector (0, 1, 1), natural is (0, 0, 1) and side
        // is (0, 1, 0). Both products are about 0.71, so psi is atan2(-0.71, 0.71), or -45
        // degrees.
        const double psi = std::atan2(-dot(up, side), dot(up, natural));
        const TGraphParam3D &r = g.GraphParam3D;
        const std::string where = QStringLiteral("up (%1, %2, %3)").arg(c.up.x).arg(c.up.y).arg(c.up.z).toStdString();
        // The record holds single-precision angles, hence the tolerance, and angleGap() lets
        // results that differ by a full turn count as equal.
        EXPECT_NEAR(angleGap(r.CameraAnglesTeta, teta), 0, 1e-5) << where;
        EXPECT_NEAR(angleGap(r.CameraAnglesPhi, phi), 0, 1e-5) << where;
        EXPECT_NEAR(angleGap(r.CameraAnglesPsi, psi), 0, 1e-5) << where;

        // The up values are gone and the angles are stored in their place.
        const std::set<QString> names = valueNames(key);
        for (const char *n : {"CameraUpX", "CameraUpY", "CameraUpZ"})
            EXPECT_EQ(names.count(n), 0u) << n;
        {
            SettingsStore s;
            // Widening a float to a double loses nothing, so the stored angle must match the
            // record exactly.
            EXPECT_EQ(fromBinary(s.ReadBinary(key, "CameraAnglesTeta")), double(r.CameraAnglesTeta));
            EXPECT_EQ(fromBinary(s.ReadBinary(key, "CameraAnglesPhi")), double(r.CameraAnglesPhi));
            EXPECT_EQ(fromBinary(s.ReadBinary(key, "CameraAnglesPsi")), double(r.CameraAnglesPsi));
        }
        // A second load reads the stored angles; nothing converts again.
        const float psiOnce = r.CameraAnglesPsi;
        // The angles are reset, so the value checked next has to come from the store, now without
        // an up vector to convert.
        g.GraphParam3D = g.GraphParam3DDefault;
        LoadGraph3DSettings();
        EXPECT_EQ(g.GraphParam3D.CameraAnglesPsi, psiOnce);
        // After the conversion the section has exactly the names of a normal save, so it can no
        // longer be told from newer settings.
        EXPECT_EQ(valueNames(key), params3DNames());
    }
}

TEST_F(GraphSettingsTest, UnusableUpVectorIsDroppedAndTheAnglesKeepTheirDefaults)
{
    const QString key = QStringLiteral("Graph3D/Clone3D/Params3D");
    GraphParamState &g = graphParams();
    const struct {
        const char *what;
        // A QVariant, so that put() can write either text or bytes of any length for this value.
        QVariant upZ;
        float positionZ;
    } cases[] = {{"up along the viewing axis", binary(1.0), 6},
                 {"text", QStringLiteral("haut"), 6},
                 {"short binary", QByteArray(4, '\1'), 6},
                 {"not a number", binary(std::numeric_limits<double>::quiet_NaN()), 6}};
    for (const auto &c : cases) {
        g.GraphParam3DClone = g.GraphParam3DDefault;
        // The camera stands on the z axis. An up vector of (0, 0, 1) then lies along the viewing
        // axis and has no perpendicular part that could give a roll. In the other cases the z
        // value itself cannot be read as a finite double of 8 bytes.
        g.GraphParam3DClone.CameraPosition = {0, 0, c.positionZ};
        ASSERT_TRUE(SaveGraph3DSettings());
        for (const char *n : {"CameraAnglesTeta", "CameraAnglesPhi", "CameraAnglesPsi"})
            remove(key, n);
        // X and Y are well-formed zeros in every case, so the outcome depends on Z alone.
        put(key, "CameraUpX", binary(0.0));
        put(key, "CameraUpY", binary(0.0));
        put(key, "CameraUpZ", c.upZ);
        // Set after the save and unlike the default, so the check shows that the load writes the
        // default angle over the record's value.
        g.GraphParam3DClone.CameraAnglesPsi = 1.5f;
        LoadGraph3DSettings();
        const TGraphParam3D &d = g.GraphParam3DDefault;
        EXPECT_EQ(g.GraphParam3DClone.CameraAnglesTeta, d.CameraAnglesTeta) << c.what;
        EXPECT_EQ(g.GraphParam3DClone.CameraAnglesPhi, d.CameraAnglesPhi) << c.what;
        EXPECT_EQ(g.GraphParam3DClone.CameraAnglesPsi, d.CameraAnglesPsi) << c.what;
        // The value that could not be used is deleted all the same, so the next load does not meet
        // it again.
        EXPECT_EQ(valueNames(key).count("CameraUpZ"), 0u) << c.what;
        EXPECT_EQ(g.GraphParam3DClone.CameraPosition[2], c.positionZ) << c.what;
    }
}

TEST_F(GraphSettingsTest, BadStoredValueLeavesItsDefaultAndTheRestReads)
{
    GraphParamState &g = graphParams();
    using Check = std::function<bool(const GraphParamState &)>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case replaces one stored value after a good save, and hasDefault then looks at the
    // loaded records for the design value. The plain values fall back one by one, while binary
    // values fall back together with their group.
    const struct {
        const char *section, *name;
        QVariant stored;
        Check hasDefault;
    } cases[] = {
        {"Graph/Main", "AxeXThickness", QStringLiteral("épais"),
         [](const GraphParamState &s) { return s.GraphParam.AxeXThickness == s.GraphParamDefault.AxeXThickness; }},
        {"Graph/Main", "GridColor", QStringLiteral("1.5"),
         [](const GraphParamState &s) { return s.GraphParam.GridColor == s.GraphParamDefault.GridColor; }},
        {"Graph/Main", "GraphAxeYColor", QStringLiteral("-5"),
         [](const GraphParamState &s) { return s.GraphParam.GraphAxeYColor == s.GraphParamDefault.GraphAxeYColor; }},
        {"Graph/Clone", "BGrid", QStringLiteral("oui"),
         [](const GraphParamState &s) { return s.GraphParamClone.BGrid == s.GraphParamDefault.BGrid; }},
        {"Graph/Clone", "POLSTYLE_GRAPH_AXEY", QStringLiteral("0x10"),
         [](const GraphParamState &s) {
             // Although 0x10 is the flag for italic, the style is stored in decimal, so this
             // spelling is not accepted.
             return s.GraphParamClone.POLSTYLE_GRAPH_AXEY == s.GraphParamDefault.POLSTYLE_GRAPH_AXEY;
         }},
        {"Graph/Clone", "BKGBRUSHSTYLEWIDTH_BKG", QByteArray("\1\2"),
         [](const GraphParamState &s) {
             return s.GraphBackgroundClone.BKGBRUSHSTYLEWIDTH_BKG == s.GraphBackgroundDefault.BKGBRUSHSTYLEWIDTH_BKG;
         }},
        // One bad domain value gives the whole domain its design value.
        {"Graph/Main", "ymax", QByteArray(4, '\0'),
         [](const GraphParamState &s) {
             const TGraphParam2D &r = s.GraphParam;
             // The other seven values were stored correctly and are still not used, so a domain is
             // never put together from saved and default parts.
             return r.xmin == -10 && r.xmax == 10 && r.ymin == -1 && r.ymax == 1 && r.xincrement == 2 &&
                    r.yincrement == 0.2 && r.xscalestore == 1 && r.yscalestore == 1;
         }},
        {"Graph/Clone", "xscalestore", QStringLiteral("2"),
         [](const GraphParamState &s) { return s.GraphParamClone.xmin == -10 && s.GraphParamClone.xscalestore == 1; }},
        {"Graph/Main", "xmin", binary(nan),
         [](const GraphParamState &s) { return s.GraphParam.xmin == -10 && s.GraphParam.ymax == 1; }},
        {"Graph3D/Main3D", "LabelValYSize", QStringLiteral(""),
         [](const GraphParamState &s) {
             return s.GraphParam3D.LabelValYSize == s.GraphParam3DDefault.LabelValYSize;
         }},
        {"Graph3D/Main3D/Params3D", "CameraProjectionMode", QStringLiteral("7"),
         [](const GraphParamState &s) {
             // The text 7 is a valid number, so it is its range that gets it refused; other tests
             // here load the modes 2, 3 and 4.
             return s.GraphParam3DExt.ProjectionMode == s.GraphParam3DExtDefault.ProjectionMode;
         }},
        {"Graph3D/Main3D/Params3D", "AxeYThick", QStringLiteral("deux"),
         [](const GraphParamState &s) { return s.GraphParam3D.Axes[1].Thick == s.GraphParam3DDefault.Axes[1].Thick; }},
        // A binary group takes its design values as a whole.
        {"Graph3D/Main3D/Params3D", "CameraScale", QByteArray(4, '\0'),
         [](const GraphParamState &s) { return s.GraphParam3D.CameraScale == s.GraphParam3DDefault.CameraScale; }},
        {"Graph3D/Main3D/Params3D", "LightSourcepy", QStringLiteral("1"),
         [](const GraphParamState &s) {
             // The value is text where eight bytes are expected. It takes the position values and
             // the attenuation of the light with it.
             const TGraphParam3D &r = s.GraphParam3D, &d = s.GraphParam3DDefault;
             return r.LightSourcex == d.LightSourcex && r.LightSourcez == d.LightSourcez &&
                    r.LightSourcepy == d.LightSourcepy && r.LightSourceConstAttenuation == d.LightSourceConstAttenuation;
         }},
        {"Graph3D/Clone3D/Params3D", "GradAxeZStep", binary(1e300),
         [](const GraphParamState &s) {
             // 1e300 is finite and has the right length, but it lies far beyond the range of a
             // float, about 3.4e38. The group spans the axes: a bad step for Z also resets the
             // minimum for X.
             const TGraphParam3D &r = s.GraphParam3DClone, &d = s.GraphParam3DDefault;
             return r.GradAxes[0].Min == d.GradAxes[0].Min && r.GradAxes[2].Step == d.GradAxes[2].Step;
         }},
        {"Graph3D/Clone3D/Params3D", "CameraDirectionY", QByteArray(9, '\0'),
         [](const GraphParamState &s) {
             // Nine bytes are refused just as too few are, and the camera's position and direction
             // fall back together.
             const TGraphParam3D &r = s.GraphParam3DClone, &d = s.GraphParam3DDefault;
             return r.CameraPosition == d.CameraPosition && r.CameraDirection == d.CameraDirection;
         }},
    };
    for (const auto &c : cases) {
        // Every record holds values other than the defaults, so a field read shows.
        g.Initialize(GraphFontDefault(false));
        Perturb perturb;
        VisitGraphParam2D(g.GraphParam, perturb);
        VisitGraphParam2D(g.GraphParamClone, perturb);
        VisitGraphBackgroundParam(g.GraphBackground, perturb);
        VisitGraphBackgroundParam(g.GraphBackgroundClone, perturb);
        VisitGraphParam3D(g.GraphParam3D, perturb);
        VisitGraphParam3D(g.GraphParam3DClone, perturb);
        g.GraphParam3DExt.ProjectionMode = g.GraphParam3DExtClone.ProjectionMode = 2;
        ASSERT_TRUE(SaveGraph2DSettings());
        ASSERT_TRUE(SaveGraph3DSettings());
        const GraphParamState saved = g;
        // Planted after the save, which would otherwise write a good value over it.
        put(c.section, c.name, c.stored);
        // The records return to their defaults, so a value equal to the saved one can only have
        // been read from the store.
        g.Initialize(GraphFontDefault(false));
        LoadGraph2DSettings();
        LoadGraph3DSettings();
        EXPECT_TRUE(c.hasDefault(g)) << c.section << " " << c.name;
        // The values around it are read.
        EXPECT_EQ(g.GraphParam.LabelYWidth, saved.GraphParam.LabelYWidth) << c.name;
        // These neighbours lie in other sections or other groups than the damaged value. The
        // target and the psi angle, for instance, must still be read when CameraScale falls back.
        EXPECT_EQ(g.GraphParamClone.GridColor, saved.GraphParamClone.GridColor) << c.name;
        EXPECT_EQ(g.GraphParam3D.TargetPosition, saved.GraphParam3D.TargetPosition) << c.name;
        EXPECT_EQ(g.GraphParam3D.CameraAnglesPsi, saved.GraphParam3D.CameraAnglesPsi) << c.name;
        EXPECT_EQ(g.GraphParam3DClone.Grids[2].PositionAlongPerpAxe,
                  saved.GraphParam3DClone.Grids[2].PositionAlongPerpAxe)
            << c.name;
        EXPECT_EQ(g.GraphBackground.TEXTUREINDICE_BKG, saved.GraphBackground.TEXTUREINDICE_BKG) << c.name;
        EXPECT_EQ(g.GraphParam3DExtClone.ProjectionMode, 2) << c.name;
    }
}

TEST_F(GraphSettingsTest, MissingSettingsLeaveTheDomainsAndTheCameraAsTheyAre)
{
    GraphParamState &g = graphParams();
    // The store is still empty, and these values differ from the defaults. The domain and the
    // camera scale are left alone by a load that finds nothing, whereas the plain value BAxeX is
    // set to its default.
    g.GraphParam.xmin = -3;
    g.GraphParam3DClone.CameraScale = 4;
    g.GraphParam.BAxeX = !g.GraphParamDefault.BAxeX;
    LoadGraph2DSettings();
    LoadGraph3DSettings();
    EXPECT_EQ(g.GraphParam.xmin, -3);
    EXPECT_EQ(g.GraphParam3DClone.CameraScale, 4);
    // The plain values take their defaults.
    EXPECT_EQ(g.GraphParam.BAxeX, g.GraphParamDefault.BAxeX);
    // A load writes nothing.
    EXPECT_TRUE(valueNames("Graph/Main").empty());
    EXPECT_TRUE(valueNames("Graph3D/Main3D/Params3D").empty());
}

TEST_F(GraphSettingsTest, BackgroundFillIsKeptOnlyWhenTheGraphBackgroundHeadsTheShapes)
{
    GraphParamState &g = graphParams();
    // The fill is lost in one situation only: the window exists and its first shape is not the
    // graph background. With no window there is nothing to ask, and the fill is stored as it is.
    const struct {
        bool exists, backgroundFirst, clone;
        bool stored;
    } cases[] = {
        {true, true, false, true},   {true, false, false, false}, {false, false, false, true},
        {true, true, true, true},    {true, false, true, false},  {false, false, true, true},
    };
    for (const auto &c : cases) {
        // The probe describes only the window of this case. The other one gets an unchanged info,
        // and its fill has to come through the same save untouched.
        setGraph2DWindowProbe([&c](bool clone) {
            TGraph2DWindowInfo info;
            if (clone == c.clone) {
                info.Exists = c.exists;
                info.FirstShapeIsGraphBackground = c.backgroundFirst;
            }
            return info;
        });
        // Set again for each case, because a save may have cleared the record in the round before.
        g.GraphBackground.BKG_BKG = true;
        g.GraphBackgroundClone.BKG_BKG = true;
        ASSERT_TRUE(SaveGraph2DSettings());
        TGraphBackgroundParam &asked = c.clone ? g.GraphBackgroundClone : g.GraphBackground;
        // The record itself is cleared.
        EXPECT_EQ(asked.BKG_BKG, c.stored) << c.exists << c.backgroundFirst << c.clone;
        SettingsStore s;
        // The fallback passed here is the opposite of the expected value, so a missing entry fails
        // the check instead of passing by chance. The next line does the same with false.
        EXPECT_EQ(s.ReadBool(c.clone ? "Graph/Clone" : "Graph/Main", "BKG_BKG", !c.stored), c.stored);
        EXPECT_TRUE(s.ReadBool(c.clone ? "Graph/Main" : "Graph/Clone", "BKG_BKG", false));
    }
    // A background that is no window's is written as it stands.
    TGraphBackgroundParam other;
    other.BKG_BKG = true;
    SettingsStore s;
    WriteGraph2DParams(s, "Graph", "Main", g.GraphParam, &other);
    EXPECT_TRUE(other.BKG_BKG);
}

TEST_F(GraphSettingsTest, NothingIsReadOrWrittenWhileTheOptionIsOff)
{
    GraphParamState &g = graphParams();
    // These two numbers are followed through the test: saved as 7 and 3, overwritten with 1, and
    // expected back only once the option is on again.
    g.GraphParam.AxeXThickness = 7;
    g.GraphParam3D.CameraScale = 3;
    options().BSAVEGRAPHPARAM = false;
    // Skipping the save counts as success, and not even an empty file is created.
    EXPECT_TRUE(SaveKeptGraphSettings());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("jorvane.ini"))));

    options().BSAVEGRAPHPARAM = true;
    ASSERT_TRUE(SaveKeptGraphSettings());
    EXPECT_EQ(valueNames("Graph3D/Main3D/Params3D"), params3DNames());
    g.GraphParam.AxeXThickness = 1;
    g.GraphParam3D.CameraScale = 1;
    options().BSAVEGRAPHPARAM = false;
    // With the option off the load leaves both records at 1, although the file holds other values.
    LoadKeptGraphSettings();
    EXPECT_EQ(g.GraphParam.AxeXThickness, 1);
    EXPECT_EQ(g.GraphParam3D.CameraScale, 1);
    // Turned off, the kept settings stay for a later run.
    EXPECT_FALSE(valueNames("Graph/Main").empty());

    options().BSAVEGRAPHPARAM = true;
    // The values saved before the option was turned off are still in the file and come back now.
    LoadKeptGraphSettings();
    EXPECT_EQ(g.GraphParam.AxeXThickness, 7);
    EXPECT_EQ(g.GraphParam3D.CameraScale, 3);
}
