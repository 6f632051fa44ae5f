#pragma once
// Table-driven reading and writing of option records: one row per settings value, naming the
// value, its kind and the member that holds it. Reads check each value as the option dialogs
// would and keep the default of anything out of range.
#include <QString>
#include <initializer_list>

#include "common/text/fontstyles.h"
#include "platform/settingsstore.h"

namespace jorvane {

template <class S>
struct OptionField {
    enum Kind { Bool, Int, Size, Style, Name, Text, Color };
    const char *ValueName;
    Kind FieldKind;
    bool S::*B = nullptr;
    int S::*I = nullptr;
    QString S::*T = nullptr;

    static OptionField boolean(const char *n, bool S::*m) { return {n, Bool, m, nullptr, nullptr}; }
    static OptionField integer(const char *n, int S::*m) { return {n, Int, nullptr, m, nullptr}; }
    // A colour: 0x00BBGGRR, or one of the system colours (0xFF0000nn); anything else keeps the
    // default.
    static OptionField color(const char *n, int S::*m) { return {n, Color, nullptr, m, nullptr}; }
    // Font sizes 1..400 and style sets 0..15; anything else keeps the default.
    static OptionField size(const char *n, int S::*m) { return {n, Size, nullptr, m, nullptr}; }
    static OptionField style(const char *n, int S::*m) { return {n, Style, nullptr, m, nullptr}; }
    // A font name: an empty one keeps the default.
    static OptionField name(const char *n, QString S::*m) { return {n, Name, nullptr, nullptr, m}; }
    static OptionField text(const char *n, QString S::*m) { return {n, Text, nullptr, nullptr, m}; }
};

// The colours the colour dialogs can give: a plain colour or a system colour.
inline bool IsStoredColor(int v)
{
    constexpr int firstSystemColor = int(0xFF000000u - 0x100000000LL);
    return (v >= 0 && v <= 0xFFFFFF) || (v >= firstSystemColor && v <= firstSystemColor + 30);
}

template <class S>
void ReadOptionFields(SettingsStore &s, const QString &section, S &target, const S &def,
                      std::initializer_list<OptionField<S>> fields)
{
    for (const OptionField<S> &f : fields) {
        const QString n = QString::fromLatin1(f.ValueName);
        switch (f.FieldKind) {
        case OptionField<S>::Bool: target.*f.B = s.ReadBool(section, n, def.*f.B); break;
        case OptionField<S>::Int: target.*f.I = s.ReadInteger(section, n, def.*f.I); break;
        case OptionField<S>::Size: target.*f.I = s.ReadIntegerInRange(section, n, def.*f.I, 1, MaxOptionFontSize); break;
        case OptionField<S>::Style: target.*f.I = s.ReadIntegerInRange(section, n, def.*f.I, 0, 15); break;
        case OptionField<S>::Name: {
            const QString v = s.ReadString(section, n, def.*f.T);
            target.*f.T = v.trimmed().isEmpty() ? def.*f.T : v;
            break;
        }
        case OptionField<S>::Text: target.*f.T = s.ReadString(section, n, def.*f.T); break;
        case OptionField<S>::Color: {
            const int v = s.ReadInteger(section, n, def.*f.I);
            target.*f.I = IsStoredColor(v) ? v : def.*f.I;
            break;
        }
        }
    }
}

template <class S>
void WriteOptionFields(SettingsStore &s, const QString &section, const S &source,
                       std::initializer_list<OptionField<S>> fields)
{
    for (const OptionField<S> &f : fields) {
        const QString n = QString::fromLatin1(f.ValueName);
        switch (f.FieldKind) {
        case OptionField<S>::Bool: s.WriteBool(section, n, source.*f.B); break;
        case OptionField<S>::Int:
        case OptionField<S>::Color:
        case OptionField<S>::Size:
        case OptionField<S>::Style: s.WriteInteger(section, n, source.*f.I); break;
        case OptionField<S>::Name:
        case OptionField<S>::Text: s.WriteString(section, n, source.*f.T); break;
        }
    }
}

} // namespace jorvane
