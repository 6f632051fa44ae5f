/*
 * Copies the live text and hint options into the records a document holds, and puts such records
 * back. Copying out takes the values unchecked, while restoring tests colours, sizes and font
 * names one by one, so a refused value leaves just its own option as it was. Both text directions
 * walk the same colour table. Each restore writes straight into the shared options and ends by
 * bringing the entry fonts or the hint display in line with what was kept.
 */
#include "settings/documentoptions.h"

#include "platform/fontlist.h"
#include "settings/optionfields.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

void takeColor(int &to, int32_t v)
{
    if (IsStoredColor(v))
        to = v;
}
void takeSize(int &to, int32_t v)
{
    // Both ends count: 1 and 400 are taken, while 0 and 401 leave the size already in place.
    if (v >= 1 && v <= 400)
        to = v;
}
void takeName(QString &to, const QString &v)
{
    // The trimming serves the test alone: a name of three blanks is refused, but one with a
    // leading blank is stored with that blank.
    if (!v.trimmed().isEmpty())
        to = v;
}

// Pairs an option with its document field through member pointers, so one loop can copy in either
// direction.
struct TextColor {
    int TextOptions::*Option;
    int32_t TDocumentTextOptions::*Field;
};
// A colour added here is saved and restored at once. Each row must name the same colour twice, as
// a crossed pair would still compile.
const TextColor textColors[] = {
    {&TextOptions::COLBKG_FRAPPE, &TDocumentTextOptions::COLBKG_FRAPPE},
    {&TextOptions::COLTXT_FRAPPE, &TDocumentTextOptions::COLTXT_FRAPPE},
    {&TextOptions::COLBKG_ANA, &TDocumentTextOptions::COLBKG_ANA},
    {&TextOptions::COLTXT_ANAOPVAL, &TDocumentTextOptions::COLTXT_ANAOPVAL},
    {&TextOptions::COLTXT_ANAREVAL, &TDocumentTextOptions::COLTXT_ANAREVAL},
    {&TextOptions::COLTXT_ANAIMVAL, &TDocumentTextOptions::COLTXT_ANAIMVAL},
    {&TextOptions::COLTXT_ANAERR, &TDocumentTextOptions::COLTXT_ANAERR},
    {&TextOptions::COLBKG_PAJOUT, &TDocumentTextOptions::COLBKG_PAJOUT},
    {&TextOptions::COLTXT_PAJOUT, &TDocumentTextOptions::COLTXT_PAJOUT},
    {&TextOptions::COLTXT_RAPPEL, &TDocumentTextOptions::COLTXT_RAPPEL},
    {&TextOptions::COLBKG_SUPERPO, &TDocumentTextOptions::COLBKG_SUPERPO},
    {&TextOptions::COLTXT_SUPERPO, &TDocumentTextOptions::COLTXT_SUPERPO},
};

} // namespace

TDocumentTextOptions DocumentTextOptions()
{
    const TextOptions &t = textOptions();
    TDocumentTextOptions d;
    d.POLNAME_ALL = t.POLNAME_ALL;
    d.POLSIZE_ALL = t.POLSIZE_ALL;
    // The character set is worked out from the font name at each call, then cut to the 8 bits the
    // document field has.
    d.Charset = uint8_t(SystemFontList().GetFontCharset(t.POLNAME_ALL));
    d.POLSTYLE_ALL = t.POLSTYLE_ALL;
    for (const TextColor &c : textColors)
        d.*c.Field = t.*c.Option;
    d.BCOLFUNCTION_SUPERPO = t.BCOLFUNCTION_SUPERPO;
    d.POLSTYLE_SUPERPO = t.POLSTYLE_SUPERPO;
    return d;
}

void RestoreDocumentTextOptions(const TDocumentTextOptions &d)
{
    TextOptions &t = textOptions();
    takeName(t.POLNAME_ALL, d.POLNAME_ALL);
    takeSize(t.POLSIZE_ALL, d.POLSIZE_ALL);
    // Only the four low style bits are kept: 0x1F comes in as 0x0F.
    t.POLSTYLE_ALL = d.POLSTYLE_ALL & 0x0F;
    for (const TextColor &c : textColors)
        takeColor(t.*c.Option, d.*c.Field);
    t.BCOLFUNCTION_SUPERPO = d.BCOLFUNCTION_SUPERPO;
    t.POLSTYLE_SUPERPO = d.POLSTYLE_SUPERPO & 0x0F;
    // Read from the options after the colour loop, not from d, so that a refused colour hands on
    // the one kept.
    t.EntryFontColor = t.COLTXT_FRAPPE;
    t.RecallFontColor = t.COLTXT_RAPPEL;
    // The fonts too are built from t: with a stored size of 0, the entry font gets the size that
    // was in force before.
    ApplyFontStyle(t.EntryFont, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
    ApplyFontStyle(t.RecallFont, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
}

TDocumentHintOptions DocumentHintOptions()
{
    const HintOptions &h = hintOptions();
    TDocumentHintOptions d;
    d.BOPARGHINT = h.BOPARGHINT;
    d.OPARGHINT_COLBKG = h.OPARGHINT_COLBKG;
    d.OPARGHINT_COLTXT = h.OPARGHINT_COLTXT;
    d.OPARGHINT_SIZETXT = h.OPARGHINT_SIZETXT;
    d.OPARGHINT_POLNAME = h.OPARGHINT_POLNAME;
    d.BOPHINT = h.BOPHINT;
    d.OPHINT_COLBKG = h.OPHINT_COLBKG;
    d.OPHINT_COLTXT = h.OPHINT_COLTXT;
    d.OPHINT_SIZETXT = h.OPHINT_SIZETXT;
    d.OPHINT_POLNAME = h.OPHINT_POLNAME;
    d.BHINT = h.BHINT;
    d.HINT_COLBKG = h.HINT_COLBKG;
    d.HINT_COLTXT = h.HINT_COLTXT;
    d.HINT_SIZETXT = h.HINT_SIZETXT;
    return d;
}

void RestoreDocumentHintOptions(const TDocumentHintOptions &d)
{
    HintOptions &h = hintOptions();
    h.BOPARGHINT = d.BOPARGHINT;
    takeColor(h.OPARGHINT_COLBKG, d.OPARGHINT_COLBKG);
    takeColor(h.OPARGHINT_COLTXT, d.OPARGHINT_COLTXT);
    takeSize(h.OPARGHINT_SIZETXT, d.OPARGHINT_SIZETXT);
    takeName(h.OPARGHINT_POLNAME, d.OPARGHINT_POLNAME);
    h.BOPHINT = d.BOPHINT;
    takeColor(h.OPHINT_COLBKG, d.OPHINT_COLBKG);
    takeColor(h.OPHINT_COLTXT, d.OPHINT_COLTXT);
    takeSize(h.OPHINT_SIZETXT, d.OPHINT_SIZETXT);
    takeName(h.OPHINT_POLNAME, d.OPHINT_POLNAME);
    h.BHINT = d.BHINT;
    takeColor(h.HINT_COLBKG, d.HINT_COLBKG);
    takeColor(h.HINT_COLTXT, d.HINT_COLTXT);
    takeSize(h.HINT_SIZETXT, d.HINT_SIZETXT);
    // Comes last, so that it works from the complete set of restored values.
    ApplyHintDisplay();
}

} // namespace jorvane
