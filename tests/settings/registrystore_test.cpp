/*
 * Runs the settings code against a throwaway ini file instead of the user's own settings. A test
 * writes raw text with put or fills the process-wide state objects, calls the Read, Load or Save
 * function concerned, then checks those objects, or the raw text through get. The state objects
 * and the settings path outlive a test, so the fixture resets them around it. Many tests first
 * move a field off its default, so that a default found after a read must have been put there by
 * that read.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QRect>
#include <QTemporaryDir>
#include <QToolBar>

#include "../platform/qtapp.h"
#include "common/program/options.h"
#include "numerics/precision.h"
#include "platform/messagedialog.h"
#include "platform/settingsstore.h"
#include "settings/registrystore.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

// Redirects the settings path before a test body runs and takes the redirection back before the
// temporary folder, a member, is deleted.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp at once and gtest skips the test body, so no test
        // writes settings before the path has been redirected.
        ASSERT_TRUE(dir.isValid());
        setSettingsFileForTests(dir.filePath(QStringLiteral("jorvane.ini")));
        setManifestPathForLook(QString());
        setOperatorNameCheck(nullptr);
        options().reset();
        evalState().reset();
        precisionParams().reset();
        directories().reset();
        formsPositions().reset();
    }
    void TearDown() override
    {
        setSettingsFileForTests(QString());
        setManifestPathForLook(QString());
        setOperatorNameCheck(nullptr);
        // Drops the dialog registrations that a test may have made. It also runs for tests that
        // registered nothing, and after one that has already freed them.
        FreeDontShowAgainStorage();
        options().reset();
        evalState().reset();
        precisionParams().reset();
        directories().reset();
    }
    void put(const QString &section, const QString &name, const QString &text)
    {
        // The store is local to this call, so the helper holds none open while the code under test
        // works on the same file.
        SettingsStore s;
        s.WriteString(section, name, text);
    }
    QString get(const QString &section, const QString &name)
    {
        SettingsStore s;
        // The marker tells a key that is absent from one stored as empty text. The deleted folder
        // test relies on this difference, because an empty string is a real stored value there.
        return s.ReadString(section, name, QStringLiteral("<missing>"));
    }
    QTemporaryDir dir;
};

const QString Conf = QStringLiteral("ConfOptions");

} // namespace

TEST_F(RegistryTest, EmptyStoreGivesDefaultsAndFirstRunEndsOnSave)
{
    // Every option away from its default first, so that reading must set it back.
    ConfOptions &o = options();
    o.BANIM = true;
    o.BMENUICONES = false;
    o.FGenText2 = QStringLiteral("zz");
    o.NMAXRECENTDOCFILE = 2;
    // Set to true so that the false expected below proves that a missing key is read as a first
    // run.
    o.BNOTFIRSTRUN = true;
    ReadConfOptions();
    EXPECT_FALSE(o.BNOTFIRSTRUN);
    EXPECT_FALSE(o.BANIM);
    EXPECT_TRUE(o.BMENUICONES);
    EXPECT_EQ(o.FGenText0, QStringLiteral("graph"));
    EXPECT_EQ(o.FGenText1, QStringLiteral("clon"));
    EXPECT_EQ(o.FGenText2, QStringLiteral("expr"));
    EXPECT_EQ(o.NMAXRECENTDOCFILE, 6);
    EXPECT_EQ(o.NMAXRECENTOPRFILE, 4);
    EXPECT_EQ(o.DRAGGINGMODE, 1);
    EXPECT_FALSE(o.BWINDOWSXPASPECT) << "no manifest beside the program";
    EXPECT_FALSE(evalState().BNumberModeReal);
    EXPECT_EQ(evalState().ComplexNumberString, QStringLiteral("i"));

    SaveConfOptions();
    // The save writes 1 although the flag in memory is still false: saving is what ends the first
    // run. The 6 checked next is the value that the read put back, not the 2 assigned at the top.
    EXPECT_EQ(get(Conf, QStringLiteral("BNOTFIRSTRUN")), QStringLiteral("1"));
    EXPECT_EQ(get(Conf, QStringLiteral("NMAXRECENTDOCFILE")), QStringLiteral("6"));
    ReadConfOptions();
    EXPECT_TRUE(o.BNOTFIRSTRUN);
}

TEST_F(RegistryTest, RunStartedWithADocumentLeavesFirstRunUnwritten)
{
    // A run opened on a document must not use up the first run. The key stays absent instead of
    // being written as 0, and the test above shows that an absent key reads as a first run.
    options().StartedWithDocument = true;
    SaveConfOptions();
    EXPECT_EQ(get(Conf, QStringLiteral("BNOTFIRSTRUN")), QStringLiteral("<missing>"));
}

TEST_F(RegistryTest, StoredValuesAreCheckedLikeTheConfigurationDialog)
{
    // Each text is refused for its own reason: a name starting with a digit, holding a space or
    // empty, a choice or list length out of range, or a word where a number belongs. The default
    // then replaces it. Refusal is decided value by value, so one bad entry does not stop the
    // others from being read.
    struct Case {
        const char *name;
        const char *stored;
    } cases[] = {
        {"FGenText0", "2graph"},     {"FGenText1", "c lon"},        {"FGenText2", ""},
        {"PRINT_QUALITY", "7"},      {"FILELOADEDATSTART", "3"},    {"NMAXRECENTDOCFILE", "0"},
        {"NMAXRECENTOPRFILE", "12"}, {"NMAXRECENTPICFILE", "abc"},  {"ComplexNumberString", "k"},
        {"BANIM", "abc"},
    };
    for (const Case &c : cases)
        put(Conf, QString::fromLatin1(c.name), QString::fromLatin1(c.stored));
    ReadConfOptions();
    // This refers to the global object, so the second ReadConfOptions further down shows through
    // it as well.
    const ConfOptions &o = options();
    EXPECT_EQ(o.FGenText0, QStringLiteral("graph"));
    EXPECT_EQ(o.FGenText1, QStringLiteral("clon"));
    EXPECT_EQ(o.FGenText2, QStringLiteral("expr"));
    EXPECT_EQ(o.PRINT_QUALITY, 0);
    EXPECT_EQ(o.FILELOADEDATSTART, 0);
    EXPECT_EQ(o.NMAXRECENTDOCFILE, 6);
    EXPECT_EQ(o.NMAXRECENTOPRFILE, 4);
    EXPECT_EQ(o.NMAXRECENTPICFILE, 4);
    EXPECT_EQ(evalState().ComplexNumberString, QStringLiteral("i"));
    EXPECT_FALSE(o.BANIM);

    // Valid values are taken; the name check can be the language's own.
    put(Conf, QStringLiteral("FGenText0"), QStringLiteral("courbe"));
    put(Conf, QStringLiteral("FGenText2"), QStringLiteral("sin"));
    put(Conf, QStringLiteral("NMAXRECENTPICFILE"), QStringLiteral("9"));
    put(Conf, QStringLiteral("ComplexNumberString"), QStringLiteral("j"));
    // A negative number counts as true here, while the unreadable text given to BANIM above fell
    // back to its default.
    put(Conf, QStringLiteral("BNUMBERMODEREAL"), QStringLiteral("-2"));
    // The installed check comes on top of the spelling rules. It refuses sin, so FGenText2 falls
    // back to expr, while courbe passes both. TearDown removes the check again.
    setOperatorNameCheck([](const QString &n) { return n != QLatin1String("sin"); });
    ReadConfOptions();
    EXPECT_EQ(o.FGenText0, QStringLiteral("courbe"));
    EXPECT_EQ(o.FGenText2, QStringLiteral("expr")) << "a predefined name is refused";
    EXPECT_EQ(o.NMAXRECENTPICFILE, 9);
    EXPECT_EQ(evalState().ComplexNumberString, QStringLiteral("j"));
    EXPECT_TRUE(evalState().BNumberModeReal);
}

TEST_F(RegistryTest, DraggingModeFollowsAntiAliasingAndLookFollowsManifest)
{
    // AntiAliasingOn has no stored value and is on by default, which forces DRAGGINGMODE to 1
    // whatever is stored. The stored look is likewise overruled, because no manifest path is set.
    put(Conf, QStringLiteral("DRAGGINGMODE"), QStringLiteral("0"));
    put(Conf, QStringLiteral("BWINDOWSXPASPECT"), QStringLiteral("1"));
    ReadConfOptions();
    EXPECT_EQ(options().DRAGGINGMODE, 1) << "anti-aliasing is on";
    EXPECT_FALSE(options().BWINDOWSXPASPECT);

    put(Conf, QStringLiteral("AntiAliasingOn"), QStringLiteral("0"));
    options().AntiAliasingOn = false;
    const QString manifest = dir.filePath(QStringLiteral("Jorvane2.1.exe.manifest"));
    // An empty file is enough, since the look depends on the manifest being there and not on what
    // it holds.
    QFile f(manifest);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    setManifestPathForLook(manifest);
    // The stored value now contradicts the manifest, so a true result can come from the file's
    // presence alone.
    put(Conf, QStringLiteral("BWINDOWSXPASPECT"), QStringLiteral("0"));
    ReadConfOptions();
    EXPECT_EQ(options().DRAGGINGMODE, 0);
    EXPECT_FALSE(options().AntiAliasingOn);
    EXPECT_TRUE(options().BWINDOWSXPASPECT);
}

TEST_F(RegistryTest, ShortenedRecentListDeletesTheEntriesBeyondIt)
{
    const QString sec = QStringLiteral("RecentJdfFileList");
    MRUListData six;
    // Counting from 1 matches the key names MRU1 to MRU6, and giving entry i the image index i
    // lets a wrong pairing show up.
    for (int i = 1; i <= 6; ++i) {
        six.Items << QStringLiteral("/doc/f%1.jdf").arg(i);
        six.ImageIndexes << i;
    }
    SaveMRUList(TMRUList::TBMRUListMain, six);
    EXPECT_EQ(get(sec, QStringLiteral("MRU6")), QStringLiteral("/doc/f6.jdf"));
    MRUListData four = six;
    // Items and ImageIndexes run in parallel, so both have to be cut to the same length.
    four.Items = four.Items.mid(0, 4);
    four.ImageIndexes = four.ImageIndexes.mid(0, 4);
    // Saving four entries must also delete keys 5 and 6 of both kinds. Otherwise the later load,
    // which asks for up to six, would bring f5 and f6 back.
    SaveMRUList(TMRUList::TBMRUListMain, four);
    for (const char *gone : {"MRU5", "MRU6", "MRUImIndex5", "MRUImIndex6"})
        EXPECT_EQ(get(sec, QString::fromLatin1(gone)), QStringLiteral("<missing>")) << gone;
    EXPECT_EQ(get(sec, QStringLiteral("MRU4")), QStringLiteral("/doc/f4.jdf"));
    EXPECT_EQ(get(sec, QStringLiteral("MRUImIndex4")), QStringLiteral("4"));

    // The second argument is an upper limit: asking for 6 gives the four stored entries, and
    // asking for 2 gives two of them.
    const MRUListData back = LoadMRUList(TMRUList::TBMRUListMain, 6);
    EXPECT_EQ(back.Items, four.Items);
    EXPECT_EQ(back.ImageIndexes, four.ImageIndexes);
    EXPECT_EQ(LoadMRUList(TMRUList::TBMRUListMain, 2).Items.size(), 2);
    EXPECT_EQ(MRUSection(TMRUList::TBMRUList1), QStringLiteral("RecentJopFileList"));
    EXPECT_EQ(MRUSection(TMRUList::TBMRUListImages), QStringLiteral("RecentImageFileList"));
}

TEST_F(RegistryTest, LastDirectoryOfFollowsTheLastFile)
{
    const QString existing = dir.path();
    const QString gone = dir.filePath(QStringLiteral("supprime"));
    // Without a last file the current directory wins, and the default is used when that is empty
    // too. With a last file its own folder is the answer if it exists, otherwise an empty string:
    // a.jdf has no folder part and gives an empty string, while /a.jdf gives the root.
    struct Case {
        QString last, def, current, expected;
    } cases[] = {
        {QString(), QStringLiteral("/perso"), QStringLiteral("/cur"), QStringLiteral("/cur")},
        {QString(), QStringLiteral("/perso"), QString(), QStringLiteral("/perso")},
        {existing + QStringLiteral("/a.jdf"), QStringLiteral("/perso"), QStringLiteral("/cur"), existing},
        {gone + QStringLiteral("/a.jdf"), QStringLiteral("/perso"), QStringLiteral("/cur"), QString()},
        {QStringLiteral("a.jdf"), QStringLiteral("/perso"), QStringLiteral("/cur"), QString()},
        {QStringLiteral("/a.jdf"), QStringLiteral("/perso"), QStringLiteral("/cur"), QStringLiteral("/")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LastDirectoryOf(c.last, c.def, c.current), c.expected) << c.last.toStdString();
}

TEST_F(RegistryTest, DeletedFolderIsWrittenEmptyAndReadAsPersonalFolder)
{
    DirectoriesState &d = directories();
    d.PersonalFolder = QStringLiteral("/home/u/Documents");
    // Gives each kind of file a known folder, so that Tables, which the test does not touch again,
    // shows the plain case.
    d.Folders.fill(d.PersonalFolder);
    // The file x.jdf is not created. Its folder exists, and that is enough for the folder to be
    // stored.
    d.lastUsedFile(FileKind::Documents) = dir.filePath(QStringLiteral("x.jdf"));
    d.lastUsedFile(FileKind::Pictures) = dir.filePath(QStringLiteral("gone/p.bmp"));
    d.folder(FileKind::Videos) = QStringLiteral("/videos");
    SaveDirectories();
    EXPECT_EQ(get(QStringLiteral("Directories"), QStringLiteral("Documents")), dir.path());
    EXPECT_EQ(get(QStringLiteral("Directories"), QStringLiteral("Pictures")), QString());
    EXPECT_EQ(get(QStringLiteral("Directories"), QStringLiteral("Videos")), QStringLiteral("/videos"));
    // Overwrites the folders in memory, so that the values checked below must come from
    // LoadDirectories. Pictures was stored empty because its folder is gone, and empty text is
    // read back as PersonalFolder.
    d.Folders.fill(QStringLiteral("?"));
    LoadDirectories();
    EXPECT_EQ(d.folder(FileKind::Pictures), QStringLiteral("/home/u/Documents"));
    EXPECT_EQ(d.folder(FileKind::Documents), dir.path());
    EXPECT_EQ(d.folder(FileKind::Tables), QStringLiteral("/home/u/Documents"));
}

TEST_F(RegistryTest, TexturesAreRewrittenWholeAndReadWithinTheirCount)
{
    SaveTexturesList({{QStringLiteral("a.bmp"), false}, {QStringLiteral("b.bmp"), true}, {QStringLiteral("c.bmp"), false}});
    // The second, shorter save must clear what the first one left. Numbering starts at 0, so with
    // a single entry texture1 has to be absent.
    SaveTexturesList({{QStringLiteral("d.bmp"), true}});
    EXPECT_EQ(get(QStringLiteral("textures/texture1"), QStringLiteral("File")), QStringLiteral("<missing>"));
    EXPECT_EQ(get(QStringLiteral("textures/texturesnumber"), QStringLiteral("number")), QStringLiteral("1"));
    // A count larger than the entries present reads only what is there.
    put(QStringLiteral("textures/texturesnumber"), QStringLiteral("number"), QStringLiteral("1000000"));
    const QList<TextureEntry> back = LoadTexturesList();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].File, QStringLiteral("d.bmp"));
    EXPECT_TRUE(back[0].IsUser);
}

TEST_F(RegistryTest, OperatorListWindowAndWindowGeometry)
{
    // An empty dock owner comes back as a plus sign, and the width of 300 is kept as given.
    SaveOperatorListWindowState(QString(), true, 300, false);
    OperatorListWindowState st = LoadOperatorListWindowState();
    EXPECT_EQ(st.CurrentDockOwner, QStringLiteral("+"));
    EXPECT_EQ(st.WIDTH, 300);
    EXPECT_TRUE(st.VISIBLE);
    // With a named dock owner and true as the last argument, the width comes back as 296, 4 less
    // than the 300 passed in.
    SaveOperatorListWindowState(QStringLiteral("TBDockListeOperateurs"), true, 300, true);
    EXPECT_EQ(LoadOperatorListWindowState().WIDTH, 296);

    // With the flag set, the third argument is taken off and 1 added: 900 - 200 + 1 = 701. With
    // the flag clear, the width is stored unchanged.
    EXPECT_EQ(CalculatorWidthToStore(900, true, 200), 701);
    EXPECT_EQ(CalculatorWidthToStore(900, false, 200), 900);

    formsPositions().JorvaneWidth = 701;
    formsPositions().JorvaneTBToolWindow1Height = 50; // no view of all entries: not written
    SaveFormsPositions();
    // Clears the copy in memory, so that 701 can come from the store alone, while the height of 50
    // that was not written gives way to the default 81.
    formsPositions().reset();
    LoadFormsPositions();
    EXPECT_EQ(formsPositions().JorvaneWidth, 701);
    EXPECT_EQ(formsPositions().JorvaneTBToolWindow1Height, 81);
    EXPECT_EQ(formsPositions().JorvaneHeight, 518);
}

TEST_F(RegistryTest, WindowSizesNoScreenCanHoldKeepTheirDefaults)
{
    const QString sec = QStringLiteral("FormsPositions");
    put(sec, QStringLiteral("JorvaneWidth"), QStringLiteral("2147483647"));
    put(sec, QStringLiteral("JorvaneHeight"), QStringLiteral("-5"));
    put(sec, QStringLiteral("JorvanePanelHautHeight"), QStringLiteral("-2147483648"));
    // A plausible height among three refused ones, to show that a bad neighbour does not spoil the
    // whole section.
    put(sec, QStringLiteral("JorvaneTBToolWindow1Height"), QStringLiteral("900"));
    LoadFormsPositions();
    // A freshly built object supplies the defaults, so the expectations follow if a default is
    // changed.
    const FormsPositions def;
    EXPECT_EQ(formsPositions().JorvaneWidth, def.JorvaneWidth);
    EXPECT_EQ(formsPositions().JorvaneHeight, def.JorvaneHeight);
    EXPECT_EQ(formsPositions().JorvanePanelHautHeight, def.JorvanePanelHautHeight);
    EXPECT_EQ(formsPositions().JorvaneTBToolWindow1Height, 900);
}

// The view of all entries as it was left: written and read back; values no program writes are
// taken at their defaults, a missing layout is told apart.
TEST_F(RegistryTest, TheEntryViewLayoutComesBack)
{
    EXPECT_FALSE(LoadEntryViewLayout().Stored);
    EntryViewLayoutState st;
    st.Visible = false;
    st.Floating = true;
    // A negative position is legal, unlike a negative size, and must survive the round trip.
    st.Left = -20;
    st.Top = 300;
    st.Width = 400;
    st.Height = 120;
    ASSERT_TRUE(SaveEntryViewLayout(st));
    const EntryViewLayoutState back = LoadEntryViewLayout();
    EXPECT_TRUE(back.Stored);
    EXPECT_FALSE(back.Visible);
    EXPECT_TRUE(back.Floating);
    EXPECT_EQ(QRect(back.Left, back.Top, back.Width, back.Height), QRect(-20, 300, 400, 120));
    const QString sec = QStringLiteral("ToolBars/FRichEditViewNew");
    const struct {
        const char *Name, *Text;
        // A pointer to member lets one loop check a different field in each row.
        int EntryViewLayoutState::*Field;
        int Expected;
    } junk[] = {{"WIDTH", "-5", &EntryViewLayoutState::Width, 0},
                {"HEIGHT", "2147483647", &EntryViewLayoutState::Height, 0},
                {"LEFT", "douze", &EntryViewLayoutState::Left, 0},
                {"TOP", "-16777215", &EntryViewLayoutState::Top, -16777215}};
    for (const auto &j : junk) {
        // This replaces the good value saved above. A refused width therefore gives the default 0,
        // not the earlier 400.
        put(sec, QString::fromLatin1(j.Name), QString::fromLatin1(j.Text));
        EXPECT_EQ(LoadEntryViewLayout().*(j.Field), j.Expected) << j.Name << "=" << j.Text;
    }
}

TEST_F(RegistryTest, ToolbarLayoutComesBack)
{
    // Qt needs its application object before the first widget is created.
    testApplication();
    QMainWindow w;
    w.setObjectName(QStringLiteral("Form1"));
    auto *tb = new QToolBar(QStringLiteral("outils"), &w);
    tb->setObjectName(QStringLiteral("TBToolbar1"));
    w.addToolBar(Qt::TopToolBarArea, tb);
    LoadToolbarLayout(w); // nothing stored: the layout stays
    EXPECT_EQ(w.toolBarArea(tb), Qt::TopToolBarArea);
    // Adding a toolbar that the window already has moves it. Left is saved, the bar then goes to
    // the bottom, and the load has to bring it back to the left.
    w.addToolBar(Qt::LeftToolBarArea, tb);
    SaveToolbarLayout(w);
    w.addToolBar(Qt::BottomToolBarArea, tb);
    LoadToolbarLayout(w);
    EXPECT_EQ(w.toolBarArea(tb), Qt::LeftToolBarArea);
}

TEST_F(RegistryTest, TwentyNineSilenceableDialogsAreRegistered)
{
    RegisterDontShowAgainDialogs();
    // Ids run from 0 to 28, so 29 is the first one that must be unknown.
    for (int id = 0; id < 29; ++id)
        EXPECT_TRUE(IsDontShowAgainDialogRegistered(id)) << id;
    EXPECT_FALSE(IsDontShowAgainDialogRegistered(29));
    {
        SettingsStore s;
        // Writes the state by hand in the dialog's own section, as if the user had ticked the box.
        // The last id is used so that the reset has to reach the end of the range.
        s.WriteBool(QStringLiteral("DSAStorage0/DSADialog28"), QStringLiteral("DSA_State"), true);
        s.WriteInteger(QStringLiteral("DSAStorage0/DSADialog28"), QStringLiteral("LastResult"), mrNo);
    }
    EXPECT_TRUE(IsDontShowAgainSilenced(28));
    ResetDontShowAgainFlags();
    EXPECT_FALSE(IsDontShowAgainSilenced(28));
    FreeDontShowAgainStorage();
    EXPECT_FALSE(IsDontShowAgainDialogRegistered(0));
}

TEST_F(RegistryTest, PrecisionParametersReadEitherSeparatorAndKeepOnlyValidValues)
{
    const QString sec = QStringLiteral("ComputingParameters");
    put(sec, QStringLiteral("PREC_INTEG"), QStringLiteral("1,5E-7"));
    put(sec, QStringLiteral("PREC_BESSEL"), QStringLiteral("2.5e-11"));
    put(sec, QStringLiteral("PREC_IGAMMA"), QStringLiteral("abc"));
    put(sec, QStringLiteral("PREC_EI"), QStringLiteral("0"));
    put(sec, QStringLiteral("PREC_SOMME"), QStringLiteral("0"));
    put(sec, QStringLiteral("PREC_PRODUIT"), QStringLiteral("-0.5"));
    put(sec, QStringLiteral("METHOD_DERIV"), QStringLiteral("1"));
    put(sec, QStringLiteral("NCHEB_DERIV"), QStringLiteral("40"));
    put(sec, QStringLiteral("STEP_DERIV"), QStringLiteral("inf"));
    // Moved off its default of 0, so that the 0 read from the store can be told from a field that
    // was left alone.
    precisionParams().PREC_SOMME = 0.01;
    LoadComputingParameters();
    const PrecisionParams &p = precisionParams();
    EXPECT_DOUBLE_EQ(p.PREC_INTEG, 1.5e-7);
    EXPECT_DOUBLE_EQ(p.PREC_BESSEL, 2.5e-11);
    EXPECT_DOUBLE_EQ(p.PREC_IGAMMA, 3e-7) << "unreadable: design value";
    EXPECT_DOUBLE_EQ(p.PREC_EI, 6e-8) << "a precision must be positive";
    EXPECT_DOUBLE_EQ(p.PREC_SOMME, 0.0) << "0 is a valid sum precision";
    EXPECT_DOUBLE_EQ(p.PREC_PRODUIT, 0.0);
    EXPECT_EQ(p.METHOD_DERIV, 1);
    // A refused value gives the design value and is not clamped to the nearest bound: 40 becomes
    // 9, not 30.
    EXPECT_EQ(p.NCHEB_DERIV, 9) << "degree outside 2..30";
    EXPECT_DOUBLE_EQ(p.STEP_DERIV, 0.1);
    EXPECT_DOUBLE_EQ(p.PREC_HYPERGEOM, 1e-6) << "missing: design value";
    const QStringList &names = ComputingParameterNames();
    ASSERT_EQ(names.size(), 26);
    EXPECT_EQ(names[0], QStringLiteral("PREC_DERIV"));
    EXPECT_EQ(names[22], QStringLiteral("METHOD_DERIV"));
    EXPECT_EQ(names[25], QStringLiteral("PREC_HYPERGEOM"));
    // StoredParameters runs parallel to the names. It holds -1 where the store had no usable
    // value, whether unreadable as here or missing as in slot 25, while the working parameters
    // take the design value.
    EXPECT_DOUBLE_EQ(StoredParameters()[names.indexOf(QStringLiteral("PREC_IGAMMA"))], -1.0);
    EXPECT_DOUBLE_EQ(StoredParameters()[25], -1.0);

    // Slots 0 and 2 belong to PREC_DERIV and PREC_INTEG. The save takes its numbers from
    // StoredParameters and writes them with a point and a capital E, whichever separator was read
    // before.
    StoredParameters()[0] = 1e-12;
    StoredParameters()[2] = 1.5e-7;
    SaveComputingParameters();
    EXPECT_EQ(get(sec, QStringLiteral("PREC_DERIV")), QStringLiteral("1E-12"));
    EXPECT_EQ(get(sec, QStringLiteral("PREC_INTEG")), QStringLiteral("1.5E-7"));
    SaveComputingParameter(QStringLiteral("STEP_DERIV"), 0.25);
    EXPECT_EQ(get(sec, QStringLiteral("STEP_DERIV")), QStringLiteral("0.25"));
}

TEST_F(RegistryTest, StoredDerivativeDegreesFromTwoToThirtyAreUsed)
{
    const QString sec = QStringLiteral("ComputingParameters");
    // Values on both sides of each bound: 1 and 31 fall back to 9, while 2 and 30 are taken. A
    // fraction is rounded, so 4.6 gives 5.
    for (const auto &[text, expected] :
         {std::pair{"1", 9}, {"2", 2}, {"3", 3}, {"4.6", 5}, {"30", 30}, {"31", 9}, {"-2", 9}}) {
        put(sec, QStringLiteral("NCHEB_DERIV"), QString::fromLatin1(text));
        // Without this, the degree accepted in the previous round could pass for the result of
        // this one.
        precisionParams().reset();
        LoadComputingParameters();
        EXPECT_EQ(precisionParams().NCHEB_DERIV, expected) << text;
    }
}

TEST_F(RegistryTest, ARefusedWriteIsReportedNotTakenForSuccess)
{
    EXPECT_TRUE(SaveConfOptions());
    // Linux does not let a program create folders under /proc, not even as root, so the write is
    // bound to fail. The save must then return false and leave a message in SettingsErrorText.
    setSettingsFileForTests(QStringLiteral("/proc/jorvane-absent/jorvane.ini"));
    EXPECT_FALSE(SaveConfOptions());
    EXPECT_TRUE(SettingsErrorText().startsWith(QStringLiteral("Echec à la définition des données pour '")))
        << SettingsErrorText().toStdString();
}
