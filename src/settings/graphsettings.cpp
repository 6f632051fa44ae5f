/*
 * Keeps the 2D and 3D graph parameters in the settings and reads them back. Plain values pass
 * through visit functions that a FieldWriter or FieldReader drives, so names and order agree in
 * both directions. Floating-point values are stored as 8-byte binaries and fall back to defaults
 * in whole groups. A 3D section holds a 2D part and, one key below, its 3D values. The save and
 * load functions work on the main and clone records of the shared graphParams(), whose default
 * records must be filled before a load.
 */
#include "settings/graphsettings.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "common/text/fontstyles.h"
#include "common/program/options.h"
#include "common/maths/planegeometry.h"
#include "common/text/textutils.h"
#include "documents/graphparam.h"
#include "platform/settingsstore.h"
#include "settings/optionfields.h"

namespace jorvane {

namespace {

const QString GraphKey = QStringLiteral("Graph");
const QString Graph3DKey = QStringLiteral("Graph3D");
const QString MainSection = QStringLiteral("Main");
const QString CloneSection = QStringLiteral("Clone");
const QString Main3DSection = QStringLiteral("Main3D");
const QString Clone3DSection = QStringLiteral("Clone3D");
// Sits below a 3D section, giving paths such as Graph3D/Main3D/Params3D.
const QString Params3DKey = QStringLiteral("Params3D");

// The function-local static is built at the first call, so the probe can be reached whatever order
// other static objects are built in.
TGraph2DWindowProbe &windowProbe()
{
    static TGraph2DWindowProbe probe;
    return probe;
}

QString join(const QString &parent, const QString &child)
{
    // An empty parent adds no slash: "Graph" and "Main" give "Graph/Main", an empty parent and
    // "Main" give "Main".
    return parent.isEmpty() ? child : parent + u'/' + child;
}

// A key exists when it holds values (the settings file keeps no empty keys).
bool keyExists(SettingsStore &s, const QString &key)
{
    return !s.ValueNames(key).isEmpty();
}

// ---------------------------------------------------------------- plain values

// One pass over the values of a record: the writer stores each field, the reader fills it
// from the stored value or the default.
class FieldIO {
public:
    // The store is held by reference and must outlive the pass; the key is the object's own copy.
    FieldIO(SettingsStore &s, QString key) : s_(s), key_(std::move(key)) {}
    virtual ~FieldIO() = default;
    // v is a plain reference because the reader fills it, even though the writer only looks at it.
    // The same holds for the other kinds of value.
    virtual void Bool(const QString &name, bool &v, bool def) = 0;
    virtual void Int(const QString &name, int32_t &v, int32_t def) = 0;
    virtual void Color(const QString &name, TColor &v, TColor def) = 0;
    virtual void Byte(const QString &name, uint8_t &v, uint8_t def) = 0;
    // Bold 1, italic 2, underline 4, strike-out 8.
    virtual void Style(const QString &name, uint8_t &v, uint8_t def) = 0;
    // Bold 0x1, italic 0x10, underline 0x100, strike-out 0x1000.
    virtual void HexStyle(const QString &name, uint8_t &v, uint8_t def) = 0;
    virtual void Text(const QString &name, TChar100 &v, const TChar100 &def) = 0;

protected:
    SettingsStore &s_;
    QString key_;
};

// Ignores the defaults it is handed, so a value equal to its default is stored as well and does
// not follow a later change of that default.
class FieldWriter final : public FieldIO {
public:
    using FieldIO::FieldIO;
    void Bool(const QString &n, bool &v, bool) override { s_.WriteBool(key_, n, v); }
    void Int(const QString &n, int32_t &v, int32_t) override { s_.WriteInteger(key_, n, v); }
    void Color(const QString &n, TColor &v, TColor) override { s_.WriteInteger(key_, n, v); }
    void Byte(const QString &n, uint8_t &v, uint8_t) override { s_.WriteInteger(key_, n, v); }
    void Style(const QString &n, uint8_t &v, uint8_t) override
    {
        // Bold with italic is stored as 3 here but as 0x11 by HexStyle, so a field has to stay
        // with the same method for its stored values to remain readable.
        s_.WriteInteger(key_, n, FontStylesToInt(v));
    }
    void HexStyle(const QString &n, uint8_t &v, uint8_t) override
    {
        s_.WriteInteger(key_, n, FontStylesToHexFlags(v));
    }
    void Text(const QString &n, TChar100 &v, const TChar100 &) override
    {
        s_.WriteString(key_, n, Char100ToStr(v));
    }
};

// Hands the default to the store with each read, so a field whose value is missing still gets a
// definite content, and what the record held before is replaced.
class FieldReader final : public FieldIO {
public:
    using FieldIO::FieldIO;
    void Bool(const QString &n, bool &v, bool def) override { v = s_.ReadBool(key_, n, def); }
    void Int(const QString &n, int32_t &v, int32_t def) override { v = s_.ReadInteger(key_, n, def); }
    void Color(const QString &n, TColor &v, TColor def) override
    {
        // Only what a colour dialog can give: a plain colour or a system colour.
        const int c = s_.ReadInteger(key_, n, def);
        // A refused number gives the default, not the colour the record had before the read.
        v = IsStoredColor(c) ? c : def;
    }
    void Byte(const QString &n, uint8_t &v, uint8_t def) override
    {
        v = uint8_t(s_.ReadInteger(key_, n, def));
    }
    void Style(const QString &n, uint8_t &v, uint8_t def) override
    {
        // The default takes the same trip through the stored number as a real value, so both come
        // back by one path.
        v = IntToFontStyles(s_.ReadInteger(key_, n, FontStylesToInt(def)));
    }
    void HexStyle(const QString &n, uint8_t &v, uint8_t def) override
    {
        v = HexFlagsToFontStyles(s_.ReadInteger(key_, n, FontStylesToHexFlags(def)));
    }
    void Text(const QString &n, TChar100 &v, const TChar100 &def) override
    {
        // At most 99 bytes and the terminating zero.
        StrToChar100(s_.ReadString(key_, n, Char100ToStr(def)), v);
    }
};

QString L(const char *name)
{
    return QString::fromLatin1(name);
}

// The 2D part of a record, in the order the settings keep it.
void visit2DPart(TGraphParam2D &r, const TGraphParam2D &d, FieldIO &io)
{
    // The quoted names are the stored ones: renaming one makes settings already saved under the
    // old name read as the default. r is the record written or filled, d supplies the defaults.
    io.Bool(L("BShowRepere"), r.BShowRepere, d.BShowRepere);
    io.Text(L("POLNAME_GRAPH_AXEX"), r.POLNAME_GRAPH_AXEX, d.POLNAME_GRAPH_AXEX);
    io.Text(L("POLNAME_GRAPH_AXEY"), r.POLNAME_GRAPH_AXEY, d.POLNAME_GRAPH_AXEY);
    io.Text(L("POLNAME_GRAPH_AXEXLABEL"), r.POLNAME_GRAPH_AXEXLABEL, d.POLNAME_GRAPH_AXEXLABEL);
    io.Text(L("POLNAME_GRAPH_AXEYLABEL"), r.POLNAME_GRAPH_AXEYLABEL, d.POLNAME_GRAPH_AXEYLABEL);
    // These four font styles use the hexadecimal flags, while the styles further down use Style.
    // The two encodings differ from italic onwards, so the calls cannot be exchanged.
    io.HexStyle(L("POLSTYLE_GRAPH_AXEX"), r.POLSTYLE_GRAPH_AXEX, d.POLSTYLE_GRAPH_AXEX);
    io.HexStyle(L("POLSTYLE_GRAPH_AXEY"), r.POLSTYLE_GRAPH_AXEY, d.POLSTYLE_GRAPH_AXEY);
    io.HexStyle(L("POLSTYLE_GRAPH_AXEXLABEL"), r.POLSTYLE_GRAPH_AXEXLABEL, d.POLSTYLE_GRAPH_AXEXLABEL);
    io.HexStyle(L("POLSTYLE_GRAPH_AXEYLABEL"), r.POLSTYLE_GRAPH_AXEYLABEL, d.POLSTYLE_GRAPH_AXEYLABEL);
    io.Color(L("GraphBackColor"), r.GraphBackColor, d.GraphBackColor);
    io.Bool(L("BAxeX"), r.BAxeX, d.BAxeX);
    io.Color(L("GraphAxeXColor"), r.GraphAxeXColor, d.GraphAxeXColor);
    io.Int(L("AxeXThickness"), r.AxeXThickness, d.AxeXThickness);
    io.Bool(L("BAxeY"), r.BAxeY, d.BAxeY);
    io.Color(L("GraphAxeYColor"), r.GraphAxeYColor, d.GraphAxeYColor);
    io.Int(L("AxeYThickness"), r.AxeYThickness, d.AxeYThickness);
    io.Bool(L("BLabelX"), r.BLabelX, d.BLabelX);
    io.Int(L("LabelXHeight"), r.LabelXHeight, d.LabelXHeight);
    io.Color(L("LabelXColor"), r.LabelXColor, d.LabelXColor);
    io.Int(L("LabelXThickness"), r.LabelXThickness, d.LabelXThickness);
    io.Bool(L("BLabelXValues"), r.BLabelXValues, d.BLabelXValues);
    io.Int(L("DXLabelX"), r.DXLabelX, d.DXLabelX);
    io.Int(L("DYLabelX"), r.DYLabelX, d.DYLabelX);
    io.Int(L("LabelValXSize"), r.LabelValXSize, d.LabelValXSize);
    io.Color(L("LabelValXColor"), r.LabelValXColor, d.LabelValXColor);
    io.Style(L("LabelValXPolStyle"), r.LabelValXPolStyle, d.LabelValXPolStyle);
    io.Int(L("LabelAxeXSize"), r.LabelAxeXSize, d.LabelAxeXSize);
    io.Color(L("LabelAxeXColor"), r.LabelAxeXColor, d.LabelAxeXColor);
    io.Style(L("LabelAxeXPolStyle"), r.LabelAxeXPolStyle, d.LabelAxeXPolStyle);
    io.Int(L("LabelAxeXDX"), r.LabelAxeXDX, d.LabelAxeXDX);
    io.Int(L("LabelAxeXDY"), r.LabelAxeXDY, d.LabelAxeXDY);
    io.Text(L("LabelAxeXValue"), r.LabelAxeXValue, d.LabelAxeXValue);
    io.Bool(L("BLabelY"), r.BLabelY, d.BLabelY);
    io.Int(L("LabelYWidth"), r.LabelYWidth, d.LabelYWidth);
    io.Color(L("LabelYColor"), r.LabelYColor, d.LabelYColor);
    io.Int(L("LabelYThickness"), r.LabelYThickness, d.LabelYThickness);
    io.Bool(L("BLabelYValues"), r.BLabelYValues, d.BLabelYValues);
    io.Int(L("DXLabelY"), r.DXLabelY, d.DXLabelY);
    io.Int(L("DYLabelY"), r.DYLabelY, d.DYLabelY);
    io.Int(L("LabelValYSize"), r.LabelValYSize, d.LabelValYSize);
    io.Color(L("LabelValYColor"), r.LabelValYColor, d.LabelValYColor);
    io.Style(L("LabelValYPolStyle"), r.LabelValYPolStyle, d.LabelValYPolStyle);
    io.Int(L("LabelAxeYSize"), r.LabelAxeYSize, d.LabelAxeYSize);
    io.Color(L("LabelAxeYColor"), r.LabelAxeYColor, d.LabelAxeYColor);
    io.Style(L("LabelAxeYPolStyle"), r.LabelAxeYPolStyle, d.LabelAxeYPolStyle);
    io.Int(L("LabelAxeYDX"), r.LabelAxeYDX, d.LabelAxeYDX);
    io.Int(L("LabelAxeYDY"), r.LabelAxeYDY, d.LabelAxeYDY);
    io.Text(L("LabelAxeYValue"), r.LabelAxeYValue, d.LabelAxeYValue);
    // Stored as an integer and narrowed to a byte again when read.
    io.Byte(L("GraduationsXType"), r.GraduationsXType, d.GraduationsXType);
    io.Byte(L("GraduationsYType"), r.GraduationsYType, d.GraduationsYType);
    io.Bool(L("BGrid"), r.BGrid, d.BGrid);
    io.Byte(L("GridStyle"), r.GridStyle, d.GridStyle);
    io.Color(L("GridColor"), r.GridColor, d.GridColor);
}

// These values go under the same key as the 2D part, so a name used here must not occur in
// visit2DPart.
void visitBackground(TGraphBackgroundParam &b, const TGraphBackgroundParam &d, FieldIO &io)
{
    io.Bool(L("BKG_BKG"), b.BKG_BKG, d.BKG_BKG);
    io.Byte(L("BKGSTYLE_BKG"), b.BKGSTYLE_BKG, d.BKGSTYLE_BKG);
    io.Color(L("BKGBRUSHCOLOR_BKG"), b.BKGBRUSHCOLOR_BKG, d.BKGBRUSHCOLOR_BKG);
    io.Byte(L("BKGBRUSHSTYLE_BKG"), b.BKGBRUSHSTYLE_BKG, d.BKGBRUSHSTYLE_BKG);
    io.Color(L("BKGBRUSHSTYLECOLOR_BKG"), b.BKGBRUSHSTYLECOLOR_BKG, d.BKGBRUSHSTYLECOLOR_BKG);
    io.Int(L("BKGBRUSHSTYLEWIDTH_BKG"), b.BKGBRUSHSTYLEWIDTH_BKG, d.BKGBRUSHSTYLEWIDTH_BKG);
    io.Byte(L("BKGGRADSTYLE_BKG"), b.BKGGRADSTYLE_BKG, d.BKGGRADSTYLE_BKG);
    io.Byte(L("BKGGRADCOLORTYPE_BKG"), b.BKGGRADCOLORTYPE_BKG, d.BKGGRADCOLORTYPE_BKG);
    io.Color(L("BKGGRADSTARTCOLOR_BKG"), b.BKGGRADSTARTCOLOR_BKG, d.BKGGRADSTARTCOLOR_BKG);
    io.Color(L("BKGGRADENDCOLOR_BKG"), b.BKGGRADENDCOLOR_BKG, d.BKGGRADENDCOLOR_BKG);
    io.Color(L("BKGGRADSUP1COLOR_BKG"), b.BKGGRADSUP1COLOR_BKG, d.BKGGRADSUP1COLOR_BKG);
    io.Color(L("BKGGRADSUP2COLOR_BKG"), b.BKGGRADSUP2COLOR_BKG, d.BKGGRADSUP2COLOR_BKG);
    io.Int(L("TEXTUREINDICE_BKG"), b.TEXTUREINDICE_BKG, d.TEXTUREINDICE_BKG);
    io.Text(L("TEXTURENAME_BKG"), b.TEXTURENAME_BKG, d.TEXTURENAME_BKG);
}

// The position is also the index into the record's axis arrays: 0 is X, 1 is Y, 2 is Z. The
// letters become part of stored names.
const char *const AxisLetters[3] = {"X", "Y", "Z"};

// The plain values of the 3D part, in the order the settings keep them (each axis group X, Y,
// then Z).
void visit3DPart(TGraphParam3D &r, const TGraphParam3D &d, FieldIO &io)
{
    io.Color(L("LightSourceDiffuseColor"), r.LightSourceDiffuseColor, d.LightSourceDiffuseColor);
    io.Bool(L("LightSourceShining"), r.LightSourceShining, d.LightSourceShining);
    io.Byte(L("LightSourceLightStyle"), r.LightSourceLightStyle, d.LightSourceLightStyle);
    for (size_t i = 0; i < 3; ++i) {
        // For i = 1 the prefix is "AxeY", giving "AxeYVisible", "AxeYColor" and "AxeYThick".
        const QString p = L("Axe") + L(AxisLetters[i]);
        io.Bool(p + L("Visible"), r.Axes[i].Visible, d.Axes[i].Visible);
        io.Color(p + L("Color"), r.Axes[i].Color, d.Axes[i].Color);
        io.Int(p + L("Thick"), r.Axes[i].Thick, d.Axes[i].Thick);
    }
    for (size_t i = 0; i < 3; ++i) {
        // The Min, Max and Step of these axes are missing here because they are floats:
        // singleGroups lists them under the same prefix and key.
        const QString p = L("GradAxe") + L(AxisLetters[i]);
        TGraph3DGradAxis &a = r.GradAxes[i];
        const TGraph3DGradAxis &b = d.GradAxes[i];
        io.Bool(p + L("Visible"), a.Visible, b.Visible);
        io.Int(p + L("Length"), a.Length, b.Length);
        io.Int(p + L("Thick"), a.Thick, b.Thick);
        io.Byte(p + L("GradType"), a.GradType, b.GradType);
        io.Color(p + L("Color"), a.Color, b.Color);
    }
    for (size_t i = 0; i < 3; ++i) {
        const QString p = L("LabelsAxe") + L(AxisLetters[i]);
        TGraph3DAxisLabels &a = r.LabelsAxes[i];
        const TGraph3DAxisLabels &b = d.LabelsAxes[i];
        io.Bool(p + L("Visible"), a.Visible, b.Visible);
        io.Text(p + L("PolName"), a.PolName, b.PolName);
        io.Style(p + L("Style"), a.Style, b.Style);
        io.Int(p + L("Size"), a.Size, b.Size);
        io.Int(p + L("DX"), a.DX, b.DX);
        io.Int(p + L("DY"), a.DY, b.DY);
        io.Color(p + L("Color"), a.Color, b.Color);
    }
    for (size_t i = 0; i < 3; ++i) {
        // The prefix is shared with the Phi and Psi angles in singleGroups, so suffixes must
        // differ between the two places.
        const QString p = L("TextAxe") + L(AxisLetters[i]);
        TGraph3DAxisText &a = r.TextAxes[i];
        const TGraph3DAxisText &b = d.TextAxes[i];
        io.Text(p + L("Value"), a.Value, b.Value);
        io.Bool(p + L("Visible"), a.Visible, b.Visible);
        io.Text(p + L("PolName"), a.PolName, b.PolName);
        io.Style(p + L("Style"), a.Style, b.Style);
        io.Int(p + L("Size"), a.Size, b.Size);
        io.Int(p + L("DX"), a.DX, b.DX);
        io.Int(p + L("DY"), a.DY, b.DY);
        io.Color(p + L("Color"), a.Color, b.Color);
    }
    for (size_t i = 0; i < 3; ++i) {
        const QString p = L("Grid") + L(AxisLetters[i]);
        io.Bool(p + L("Visible"), r.Grids[i].Visible, d.Grids[i].Visible);
        io.Int(p + L("Thick"), r.Grids[i].Thick, d.Grids[i].Thick);
        io.Color(p + L("Color"), r.Grids[i].Color, d.Grids[i].Color);
    }
}

// ---------------------------------------------------------------- binary values

QByteArray doubleBytes(double v)
{
    // A fixed byte order makes the stored form the same on every machine: 1.0 is kept as six zero
    // bytes, then F0 and 3F.
    const uint64_t bits = qToLittleEndian(std::bit_cast<uint64_t>(v));
    return QByteArray(reinterpret_cast<const char *>(&bits), sizeof bits);
}

// An 8-byte binary double that is a finite number; false for anything else (missing, text,
// another length, infinite or not a number).
bool readDouble(SettingsStore &s, const QString &key, const QString &name, double &v)
{
    const QByteArray bytes = s.ReadBinary(key, name);
    // Must come before the copy below, which takes 8 bytes whatever the length of the array.
    if (bytes.size() != 8)
        return false;
    uint64_t bits = 0;
    // Copying the bytes avoids reading the array through a 64-bit pointer, for which its data need
    // not be aligned.
    std::memcpy(&bits, bytes.constData(), sizeof bits);
    const double d = std::bit_cast<double>(qFromLittleEndian(bits));
    if (!std::isfinite(d))
        return false;
    // v is written only after the checks have passed, so on failure the caller's value is
    // untouched.
    v = d;
    return true;
}

// A single field kept as a double: it must also fit a single.
bool readSingle(SettingsStore &s, const QString &key, const QString &name, float &v)
{
    double d = 0;
    // The range is tested before the conversion, because a double beyond the float range has no
    // defined result there. A stored 1e39 is refused, as FLT_MAX is about 3.4e38.
    if (!readDouble(s, key, name, d) || std::fabs(d) > double(FLT_MAX))
        return false;
    v = float(d);
    return true;
}

// The single-precision values of the 3D part, by group: a group is read as a whole.
enum BinaryGroup {
    // The values index the array from singleGroups, and ReadGraph3DParams reads the groups in this
    // order. bgCamera must stay ahead of bgAngles, since converting an older up vector needs the
    // camera position already read.
    bgTarget,
    bgCamera,
    bgAngles,
    bgZoom,
    bgLight,
    bgGraduations,
    bgGradLabAngles,
    bgTitleAngles,
    bgGridPlanes,
    // Has to stay last: it sizes the group array and ends the reading loop.
    BinaryGroupCount
};

// Field points into a record owned by someone else, so an entry is usable only while that record
// lives and stays in place.
struct SingleValue {
    QString Name;
    float *Field;
};

// Lists names with pointers into r, and so serves writing, reading and defaults alike. Two records
// give lists of the same shape, which lets readSingleGroup match value and default by index.
std::array<std::vector<SingleValue>, BinaryGroupCount> singleGroups(TGraphParam3D &r)
{
    TGraphParam3D *m = &r;
    std::array<std::vector<SingleValue>, BinaryGroupCount> g;
    for (size_t i = 0; i < 3; ++i)
        g[bgTarget].push_back({L("TargetPosition") + L(AxisLetters[i]), &m->TargetPosition[i]});
    for (size_t i = 0; i < 3; ++i)
        g[bgCamera].push_back({L("CameraPosition") + L(AxisLetters[i]), &m->CameraPosition[i]});
    for (size_t i = 0; i < 3; ++i)
        g[bgCamera].push_back({L("CameraDirection") + L(AxisLetters[i]), &m->CameraDirection[i]});
    // The names must stay equal to those convertCameraUp writes, or a converted camera would not
    // be found.
    g[bgAngles] = {{L("CameraAnglesTeta"), &m->CameraAnglesTeta},
                   {L("CameraAnglesPhi"), &m->CameraAnglesPhi},
                   {L("CameraAnglesPsi"), &m->CameraAnglesPsi}};
    g[bgZoom] = {{L("CameraScale"), &m->CameraScale}};
    // Seven values that stand or fall together: an unreadable LightSourcex also resets the
    // attenuation.
    g[bgLight] = {{L("LightSourcex"), &m->LightSourcex},
                  {L("LightSourcey"), &m->LightSourcey},
                  {L("LightSourcez"), &m->LightSourcez},
                  {L("LightSourcepx"), &m->LightSourcepx},
                  {L("LightSourcepy"), &m->LightSourcepy},
                  {L("LightSourcepz"), &m->LightSourcepz},
                  {L("LightSourceConstAttenuation"), &m->LightSourceConstAttenuation}};
    // All three axes share one group of nine values, so a bad "GradAxeYStep" brings back the
    // defaults for X and Z too.
    for (size_t i = 0; i < 3; ++i) {
        const QString p = L("GradAxe") + L(AxisLetters[i]);
        g[bgGraduations].push_back({p + L("Min"), &m->GradAxes[i].Min});
        g[bgGraduations].push_back({p + L("Max"), &m->GradAxes[i].Max});
        g[bgGraduations].push_back({p + L("Step"), &m->GradAxes[i].Step});
    }
    for (size_t i = 0; i < 3; ++i) {
        const QString p = L("GradLabAngles") + L(AxisLetters[i]);
        g[bgGradLabAngles].push_back({p + L("GradTeta"), &m->GradLabAngles[i].GradTeta});
        g[bgGradLabAngles].push_back({p + L("LabPhi"), &m->GradLabAngles[i].LabPhi});
        g[bgGradLabAngles].push_back({p + L("LabPsi"), &m->GradLabAngles[i].LabPsi});
    }
    for (size_t i = 0; i < 3; ++i) {
        const QString p = L("TextAxe") + L(AxisLetters[i]);
        g[bgTitleAngles].push_back({p + L("Phi"), &m->TextAxes[i].Phi});
        g[bgTitleAngles].push_back({p + L("Psi"), &m->TextAxes[i].Psi});
    }
    for (size_t i = 0; i < 3; ++i)
        g[bgGridPlanes].push_back(
            {L("Grid") + L(AxisLetters[i]) + L("PositionAlongPerpAxe"), &m->Grids[i].PositionAlongPerpAxe});
    return g;
}

// Reads one group into r: every value or, when one fails, the defaults of the whole group.
void readSingleGroup(SettingsStore &s, const QString &key, const std::vector<SingleValue> &fields,
                     const std::vector<SingleValue> &defaults)
{
    // Values are gathered here first, so a failure at the third field cannot leave two stored
    // values mixed with defaults.
    std::vector<float> read(fields.size());
    bool ok = true;
    // Stops at the first failure; the remaining entries stay unread, as the loop below then uses
    // the defaults alone.
    for (size_t i = 0; ok && i < fields.size(); ++i)
        ok = readSingle(s, key, fields[i].Name, read[i]);
    // fields and defaults must come from the same group of singleGroups, since the index is their
    // only link.
    for (size_t i = 0; i < fields.size(); ++i)
        *fields[i].Field = ok ? read[i] : *defaults[i].Field;
}

// An up vector kept by an older layout becomes the three camera angles, stored in its place.
void convertCameraUp(SettingsStore &s, const QString &key, TGraphParam3D &r)
{
    const QString names[3] = {L("CameraUpX"), L("CameraUpY"), L("CameraUpZ")};
    // With even one of the three missing, nothing is converted and nothing is deleted.
    for (const QString &n : names)
        if (!s.ValueExists(key, n))
            return;
    std::array<float, 3> up{};
    bool readable = true;
    // The read stands to the left of &&, so the later components are still read after one has
    // failed.
    for (size_t i = 0; i < 3; ++i)
        readable = readSingle(s, key, names[i], up[i]) && readable;
    // The old values go before the checks that may give up, so the conversion is tried once and
    // not again at each load.
    for (const QString &n : names)
        s.DeleteValue(key, n);
    if (!readable)
        return; // the angles stored or their defaults apply
    // The position read just before serves as the viewing axis; the target position is not
    // subtracted.
    const float px = r.CameraPosition[0], py = r.CameraPosition[1], pz = r.CameraPosition[2];
    // An up vector along the viewing axis, or without length, or a camera at the target, tells
    // no roll: the angles stored or their defaults apply.
    const double cx = double(py) * up[2] - double(pz) * up[1];
    // The cross product of position and up vector, in doubles because a product such as 1e30 times
    // 1e30 would overflow a float.
    const double cy = double(pz) * up[0] - double(px) * up[2];
    const double cz = double(px) * up[1] - double(py) * up[0];
    // The squared length of that product. Position (0, 0, 5) with up (0, 1, 0) gives 25 and goes
    // on; with up (0, 0, 1) it gives 0 and stops.
    const double across = cx * cx + cy * cy + cz * cz;
    // Written as a negated comparison so that a value that is not a number is turned away as well.
    if (!(across > 0) || !std::isfinite(across))
        return;
    // The conversions leave an output they cannot compute as it is.
    const float unset = std::numeric_limits<float>::quiet_NaN();
    // Starting from not-a-number shows afterwards which angle was left uncomputed; a start of 0
    // would pass for a real angle.
    float teta = unset, phi = unset, psi = unset;
    OrthogonalizeUpVector(up[0], up[1], up[2], px, py, pz);
    CameraDirectionToAngles(teta, phi, px, py, pz);
    UpVectorToRollAngle(psi, up[0], up[1], up[2], px, py, pz);
    // All three angles or none: a single one left unset drops the conversion, before the record or
    // the store is changed.
    if (!std::isfinite(teta) || !std::isfinite(phi) || !std::isfinite(psi))
        return;
    r.CameraAnglesTeta = teta;
    r.CameraAnglesPhi = phi;
    r.CameraAnglesPsi = psi;
    // The stored copy is what counts in the end: ReadGraph3DParams reads the angle group right
    // after this call and would replace the angles in r with defaults if they were not in the
    // store.
    s.WriteBinary(key, L("CameraAnglesTeta"), doubleBytes(teta));
    s.WriteBinary(key, L("CameraAnglesPhi"), doubleBytes(phi));
    s.WriteBinary(key, L("CameraAnglesPsi"), doubleBytes(psi));
}

// Goes by the section name alone, whatever the parent key is.
bool isSection3D(const QString &section)
{
    return section == Main3DSection || section == Clone3DSection;
}

// The order is shared with the domain arrays in WriteGraph2DParams and ReadGraph2DParams and with
// the fallback list there, so a change has to be made in all of them.
const char *const DomainNames[8] = {"xmin",       "xmax",       "ymin",        "ymax",
                                    "xincrement", "yincrement", "xscalestore", "yscalestore"};

} // namespace

bool Graph2DWindowProbeSet()
{
    return bool(windowProbe());
}

// Replaces the probe set before. One that tests false turns the window check in WriteGraph2DParams
// off.
void setGraph2DWindowProbe(TGraph2DWindowProbe probe)
{
    windowProbe() = std::move(probe);
}

// background may be null, and then no background values are written. It is not const because the
// window check can switch BKG_BKG off in the caller's own record, not just in what is stored.
void WriteGraph2DParams(SettingsStore &s, const QString &parent, const QString &section,
                        const TGraphParam2D &r, TGraphBackgroundParam *background)
{
    const QString key = join(parent, section);
    FieldWriter w(s, key);
    TGraphParam2D values = r; // the visit takes fields it could fill
    visit2DPart(values, r, w);
    if (background) {
        GraphParamState &g = graphParams();
        // Told apart by address: only the two shared backgrounds belong to a window the probe can
        // be asked about. Any other record is written as it stands.
        const bool main = background == &g.GraphBackground;
        const bool clone = background == &g.GraphBackgroundClone;
        if ((main || clone) && windowProbe()) {
            const TGraph2DWindowInfo info = windowProbe()(clone);
            // The fill shows only through the graph background object heading the shapes.
            if (info.Exists && !info.FirstShapeIsGraphBackground)
                background->BKG_BKG = false;
        }
        // The record stands in as its own default, which the writer does not look at.
        visitBackground(*background, *background, w);
    }
    // For a 3D section the four limits are stored as -1 and 1 whatever r holds: an xmin of -10 is
    // kept as -10 under "Main" but as -1 under "Main3D". Increments and scales come from r in both
    // cases.
    const bool fixedDomain = isSection3D(section);
    const double domain[8] = {fixedDomain ? -1.0 : r.xmin, fixedDomain ? 1.0 : r.xmax,
                              fixedDomain ? -1.0 : r.ymin, fixedDomain ? 1.0 : r.ymax,
                              r.xincrement,                r.yincrement,
                              r.xscalestore,               r.yscalestore};
    for (int i = 0; i < 8; ++i)
        s.WriteBinary(key, L(DomainNames[i]), doubleBytes(domain[i]));
}

void ReadGraph2DParams(SettingsStore &s, const QString &parent, const QString &section,
                       TGraphParam2D &r, TGraphBackgroundParam *background,
                       const TGraphParam2D *defaults, const TGraphBackgroundParam *backgroundDefaults)
{
    GraphParamState &g = graphParams();
    // Without defaults from the caller the shared design defaults apply, so those must already be
    // filled.
    const TGraphParam2D &d = defaults ? *defaults : g.GraphParamDefault;
    const QString key = join(parent, section);
    FieldReader reader(s, key);
    // Runs even when the key does not exist, which is how a first start gets its plain values:
    // each one falls back to d.
    visit2DPart(r, d, reader);
    if (background)
        visitBackground(*background, backgroundDefaults ? *backgroundDefaults : g.GraphBackgroundDefault,
                        reader);
    // With no key, the domain and scales in r stay as they were, unlike the plain values above.
    if (!keyExists(s, key))
        return;
    // Read into a local array so that r never holds half a domain. If "yscalestore" is missing, a
    // good "xmin" is dropped too and all eight come from the fallback.
    double domain[8] = {};
    bool ok = true;
    for (int i = 0; ok && i < 8; ++i)
        ok = readDouble(s, key, L(DomainNames[i]), domain[i]);
    if (!ok) {
        // The design default's saved copy of its domain, and its scales.
        const double fallback[8] = {d.XMin, d.XMax, d.YMin, d.YMax,
                                    d.DX,   d.DY,   d.xscalestore, d.yscalestore};
        std::copy(std::begin(fallback), std::end(fallback), std::begin(domain));
    }
    r.xmin = domain[0];
    r.xmax = domain[1];
    r.ymin = domain[2];
    r.ymax = domain[3];
    r.xincrement = domain[4];
    r.yincrement = domain[5];
    r.xscalestore = domain[6];
    r.yscalestore = domain[7];
}

// section should be one of the two 3D names, since WriteGraph2DParams picks the fixed domain by
// that name. The projection mode is a separate argument because it is kept outside the record r.
void WriteGraph3DParams(SettingsStore &s, const QString &parent, const QString &section,
                        const TGraphParam3D &r, uint8_t projectionMode)
{
    // The 3D record passes for a 2D one here. Its 2D part goes directly under the section, with a
    // null background, so no background values are stored for 3D graphs.
    WriteGraph2DParams(s, parent, section, r, nullptr);
    const QString key = join(join(parent, section), Params3DKey);
    FieldWriter w(s, key);
    TGraphParam3D values = r; // the visit takes fields it could fill
    visit3DPart(values, r, w);
    w.Byte(L("CameraProjectionMode"), projectionMode, projectionMode);
    // Taken from the local copy because singleGroups needs a record it may point into; the
    // pointers hold until the function ends.
    const auto groups = singleGroups(values);
    // The groups are named one by one, so a new group has to be added here by hand, whereas the
    // reading loop picks it up from the enum. The order differs from the enum without harm, as
    // values are found by name.
    for (BinaryGroup b : {bgTarget, bgCamera, bgAngles, bgZoom, bgLight, bgGraduations,
                          bgGridPlanes, bgGradLabAngles, bgTitleAngles})
        for (const SingleValue &v : groups[b])
            s.WriteBinary(key, v.Name, doubleBytes(*v.Field));
}

void ReadGraph3DParams(SettingsStore &s, const QString &parent, const QString &section,
                       TGraphParam3D &r, uint8_t &projectionMode)
{
    GraphParamState &g = graphParams();
    const TGraphParam3D &d = g.GraphParam3DDefault;
    // The 2D part of the 3D default is the 2D default's; its domain is the 3D one.
    ReadGraph2DParams(s, parent, section, r, nullptr, &d);
    const QString key = join(join(parent, section), Params3DKey);
    FieldReader reader(s, key);
    visit3DPart(r, d, reader);
    const uint8_t defaultMode = g.GraphParam3DExtDefault.ProjectionMode;
    // Read apart from visit3DPart, because the mode lives in another record with a default of its
    // own.
    reader.Byte(L("CameraProjectionMode"), projectionMode, defaultMode);
    // The camera has five projection styles.
    if (projectionMode > 4)
        projectionMode = defaultMode;
    // Without the Params3D key the floats of the 3D part stay as r had them; only the plain values
    // and the mode have been set to defaults.
    if (!keyExists(s, key))
        return;
    // A copy, because singleGroups takes a record it could change and the shared default is const
    // here.
    TGraphParam3D designDefaults = d;
    const auto fields = singleGroups(r);
    const auto defaults = singleGroups(designDefaults);
    // Runs in enum order, so the camera position is in r by the time the angles' turn comes.
    for (int b = 0; b < BinaryGroupCount; ++b) {
        // Has to come directly before the angle group is read: the conversion stores the angles,
        // and the read below then picks them up like any others.
        if (b == bgAngles)
            convertCameraUp(s, key, r);
        readSingleGroup(s, key, fields[b], defaults[b]);
    }
}

// Writes both records through one store and flushes once, so the result covers the pair. Saving
// may also clear BKG_BKG in the live backgrounds, through the window check.
bool SaveGraph2DSettings()
{
    GraphParamState &g = graphParams();
    SettingsStore s;
    WriteGraph2DParams(s, GraphKey, MainSection, g.GraphParam, &g.GraphBackground);
    WriteGraph2DParams(s, GraphKey, CloneSection, g.GraphParamClone, &g.GraphBackgroundClone);
    return s.Flush();
}

bool SaveGraph3DSettings()
{
    GraphParamState &g = graphParams();
    SettingsStore s;
    // The projection mode comes from the Ext record that belongs to the same graph; main and clone
    // must not be crossed.
    WriteGraph3DParams(s, Graph3DKey, Main3DSection, g.GraphParam3D, g.GraphParam3DExt.ProjectionMode);
    WriteGraph3DParams(s, Graph3DKey, Clone3DSection, g.GraphParam3DClone,
                       g.GraphParam3DExtClone.ProjectionMode);
    return s.Flush();
}

// Overwrites the shared main and clone records in place. No defaults are passed, so the ones in
// graphParams() are used.
void LoadGraph2DSettings()
{
    GraphParamState &g = graphParams();
    SettingsStore s;
    ReadGraph2DParams(s, GraphKey, MainSection, g.GraphParam, &g.GraphBackground);
    ReadGraph2DParams(s, GraphKey, CloneSection, g.GraphParamClone, &g.GraphBackgroundClone);
}

void LoadGraph3DSettings()
{
    GraphParamState &g = graphParams();
    SettingsStore s;
    ReadGraph3DParams(s, Graph3DKey, Main3DSection, g.GraphParam3D, g.GraphParam3DExt.ProjectionMode);
    ReadGraph3DParams(s, Graph3DKey, Clone3DSection, g.GraphParam3DClone,
                      g.GraphParam3DExtClone.ProjectionMode);
    // The conversion of an older camera layout is written back when the store closes.
    s.Flush();
}

void LoadKeptGraphSettings()
{
    // With the option off, the records in memory are left exactly as they are.
    if (!options().BSAVEGRAPHPARAM)
        return;
    LoadGraph2DSettings();
    LoadGraph3DSettings();
}

bool SaveKeptGraphSettings()
{
    // Having nothing to save counts as success, so a caller does not take a switched-off option
    // for a failed write.
    if (!options().BSAVEGRAPHPARAM)
        return true;
    // The 2D result is kept aside and tested last, so the 3D settings are saved even when the 2D
    // save fails. With the operands of && exchanged, such a failure would skip the 3D save.
    const bool saved2D = SaveGraph2DSettings();
    return SaveGraph3DSettings() && saved2D;
}

} // namespace jorvane
