#pragma once
// The program's settings between runs: the application options, the calculator window's
// geometry, the remembered folders, the texture list, the recent-file lists, the tool-bar
// layouts, the operator-list tool window, the "don't show again" messages and the precision
// parameters. Every read leaves a value at its default when it is missing or unreadable, so a
// first run on empty settings needs no special case.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QMainWindow;

namespace jorvane {

struct PrecisionParams;

// ---- Application options (section "ConfOptions"; the state is options(), common/program/options.h)

// Checks a default name prefix of memorised operators. The calculator window installs the
// language's operator name check when it is made; with none installed a prefix made of letters
// only is accepted.
using OperatorNameCheck = std::function<bool(const QString &name)>;
void setOperatorNameCheck(OperatorNameCheck check);

// The path of the manifest whose presence switches the Windows look on.
void setManifestPathForLook(const QString &path);

void ReadConfOptions();
bool SaveConfOptions();

// ---- Calculator window geometry (section "FormsPositions")

// The largest window width or height taken from the settings (Qt's own limit on a widget).
constexpr int MaxStoredWindowExtent = 16777215;

struct FormsPositions {
    int JorvanePosX = 0;
    int JorvanePosY = 0;
    int JorvaneWidth = 683;
    int JorvaneHeight = 518;
    int JorvaneTBToolWindow1Height = 81;
    bool HasTBToolWindow1 = false; // the view of all entries exists: its height is written
    int JorvanePanelHautHeight = 147;
    bool JorvanePanelNumPadVisible = false;
    void reset() { *this = FormsPositions(); }
};
FormsPositions &formsPositions();

// The width to keep for the calculator window: without the operator-list tool window when that
// one is visible and docked in the calculator window.
int CalculatorWidthToStore(int windowWidth, bool listDockedAndVisible, int listWidth);

void LoadFormsPositions();
bool SaveFormsPositions();

// ---- Remembered folders (section "Directories")

enum class FileKind { Documents, Operators, Tables, Histories, Pictures, Graphs, SaveTabs, Videos };
inline constexpr int FileKindCount = 8;

struct DirectoriesState {
    QString PersonalFolder;                         // the user's documents folder
    std::array<QString, FileKindCount> Folders;     // remembered folder per kind
    std::array<QString, FileKindCount> LastUsedFile; // last file of the kind opened or saved
    DirectoriesState();
    QString &folder(FileKind k) { return Folders[static_cast<int>(k)]; }
    QString &lastUsedFile(FileKind k) { return LastUsedFile[static_cast<int>(k)]; }
    // No file of any kind opened or saved yet in this run: the dialogs start in the folders
    // remembered from the last run only until then.
    bool NoFileUsedYet() const
    {
        for (const QString &last : LastUsedFile)
            if (!last.isEmpty())
                return false;
        return true;
    }
    void reset() { *this = DirectoriesState(); }
};
DirectoriesState &directories();
QString DirectoryValueName(FileKind kind);

// The folder to remember for a kind: the last file's folder when it exists ("" when it does
// not); with no last file, the current folder, or the default one when that is empty.
QString LastDirectoryOf(const QString &lastFile, const QString &defaultFolder,
                        const QString &currentFolder);

void LoadDirectories();
bool SaveDirectories();

// ---- Textures (key "textures")

struct TextureEntry {
    QString File;
    bool IsUser = false;
};
bool SaveTexturesList(const QList<TextureEntry> &textures);
// At most maxCount entries are read, whatever count the settings give.
QList<TextureEntry> LoadTexturesList(int maxCount = 150);

// ---- Recent-file lists

enum class TMRUList { TBMRUList1, TBMRUListMain, TBMRUListImages };
QString MRUSection(TMRUList list);

struct MRUListData {
    QStringList Items;
    QList<int> ImageIndexes; // one per item
};
// Entries 1..maxCount that are present and not empty, in order.
MRUListData LoadMRUList(TMRUList list, int maxCount);
// Writes the entries and deletes every stored entry beyond them.
bool SaveMRUList(TMRUList list, const MRUListData &data);

// ---- Tool-bar layouts and the operator-list tool window ("ToolBars")

// Restores the dock layout of a window's tool bars (kept under its object name); a window
// with no stored layout keeps its own.
void LoadToolbarLayout(QMainWindow &window);
bool SaveToolbarLayout(QMainWindow &window);

// The calculator's view of all entries as it was left at the last quit: shown or hidden,
// docked or floating (and then where). Stored is false when no layout was kept.
struct EntryViewLayoutState {
    bool Stored = false;
    bool Visible = true;
    bool Floating = false;
    int Left = 0, Top = 0, Width = 0, Height = 0; // the floating tool window
};
EntryViewLayoutState LoadEntryViewLayout();
bool SaveEntryViewLayout(const EntryViewLayoutState &state);

struct OperatorListWindowState {
    QString CurrentDockOwner; // "+" when floating
    bool VISIBLE = false;
    int WIDTH = 195;
};
OperatorListWindowState LoadOperatorListWindowState();
// dockOwner: the name of the component owning the window's dock, empty when it floats;
// dockedInList: docked in the calculator window's operator-list dock.
bool SaveOperatorListWindowState(const QString &dockOwner, bool visible, int width,
                                 bool dockedInList);

// ---- "Don't show again" messages (dialog numbers 0..28)

inline constexpr int DontShowAgainDialogCount = 29;
void RegisterDontShowAgainDialogs();
void ResetDontShowAgainFlags();
void FreeDontShowAgainStorage();

// ---- Precision parameters (section "ComputingParameters")

inline constexpr int ComputingParameterCount = 26;
const QStringList &ComputingParameterNames();
// The values as they are stored, in the order of the names; -1 for a missing or unreadable one.
std::array<double, ComputingParameterCount> &StoredParameters();
// Reads the stored values, then every valid one becomes the value in force (precisionParams());
// an invalid or missing one leaves the design value.
void LoadComputingParameters();
bool SaveComputingParameters();
bool SaveComputingParameter(const QString &name, double value);
// Whether a stored value may be used for the parameter named name.
bool IsValidComputingParameter(const QString &name, double value);
// The index of a parameter in the order of the names; -1 for an unknown name.
int ComputingParameterIndex(const QString &name);
// Parameter index (in the order of the names) of a set of parameters, the two integers as
// doubles; setting an integer rounds the value to the nearest.
double ComputingParameterValue(const PrecisionParams &p, int index);
void SetComputingParameterValue(PrecisionParams &p, int index, double value);

} // namespace jorvane
