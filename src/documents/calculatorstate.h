#pragma once
// The calculator's share of a document: the stored operators (definitions, help texts and
// compiled bodies), the entry and result lists of the calculator and of each graph window,
// the history, the last quick operation and its result, the x and y texts, the links between
// entries and the functions they drew, and the entries being typed.
//
// Layout, little-endian, strings in Windows-1252 ended by a 0 byte; a string list is an Int32
// count and its strings, an integer list of lists an Int32 count of lists, each an Int32 count
// and its Int32 values:
//   stored operators: Int32 1 (reserved), Int32 N, N definition records, Int32 N, N bodies by
//     increasing creation order (the records and bodies of operator files);
//   six string lists: calculator entries, calculator results, 2D window entries, 2D clone,
//     3D window, 3D clone (the 3D lists not in 1.x documents);
//   the history (a string list); last operation, its result text, its error text;
//   current entry indices: calculator, 2D, 2D clone, 3D, 3D clone (1.x: the first three);
//   entry-to-function links: one integer list of lists per graph window (1.x: the 2D two);
//   x and y texts;
//   entries being typed, one slot each: calculator expression, calculator result box, 2D,
//     2D clone, 3D, 3D clone (1.x: the first four); Int32 1 and the rich-text record, or 0.
//
// Reading takes the whole section into a TCalculatorState and checks it before anything of the
// running program changes; applying it is a separate step, once the whole document is known
// to be sound.
#include "documents/documentworkspace.h"
#include "documents/operatorfile.h"
#include "language/hosts/textrichedit.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace jorvane {

class IRichEditor;

// The most definitions a document may hold (the store's size).
inline constexpr int MaxDocumentDefinitions = 2000;

// The slots of the entry lists, indices, links and unfinished entries.
enum TEntryListSlot { elCalculator, elCalculatorResults, elGraph2D, elGraph2DClone, elGraph3D,
                      elGraph3DClone, elListCount };
enum TUnfinishedSlot { ueExpression, ueEdit3, ueGraph2D, ueGraph2DClone, ueGraph3D,
                       ueGraph3DClone, ueSlotCount };

using TEntryLinks = std::vector<std::pair<int, int>>;

struct TCalculatorState {
    std::vector<TOperatorRecord> Definitions;
    std::vector<TOperatorBody> Bodies; // Bodies[k] belongs to Definitions[k]
    // The bodies' codes are the store's own (a document of the current version whose codes
    // are distinct in each block): the rows take them back.
    bool KeepCodes = false;
    TStoredCallForms CallForms;        // of the operators the bodies define
    std::array<QStringList, elListCount> Lists;
    QStringList History;
    QString LastOperation, ResultText, ErrorText;
    // Calculator, 2D, 2D clone, 3D, 3D clone.
    std::array<std::int32_t, 5> Indices{};
    // 2D, 2D clone, 3D, 3D clone.
    std::array<TEntryLinks, 4> Links;
    QString XText, YText;
    std::array<std::optional<TTextRichEdit>, ueSlotCount> Unfinished;
};

// What the calculator window and the graph windows hold of the section beyond the core's
// lists (entryLists(), the stored operators, the graph windows' links).
class ICalculatorStateHost {
public:
    virtual ~ICalculatorStateHost() = default;
    // The history window's lines when it exists, else the shared history list.
    virtual QStringList HistoryLines() const = 0;
    virtual void SetHistoryLines(const QStringList &lines) = 0;
    // The caption of the last quick operation, its result box text, its error text (empty when
    // the result was a value).
    virtual QString LastOperation() const = 0;
    virtual QString LastResultText() const = 0;
    virtual QString LastErrorText() const = 0;
    // Shows them back: the operation's caption (and the window's remembered copies of it), the
    // result text in the error colour when ErrorText is not empty, else as the value it reads.
    virtual void ShowLastResult(const QString &operation, const QString &resultText,
                                const QString &errorText) = 0;
    virtual QString XText() const = 0;
    virtual QString YText() const = 0;
    // Puts the texts into the x and y edits and takes their values as Enter would; the
    // remembered last x and y become the current ones.
    virtual void EnterXY(const QString &x, const QString &y) = 0;
    // The editor of an unfinished entry (TUnfinishedSlot); nullptr when its window does not
    // exist.
    virtual IRichEditor *UnfinishedEntryEditor(int slot) = 0;
    // After the lists, indices and links are in: the entry buttons, menu items, shown entries
    // and history items of every window follow them.
    virtual void CalculatorStateRestored() = 0;
};

// The host while the windows (or a headless stand-in) are attached; nullptr otherwise.
ICalculatorStateHost *calculatorStateHost();
void setCalculatorStateHost(ICalculatorStateHost *host);

// Writes the section from the running program. Throws BinaryFieldError when a write fails or a
// stored operator has no row (after the internal-error message).
void WriteCalculatorState(BinaryWriter &f);
// Only the stored operators' part.
void WriteStoredOperators(BinaryWriter &f);

// Reads the whole section into state and checks it; throws BinaryFieldError when it is damaged.
// Nothing of the running program changes.
void ReadCalculatorState(BinaryReader &f, const QString &version, TCalculatorState &state);

// The integer list of lists.
void WriteIntListList(BinaryWriter &f, const std::vector<std::vector<std::int32_t>> &lists);
void ReadIntListList(BinaryReader &f, std::vector<std::vector<std::int32_t>> &lists);

// Applies a state read into a reset workspace (no stored operator): the stored operators, the
// lists, history, indices, links (into the graph windows that exist), texts and unfinished
// entries; then the windows follow their lists. CalculatorStateLoading is up meanwhile.
void ApplyCalculatorState(TCalculatorState &state);

// The section read and checked, applied (ApplyCalculatorState) when the whole document was
// read: what the window layer's IDocumentWorkspace returns from its ReadCalculatorState.
// Throws BinaryFieldError when the section is damaged.
PendingSectionPtr ReadCalculatorStateSection(BinaryReader &f, const QString &version);

// Raised while the section is applied: the entry windows skip their caret and entry-number
// updates.
bool CalculatorStateLoading();

} // namespace jorvane
