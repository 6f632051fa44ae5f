#pragma once
// What the document reader and writer ask of the windows. The documents folder knows no window:
// the calculator state and each graph window's share are written and read by the windows
// behind this interface, which the window layer implements (tests use fakes).
//
// Reading happens in two steps so that a damaged document changes nothing: every section is
// first read and checked into a pending section that holds what it read, and only when the
// whole document has been read are the pending sections applied, in file order.
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

#include "common/files/binaryfields.h"
#include "documents/documentblocks.h"
#include "language/compiled/storedcalls.h"

namespace jorvane {

// One section read from a document and checked, kept aside until the whole document is read.
class IPendingSection
{
public:
    virtual ~IPendingSection() = default;
    // Puts what was read into the work. Runs only after every section was read whole.
    virtual void Apply() = 0;
    // The forms of the calls of the stored operators the section brings (the calculator
    // state's), which the functions of the shares read after it call; null for other sections.
    virtual const TStoredCallForms *StoredCallForms() const { return nullptr; }
};
using PendingSectionPtr = std::unique_ptr<IPendingSection>;

// A section that was only read and checked (the share of a window the run does not have):
// nothing to put in place.
class TCheckedOnlySection final : public IPendingSection
{
public:
    void Apply() override {}
};

// The four graph windows that documents know, in file order.
enum class TDocumentWindow { Graph2D = 0, Graph2DClone = 1, Graph3D = 2, Graph3DClone = 3 };
constexpr int DocumentWindowCount = 4;

// The presence bytes of one window: the form exists (the main 2D window always does) and is
// shown.
struct TWindowPresence {
    bool Exists = false;
    bool Visible = false;
    friend bool operator==(const TWindowPresence &, const TWindowPresence &) = default;
};
using TWindowPresences = std::array<TWindowPresence, DocumentWindowCount>;

// The fixed-domain item of a graph window ("Fixer le domaine du graphique avec les valeurs
// actuelles du zoom") as documents keep it after the window's share.
struct TFixedDomainItem {
    bool Enabled = false;
    int32_t ImageIndex = 0;
    friend bool operator==(const TFixedDomainItem &, const TFixedDomainItem &) = default;
};

class IDocumentWorkspace
{
public:
    virtual ~IDocumentWorkspace() = default;

    // ---- Calculator state: stored operators, entries, history, x and y.
    // Writes the section; throws BinaryFieldError when a write fails.
    virtual void WriteCalculatorState(BinaryWriter &f) = 0;
    // Reads and checks the section (version: the document's header) without changing the
    // work. Throws BinaryFieldError, or returns null, when it is damaged.
    virtual PendingSectionPtr ReadCalculatorState(BinaryReader &f, const QString &version) = 0;

    // ---- Graph windows.
    // Whether the window's form exists and whether it is shown.
    virtual TWindowPresence WindowPresence(TDocumentWindow window) const = 0;
    // The window's share: its graph-parameter record, its drawing objects, its functions.
    // Called only for windows that exist; throws BinaryFieldError when a write fails.
    virtual void WriteWindowShare(TDocumentWindow window, BinaryWriter &f,
                                  const QString &fileName) = 0;
    // Reads and checks the share of a window marked present in the document. Throws
    // BinaryFieldError, or returns null, when it is damaged or the window cannot be made.
    virtual PendingSectionPtr ReadWindowShare(TDocumentWindow window, BinaryReader &f,
                                              const QString &fileName,
                                              const QString &version) = 0;
    virtual TFixedDomainItem FixedDomainItem(TDocumentWindow window) const = 0;

    // ---- Applying a document that was read whole, in this order:
    // before the calculator state: the windows marked present are made (hidden) and take the
    // number mode as their last one;
    virtual void PrepareWindows(const TWindowPresences &presence, bool numberModeReal) = 0;
    // after the pending sections: the windows are shown as stored, redrawn from the samples
    // read, their fixed-domain items set, the number mode copied again.
    virtual void FinishWindows(const TWindowPresences &presence,
                               const std::array<TFixedDomainItem, DocumentWindowCount> &items,
                               bool numberModeReal) = 0;
    // ---- Options kept by the window layer (the text and hint options).
    virtual TDocumentTextOptions TextOptions() const = 0;
    virtual TDocumentHintOptions HintOptions() const = 0;
    virtual void RestoreTextOptions(const TDocumentTextOptions &text) = 0;
    virtual void RestoreHintOptions(const TDocumentHintOptions &hint) = 0;
    // The options of the four blocks were restored (the parameters window follows them through
    // its own notifier; the entry font is applied once the document is in place).
    virtual void OptionsRestored() = 0;
    // Last, once the whole document is in place: the entry font it holds is applied to every
    // entry box, size and name box and view of all entries.
    virtual void DocumentApplied() {}
};

} // namespace jorvane
