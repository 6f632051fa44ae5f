/*
 * Writes the calculator's part of a document and brings it back: stored operators, entry lists,
 * history, last result, graph links and entries still being typed. Writing and reading walk the
 * same fields in the same order, so a change on one side needs its match on the other, with older
 * versions still read by their shorter layout. Reading only fills a TCalculatorState and throws on
 * damage; the live lists and windows change later, when the pending section is applied. The host
 * stands for the calculator window and may be absent, in which case its fields are written empty.
 */
#include "documents/calculatorstate.h"

#include "common/files/binaryfields.h"
#include "documents/documentfile.h"
#include "documents/operatorfile.h"
#include "language/hosts/analysishost.h"
#include "language/hosts/graphhost.h"
#include "language/optable/operatorlisthooks.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"

#include <QSet>

#include <algorithm>

namespace jorvane {

namespace {

// Not owned: whoever installs a host sets it back to null before the host goes away.
ICalculatorStateHost *g_host = nullptr;
bool g_loading = false;

// Puts back the earlier value rather than false, so a nested scope does not end the outer one, and
// does so on an exception too.
class LoadingScope {
public:
    LoadingScope() : previous_(g_loading) { g_loading = true; }
    ~LoadingScope() { g_loading = previous_; }
    LoadingScope(const LoadingScope &) = delete;
    LoadingScope &operator=(const LoadingScope &) = delete;

private:
    bool previous_;
};

constexpr std::array<int, 4> GraphWindowNumbers = {gwMain2D, gwClone2D, gwMain3D, gwClone3D};

void writeStringList(BinaryWriter &f, const QStringList &list)
{
    WriteInt32(f, std::int32_t(list.size()));
    for (const QString &s : list)
        WriteZString(f, s);
}

// Each string takes at least its 0 byte: a count beyond the bytes left is damage.
QStringList readStringList(BinaryReader &f)
{
    std::int32_t count = 0;
    ReadInt32(f, count);
    // Checked before the reserve, so that a damaged count cannot ask for a huge block of memory.
    if (count < 0 || count > f.bytesLeft())
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    QStringList list;
    list.reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
        list << ReadTerminatedString(f);
    return list;
}

// Pairs go to the file as int lists of two values, entry first; soundLinks turns them back.
std::vector<std::vector<std::int32_t>> linkLists(const TEntryLinks &links)
{
    std::vector<std::vector<std::int32_t>> lists;
    lists.reserve(links.size());
    for (const auto &[entry, function] : links)
        lists.push_back({entry, function});
    return lists;
}

// The pairs a window can use: two values, an entry of its list, a function index >= 0. A
// document that holds others is taken without them.
TEntryLinks soundLinks(const std::vector<std::vector<std::int32_t>> &lists, qsizetype entries)
{
    // With two entries in the list, {1, 0} stays, while {2, 0}, {0, -1} and {1, 0, 4} are dropped.
    TEntryLinks links;
    for (const auto &l : lists)
        if (l.size() == 2 && l[0] >= 0 && l[0] < entries && l[1] >= 0)
            links.emplace_back(l[0], l[1]);
    return links;
}

// The loops over the slots use the result without a test, so each slot below elListCount needs its
// case here.
QStringList *entryListOf(TEntryLists &lists, int slot)
{
    switch (slot) {
    case elCalculator: return &lists.EntryTexts;
    case elCalculatorResults: return &lists.EntryResults;
    case elGraph2D: return &lists.Graph2DEntryTexts;
    case elGraph2DClone: return &lists.Graph2DCloneEntryTexts;
    case elGraph3D: return &lists.Graph3DEntryTexts;
    case elGraph3DClone: return &lists.Graph3DCloneEntryTexts;
    default: return nullptr;
    }
}

// This order is also the order in the file, in TCalculatorState's Indices and in ListOfIndex; the
// four must change together.
std::array<int *, 5> indicesOf(TEntryLists &l)
{
    return {&l.CurrentEntryIndex, &l.Graph2DEntryIndex, &l.Graph2DCloneEntryIndex,
            &l.Graph3DEntryIndex, &l.Graph3DCloneEntryIndex};
}

// The entry list an index or an unfinished slot goes with (both calculator slots go with the
// calculator's entries).
constexpr std::array<int, 5> ListOfIndex = {elCalculator, elGraph2D, elGraph2DClone, elGraph3D,
                                            elGraph3DClone};
// From an unfinished slot to its index, and through ListOfIndex to its list: slot 3 gives index 2,
// which gives elGraph2DClone.
constexpr std::array<int, ueSlotCount> IndexOfSlot = {0, 0, 1, 2, 3, 4};
// The graph window an unfinished slot belongs to (0: the calculator).
constexpr std::array<int, ueSlotCount> WindowOfSlot = {0, 0, gwMain2D, gwClone2D, gwMain3D,
                                                       gwClone3D};

} // namespace

ICalculatorStateHost *calculatorStateHost() { return g_host; }
void setCalculatorStateHost(ICalculatorStateHost *host) { g_host = host; }
bool CalculatorStateLoading() { return g_loading; }

// Layout: the number of lists, then for each list its length and its values, all as 32-bit
// integers.
void WriteIntListList(BinaryWriter &f, const std::vector<std::vector<std::int32_t>> &lists)
{
    WriteInt32(f, std::int32_t(lists.size()));
    for (const auto &l : lists) {
        WriteInt32(f, std::int32_t(l.size()));
        for (std::int32_t v : l)
            WriteInt32(f, v);
    }
}

void ReadIntListList(BinaryReader &f, std::vector<std::vector<std::int32_t>> &lists)
{
    // With 40 bytes left at most 10 lists can follow, since an empty one still takes its 4-byte
    // length. The same bound is taken again for the values of each list, from the bytes left at
    // that point.
    std::int32_t count = 0;
    ReadInt32(f, count);
    // Each list takes at least its count.
    if (count < 0 || count > f.bytesLeft() / 4)
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    // Read into a local, so the caller's lists stay as they were when a throw cuts the reading
    // short.
    std::vector<std::vector<std::int32_t>> read(static_cast<std::size_t>(count));
    for (auto &l : read) {
        std::int32_t n = 0;
        ReadInt32(f, n);
        if (n < 0 || n > f.bytesLeft() / 4)
            throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
        l.resize(std::size_t(n));
        for (std::int32_t &v : l)
            ReadInt32(f, v);
    }
    lists = std::move(read);
}

// Writes the heads and texts of the definitions first and their bodies after, each part preceded
// by the same count, which the reader compares.
void WriteStoredOperators(BinaryWriter &f)
{
    const TDefinitionStore &store = definitionStore();
    // Kept to the maximum that ReadCalculatorState accepts, since a larger count would make the
    // document unreadable.
    const int count = std::clamp(std::min(store.DefinitionCount, int(store.DefinitionHeads.size())),
                                 0, MaxDocumentDefinitions);
    // The reader takes this value off the stream without using it; it still has to be there to
    // keep the fields in step.
    WriteInt32(f, 1);
    WriteInt32(f, count);
    // A document's definitions come back in the store's order, as they were written.
    WriteDefinitionRecords(f, count, true, false);
    WriteInt32(f, count);
    WriteDefinitionBodies(f, count, false);
}

void WriteCalculatorState(BinaryWriter &f)
{
    WriteStoredOperators(f);
    TEntryLists &lists = entryLists();
    for (int slot = 0; slot < elListCount; ++slot)
        writeStringList(f, *entryListOf(lists, slot));
    ICalculatorStateHost *host = calculatorStateHost();
    // Without a host the empty list and strings are written all the same, because the reader
    // expects each field at its place.
    writeStringList(f, host ? host->HistoryLines() : QStringList());
    WriteZString(f, host ? host->LastOperation() : QString());
    WriteZString(f, host ? host->LastResultText() : QString());
    WriteZString(f, host ? host->LastErrorText() : QString());
    const std::array<int *, 5> indices = indicesOf(lists);
    for (int *i : indices)
        WriteInt32(f, *i);
    for (int number : GraphWindowNumbers) {
        IGraphWindow *w = graphWindow(number);
        // A window that does not exist leaves an empty list, so four link lists are written in any
        // case.
        WriteIntListList(f, w ? linkLists(w->FunctionList().EntryFunctionPairs)
                              : std::vector<std::vector<std::int32_t>>());
    }
    WriteZString(f, host ? host->XText() : QString());
    WriteZString(f, host ? host->YText() : QString());
    for (int slot = 0; slot < ueSlotCount; ++slot) {
        IRichEditor *editor = host ? host->UnfinishedEntryEditor(slot) : nullptr;
        const int index = IndexOfSlot[std::size_t(slot)];
        const QStringList &list = *entryListOf(lists, ListOfIndex[std::size_t(index)]);
        // An unfinished entry is kept only when its window stands just past the end of its list,
        // on a new entry: index 3 with 3 entries. On an existing entry a 0 is written and the text
        // in the editor is not stored.
        if (editor && *indices[std::size_t(index)] == list.size()) {
            WriteInt32(f, 1);
            TTextRichEdit(editor).SaveToFile(f);
        } else {
            WriteInt32(f, 0);
        }
    }
}

// Everything goes into a local state that replaces the caller's at the very end, so a document
// found damaged halfway leaves the caller's state untouched.
void ReadCalculatorState(BinaryReader &f, const QString &version, TCalculatorState &state)
{
    // The first version knows no 3D windows: its lists, indices, links and slots stop before
    // theirs, and the matching members of s stay as they were built.
    const bool v1 = IsDocumentV1(version);
    TCalculatorState s;
    std::int32_t reserved = 0, count = 0, again = 0;
    ReadInt32(f, reserved);
    ReadInt32(f, count);
    if (count < 0 || count > MaxDocumentDefinitions)
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    ReadDefinitionRecords(f, count, s.Definitions);
    // The count again before the bodies: a document that promises other bodies than
    // definitions is damaged.
    ReadInt32(f, again);
    if (again != count)
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    ReadDefinitionBodies(f, version, s.Definitions, s.Bodies);
    CheckDefinitionsFitEmptyStore(s.Definitions, s.Bodies);
    CheckCallsBetweenDefinitions(s.Bodies);
    if (version == CurrentDocumentHeader())
        CheckNaturesBetweenDefinitions(s.Bodies);
    s.CallForms = CallFormsOfDefinitions(s.Bodies);
    // The codes of the current version lie in the user part of their blocks (checked with each
    // body). Distinct, they are the store's as it was written, kept so that the document saves
    // back as it was read (a redefinition that changes an operator's class gives it a new
    // code); otherwise the rows take the next free codes, as for older versions.
    if (version == CurrentDocumentHeader()) {
        QSet<std::pair<int, int>> codes;
        codes.reserve(qsizetype(s.Bodies.size()));
        s.KeepCodes = true;
        for (const TOperatorBody &b : s.Bodies) {
            // Codes of row class 7 are counted apart from those of the other classes: a code 12 in
            // class 7 and a 12 elsewhere may live together, but two 12s both outside class 7
            // clash.
            const std::pair<int, int> code{b.Attributes.RowClass == 7 ? 0 : 5, b.Attributes.Code};
            if (codes.contains(code)) {
                s.KeepCodes = false;
                // One repeated code is enough: the choice holds for the whole document, not row by
                // row.
                break;
            }
            codes.insert(code);
        }
    }
    // The lists come before the indices and links in the file, and their sizes are needed to check
    // both.
    const int listCount = v1 ? elGraph3D : elListCount;
    for (int slot = 0; slot < listCount; ++slot)
        s.Lists[std::size_t(slot)] = readStringList(f);
    s.History = readStringList(f);
    s.LastOperation = ReadTerminatedString(f);
    s.ResultText = ReadTerminatedString(f);
    s.ErrorText = ReadTerminatedString(f);
    const int indexCount = v1 ? 3 : 5;
    for (int i = 0; i < indexCount; ++i) {
        ReadInt32(f, s.Indices[std::size_t(i)]);
        const qsizetype n = s.Lists[std::size_t(ListOfIndex[std::size_t(i)])].size();
        // An index equal to the size is valid and means a new entry after the last: with 3
        // entries, 0 to 3 pass and 4 is damage.
        if (s.Indices[std::size_t(i)] < 0 || s.Indices[std::size_t(i)] > n)
            throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    }
    const int linkCount = v1 ? 2 : 4;
    for (int w = 0; w < linkCount; ++w) {
        std::vector<std::vector<std::int32_t>> lists;
        ReadIntListList(f, lists);
        // The + 1 skips the calculator, which has no links: w 0 takes the list of elGraph2D, w 3
        // that of elGraph3DClone. Unusable pairs are dropped here without refusing the document,
        // unlike a bad index.
        s.Links[std::size_t(w)] =
            soundLinks(lists, s.Lists[std::size_t(ListOfIndex[std::size_t(w) + 1])].size());
    }
    s.XText = ReadTerminatedString(f);
    s.YText = ReadTerminatedString(f);
    const int slotCount = v1 ? ueGraph3D : ueSlotCount;
    for (int slot = 0; slot < slotCount; ++slot) {
        std::int32_t present = 0;
        ReadInt32(f, present);
        // Written 0 or 1: any other value is damage, not "no unfinished entry".
        if (present != 0 && present != 1)
            throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
        if (present == 1) {
            TTextRichEdit text;
            text.LoadFromFile(f);
            s.Unfinished[std::size_t(slot)] = std::move(text);
        }
    }
    state = std::move(s);
}

// Expects the definition store to be empty already. CalculatorStateLoading stays true until the
// return, so code called from here can tell a load from the user's own actions.
void ApplyCalculatorState(TCalculatorState &state)
{
    LoadingScope loading;
    // The stored operators, into the emptied store.
    TDefinitionStore &store = definitionStore();
    const int count = int(state.Definitions.size());
    // These lists run in parallel, one place per definition, so each round appends to all of them.
    for (int i = 0; i < count; ++i) {
        const TOperatorRecord &r = state.Definitions[std::size_t(i)];
        store.DefinitionHeads << r.Head;
        store.DefinitionTexts << r.Text;
        store.DefinitionCreationOrder.push_back(r.CreationOrder);
        store.DefinitionListOrder.push_back(r.ListOrder);
        store.DefinitionFlags.push_back(r.Flag);
    }
    // Heads and count are in place before the bodies, which are stored by slot number.
    store.DefinitionCount = count;
    // The rows are added in the order of the slots, as the store had them (a redefinition
    // makes its operator the newest but keeps its row); the rest follows the creation order.
    for (int k = 0; k < count; ++k)
        StoreOperatorBody(state.Bodies[std::size_t(k)], k, state.KeepCodes);
    std::vector<std::pair<int, int>> loaded;
    loaded.reserve(std::size_t(count));
    // The store started empty, so definition k sits in slot k and both halves of each pair are the
    // same.
    for (int k : DefinitionBodyOrder(state.Definitions))
        loaded.emplace_back(k, k);
    // A document without operators skips the notices and the operator list altogether.
    if (count > 0) {
        AuMoinsUneFonctionMemorisee();
        storedOperatorWindows().StoredOperatorListsChanged();
        FinishLoadedDefinitions(loaded, state.Definitions);
        if (IOperatorListHooks *list = operatorListHooks())
            for (const auto &l : loaded) {
                // The rows are inserted in creation order, which is the order of loaded, not that
                // of the slots.
                const QString &head = store.DefinitionHeads[l.first];
                list->InsertNewItem(FirstUserRow(NameOfHead(head)), head);
            }
    }
    // A state can be applied once only: after this its definitions have no bodies left. The texts
    // and lists are still used below.
    state.Bodies.clear();

    ICalculatorStateHost *host = calculatorStateHost();
    TEntryLists &lists = entryLists();
    if (host) {
        host->EnterXY(state.XText, state.YText);
        // An entry being typed comes back when its window stands on a new entry of a list
        // that is not empty.
        for (int slot = 0; slot < ueSlotCount; ++slot) {
            const auto &text = state.Unfinished[std::size_t(slot)];
            const int index = IndexOfSlot[std::size_t(slot)];
            // Looks at the lists and indices of the state, because the live ones are replaced only
            // further down.
            const QStringList &list = state.Lists[std::size_t(ListOfIndex[std::size_t(index)])];
            IRichEditor *editor = host->UnfinishedEntryEditor(slot);
            if (text && editor && !list.isEmpty() && state.Indices[std::size_t(index)] >= list.size())
                text->WriteToRichEdit(editor);
        }
    }
    // All slots are replaced, also those an older document does not have, so nothing of the
    // previous session's entries remains in them.
    for (int slot = 0; slot < elListCount; ++slot)
        *entryListOf(lists, slot) = state.Lists[std::size_t(slot)];
    if (host) {
        host->SetHistoryLines(state.History);
        host->ShowLastResult(state.LastOperation, state.ResultText, state.ErrorText);
    }
    const std::array<int *, 5> indices = indicesOf(lists);
    for (std::size_t i = 0; i < indices.size(); ++i)
        *indices[i] = state.Indices[i];
    // GraphWindowNumbers is in the order the links were written and read. Links of a window that
    // does not exist are let go.
    for (std::size_t w = 0; w < GraphWindowNumbers.size(); ++w)
        if (IGraphWindow *window = graphWindow(GraphWindowNumbers[w]))
            window->FunctionList().EntryFunctionPairs = state.Links[w];
    // Comes last, when lists, indices and links are all in place for the host to read; the loading
    // flag is still set.
    if (host)
        host->CalculatorStateRestored();
}

namespace {

// Holds a state that was read whole until the document is ready to take it. StoredCallForms can be
// asked before Apply; its pointer lives as long as the section.
class PendingCalculatorState final : public IPendingSection {
public:
    explicit PendingCalculatorState(TCalculatorState state) : state_(std::move(state)) {}
    void Apply() override { ApplyCalculatorState(state_); }
    const TStoredCallForms *StoredCallForms() const override { return &state_.CallForms; }

private:
    TCalculatorState state_;
};

} // namespace

PendingSectionPtr ReadCalculatorStateSection(BinaryReader &f, const QString &version)
{
    // A throw while reading leaves here before any section exists, so there is nothing to undo.
    TCalculatorState state;
    ReadCalculatorState(f, version, state);
    return std::make_unique<PendingCalculatorState>(std::move(state));
}

} // namespace jorvane
