/*
 * Keeps the look of entry texts and of the help bubbles in memory and moves it to and from the
 * settings. Each section has one shared state object, and field tables tie a settings name to a
 * member; reading and writing go through the same tables, so both sides agree on the names. After
 * a load, values derived from the stored ones are rebuilt: the two shared fonts, three copied
 * colours and the tool-tip palette. The other functions convert colour integers and style bits
 * into Qt's own types and hand the entry boxes a copy of the current look.
 */
#include "settings/textoptions.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>

#include "platform/apphints.h"
#include "platform/fontlist.h"
#include "platform/settingsstore.h"
#include "settings/optionfields.h"

namespace jorvane {

namespace {

// Loading and saving share these section names; a changed name would leave the options stored so
// far unread.
const QString TextSection = QStringLiteral("TextOptions");
const QString HintSection = QStringLiteral("HintOptions");

// The tool-tip background of the system: pale yellow when no application runs yet. Read
// once: the tool tips take the user's colour afterwards (ApplyHintDisplay), and the default
// must stay the system's.
int systemTooltipColor()
{
    // ColorIntFromColor gives no negative number, so -1 can mean "not read yet".
    static int first = -1;
    if (first >= 0)
        return first;
    // This fallback, 255 | 255 << 8 | 225 << 16 = 14811135, is not kept in first, so a later call
    // with a running application still reads the real colour.
    if (!qApp)
        return ColorIntFromColor(QColor(255, 255, 225));
    first = ColorIntFromColor(QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipBase));
    return first;
}

using TF = OptionField<TextOptions>;
using HF = OptionField<HintOptions>;

// Read in this order; the shared fonts are set between the first colours and the superposed ones.
const std::initializer_list<TF> textFontAndColours = {
    TF::name("POLNAME_ALL", &TextOptions::POLNAME_ALL),
    TF::size("POLSIZE_ALL", &TextOptions::POLSIZE_ALL),
    TF::style("POLSTYLE_ALL", &TextOptions::POLSTYLE_ALL),
    TF::color("COLBKG_FRAPPE", &TextOptions::COLBKG_FRAPPE),
    TF::color("COLTXT_FRAPPE", &TextOptions::COLTXT_FRAPPE),
    TF::color("COLBKG_ANA", &TextOptions::COLBKG_ANA),
    TF::color("COLTXT_ANAOPVAL", &TextOptions::COLTXT_ANAOPVAL),
    TF::color("COLTXT_ANAREVAL", &TextOptions::COLTXT_ANAREVAL),
    TF::color("COLTXT_ANAIMVAL", &TextOptions::COLTXT_ANAIMVAL),
    TF::color("COLTXT_ANAERR", &TextOptions::COLTXT_ANAERR),
    TF::color("COLBKG_PAJOUT", &TextOptions::COLBKG_PAJOUT),
    TF::color("COLTXT_PAJOUT", &TextOptions::COLTXT_PAJOUT),
    TF::color("COLBKG_RAPPEL", &TextOptions::COLBKG_RAPPEL),
    TF::color("COLTXT_RAPPEL", &TextOptions::COLTXT_RAPPEL),
};
// Kept apart from the first table because LoadTextOptions reads it in a second step. Both lists
// must be initialised directly from braces: the array behind an initializer_list lives as long as
// the list only then.
const std::initializer_list<TF> textSuperposed = {
    TF::color("COLBKG_SUPERPO", &TextOptions::COLBKG_SUPERPO),
    TF::color("COLTXT_SUPERPO", &TextOptions::COLTXT_SUPERPO),
    TF::style("POLSTYLE_SUPERPO", &TextOptions::POLSTYLE_SUPERPO),
};

// An option added here is both loaded and saved; no other place lists the stored hint options.
const std::initializer_list<HF> hintFields = {
    HF::boolean("BOPLISTHINT", &HintOptions::BOPLISTHINT),
    HF::color("OPLISTHINT_COLBKG", &HintOptions::OPLISTHINT_COLBKG),
    HF::color("OPLISTHINT_COLTXT", &HintOptions::OPLISTHINT_COLTXT),
    HF::color("OPLISTHINT_COLSELECTED", &HintOptions::OPLISTHINT_COLSELECTED),
    HF::size("OPLISTHINT_SIZETXT", &HintOptions::OPLISTHINT_SIZETXT),
    HF::name("OPLISTHINT_POLNAME", &HintOptions::OPLISTHINT_POLNAME),
    HF::boolean("OPLISTHINT_BLENDING", &HintOptions::OPLISTHINT_BLENDING),
    HF::boolean("BOPARGHINT", &HintOptions::BOPARGHINT),
    HF::color("OPARGHINT_COLBKG", &HintOptions::OPARGHINT_COLBKG),
    HF::color("OPARGHINT_COLTXT", &HintOptions::OPARGHINT_COLTXT),
    HF::size("OPARGHINT_SIZETXT", &HintOptions::OPARGHINT_SIZETXT),
    HF::name("OPARGHINT_POLNAME", &HintOptions::OPARGHINT_POLNAME),
    HF::boolean("OPARGHINT_BLENDING", &HintOptions::OPARGHINT_BLENDING),
    HF::boolean("BOPHINT", &HintOptions::BOPHINT),
    HF::color("OPHINT_COLBKG", &HintOptions::OPHINT_COLBKG),
    HF::color("OPHINT_COLTXT", &HintOptions::OPHINT_COLTXT),
    HF::size("OPHINT_SIZETXT", &HintOptions::OPHINT_SIZETXT),
    HF::name("OPHINT_POLNAME", &HintOptions::OPHINT_POLNAME),
    HF::boolean("OPHINT_BLENDING", &HintOptions::OPHINT_BLENDING),
    HF::boolean("BHINT", &HintOptions::BHINT),
    HF::color("HINT_COLBKG", &HintOptions::HINT_COLBKG),
    HF::color("HINT_COLTXT", &HintOptions::HINT_COLTXT),
    HF::size("HINT_SIZETXT", &HintOptions::HINT_SIZETXT),
    HF::boolean("HINT_BLENDING", &HintOptions::HINT_BLENDING),
    HF::boolean("BHINTGRAPH2D", &HintOptions::BHINTGRAPH2D),
    HF::boolean("BHINTGRAPH3D", &HintOptions::BHINTGRAPH3D),
};

} // namespace

// The lowest byte is red, unlike the usual RRGGBB order: 16711680 (0xFF0000) gives red 0, green 0,
// blue 255, a pure blue.
QColor ColorFromColorInt(int color)
{
    if (color < 0)
        return QColor();
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Alpha is dropped. An invalid QColor has components 0 and becomes 0, black, so a system colour
// does not survive the way through ColorFromColorInt and back.
int ColorIntFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// Sets or clears all four style flags, so nothing of the font's former style remains: styleBits 5
// gives bold and underlined, neither italic nor struck out. pointSize must be above 0; Qt refuses
// other sizes and keeps the old one.
void ApplyFontStyle(QFont &font, const QString &name, int pointSize, int styleBits)
{
    font.setFamily(name);
    font.setPointSize(pointSize);
    font.setBold(styleBits & fsBold);
    font.setItalic(styleBits & fsItalic);
    font.setUnderline(styleBits & fsUnderline);
    font.setStrikeOut(styleBits & fsStrikeOut);
}

// The member defaults are already in place when the body runs. Without these calls the two fonts
// would be the application's default font until the first LoadTextOptions, and again after
// reset().
TextOptions::TextOptions()
{
    ApplyFontStyle(EntryFont, POLNAME_ALL, POLSIZE_ALL, POLSTYLE_ALL);
    ApplyFontStyle(RecallFont, POLNAME_ALL, POLSIZE_ALL, POLSTYLE_ALL);
}

// HINT_COLBKG has no default in the class, so it must be set here. reset() comes through here too
// and brings back the system's colour, not the user's.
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
    // Fresh defaults rather than the current state: on a second load, a missing value must not
    // keep what the user changed in between.
    const TextOptions d;
    ReadOptionFields(s, TextSection, t, d, textFontAndColours);
    // The derived members have no settings value of their own, so they must follow the read of the
    // colours and the font they are copied from.
    t.RecallFontColor = t.COLTXT_RAPPEL;
    t.EntryFontColor = t.COLTXT_FRAPPE;
    t.RecallBackColor = t.COLBKG_RAPPEL;
    ApplyFontStyle(t.EntryFont, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
    ApplyFontStyle(t.RecallFont, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
    ReadOptionFields(s, TextSection, t, d, textSuperposed);
    // A negative value stands for a missing one; only 1 switches the function colours on.
    const int superpo = s.ReadInteger(TextSection, QStringLiteral("BCOLFUNCTION_SUPERPO"), -1);
    // Stored 0 or 2 gives false, 1 gives true, and -1 gives the default, which is true.
    t.BCOLFUNCTION_SUPERPO = superpo < 0 ? d.BCOLFUNCTION_SUPERPO : superpo == 1;
}

// The fonts and the copied colours are not written, since LoadTextOptions rebuilds them from the
// options stored here. The result is that of the final flush.
bool SaveTextOptions()
{
    SettingsStore s;
    const TextOptions &t = textOptions();
    WriteOptionFields(s, TextSection, t, textFontAndColours);
    WriteOptionFields(s, TextSection, t, textSuperposed);
    s.WriteInteger(TextSection, QStringLiteral("BCOLFUNCTION_SUPERPO"), t.BCOLFUNCTION_SUPERPO ? 1 : 0);
    return s.Flush();
}

void LoadHintOptions()
{
    SettingsStore s;
    HintOptions &h = hintOptions();
    // The temporary HintOptions supplies the defaults; its tool-tip colour was remembered by
    // systemTooltipColor, so it stays the system's even after ApplyHintDisplay has changed the
    // palette.
    ReadOptionFields(s, HintSection, h, HintOptions(), hintFields);
    ApplyHintDisplay();
}

void ApplyHintDisplay()
{
    const HintOptions &h = hintOptions();
    SetApplicationHints(h.BHINT);
    const QColor back = ColorFromColorInt(h.HINT_COLBKG);
    // A negative HINT_COLBKG gives an invalid colour, and the tool tips then keep the palette they
    // have.
    if (qApp && back.isValid()) {
        QPalette pal = QToolTip::palette();
        // Without a colour group, setColor covers active, inactive and disabled alike.
        pal.setColor(QPalette::ToolTipBase, back);
        QToolTip::setPalette(pal);
    }
}

bool SaveHintOptions()
{
    SettingsStore s;
    WriteOptionFields(s, HintSection, hintOptions(), hintFields);
    return s.Flush();
}

// Returns a snapshot: a later change of the options reaches an entry box only through a new call.
// The character set is not an option but is looked up from the font name each time.
TEntryLook EntryLookFromTextOptions()
{
    const TextOptions &t = textOptions();
    TEntryLook l;
    l.FontName = t.POLNAME_ALL;
    l.FontSize = t.POLSIZE_ALL;
    l.FontStyle = t.POLSTYLE_ALL;
    l.Charset = SystemFontList().GetFontCharset(t.POLNAME_ALL);
    l.COLBKG_FRAPPE = t.COLBKG_FRAPPE;
    l.COLTXT_FRAPPE = t.COLTXT_FRAPPE;
    l.COLBKG_ANA = t.COLBKG_ANA;
    l.COLTXT_ANAOPVAL = t.COLTXT_ANAOPVAL;
    l.COLTXT_ANAREVAL = t.COLTXT_ANAREVAL;
    l.COLTXT_ANAIMVAL = t.COLTXT_ANAIMVAL;
    l.COLTXT_ANAERR = t.COLTXT_ANAERR;
    return l;
}

} // namespace jorvane
