/*
 * Checks that text and hint options pass through a temporary settings file and that unusable
 * stored values give way to defaults. Loading does more than fill the stored fields: it also
 * builds the fonts and colours used for display and sets the application's hint switch. Tests
 * therefore change or reset the global objects, load, and then look at both the raw fields and
 * what was built from them.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../platform/qtapp.h"
#include "platform/apphints.h"
#include "platform/settingsstore.h"
#include "settings/textoptions.h"

using namespace jorvane;

namespace {

// Both option objects are global, so they are reset on the way in and on the way out, next to the
// redirection of the settings path.
class TextOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setSettingsFileForTests(dir.filePath(QStringLiteral("jorvane.ini")));
        textOptions().reset();
        hintOptions().reset();
    }
    void TearDown() override
    {
        setSettingsFileForTests(QString());
        textOptions().reset();
        hintOptions().reset();
    }
    void put(const QString &section, const QString &name, const QString &text)
    {
        SettingsStore s;
        s.WriteString(section, name, text);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(TextOptionsTest, FirstRunTypesBoldEightPointBlackOnWhite)
{
    textOptions().POLSIZE_ALL = 20;
    // 255 is pure red in this colour layout, so the black expected below shows that loading put
    // the default back.
    textOptions().COLTXT_FRAPPE = 255;
    LoadTextOptions();
    const TextOptions &t = textOptions();
    EXPECT_EQ(t.EntryFont.family(), QStringLiteral("Microsoft Sans Serif"));
    EXPECT_EQ(t.EntryFont.pointSize(), 8);
    EXPECT_TRUE(t.EntryFont.bold());
    EXPECT_FALSE(t.EntryFont.italic());
    EXPECT_EQ(ColorFromColorInt(t.EntryFontColor), QColor(Qt::black));
    EXPECT_EQ(ColorFromColorInt(t.COLBKG_FRAPPE), QColor(Qt::white));
    EXPECT_EQ(ColorFromColorInt(t.COLTXT_ANAERR), QColor(Qt::red));
    EXPECT_EQ(ColorFromColorInt(t.COLTXT_ANAOPVAL), QColor(Qt::blue));
    EXPECT_TRUE(t.BCOLFUNCTION_SUPERPO);
    EXPECT_EQ(t.POLSTYLE_SUPERPO, fsUnderline);
}

TEST_F(TextOptionsTest, FunctionColoursOfSuperposedEntries)
{
    struct Case {
        const char *stored;
        // Not every non-zero number is true: 5 gives false and -3 gives true. The unreadable text
        // follows the row that gave false, so its true is the default and not a leftover.
        bool expected;
    } cases[] = {{"5", false}, {"-3", true}, {"1", true}, {"0", false}, {"abc", true}};
    for (const Case &c : cases) {
        put(QStringLiteral("TextOptions"), QStringLiteral("BCOLFUNCTION_SUPERPO"), QString::fromLatin1(c.stored));
        LoadTextOptions();
        EXPECT_EQ(textOptions().BCOLFUNCTION_SUPERPO, c.expected) << c.stored;
    }
}

TEST_F(TextOptionsTest, KeptOptionsComeBackAndBadSizesKeepDefaults)
{
    TextOptions &t = textOptions();
    t.POLNAME_ALL = QStringLiteral("Courier");
    t.POLSIZE_ALL = 12;
    t.POLSTYLE_ALL = fsItalic | fsUnderline;
    t.COLTXT_RAPPEL = 0x00112233;
    t.COLBKG_RAPPEL = 0x00445566;
    t.BCOLFUNCTION_SUPERPO = false;
    SaveTextOptions();
    // Clears memory alone. The fonts and colours checked next must therefore be rebuilt from the
    // file.
    t.reset();
    LoadTextOptions();
    EXPECT_EQ(t.RecallFont.family(), QStringLiteral("Courier"));
    EXPECT_EQ(t.RecallFont.pointSize(), 12);
    EXPECT_TRUE(t.RecallFont.italic());
    EXPECT_TRUE(t.RecallFont.underline());
    EXPECT_FALSE(t.RecallFont.bold());
    // The lowest byte is red: 0x00112233 holds red 0x33, green 0x22 and blue 0x11.
    EXPECT_EQ(ColorFromColorInt(t.RecallFontColor), QColor(0x33, 0x22, 0x11));
    EXPECT_EQ(t.RecallBackColor, 0x00445566);
    EXPECT_FALSE(t.BCOLFUNCTION_SUPERPO);

    put(QStringLiteral("TextOptions"), QStringLiteral("POLSIZE_ALL"), QStringLiteral("0"));
    // Size 12 and italic with underline are still in memory here, so the 8 and the bold expected
    // below show that refused values are replaced by defaults, not left as they were.
    put(QStringLiteral("TextOptions"), QStringLiteral("POLSTYLE_ALL"), QStringLiteral("99"));
    LoadTextOptions();
    EXPECT_EQ(t.POLSIZE_ALL, 8);
    EXPECT_EQ(t.POLSTYLE_ALL, fsBold);
}

TEST_F(TextOptionsTest, HintOptionsRoundTrip)
{
    testApplication();
    HintOptions &h = hintOptions();
    EXPECT_EQ(h.OPLISTHINT_COLBKG, -16777211);
    // As 32 bits this number is 0xFF000005. It names a system colour and has no red, green and
    // blue of its own, so the conversion gives an invalid QColor.
    EXPECT_FALSE(ColorFromColorInt(h.OPLISTHINT_COLBKG).isValid()) << "a system colour";
    h.BHINT = false;
    h.OPHINT_SIZETXT = 14;
    h.OPARGHINT_POLNAME = QStringLiteral("Arial");
    h.HINT_COLBKG = 0x00FFFFFF;
    SaveHintOptions();
    h.reset();
    LoadHintOptions();
    EXPECT_FALSE(h.BHINT);
    EXPECT_FALSE(ApplicationHintsShown()) << "the application's hint switch follows BHINT";
    EXPECT_EQ(h.OPHINT_SIZETXT, 14);
    EXPECT_EQ(h.OPARGHINT_POLNAME, QStringLiteral("Arial"));
    EXPECT_EQ(h.HINT_COLBKG, 0x00FFFFFF);
    EXPECT_TRUE(h.BHINTGRAPH3D);
    // The load above switched hints off for the whole process, and resetting the options is not
    // relied on to undo that.
    SetApplicationHints(true);
}

TEST_F(TextOptionsTest, ColoursNoDialogGivesKeepTheirDefaults)
{
    const QString text = QStringLiteral("TextOptions"), hint = QStringLiteral("HintOptions");
    struct Case {
        QString section, name, stored;
        bool kept; // the stored value is taken
    } cases[] = {
        {text, QStringLiteral("COLTXT_FRAPPE"), QStringLiteral("16777215"), true},
        {text, QStringLiteral("COLBKG_ANA"), QStringLiteral("16777216"), false},
        {text, QStringLiteral("COLTXT_ANAERR"), QStringLiteral("-1"), false},
        {text, QStringLiteral("COLBKG_RAPPEL"), QStringLiteral("2147483647"), false},
        {hint, QStringLiteral("OPLISTHINT_COLBKG"), QStringLiteral("-16777201"), true}, // a system colour
        {hint, QStringLiteral("HINT_COLTXT"), QStringLiteral("-2147483648"), false},
    };
    for (const Case &c : cases)
        put(c.section, c.name, c.stored);
    LoadTextOptions();
    LoadHintOptions();
    const TextOptions dt;
    const HintOptions dh;
    const TextOptions &t = textOptions();
    const HintOptions &h = hintOptions();
    EXPECT_EQ(t.COLTXT_FRAPPE, 0xFFFFFF);
    EXPECT_EQ(t.COLBKG_ANA, dt.COLBKG_ANA);
    EXPECT_EQ(t.COLTXT_ANAERR, dt.COLTXT_ANAERR);
    EXPECT_EQ(t.COLBKG_RAPPEL, dt.COLBKG_RAPPEL);
    EXPECT_EQ(h.OPLISTHINT_COLBKG, -16777201);
    EXPECT_EQ(h.HINT_COLTXT, dh.HINT_COLTXT);
}
