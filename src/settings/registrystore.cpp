/*
 * Carries the program's lasting state between memory and named sections of a settings store.
 * Loading functions read with a fallback and mostly check what they get before it reaches shared
 * state such as options(), evalState(), formsPositions(), directories() or precisionParams();
 * others hand back a plain structure or list. Saving functions write the same keys and return the
 * result of Flush. The name check and the manifest path must be set before ReadConfOptions, which
 * uses both. LoadComputingParameters must run before SaveComputingParameters, which writes out the
 * array that the load filled.
 */
#include "settings/registrystore.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QStandardPaths>
#include <cmath>

#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "common/maths/rounding.h"
#include "numerics/precision.h"
#include "platform/messagedialog.h"
#include "platform/settingsstore.h"
#include "settings/optionfields.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

const QString ConfOptionsSection = QStringLiteral("ConfOptions");
const QString FormsPositionsSection = QStringLiteral("FormsPositions");
const QString DirectoriesSection = QStringLiteral("Directories");
// Parent of the layout sections; a window or panel name is appended after a slash.
const QString ToolBarsKey = QStringLiteral("ToolBars");
const QString ComputingSection = QStringLiteral("ComputingParameters");

// Key names carry indexes in plain decimal, whatever the user's number settings.
QString decimal(int n)
{
    return QLocale::c().toString(n);
}

// Kept inside a function so that it exists at first use, whatever the order in which the program's
// static objects are built.
OperatorNameCheck &nameCheck()
{
    static OperatorNameCheck check;
    return check;
}

QString &manifestPath()
{
    static QString path;
    return path;
}

// QChar::isLetter follows Unicode, so accented letters pass: "é" is accepted, "f1" and the empty
// name are not.
bool lettersOnly(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (!c.isLetter())
            return false;
    return true;
}

// Falls back to letters only while no check is installed, so the same stored prefix can be judged
// differently before and after setOperatorNameCheck.
bool validPrefix(const QString &name)
{
    return nameCheck() ? nameCheck()(name) : lettersOnly(name);
}

} // namespace

// Has no effect on prefixes already read: call it before ReadConfOptions. An empty check brings
// back the letters-only rule.
void setOperatorNameCheck(OperatorNameCheck check)
{
    nameCheck() = std::move(check);
}

// Looked at only while ReadConfOptions runs. An empty path, as at start, turns BWINDOWSXPASPECT
// off.
void setManifestPathForLook(const QString &path)
{
    manifestPath() = path;
}

// ---------------------------------------------------------------- ConfOptions

namespace {

using CF = OptionField<ConfOptions>;

// The options read and written as they are; the others have rules of their own below.
const std::initializer_list<CF> plainConfOptions = {
    CF::boolean("BMENUICONES", &ConfOptions::BMENUICONES),
    CF::boolean("BANIM", &ConfOptions::BANIM),
    CF::boolean("BLABELANIM", &ConfOptions::BLABELANIM),
    CF::boolean("NOTEDGEBUTTONENABLED", &ConfOptions::NOTEDGEBUTTONENABLED),
    CF::boolean("BSAVETOOLBARCONF", &ConfOptions::BSAVETOOLBARCONF),
    CF::boolean("BAUTOMSAVE", &ConfOptions::BAUTOMSAVE),
    CF::boolean("BSAVEGRAPHPARAM", &ConfOptions::BSAVEGRAPHPARAM),
    CF::boolean("BCOMPRESSBITMAPS", &ConfOptions::BCOMPRESSBITMAPS),
    CF::boolean("BRECENTDOCFILELISTVISIBLE", &ConfOptions::BRECENTDOCFILELISTVISIBLE),
    CF::boolean("BRECENTOPRFILELISTVISIBLE", &ConfOptions::BRECENTOPRFILELISTVISIBLE),
    CF::boolean("BRECENTPICFILELISTVISIBLE", &ConfOptions::BRECENTPICFILELISTVISIBLE),
    CF::boolean("BUSETEMPDOCFILEOPENING", &ConfOptions::BUSETEMPDOCFILEOPENING),
    CF::boolean("BOPTIMISEDGRAPHFUNCTIONS", &ConfOptions::BOPTIMISEDGRAPHFUNCTIONS),
    CF::text("FILELOADEDATSTARTNAME", &ConfOptions::FILELOADEDATSTARTNAME),
    CF::boolean("BCREATE3DGRAPHATSTART", &ConfOptions::BCREATE3DGRAPHATSTART),
    CF::boolean("BDRAW2DEXPERTMODE", &ConfOptions::BDRAW2DEXPERTMODE),
};

// An option held in an unsigned char, tied to its settings name by a pointer to member so that
// reading and saving share one table.
struct SmallOption {
    const char *Name;
    unsigned char ConfOptions::*Member;
    int High; // the dialog offers 0..High
};
const SmallOption smallOptions[] = {
    {"PRINT_QUALITY", &ConfOptions::PRINT_QUALITY, 1},
    {"DRAGGINGMODE", &ConfOptions::DRAGGINGMODE, 1},
    {"FILELOADEDATSTART", &ConfOptions::FILELOADEDATSTART, 2},
};

// A text option whose value must pass validPrefix when read; saving writes it as it stands.
struct PrefixOption {
    const char *Name;
    QString ConfOptions::*Member;
};
const PrefixOption prefixOptions[] = {
    {"FGenText0", &ConfOptions::FGenText0},
    {"FGenText1", &ConfOptions::FGenText1},
    {"FGenText2", &ConfOptions::FGenText2},
};

// The recent-file list lengths the configuration dialog offers.
const std::initializer_list<CF> recentLengths = {
    CF::integer("NMAXRECENTDOCFILE", &ConfOptions::NMAXRECENTDOCFILE),
    CF::integer("NMAXRECENTOPRFILE", &ConfOptions::NMAXRECENTOPRFILE),
    CF::integer("NMAXRECENTPICFILE", &ConfOptions::NMAXRECENTPICFILE),
};

} // namespace

// Fills both options() and evalState(). The order matters in two places: the old anti-aliasing
// flag is taken before it is overwritten, and the dragging mode is forced last.
void ReadConfOptions()
{
    SettingsStore s;
    ConfOptions &o = options();
    EvalState &e = evalState();
    // A fresh object supplies the built-in defaults, so the prefixes, small options and list
    // lengths do not fall back on whatever options() held before the call.
    const ConfOptions def;
    const QString &sec = ConfOptionsSection;
    // The dragging mode is set to 1 when anti-aliasing is on before this reading.
    const bool antiAliasingBefore = o.AntiAliasingOn;
    ReadOptionFields(s, sec, o, def, plainConfOptions);
    // The look follows the manifest beside the program, whatever the settings hold.
    o.BWINDOWSXPASPECT = !manifestPath().isEmpty() && QFileInfo::exists(manifestPath());
    for (const PrefixOption &p : prefixOptions) {
        // A prefix is used only when the configuration dialog would accept it.
        const QString v = s.ReadString(sec, QString::fromLatin1(p.Name), def.*p.Member);
        o.*p.Member = validPrefix(v) ? v : def.*p.Member;
    }
    // A stored "k", for instance, becomes "i". The unit and the two flags after it go to
    // evalState(), not to options().
    const QString unit = s.ReadString(sec, QStringLiteral("ComplexNumberString"), QStringLiteral("i"));
    // Only the two units the configuration dialog offers.
    e.ComplexNumberString =
        (unit == QLatin1String("i") || unit == QLatin1String("j")) ? unit : QStringLiteral("i");
    e.ComplexNumberStringBeforeImaginary =
        s.ReadBool(sec, QStringLiteral("ComplexNumberStringBeforeImaginary"), false);
    e.BNumberModeReal = s.ReadBool(sec, QStringLiteral("BNUMBERMODEREAL"), false);
    // Missing on a fresh installation, which reads as false; SaveConfOptions later writes true.
    o.BNOTFIRSTRUN = s.ReadBool(sec, QStringLiteral("BNOTFIRSTRUN"), false);
    // The bounds 0 to High, with High at most 2 in the table, fit the unsigned char that the
    // result is cast to.
    for (const SmallOption &m : smallOptions)
        o.*m.Member = static_cast<unsigned char>(
            s.ReadIntegerInRange(sec, QString::fromLatin1(m.Name), def.*m.Member, 0, m.High));
    // At least one entry and at most nine for each list.
    for (const CF &f : recentLengths)
        o.*f.I = s.ReadIntegerInRange(sec, QString::fromLatin1(f.ValueName), def.*f.I, 1, 9);
    o.AntiAliasingOn = s.ReadBool(sec, QStringLiteral("AntiAliasingOn"), def.AntiAliasingOn);
    // Must follow the loop over smallOptions, which would otherwise overwrite the forced mode.
    // With anti-aliasing on before the call and stored as off, a stored DRAGGINGMODE of 0 still
    // ends as 1.
    if (antiAliasingBefore || o.AntiAliasingOn)
        o.DRAGGINGMODE = 1;
}

// Writes from options() and evalState() without checking values; the limits are applied again at
// the next ReadConfOptions.
bool SaveConfOptions()
{
    SettingsStore s;
    const ConfOptions &o = options();
    const EvalState &e = evalState();
    const QString &sec = ConfOptionsSection;
    // The same tables drive the reading, so an option added to one of them is both loaded and
    // saved.
    WriteOptionFields(s, sec, o, plainConfOptions);
    WriteOptionFields(s, sec, o, recentLengths);
    // Written for the record: ReadConfOptions works this flag out from the manifest and does not
    // read it back.
    s.WriteBool(sec, QStringLiteral("BWINDOWSXPASPECT"), o.BWINDOWSXPASPECT);
    s.WriteBool(sec, QStringLiteral("AntiAliasingOn"), o.AntiAliasingOn);
    for (const PrefixOption &p : prefixOptions)
        s.WriteString(sec, QString::fromLatin1(p.Name), o.*p.Member);
    for (const SmallOption &m : smallOptions)
        s.WriteInteger(sec, QString::fromLatin1(m.Name), o.*m.Member);
    s.WriteString(sec, QStringLiteral("ComplexNumberString"), e.ComplexNumberString);
    s.WriteBool(sec, QStringLiteral("ComplexNumberStringBeforeImaginary"),
                e.ComplexNumberStringBeforeImaginary);
    s.WriteBool(sec, QStringLiteral("BNUMBERMODEREAL"), e.BNumberModeReal);
    // A run started with a document does not count as the first run being over.
    if (!o.StartedWithDocument)
        s.WriteBool(sec, QStringLiteral("BNOTFIRSTRUN"), true);
    return s.Flush();
}

// ---------------------------------------------------------------- FormsPositions

FormsPositions &formsPositions()
{
    static FormsPositions state;
    return state;
}

// With the list docked and visible, its width is taken off and one is added back: a window of 800
// with a list of 195 is stored as 606. Otherwise the window width is stored unchanged.
int CalculatorWidthToStore(int windowWidth, bool listDockedAndVisible, int listWidth)
{
    return listDockedAndVisible ? windowWidth + 1 - listWidth : windowWidth;
}

// Replaces the whole stored geometry in formsPositions(), except HasTBToolWindow1, which is not a
// setting and is left as it was.
void LoadFormsPositions()
{
    SettingsStore s;
    FormsPositions &p = formsPositions();
    const FormsPositions def;
    const QString &sec = FormsPositionsSection;
    // Positions take no range, unlike the sizes below: a screen to the left of or above the main
    // one gives negative coordinates.
    p.JorvanePosX = s.ReadInteger(sec, QStringLiteral("JorvanePosX"), def.JorvanePosX);
    p.JorvanePosY = s.ReadInteger(sec, QStringLiteral("JorvanePosY"), def.JorvanePosY);
    // Sizes no screen can hold are refused here; the window is fitted to its screen when placed.
    p.JorvaneWidth = s.ReadIntegerInRange(sec, QStringLiteral("JorvaneWidth"), def.JorvaneWidth, 1,
                                          MaxStoredWindowExtent);
    p.JorvaneHeight = s.ReadIntegerInRange(sec, QStringLiteral("JorvaneHeight"), def.JorvaneHeight, 1,
                                           MaxStoredWindowExtent);
    // The inner parts may have height 0, while the window itself needs at least 1.
    p.JorvaneTBToolWindow1Height =
        s.ReadIntegerInRange(sec, QStringLiteral("JorvaneTBToolWindow1Height"),
                             def.JorvaneTBToolWindow1Height, 0, MaxStoredWindowExtent);
    p.JorvanePanelHautHeight = s.ReadIntegerInRange(sec, QStringLiteral("JorvanePanelHautHeight"),
                                                    def.JorvanePanelHautHeight, 0, MaxStoredWindowExtent);
    p.JorvanePanelNumPadVisible =
        s.ReadBool(sec, QStringLiteral("JorvanePanelNumPadVisible"), def.JorvanePanelNumPadVisible);
}

bool SaveFormsPositions()
{
    SettingsStore s;
    const FormsPositions &p = formsPositions();
    const QString &sec = FormsPositionsSection;
    s.WriteInteger(sec, QStringLiteral("JorvanePosX"), p.JorvanePosX);
    s.WriteInteger(sec, QStringLiteral("JorvanePosY"), p.JorvanePosY);
    s.WriteInteger(sec, QStringLiteral("JorvaneWidth"), p.JorvaneWidth);
    s.WriteInteger(sec, QStringLiteral("JorvaneHeight"), p.JorvaneHeight);
    // Without that tool window there is no height worth keeping, so the value already in the
    // settings stays untouched.
    if (p.HasTBToolWindow1)
        s.WriteInteger(sec, QStringLiteral("JorvaneTBToolWindow1Height"), p.JorvaneTBToolWindow1Height);
    s.WriteInteger(sec, QStringLiteral("JorvanePanelHautHeight"), p.JorvanePanelHautHeight);
    s.WriteBool(sec, QStringLiteral("JorvanePanelNumPadVisible"), p.JorvanePanelNumPadVisible);
    return s.Flush();
}

// ---------------------------------------------------------------- Directories

DirectoriesState::DirectoriesState()
    : PersonalFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
    // Until LoadDirectories runs, each kind of file starts in the documents folder. PersonalFolder
    // is ready here because the initialiser list runs before the body.
    Folders.fill(PersonalFolder);
}

DirectoriesState &directories()
{
    static DirectoriesState state;
    return state;
}

QString DirectoryValueName(FileKind kind)
{
    // Indexed by the value of FileKind, so the order must follow that enumeration. The names are
    // also the keys in the settings: renaming one loses the folder kept under it.
    static const char *const names[FileKindCount] = {"Documents", "Operators", "Tables", "Histories",
                                                     "Pictures", "Graphs", "SaveTabs", "Videos"};
    return QString::fromLatin1(names[static_cast<int>(kind)]);
}

// Chooses the folder to remember for one kind of file. "/home/a/x.jdf" gives "/home/a", "/x.jdf"
// gives "/", and "x.jdf", having no folder, gives an empty string. The result is also empty when
// the folder no longer exists.
QString LastDirectoryOf(const QString &lastFile, const QString &defaultFolder,
                        const QString &currentFolder)
{
    // Nothing of this kind was used in this run, so the folder known so far is kept, without
    // testing that it still exists.
    if (lastFile.isEmpty())
        return currentFolder.isEmpty() ? defaultFolder : currentFolder;
    const qsizetype slash = lastFile.lastIndexOf(u'/');
    QString folder = slash < 0 ? QString() : lastFile.left(slash + 1);
    // The root keeps its slash; any other folder is kept without it.
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    // Empty tells the next load to use the personal folder, rather than keeping a path that cannot
    // be opened.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    return folder;
}

// Sets one folder for each kind; whether it exists is not tested here.
void LoadDirectories()
{
    SettingsStore s;
    DirectoriesState &d = directories();
    for (int k = 0; k < FileKindCount; ++k) {
        QString &f = d.Folders[k];
        f = s.ReadString(DirectoriesSection, DirectoryValueName(static_cast<FileKind>(k)),
                         d.PersonalFolder);
        // An empty value can be stored on purpose: SaveDirectories writes one when the last folder
        // has gone. The default passed to ReadString covers a missing value, this test an empty
        // one.
        if (f.isEmpty())
            f = d.PersonalFolder;
    }
}

// Changes memory as well as the settings: Folders takes the folder of the last used file before it
// is written.
bool SaveDirectories()
{
    SettingsStore s;
    DirectoriesState &d = directories();
    for (int k = 0; k < FileKindCount; ++k) {
        // The old folder is both an input and the target. If it was left empty by an earlier save
        // and no file has been used, the personal folder takes its place.
        d.Folders[k] = LastDirectoryOf(d.LastUsedFile[k], d.PersonalFolder, d.Folders[k]);
        s.WriteString(DirectoriesSection, DirectoryValueName(static_cast<FileKind>(k)), d.Folders[k]);
    }
    return s.Flush();
}

// ---------------------------------------------------------------- Textures

bool SaveTexturesList(const QList<TextureEntry> &textures)
{
    SettingsStore s;
    // Comes before any writing because the count and the entries go under this same path; erasing
    // later could take the new values with it.
    s.EraseSection(QStringLiteral("textures"));
    // The count limits what LoadTexturesList reads, so a list shortened from five textures to
    // three comes back as three.
    s.WriteInteger(QStringLiteral("textures/texturesnumber"), QStringLiteral("number"),
                   static_cast<int>(textures.size()));
    for (int i = 0; i < textures.size(); ++i) {
        // Entries are numbered from 0, and the load depends on there being no gaps.
        const QString sec = QStringLiteral("textures/texture") + decimal(i);
        s.WriteString(sec, QStringLiteral("File"), textures[i].File);
        s.WriteBool(sec, QStringLiteral("IsUser"), textures[i].IsUser);
    }
    return s.Flush();
}

// Returns at most maxCount textures. A stored count of 1000 with maxCount 50 tries 50 entries; a
// negative or missing count gives an empty list.
QList<TextureEntry> LoadTexturesList(int maxCount)
{
    SettingsStore s;
    QList<TextureEntry> list;
    const int count = std::min(
        maxCount, s.ReadInteger(QStringLiteral("textures/texturesnumber"), QStringLiteral("number"), 0));
    // The count comes from outside: entries that are not there are not invented.
    for (int i = 0; i < count; ++i) {
        const QString sec = QStringLiteral("textures/texture") + decimal(i);
        // Stops at the first gap instead of skipping it: with entries 0, 1 and 3 present, the list
        // holds two.
        if (!s.ValueExists(sec, QStringLiteral("File")))
            break;
        list.append(TextureEntry{s.ReadString(sec, QStringLiteral("File"), QString()),
                                 s.ReadBool(sec, QStringLiteral("IsUser"), false)});
    }
    return list;
}

// ---------------------------------------------------------------- Recent-file lists

QString MRUSection(TMRUList list)
{
    // No default label, so a compiler can warn when a list is added without a section. A value
    // outside the enumeration gets an empty section name.
    switch (list) {
    case TMRUList::TBMRUList1: return QStringLiteral("RecentJopFileList");
    case TMRUList::TBMRUListMain: return QStringLiteral("RecentJdfFileList");
    case TMRUList::TBMRUListImages: return QStringLiteral("RecentImageFileList");
    }
    return QString();
}

// Reads the keys MRU1 to MRU followed by maxCount. Items and ImageIndexes grow together, so the
// same position in both describes one file.
MRUListData LoadMRUList(TMRUList list, int maxCount)
{
    SettingsStore s;
    const QString sec = MRUSection(list);
    MRUListData data;
    for (int n = 1; n <= maxCount; ++n) {
        const QString item = s.ReadString(sec, QStringLiteral("MRU") + decimal(n), QString());
        // A gap is skipped and closed: with only MRU1 and MRU3 present, the third becomes item 1,
        // with the image index still read from number 3.
        if (item.isEmpty())
            continue;
        data.Items.append(item);
        data.ImageIndexes.append(s.ReadInteger(sec, QStringLiteral("MRUImIndex") + decimal(n), -1));
    }
    return data;
}

// Rewrites the list from number 1 without gaps, then removes higher numbers left by a longer list.
// Items decides the length; surplus image indexes are ignored.
bool SaveMRUList(TMRUList list, const MRUListData &data)
{
    SettingsStore s;
    const QString sec = MRUSection(list);
    const int count = static_cast<int>(data.Items.size());
    for (int i = 0; i < count; ++i) {
        s.WriteString(sec, QStringLiteral("MRU") + decimal(i + 1), data.Items[i]);
        // A missing image index is written as -1, the value LoadMRUList also uses for a missing
        // one.
        s.WriteInteger(sec, QStringLiteral("MRUImIndex") + decimal(i + 1),
                       i < data.ImageIndexes.size() ? data.ImageIndexes[i] : -1);
    }
    // Entries beyond the list as it is now would come back on the next start.
    const QStringList names = s.ValueNames(sec);
    // Works on a list of names taken beforehand, so deleting values does not disturb the loop.
    // With four items, MRU5 and MRUImIndex5 go while MRU4 stays.
    for (const QString &name : names) {
        QString digits;
        // The longer prefix must be tried first. "MRUImIndex5" also begins with "MRU", and cutting
        // three letters would leave "ImIndex5", which is no number, so old image indexes would
        // never be removed.
        if (name.startsWith(QLatin1String("MRUImIndex")))
            digits = name.mid(10);
        else if (name.startsWith(QLatin1String("MRU")))
            digits = name.mid(3);
        int n = 0;
        // Names with neither prefix leave digits empty, and a name whose rest is not an integer is
        // left alone.
        if (ParseSettingsInteger(digits, n) && n > count)
            s.DeleteValue(sec, name);
    }
    return s.Flush();
}

// ---------------------------------------------------------------- Tool bars

void LoadToolbarLayout(QMainWindow &window)
{
    SettingsStore s;
    // The section ends with the window's object name, so that name must be set and must stay the
    // same between runs. Qt matches tool bars by their object names too: create and name them
    // before calling this.
    const QByteArray state = s.ReadBinary(ToolBarsKey + u'/' + window.objectName(), QStringLiteral("Layout"));
    // With nothing stored, the window keeps the arrangement it was built with.
    if (!state.isEmpty())
        window.restoreState(state);
}

// Call it while the window still has its tool bars, since saveState records them as they are at
// that moment. The object name must be the one used for loading.
bool SaveToolbarLayout(QMainWindow &window)
{
    SettingsStore s;
    s.WriteBinary(ToolBarsKey + u'/' + window.objectName(), QStringLiteral("Layout"), window.saveState());
    return s.Flush();
}

namespace {
// Must stay below ToolBarsKey: such constants in one source file are initialised from top to
// bottom, and this one is built from the other.
const QString EntryViewLayoutSection = ToolBarsKey + QStringLiteral("/FRichEditViewNew");
}

// When nothing was saved, the structure comes back with its initial values and Stored false, so
// the caller can tell this from a saved layout.
EntryViewLayoutState LoadEntryViewLayout()
{
    SettingsStore s;
    const QString &sec = EntryViewLayoutSection;
    EntryViewLayoutState st;
    // VISIBLE serves as the mark of a saved layout, because SaveEntryViewLayout writes it each
    // time.
    st.Stored = s.ValueExists(sec, QStringLiteral("VISIBLE"));
    if (!st.Stored)
        return st;
    st.Visible = s.ReadBool(sec, QStringLiteral("VISIBLE"), true);
    st.Floating = s.ReadBool(sec, QStringLiteral("FLOATING"), false);
    // Positions and sizes no screen holds are left out; the window is kept on its screen when
    // placed.
    st.Left = s.ReadIntegerInRange(sec, QStringLiteral("LEFT"), 0, -MaxStoredWindowExtent, MaxStoredWindowExtent);
    st.Top = s.ReadIntegerInRange(sec, QStringLiteral("TOP"), 0, -MaxStoredWindowExtent, MaxStoredWindowExtent);
    // Sizes start at 0, whereas the positions above may be negative down to the same extent.
    st.Width = s.ReadIntegerInRange(sec, QStringLiteral("WIDTH"), 0, 0, MaxStoredWindowExtent);
    st.Height = s.ReadIntegerInRange(sec, QStringLiteral("HEIGHT"), 0, 0, MaxStoredWindowExtent);
    return st;
}

// Does not look at st.Stored: once this has written VISIBLE, the next load reports a stored
// layout.
bool SaveEntryViewLayout(const EntryViewLayoutState &st)
{
    SettingsStore s;
    const QString &sec = EntryViewLayoutSection;
    s.WriteBool(sec, QStringLiteral("VISIBLE"), st.Visible);
    s.WriteBool(sec, QStringLiteral("FLOATING"), st.Floating);
    s.WriteInteger(sec, QStringLiteral("LEFT"), st.Left);
    s.WriteInteger(sec, QStringLiteral("TOP"), st.Top);
    s.WriteInteger(sec, QStringLiteral("WIDTH"), st.Width);
    s.WriteInteger(sec, QStringLiteral("HEIGHT"), st.Height);
    return s.Flush();
}

// With nothing stored, the list is hidden, has no dock owner and is 195 wide.
OperatorListWindowState LoadOperatorListWindowState()
{
    SettingsStore s;
    const QString sec = ToolBarsKey + QStringLiteral("/TBToolWindowListeOperateurs");
    OperatorListWindowState st;
    st.CurrentDockOwner = s.ReadString(sec, QStringLiteral("CurrentDockOwner"), QString());
    st.VISIBLE = s.ReadBool(sec, QStringLiteral("VISIBLE"), false);
    st.WIDTH = s.ReadInteger(sec, QStringLiteral("WIDTH"), 195);
    return st;
}

bool SaveOperatorListWindowState(const QString &dockOwner, bool visible, int width, bool dockedInList)
{
    SettingsStore s;
    const QString sec = ToolBarsKey + QStringLiteral("/TBToolWindowListeOperateurs");
    // An empty owner is written as "+", and the load hands that sign back without turning it into
    // an empty name.
    s.WriteString(sec, QStringLiteral("CurrentDockOwner"),
                  dockOwner.isEmpty() ? QStringLiteral("+") : dockOwner);
    s.WriteBool(sec, QStringLiteral("VISIBLE"), visible);
    // A visible list docked in its place is stored 4 narrower than it is: 199 becomes 195. Hidden
    // or docked elsewhere, its width is stored unchanged.
    s.WriteInteger(sec, QStringLiteral("WIDTH"), visible && dockedInList ? width - 4 : width);
    return s.Flush();
}

// ---------------------------------------------------------------- Don't show again

void RegisterDontShowAgainDialogs()
{
    // The position in this table is the dialog's number and part of its key, from "DSADialog0" on.
    // Add new names at the end, together with the count: inserting one in the middle would give
    // later dialogs the key of a neighbour.
    static const char *const descriptions[DontShowAgainDialogCount] = {
        "RedéfinirOp", "QuitterApp", "EffacerOp", "EffacerGroupeOp", "EffacerAllOp", "BigTable",
        "TooBigTable", "IntegTurnTooIntegAdvanced", "CannotSaveToExtClipBrd",
        "TrueCompressBitMapsOrNot", "FalseCompressBitMapsOrNot",
        "DrawBackGroundObjectOutOfResources", "FEffacerFonctions2Op", "IntegTurnToIntegExpert",
        "IntegAdvancedTurnToIntegExpert", "WGL_ARB_pbufferNonSupportee",
        "Warning_ModifierConstanteAssociee", "Warning_EraseGraph2D", "Warning_EraseGraph3D",
        "WarningSaveMultiTabJorvaneFormat", "WarningToMuchTexturesLoaded",
        "ForbiddenToEraseAUsedTexture", "WarningFillZone", "WarningModifyBkgFillZone",
        "WarningIntegExpertRequireComplexMode", "WarningOpenExcelFile", "WarningSaveExcelFile",
        "WarningSaveExcelFileDimSup3", "WarningInvalidTableForPoint_Hist3D"};
    // The descriptions are decoded as UTF-8 because "RedéfinirOp" has an accented letter, which
    // Latin-1 decoding would split into two characters.
    for (int id = 0; id < DontShowAgainDialogCount; ++id)
        RegisterDontShowAgainDialog(id, QStringLiteral("DSADialog") + decimal(id),
                                    QString::fromUtf8(descriptions[id]));
}

void ResetDontShowAgainFlags()
{
    ResetDontShowAgainStates();
}

void FreeDontShowAgainStorage()
{
    FreeDontShowAgainDialogs();
}

// ---------------------------------------------------------------- Precision parameters

namespace {

// Describes one parameter. Exactly one of Real and Integer is set, and the other is null; the
// functions below choose the type by testing which.
struct ParameterField {
    const char *Name;
    double PrecisionParams::*Real;
    int32_t PrecisionParams::*Integer;
    double Low; // valid when > Low (or >= Low with Inclusive)
    bool Inclusive;
};

// The order gives each parameter its index, shared by ComputingParameterNames and
// StoredParameters. Keep all of them in step: code elsewhere that holds an index would otherwise
// reach another parameter.
const ParameterField parameterFields[ComputingParameterCount] = {
    {"PREC_DERIV", &PrecisionParams::PREC_DERIV, nullptr, 0, false},
    {"STEP_DERIV", &PrecisionParams::STEP_DERIV, nullptr, 0, false},
    {"PREC_INTEG", &PrecisionParams::PREC_INTEG, nullptr, 0, false},
    {"PREC_INTEGMINF_NOINF", &PrecisionParams::PREC_INTEGMINF_NOINF, nullptr, 0, false},
    {"PREC_INTEGMINF_MINF", &PrecisionParams::PREC_INTEGMINF_MINF, nullptr, 0, false},
    {"PREC_INTEGPINF_NOINF", &PrecisionParams::PREC_INTEGPINF_NOINF, nullptr, 0, false},
    {"PREC_INTEGPINF_PINF", &PrecisionParams::PREC_INTEGPINF_PINF, nullptr, 0, false},
    {"PREC_INTEGINFINF_NOINF", &PrecisionParams::PREC_INTEGINFINF_NOINF, nullptr, 0, false},
    {"PREC_INTEGINFINF_MINF", &PrecisionParams::PREC_INTEGINFINF_MINF, nullptr, 0, false},
    {"PREC_INTEGINFINF_PINF", &PrecisionParams::PREC_INTEGINFINF_PINF, nullptr, 0, false},
    {"PREC_CONVOL_NOINF", &PrecisionParams::PREC_CONVOL_NOINF, nullptr, 0, false},
    {"PREC_CONVOL_MINF", &PrecisionParams::PREC_CONVOL_MINF, nullptr, 0, false},
    {"PREC_CONVOL_PINF", &PrecisionParams::PREC_CONVOL_PINF, nullptr, 0, false},
    {"PREC_FINVERSE", &PrecisionParams::PREC_FINVERSE, nullptr, 0, false},
    {"PREC_IGAMMA", &PrecisionParams::PREC_IGAMMA, nullptr, 0, false},
    {"PREC_IBETA", &PrecisionParams::PREC_IBETA, nullptr, 0, false},
    {"PREC_SI_CI", &PrecisionParams::PREC_SI_CI, nullptr, 0, false},
    {"PREC_EI", &PrecisionParams::PREC_EI, nullptr, 0, false},
    {"PREC_SCFRESNEL", &PrecisionParams::PREC_SCFRESNEL, nullptr, 0, false},
    {"PREC_SOMME", &PrecisionParams::PREC_SOMME, nullptr, 0, true},
    {"PREC_PRODUIT", &PrecisionParams::PREC_PRODUIT, nullptr, 0, true},
    {"PREC_BESSEL", &PrecisionParams::PREC_BESSEL, nullptr, 0, false},
    {"METHOD_DERIV", nullptr, &PrecisionParams::METHOD_DERIV, 0, true},
    {"NCHEB_DERIV", nullptr, &PrecisionParams::NCHEB_DERIV, 2, true},
    {"PREC_INTEG_GRAPH", &PrecisionParams::PREC_INTEG_GRAPH, nullptr, 0, false},
    {"PREC_HYPERGEOM", &PrecisionParams::PREC_HYPERGEOM, nullptr, 0, false},
};

// Stored numbers are read with either decimal separator, whichever the program used then.
bool parseStoredReal(const QString &text, double &value)
{
    // "1,5e-8" and "1.5e-8" both read as the same number. When the result is false, value must not
    // be used, since an infinite number may already have been put there.
    QString t = text.trimmed();
    t.replace(u',', u'.');
    return ParseReal(t, value, u'.') && std::isfinite(value);
}

} // namespace

// Built at the first call from parameterFields, so names and indexes cannot drift apart.
const QStringList &ComputingParameterNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const ParameterField &f : parameterFields)
            n << QString::fromLatin1(f.Name);
        return n;
    }();
    return names;
}

// The values as kept in the settings, which may differ from those in force. Zeros until
// LoadComputingParameters has run; after it, -1 marks a missing or unreadable value.
std::array<double, ComputingParameterCount> &StoredParameters()
{
    static std::array<double, ComputingParameterCount> stored{};
    return stored;
}

// The comparison is exact, including case; an unknown name gives -1, which the value functions
// below accept as an index without harm.
int ComputingParameterIndex(const QString &name)
{
    for (int i = 0; i < ComputingParameterCount; ++i)
        if (name == QLatin1String(parameterFields[i].Name))
            return i;
    return -1;
}

// Integer parameters come back as double so that callers can treat both types alike. A bad index
// gives 0.0, which is also a possible value: check the index first if the difference matters.
double ComputingParameterValue(const PrecisionParams &p, int index)
{
    if (index < 0 || index >= ComputingParameterCount)
        return 0.0;
    const ParameterField &f = parameterFields[index];
    return f.Real ? p.*f.Real : double(p.*f.Integer);
}

// Puts the value in force without checking its range, so call IsValidComputingParameter first.
// Integer parameters are rounded: 12.6 is stored as 13.
void SetComputingParameterValue(PrecisionParams &p, int index, double value)
{
    if (index < 0 || index >= ComputingParameterCount)
        return;
    const ParameterField &f = parameterFields[index];
    if (f.Real)
        p.*f.Real = value;
    else
        p.*f.Integer = static_cast<int32_t>(RoundToInt64(value));
}

// An unknown name, an infinity or NaN is refused. For the real parameters the limit is 0:
// PREC_SOMME accepts 0 itself, PREC_INTEG does not, and -1 fails for both.
bool IsValidComputingParameter(const QString &name, double value)
{
    const int i = ComputingParameterIndex(name);
    if (i < 0 || !std::isfinite(value))
        return false;
    const ParameterField &f = parameterFields[i];
    if (f.Integer) {
        // Only the two methods there are, and the degrees with a table of nodes.
        const double r = RoundHalfEven(value);
        if (f.Integer == &PrecisionParams::METHOD_DERIV)
            return r == 0 || r == 1;
        return r >= MinChebDegree && r <= MaxChebDegree;
    }
    return f.Inclusive ? value >= f.Low : value > f.Low;
}

// Fills two places from each setting: StoredParameters with the number as read, and
// precisionParams() with that number if valid, else the design value. A stored PREC_INTEG of 0
// stays 0 in the first while the design value is in force.
void LoadComputingParameters()
{
    SettingsStore s;
    PrecisionParams &p = precisionParams();
    // A newly made object holds the design values; precisionParams() may already have been
    // changed.
    const PrecisionParams design;
    for (int i = 0; i < ComputingParameterCount; ++i) {
        const ParameterField &f = parameterFields[i];
        const QString name = QString::fromLatin1(f.Name);
        double v = -1;
        // An unreadable value counts as a missing one.
        if (!parseStoredReal(s.ReadString(ComputingSection, name, QStringLiteral("-1")), v))
            v = -1;
        // Kept even when it is out of range, so a later SaveComputingParameters writes the refused
        // number back rather than the design value.
        StoredParameters()[i] = v;
        SetComputingParameterValue(p, i, IsValidComputingParameter(name, v)
                                             ? v
                                             : ComputingParameterValue(design, i));
    }
}

// Writes StoredParameters, not the values in force. Run before LoadComputingParameters, it would
// replace the user's settings with zeros. A -1 written for a missing real parameter is refused at
// the next load, which brings back the design value.
bool SaveComputingParameters()
{
    SettingsStore s;
    for (int i = 0; i < ComputingParameterCount; ++i)
        s.WriteString(ComputingSection, QString::fromLatin1(parameterFields[i].Name),
                      FormatGeneral(StoredParameters()[i], 15, 0, u'.'));
    return s.Flush();
}

// Writes one setting and leaves both StoredParameters and the value in force alone. A caller must
// update StoredParameters too, or a later SaveComputingParameters puts the old number back.
// Neither name nor value is checked here; the load checks the value.
bool SaveComputingParameter(const QString &name, double value)
{
    SettingsStore s;
    s.WriteString(ComputingSection, name, FormatGeneral(value, 15, 0, u'.'));
    return s.Flush();
}

} // namespace jorvane
