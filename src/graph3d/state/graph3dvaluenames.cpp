/*
 * Turns a parameter name and a value, both given as text, into one setter call on the state of a
 * 3D window. A static map, filled on first use, binds each name to a closure that parses the text
 * as the kind its setter takes, checks the range and only then calls the setter. A text that does
 * not parse therefore leaves the state as it was. The names that exist per axis are generated from
 * patterns for X, Y and Z and carry the axis as 0, 1 or 2. Setting and listing both read that one
 * map, so they agree on what exists.
 */
#include "graph3d/state/graph3dvaluenames.h"

#include "common/text/numberformat.h"
#include "graph3d/state/graph3dstate.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace jorvane {

namespace {

using TSetter = std::function<bool(TGraph3DState &, const QString &)>;

// The 32-bit limits are held as 64-bit values so that readInteger compares before anything is
// narrowed.
constexpr qint64 Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr qint64 Int32Max = std::numeric_limits<std::int32_t>::max();
// Colours are 32-bit values; written in hexadecimal they may use the top bit (system colours).
constexpr qint64 ColourMax = 0xFFFFFFFFLL;

// Spaces around the word and its case do not matter, so " TRUE " reads as true. Other words and an
// empty text fail and leave v untouched.
bool readBool(const QString &t, bool &v)
{
    const QString s = t.trimmed().toLower();
    if (s == QLatin1String("1") || s == QLatin1String("true"))
        v = true;
    else if (s == QLatin1String("0") || s == QLatin1String("false"))
        v = false;
    else
        return false;
    return true;
}

// Parses in 64 bits and checks the bounds, both inclusive, afterwards. v is written even when the
// result is false, so a caller may use it only after a true.
bool readInteger(const QString &t, qint64 &v, qint64 low, qint64 high)
{
    const QString s = t.trimmed();
    bool ok = false;
    // The prefix must come first: "-0x10" takes the decimal branch and fails there. "0x80000000"
    // reads as 2147483648, which fits a colour but is refused where the upper bound is Int32Max.
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = qint64(s.mid(2).toULongLong(&ok, 16));
    else
        v = s.toLongLong(&ok, 10);
    return ok && v >= low && v <= high;
}

// The comma is tried only when reading with the point has failed, so a text that reads both ways
// keeps its meaning with the point.
bool readReal(const QString &t, double &v)
{
    const QString s = t.trimmed();
    return ParseReal(s, v, QLatin1Char('.')) || ParseReal(s, v, QLatin1Char(','));
}

// T is deduced from the setter's own parameter, so one template serves setters whatever type they
// take the Boolean as. The local v keeps a failed reading away from the state.
template <class T> TSetter boolSetter(void (TGraph3DState::*set)(T))
{
    return [set](TGraph3DState &s, const QString &t) {
        bool v = false;
        if (!readBool(t, v))
            return false;
        (s.*set)(v);
        return true;
    };
}

// The bounds must lie within T, because the cast after the check would otherwise drop high bits
// without notice. With 0 to 255, a text of "256" is refused rather than stored as 0.
template <class T> TSetter integerSetter(void (TGraph3DState::*set)(T), qint64 low, qint64 high)
{
    return [set, low, high](TGraph3DState &s, const QString &t) {
        qint64 v = 0;
        if (!readInteger(t, v, low, high))
            return false;
        (s.*set)(T(v));
        return true;
    };
}

// The text is read in double precision and converted to the setter's type at the call, so a float
// setter receives the nearest float.
template <class T> TSetter realSetter(void (TGraph3DState::*set)(T))
{
    return [set](TGraph3DState &s, const QString &t) {
        double v = 0;
        if (!readReal(t, v))
            return false;
        (s.*set)(T(v));
        return true;
    };
}

// The range joins the signed and the unsigned way of writing 32 bits. The cast to an unsigned
// 32-bit value works modulo 2^32, so "-2147483633" and "0x8000000F" give the same colour.
TSetter colourSetter(void (TGraph3DState::*set)(TColor))
{
    return [set](TGraph3DState &s, const QString &t) {
        qint64 v = 0;
        if (!readInteger(t, v, Int32Min, ColourMax))
            return false;
        (s.*set)(TColor(std::uint32_t(v)));
        return true;
    };
}

// The lambda runs once, on the first call, and the language guards that initialisation against
// concurrent callers. Afterwards the table is const and only read, so the returned reference stays
// good until the program ends.
const std::map<QString, TSetter> &setters()
{
    static const std::map<QString, TSetter> table = [] {
        using S = TGraph3DState;
        std::map<QString, TSetter> m;
        // Assigning through the index means that a name added twice silently keeps the later
        // setter.
        auto add = [&m](const char *name, TSetter setter) { m[QLatin1String(name)] = std::move(setter); };
        add("XMin", realSetter(&S::SetXMin));
        add("XMax", realSetter(&S::SetXMax));
        add("YMin", realSetter(&S::SetYMin));
        add("YMax", realSetter(&S::SetYMax));
        add("DX", realSetter(&S::SetDX));
        add("DY", realSetter(&S::SetDY));
        add("BShowRepere", boolSetter(&S::SetBShowRepere));
        add("GraphBackColor", colourSetter(&S::SetGraphBackColor));
        add("CameraProjectionMode", integerSetter(&S::SetCameraProjectionMode, 0, 255));
        add("TargetPositionX", realSetter(&S::SetTargetPositionX));
        add("TargetPositionY", realSetter(&S::SetTargetPositionY));
        add("TargetPositionZ", realSetter(&S::SetTargetPositionZ));
        add("CameraPositionX", realSetter(&S::SetCameraPositionX));
        add("CameraPositionY", realSetter(&S::SetCameraPositionY));
        add("CameraPositionZ", realSetter(&S::SetCameraPositionZ));
        add("CameraDirectionX", realSetter(&S::SetCameraDirectionX));
        add("CameraDirectionY", realSetter(&S::SetCameraDirectionY));
        add("CameraDirectionZ", realSetter(&S::SetCameraDirectionZ));
        add("CameraAnglesTeta", realSetter(&S::SetCameraAnglesTeta));
        add("CameraAnglesPhi", realSetter(&S::SetCameraAnglesPhi));
        add("CameraAnglesPsi", realSetter(&S::SetCameraAnglesPsi));
        add("CameraScale", realSetter(&S::SetCameraScale));
        add("LightSourceConstAttenuation", realSetter(&S::SetLightSourceConstAttenuation));
        add("LightSourceDiffuseColor", colourSetter(&S::SetLightSourceDiffuseColor));
        add("LightSourcex", realSetter(&S::SetLightSourcex));
        add("LightSourcey", realSetter(&S::SetLightSourcey));
        add("LightSourcez", realSetter(&S::SetLightSourcez));
        add("LightSourcepx", realSetter(&S::SetLightSourcepx));
        add("LightSourcepy", realSetter(&S::SetLightSourcepy));
        add("LightSourcepz", realSetter(&S::SetLightSourcepz));
        add("LightSourceShining", boolSetter(&S::SetLightSourceShining));
        add("LightSourceLightStyle", integerSetter(&S::SetLightSourceLightStyle, 0, 255));
        // The groups of each axis: the setter takes the axis first.
        using TAxisSetter = std::function<bool(TGraph3DState &, int, const QString &)>;
        // The axis factories leave the axis open: they return a closure of three arguments, and
        // the loop at the end binds the axis to get the two arguments the table wants.
        auto axisBool = [](void (S::*set)(int, bool)) -> TAxisSetter {
            return [set](S &s, int a, const QString &t) {
                bool v = false;
                if (!readBool(t, v))
                    return false;
                (s.*set)(a, v);
                return true;
            };
        };
        auto axisInt = [](void (S::*set)(int, std::int32_t)) -> TAxisSetter {
            return [set](S &s, int a, const QString &t) {
                qint64 v = 0;
                if (!readInteger(t, v, Int32Min, Int32Max))
                    return false;
                (s.*set)(a, std::int32_t(v));
                return true;
            };
        };
        auto axisByte = [](void (S::*set)(int, std::uint8_t)) -> TAxisSetter {
            return [set](S &s, int a, const QString &t) {
                qint64 v = 0;
                if (!readInteger(t, v, 0, 255))
                    return false;
                (s.*set)(a, std::uint8_t(v));
                return true;
            };
        };
        // Takes the same range as colourSetter, so a colour is written alike with or without an
        // axis.
        auto axisColour = [](void (S::*set)(int, TColor)) -> TAxisSetter {
            return [set](S &s, int a, const QString &t) {
                qint64 v = 0;
                if (!readInteger(t, v, Int32Min, ColourMax))
                    return false;
                (s.*set)(a, TColor(std::uint32_t(v)));
                return true;
            };
        };
        auto axisReal = [](void (S::*set)(int, float)) -> TAxisSetter {
            return [set](S &s, int a, const QString &t) {
                double v = 0;
                if (!readReal(t, v))
                    return false;
                (s.*set)(a, float(v));
                return true;
            };
        };
        // A text has nothing to parse, so this kind cannot fail. It is passed on untrimmed, and an
        // empty text is a value like the others.
        auto axisText = [](void (S::*set)(int, const QString &)) -> TAxisSetter {
            return [set](S &s, int a, const QString &t) {
                (s.*set)(a, t);
                return true;
            };
        };
        // "%1" marks the place of the axis letter. Each factory accepts one exact setter
        // signature, so a setter of another kind does not compile here; a wrong setter with the
        // same signature does, and needs a careful eye.
        const std::pair<const char *, TAxisSetter> groups[] = {
            {"Axe%1Visible", axisBool(&S::SetAxeVisible)},
            {"Axe%1Thick", axisInt(&S::SetAxeThick)},
            {"Axe%1Color", axisColour(&S::SetAxeColor)},
            {"GradAxe%1Visible", axisBool(&S::SetGradAxeVisible)},
            {"GradAxe%1Length", axisInt(&S::SetGradAxeLength)},
            {"GradAxe%1Thick", axisInt(&S::SetGradAxeThick)},
            {"GradAxe%1GradType", axisByte(&S::SetGradAxeGradType)},
            {"GradAxe%1Color", axisColour(&S::SetGradAxeColor)},
            {"GradAxe%1Min", axisReal(&S::SetGradAxeMin)},
            {"GradAxe%1Max", axisReal(&S::SetGradAxeMax)},
            {"GradAxe%1Step", axisReal(&S::SetGradAxeStep)},
            {"GradAxe%1BothSide", axisBool(&S::SetGradAxeBothSide)},
            {"LabelsAxe%1Visible", axisBool(&S::SetLabelsAxeVisible)},
            {"LabelsAxe%1PolName", axisText(&S::SetLabelsAxePolName)},
            {"LabelsAxe%1Size", axisInt(&S::SetLabelsAxeSize)},
            {"LabelsAxe%1Style", axisByte(&S::SetLabelsAxeStyle)},
            {"LabelsAxe%1DX", axisInt(&S::SetLabelsAxeDX)},
            {"LabelsAxe%1DY", axisInt(&S::SetLabelsAxeDY)},
            {"LabelsAxe%1Color", axisColour(&S::SetLabelsAxeColor)},
            {"GradLabAngles%1GradTeta", axisReal(&S::SetGradLabAnglesGradTeta)},
            {"GradLabAngles%1LabPhi", axisReal(&S::SetGradLabAnglesLabPhi)},
            {"GradLabAngles%1LabPsi", axisReal(&S::SetGradLabAnglesLabPsi)},
            {"TextAxe%1Value", axisText(&S::SetTextAxeValue)},
            {"TextAxe%1Visible", axisBool(&S::SetTextAxeVisible)},
            {"TextAxe%1PolName", axisText(&S::SetTextAxePolName)},
            {"TextAxe%1Size", axisInt(&S::SetTextAxeSize)},
            {"TextAxe%1Style", axisByte(&S::SetTextAxeStyle)},
            {"TextAxe%1DX", axisInt(&S::SetTextAxeDX)},
            {"TextAxe%1DY", axisInt(&S::SetTextAxeDY)},
            {"TextAxe%1Color", axisColour(&S::SetTextAxeColor)},
            {"TextAxe%1Phi", axisReal(&S::SetTextAxePhi)},
            {"TextAxe%1Psi", axisReal(&S::SetTextAxePsi)},
            {"Grid%1Visible", axisBool(&S::SetGrid3DVisible)},
            {"Grid%1Thick", axisInt(&S::SetGrid3DThick)},
            {"Grid%1PositionAlongPerpAxe", axisReal(&S::SetGrid3DPositionAlongPerpAxe)},
            {"Grid%1Color", axisColour(&S::SetGrid3DColor)},
        };
        const char *letters[3] = {"X", "Y", "Z"};
        // Each pattern yields three entries: "GradAxe%1Step" with a = 2 becomes "GradAxeZStep",
        // which calls SetGradAxeStep with axis 2.
        for (const auto &g : groups)
            for (int a = 0; a < 3; ++a) {
                // The closure owns a copy of the setter, because groups is a local array that is
                // gone once the table is built. A captured reference would dangle.
                const TAxisSetter set = g.second;
                m[QString::fromLatin1(g.first).arg(QLatin1String(letters[a]))] =
                    [set, a](S &s, const QString &t) { return set(s, a, t); };
            }
        return m;
    }();
    return table;
}

} // namespace

// The name must match exactly, case and spaces included. The setter runs only when the name was
// found, and its own result then tells whether the value was read.
bool SetGraph3DParameter(TGraph3DState &state, const QString &name, const QString &value)
{
    const auto &table = setters();
    const auto it = table.find(name);
    return it != table.end() && it->second(state, value);
}

// The names come in the order of the map's keys, by character code and not in the order they were
// added. Capitals sort before small letters, so "LightSourceShining" precedes "LightSourcepx".
QStringList Graph3DParameterNames()
{
    QStringList names;
    for (const auto &entry : setters())
        names << entry.first;
    return names;
}

} // namespace jorvane
