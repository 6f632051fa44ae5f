#include "settings/textoptions.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>

#include "platform/settingsstore.h"

namespace jorvane {

namespace {

const QString TextSection = QStringLiteral("TextOptions");
const QString HintSection = QStringLiteral("HintOptions");

// The tool-tip background of the system: pale yellow when no application runs yet.
int systemTooltipColor()
{
    if (qApp)
        return ColorIntFromColor(QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipBase));
    return ColorIntFromColor(QColor(255, 255, 225));
}

// Font sizes and style sets outside what a font can take keep their defaults.
int readSize(SettingsStore &s, const QString &sec, const QString &name, int def)
{
    const int v = s.ReadInteger(sec, name, def);
    return v >= 1 && v <= 400 ? v : def;
}

int readStyle(SettingsStore &s, const QString &sec, const QString &name, int def)
{
    const int v = s.ReadInteger(sec, name, def);
    return v >= 0 && v <= 15 ? v : def;
}

} // namespace

QColor ColorFromColorInt(int color)
{
    if (color < 0)
        return QColor();
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int ColorIntFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

void ApplyFontStyle(QFont &font, const QString &name, int pointSize, int styleBits)
{
    font.setFamily(name);
    font.setPointSize(pointSize);
    font.setBold(styleBits & fsBold);
    font.setItalic(styleBits & fsItalic);
    font.setUnderline(styleBits & fsUnderline);
    font.setStrikeOut(styleBits & fsStrikeOut);
}

TextOptions::TextOptions()
{
    ApplyFontStyle(EntryFont, POLNAME_ALL, POLSIZE_ALL, POLSTYLE_ALL);
    ApplyFontStyle(RecallFont, POLNAME_ALL, POLSIZE_ALL, POLSTYLE_ALL);
}

HintOptions::HintOptions() : HINT_COLBKG(systemTooltipColor()) {}

TextOptions &textOptions()
{
    static TextOptions state;
    return state;
}

HintOptions &hintOptions()
{
    static HintOptions state;
    return state;
}

void LoadTextOptions()
{
    SettingsStore s;
    TextOptions &t = textOptions();
    const TextOptions d;
    const QString &sec = TextSection;
    t.POLNAME_ALL = s.ReadString(sec, QStringLiteral("POLNAME_ALL"), d.POLNAME_ALL);
    if (t.POLNAME_ALL.trimmed().isEmpty())
        t.POLNAME_ALL = d.POLNAME_ALL;
    t.POLSIZE_ALL = readSize(s, sec, QStringLiteral("POLSIZE_ALL"), d.POLSIZE_ALL);
    t.POLSTYLE_ALL = readStyle(s, sec, QStringLiteral("POLSTYLE_ALL"), d.POLSTYLE_ALL);
    t.COLBKG_FRAPPE = s.ReadInteger(sec, QStringLiteral("COLBKG_FRAPPE"), d.COLBKG_FRAPPE);
    t.COLTXT_FRAPPE = s.ReadInteger(sec, QStringLiteral("COLTXT_FRAPPE"), d.COLTXT_FRAPPE);
    t.COLBKG_ANA = s.ReadInteger(sec, QStringLiteral("COLBKG_ANA"), d.COLBKG_ANA);
    t.COLTXT_ANAOPVAL = s.ReadInteger(sec, QStringLiteral("COLTXT_ANAOPVAL"), d.COLTXT_ANAOPVAL);
    t.COLTXT_ANAREVAL = s.ReadInteger(sec, QStringLiteral("COLTXT_ANAREVAL"), d.COLTXT_ANAREVAL);
    t.COLTXT_ANAIMVAL = s.ReadInteger(sec, QStringLiteral("COLTXT_ANAIMVAL"), d.COLTXT_ANAIMVAL);
    t.COLTXT_ANAERR = s.ReadInteger(sec, QStringLiteral("COLTXT_ANAERR"), d.COLTXT_ANAERR);
    t.COLBKG_PAJOUT = s.ReadInteger(sec, QStringLiteral("COLBKG_PAJOUT"), d.COLBKG_PAJOUT);
    t.COLTXT_PAJOUT = s.ReadInteger(sec, QStringLiteral("COLTXT_PAJOUT"), d.COLTXT_PAJOUT);
    t.COLBKG_RAPPEL = s.ReadInteger(sec, QStringLiteral("COLBKG_RAPPEL"), d.COLBKG_RAPPEL);
    t.COLTXT_RAPPEL = s.ReadInteger(sec, QStringLiteral("COLTXT_RAPPEL"), d.COLTXT_RAPPEL);
    t.RecallFontColor = t.COLTXT_RAPPEL;
    t.EntryFontColor = t.COLTXT_FRAPPE;
    t.RecallBackColor = t.COLBKG_RAPPEL;
    ApplyFontStyle(t.EntryFont, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
    ApplyFontStyle(t.RecallFont, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
    t.COLBKG_SUPERPO = s.ReadInteger(sec, QStringLiteral("COLBKG_SUPERPO"), d.COLBKG_SUPERPO);
    t.COLTXT_SUPERPO = s.ReadInteger(sec, QStringLiteral("COLTXT_SUPERPO"), d.COLTXT_SUPERPO);
    t.POLSTYLE_SUPERPO = readStyle(s, sec, QStringLiteral("POLSTYLE_SUPERPO"), d.POLSTYLE_SUPERPO);
    // A negative value stands for a missing one; only 1 switches the function colours on.
    const int superpo = s.ReadInteger(sec, QStringLiteral("BCOLFUNCTION_SUPERPO"), -1);
    t.BCOLFUNCTION_SUPERPO = superpo < 0 ? d.BCOLFUNCTION_SUPERPO : superpo == 1;
}

void SaveTextOptions()
{
    SettingsStore s;
    const TextOptions &t = textOptions();
    const QString &sec = TextSection;
    s.WriteString(sec, QStringLiteral("POLNAME_ALL"), t.POLNAME_ALL);
    s.WriteInteger(sec, QStringLiteral("POLSIZE_ALL"), t.POLSIZE_ALL);
    s.WriteInteger(sec, QStringLiteral("POLSTYLE_ALL"), t.POLSTYLE_ALL);
    s.WriteInteger(sec, QStringLiteral("COLBKG_FRAPPE"), t.COLBKG_FRAPPE);
    s.WriteInteger(sec, QStringLiteral("COLTXT_FRAPPE"), t.COLTXT_FRAPPE);
    s.WriteInteger(sec, QStringLiteral("COLBKG_ANA"), t.COLBKG_ANA);
    s.WriteInteger(sec, QStringLiteral("COLTXT_ANAOPVAL"), t.COLTXT_ANAOPVAL);
    s.WriteInteger(sec, QStringLiteral("COLTXT_ANAREVAL"), t.COLTXT_ANAREVAL);
    s.WriteInteger(sec, QStringLiteral("COLTXT_ANAIMVAL"), t.COLTXT_ANAIMVAL);
    s.WriteInteger(sec, QStringLiteral("COLTXT_ANAERR"), t.COLTXT_ANAERR);
    s.WriteInteger(sec, QStringLiteral("COLBKG_PAJOUT"), t.COLBKG_PAJOUT);
    s.WriteInteger(sec, QStringLiteral("COLTXT_PAJOUT"), t.COLTXT_PAJOUT);
    s.WriteInteger(sec, QStringLiteral("COLBKG_RAPPEL"), t.COLBKG_RAPPEL);
    s.WriteInteger(sec, QStringLiteral("COLTXT_RAPPEL"), t.COLTXT_RAPPEL);
    s.WriteInteger(sec, QStringLiteral("COLBKG_SUPERPO"), t.COLBKG_SUPERPO);
    s.WriteInteger(sec, QStringLiteral("COLTXT_SUPERPO"), t.COLTXT_SUPERPO);
    s.WriteInteger(sec, QStringLiteral("POLSTYLE_SUPERPO"), t.POLSTYLE_SUPERPO);
    s.WriteInteger(sec, QStringLiteral("BCOLFUNCTION_SUPERPO"), t.BCOLFUNCTION_SUPERPO ? 1 : 0);
}

void LoadHintOptions()
{
    SettingsStore s;
    HintOptions &h = hintOptions();
    const HintOptions d;
    const QString &sec = HintSection;
    auto readName = [&](const QString &name, const QString &def) {
        const QString v = s.ReadString(sec, name, def);
        return v.trimmed().isEmpty() ? def : v;
    };
    h.BOPLISTHINT = s.ReadBool(sec, QStringLiteral("BOPLISTHINT"), d.BOPLISTHINT);
    h.OPLISTHINT_COLBKG = s.ReadInteger(sec, QStringLiteral("OPLISTHINT_COLBKG"), d.OPLISTHINT_COLBKG);
    h.OPLISTHINT_COLTXT = s.ReadInteger(sec, QStringLiteral("OPLISTHINT_COLTXT"), d.OPLISTHINT_COLTXT);
    h.OPLISTHINT_COLSELECTED =
        s.ReadInteger(sec, QStringLiteral("OPLISTHINT_COLSELECTED"), d.OPLISTHINT_COLSELECTED);
    h.OPLISTHINT_SIZETXT = readSize(s, sec, QStringLiteral("OPLISTHINT_SIZETXT"), d.OPLISTHINT_SIZETXT);
    h.OPLISTHINT_POLNAME = readName(QStringLiteral("OPLISTHINT_POLNAME"), d.OPLISTHINT_POLNAME);
    h.OPLISTHINT_BLENDING = s.ReadBool(sec, QStringLiteral("OPLISTHINT_BLENDING"), d.OPLISTHINT_BLENDING);
    h.BOPARGHINT = s.ReadBool(sec, QStringLiteral("BOPARGHINT"), d.BOPARGHINT);
    h.OPARGHINT_COLBKG = s.ReadInteger(sec, QStringLiteral("OPARGHINT_COLBKG"), d.OPARGHINT_COLBKG);
    h.OPARGHINT_COLTXT = s.ReadInteger(sec, QStringLiteral("OPARGHINT_COLTXT"), d.OPARGHINT_COLTXT);
    h.OPARGHINT_SIZETXT = readSize(s, sec, QStringLiteral("OPARGHINT_SIZETXT"), d.OPARGHINT_SIZETXT);
    h.OPARGHINT_POLNAME = readName(QStringLiteral("OPARGHINT_POLNAME"), d.OPARGHINT_POLNAME);
    h.OPARGHINT_BLENDING = s.ReadBool(sec, QStringLiteral("OPARGHINT_BLENDING"), d.OPARGHINT_BLENDING);
    h.BOPHINT = s.ReadBool(sec, QStringLiteral("BOPHINT"), d.BOPHINT);
    h.OPHINT_COLBKG = s.ReadInteger(sec, QStringLiteral("OPHINT_COLBKG"), d.OPHINT_COLBKG);
    h.OPHINT_COLTXT = s.ReadInteger(sec, QStringLiteral("OPHINT_COLTXT"), d.OPHINT_COLTXT);
    h.OPHINT_SIZETXT = readSize(s, sec, QStringLiteral("OPHINT_SIZETXT"), d.OPHINT_SIZETXT);
    h.OPHINT_POLNAME = readName(QStringLiteral("OPHINT_POLNAME"), d.OPHINT_POLNAME);
    h.OPHINT_BLENDING = s.ReadBool(sec, QStringLiteral("OPHINT_BLENDING"), d.OPHINT_BLENDING);
    h.BHINT = s.ReadBool(sec, QStringLiteral("BHINT"), d.BHINT);
    h.HINT_COLBKG = s.ReadInteger(sec, QStringLiteral("HINT_COLBKG"), d.HINT_COLBKG);
    h.HINT_COLTXT = s.ReadInteger(sec, QStringLiteral("HINT_COLTXT"), d.HINT_COLTXT);
    h.HINT_SIZETXT = readSize(s, sec, QStringLiteral("HINT_SIZETXT"), d.HINT_SIZETXT);
    h.HINT_BLENDING = s.ReadBool(sec, QStringLiteral("HINT_BLENDING"), d.HINT_BLENDING);
    h.BHINTGRAPH2D = s.ReadBool(sec, QStringLiteral("BHINTGRAPH2D"), d.BHINTGRAPH2D);
    h.BHINTGRAPH3D = s.ReadBool(sec, QStringLiteral("BHINTGRAPH3D"), d.BHINTGRAPH3D);
    // Windows ask BHINT before showing their hints; the tool tips take the hint colour.
    const QColor back = ColorFromColorInt(h.HINT_COLBKG);
    if (qApp && back.isValid()) {
        QPalette pal = QToolTip::palette();
        pal.setColor(QPalette::ToolTipBase, back);
        QToolTip::setPalette(pal);
    }
}

void SaveHintOptions()
{
    SettingsStore s;
    const HintOptions &h = hintOptions();
    const QString &sec = HintSection;
    s.WriteBool(sec, QStringLiteral("BOPLISTHINT"), h.BOPLISTHINT);
    s.WriteInteger(sec, QStringLiteral("OPLISTHINT_COLBKG"), h.OPLISTHINT_COLBKG);
    s.WriteInteger(sec, QStringLiteral("OPLISTHINT_COLTXT"), h.OPLISTHINT_COLTXT);
    s.WriteInteger(sec, QStringLiteral("OPLISTHINT_COLSELECTED"), h.OPLISTHINT_COLSELECTED);
    s.WriteInteger(sec, QStringLiteral("OPLISTHINT_SIZETXT"), h.OPLISTHINT_SIZETXT);
    s.WriteString(sec, QStringLiteral("OPLISTHINT_POLNAME"), h.OPLISTHINT_POLNAME);
    s.WriteBool(sec, QStringLiteral("OPLISTHINT_BLENDING"), h.OPLISTHINT_BLENDING);
    s.WriteBool(sec, QStringLiteral("BOPARGHINT"), h.BOPARGHINT);
    s.WriteInteger(sec, QStringLiteral("OPARGHINT_COLBKG"), h.OPARGHINT_COLBKG);
    s.WriteInteger(sec, QStringLiteral("OPARGHINT_COLTXT"), h.OPARGHINT_COLTXT);
    s.WriteInteger(sec, QStringLiteral("OPARGHINT_SIZETXT"), h.OPARGHINT_SIZETXT);
    s.WriteString(sec, QStringLiteral("OPARGHINT_POLNAME"), h.OPARGHINT_POLNAME);
    s.WriteBool(sec, QStringLiteral("OPARGHINT_BLENDING"), h.OPARGHINT_BLENDING);
    s.WriteBool(sec, QStringLiteral("BOPHINT"), h.BOPHINT);
    s.WriteInteger(sec, QStringLiteral("OPHINT_COLBKG"), h.OPHINT_COLBKG);
    s.WriteInteger(sec, QStringLiteral("OPHINT_COLTXT"), h.OPHINT_COLTXT);
    s.WriteInteger(sec, QStringLiteral("OPHINT_SIZETXT"), h.OPHINT_SIZETXT);
    s.WriteString(sec, QStringLiteral("OPHINT_POLNAME"), h.OPHINT_POLNAME);
    s.WriteBool(sec, QStringLiteral("OPHINT_BLENDING"), h.OPHINT_BLENDING);
    s.WriteBool(sec, QStringLiteral("BHINT"), h.BHINT);
    s.WriteInteger(sec, QStringLiteral("HINT_COLBKG"), h.HINT_COLBKG);
    s.WriteInteger(sec, QStringLiteral("HINT_COLTXT"), h.HINT_COLTXT);
    s.WriteInteger(sec, QStringLiteral("HINT_SIZETXT"), h.HINT_SIZETXT);
    s.WriteBool(sec, QStringLiteral("HINT_BLENDING"), h.HINT_BLENDING);
    s.WriteBool(sec, QStringLiteral("BHINTGRAPH2D"), h.BHINTGRAPH2D);
    s.WriteBool(sec, QStringLiteral("BHINTGRAPH3D"), h.BHINTGRAPH3D);
}

} // namespace jorvane
