#pragma once
// The operator table: the vocabulary of the expression language. One process-wide table of
// parallel columns indexed by row: rows 0..240 are the built-in operators and commands, rows
// 241..263 the physical constants, then the user's stored definitions in the order they were
// added. The "|"-separated column texts are the master copy; ParseOperatorTables rebuilds the
// arrays from them after every change.
//
// Rows are addressed by index. Two rows may carry the same code (1048, 4058) and the same name
// (polyval, polyrac ...), so nothing looks a row up by its code alone; handlers are compared by
// identity (TOpFunction).
#include "language/compiled/storedcalls.h"
#include "language/engine/commondecl.h"
#include "operators/operatorhandler.h"
#include "values/complexdata.h"

#include <QHash>

#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jorvane {

class CFcomposite;
class TMyComboList;

// Owning pointer to a compiled function; the deleter lives beside the class.
struct CFcompositeDeleter {
    void operator()(CFcomposite *object) const noexcept;
};
using CFcompositePtr = std::unique_ptr<CFcomposite, CFcompositeDeleter>;

// What the handler column of a row designates: a built-in handler, the slot of a predefined
// constant in ConstantFunctions (0-based), or the slot of a user definition in FCompositeTable
// (1-based). Two rows share a handler exactly when their entries compare equal.
struct TOpFunction {
    enum TKind : std::uint8_t { ofNone, ofHandler, ofConstant, ofUser };
    TKind Kind = ofNone;
    int Index = 0;

    static TOpFunction handler(TOperatorHandlerId id) { return {ofHandler, int(id)}; }
    static TOpFunction constant(int slot) { return {ofConstant, slot}; }
    static TOpFunction user(int slot) { return {ofUser, slot}; }
    bool isNil() const { return Kind == ofNone; }
    TOperatorHandlerId handlerId() const
    {
        return Kind == ofHandler ? TOperatorHandlerId(Index) : ohNone;
    }
    friend bool operator==(const TOpFunction &, const TOpFunction &) = default;
};

inline constexpr int FCompositeTableSize = 2000;
inline constexpr int MinCompletionLength = 2;
inline constexpr int AnyArgumentCount = 999999; // minimum and maximum of `table`

// The ten column texts; each begins and ends with "|".
struct TOpColumnTexts {
    QString Names, Codes, Priorities, Kinds, MinArgs, MaxArgs, ExprArgs, TabArgs, Reserved, Results;
};

// Calls out of the table build into layers that are set up elsewhere; all may stay empty.
struct TOperatorTableHooks {
    // The platform's plain message dialog, which leaves the busy cursor alone.
    void (*ShowPlainMessage)(const QString &text) = nullptr;
    void (*BuildNumberAlphabet)() = nullptr;             // the lexer's number alphabet
    // Makes the single-token compiled function of each predefined constant.
    CFcompositePtr (*MakeConstantFunction)(const TComplexData &value) = nullptr;
};
TOperatorTableHooks &operatorTableHooks();
// Shows a message in the plain dialog (nothing when no hook is installed).
void ShowPlainMessage(const QString &text);

struct TOperatorTable {
    int BuiltInOperatorCount = 0;
    int BuiltInRowCount = 0;
    int LastBasicCode = 53;
    int ConstantCount = 23;
    int OperandPriority = 5;
    // Inclusive code ranges of the six blocks.
    std::array<std::pair<int, int>, 6> OpCodeRanges{};

    TOpColumnTexts OpColumnTexts;
    QString FormalVariableText;

    TStringArray OpStringNames;
    TintegerArray OpPos;
    TintegerArray OpPriority;
    TintegerArray OpKind;
    TintegerArray OpMinArgs;
    TintegerArray OpMaxArgs;
    TintegerArray OpExprArgs;
    TintegerArray OpTabArgs;
    TintegerArray OpReserved;
    TObjetResArray OpResult;
    std::vector<TOpFunction> OpFunctions;  // one per row
    std::vector<QString *> OpHandlerData;  // the 264 built-in rows only
    TintegerArray OpNamesByLength;
    // Stamps, never given twice in a run (NextOperatorTableStamp): OpNamesVersion is taken
    // anew by every change of OpStringNames (all in operatortable.cpp), OpNamesByLengthFrom is
    // the names' stamp OpNamesByLength was made from (an unchanged table is not sorted again),
    // OpNamesByLengthVersion is taken anew by every order made. 0: never.
    uint64_t OpNamesVersion = 0;
    uint64_t OpNamesByLengthFrom = 0;
    uint64_t OpNamesByLengthVersion = 0;
    // The rows of OpNamesByLength by the first character the lexer matches (for a formal
    // argument's row, the one after its "@"), in the same order; made with it.
    std::unordered_map<char16_t, std::vector<int>> OpNamesByFirstChar;
    int Block5RowCount = 0;

    TStringArray FormalVariableNames;
    TStringArray ForbiddenNameChars;

    // The values of the predefined constants and their compiled functions.
    std::array<TComplexData, 23> ConstantValues{};
    std::array<CFcompositePtr, 23> ConstantFunctions;

    // Where the file commands leave the name of the file they read or wrote.
    QString OpenFileTabName;
    QString OpenFileOpName;
    QString WriteFileOpName;

    // Row indices, each the last row that qualifies (-1 when none).
    int RowEqual = -1, RowOpenParen = -1, RowCloseParen = -1, RowOpenBracket = -1,
        RowCloseBracket = -1, RowTimes = -1, RowPlus = -1, RowMinus = -1, RowSemicolon = -1;
    int RowTable = -1, RowUnzoomGraph = -1, RowOpenFileTab = -1, RowPointHist = -1,
        RowLinHist = -1, RowNormHist = -1, RowSplineHist = -1, RowPolyHist = -1,
        RowRatioHist = -1, RowBezierHist = -1, RowParam = -1, RowParam3D = -1,
        RowPointHist3D = -1, RowFFourierFFT = -1, RowFFourierInvFFT = -1, RowTFourierFFT = -1,
        RowTFourierInvFFT = -1, RowFFourier = -1, RowFFourierInv = -1, RowIntegExpert = -1,
        RowOpenFileOp = -1, RowWriteFileOp = -1, RowRenommerOp = -1, RowDecrireOp = -1,
        RowCreateVisualTab = -1, RowWriteFileTab = -1, RowVoirTab = -1, RowCnk = -1;

    std::unique_ptr<TMyComboList> OperatorCompletionList;
    int CompletionMaxNameLength = 0;

    // The first user row of each name (FirstUserRow), for rows BuiltInRowCount ..
    // UserRowsIndexed - 1; kept up to date as rows are added, made again when the table is.
    QHash<QString, int> FirstUserRowByName;
    int UserRowsIndexed = 0, UserRowsFrom = -1;
    // Rows replaced during a row batch (TOperatorRowBatch) whose column texts are not yet
    // written: the row and its ten entries.
    int RowBatchDepth = 0;
    std::vector<std::pair<int, std::array<QString, 10>>> PendingRowTexts;

    TOperatorTable();
    ~TOperatorTable();
    TOperatorTable(const TOperatorTable &) = delete;
    TOperatorTable &operator=(const TOperatorTable &) = delete;
    int rowCount() const { return int(OpStringNames.size()); }
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }
    void reset();
};
TOperatorTable &operatorTable();
// A new stamp for the operator table's versions.
uint64_t NextOperatorTableStamp();

// The heads or the texts of the stored definitions, with where each key occurs (a head's key is
// its text before "(", a text is its own key), so that finding a stored name or text costs the
// same however many are stored. Every change goes through the members below, which keep the
// index.
class TDefinitionList {
public:
    explicit TDefinitionList(QChar keyEnd = QChar()) : KeyEnd(keyEnd) {}
    qsizetype size() const { return Items.size(); }
    bool isEmpty() const { return Items.isEmpty(); }
    const QString &operator[](qsizetype i) const { return Items.at(i); }
    const QString &at(qsizetype i) const { return Items.at(i); }
    QString value(qsizetype i) const { return Items.value(i); }
    const QString &front() const { return Items.front(); }
    // An item equal to Text.
    bool contains(const QString &text) const;
    // The first and last items with the key; -1 when none.
    int firstIndexOfKey(const QString &key) const;
    int lastIndexOfKey(const QString &key) const;
    QStringList::const_iterator begin() const { return Items.cbegin(); }
    QStringList::const_iterator end() const { return Items.cend(); }
    const QStringList &list() const { return Items; }
    friend bool operator==(const TDefinitionList &a, const QStringList &b) { return a.Items == b; }

    TDefinitionList &operator<<(const QString &text);
    void set(qsizetype i, const QString &text);
    void removeAt(qsizetype i);
    void clear();

private:
    QString keyOf(const QString &text) const;
    QChar KeyEnd;
    QStringList Items;
    QHash<QString, std::vector<int>> IndexesOfKey; // ascending
};

// The store of user definitions.
struct TDefinitionStore {
    // 1-based: slots 1..2000; slot 0 is never used.
    std::array<CFcompositePtr, FCompositeTableSize + 1> FCompositeTable;
    int DefinitionCount = 0;
    TDefinitionList DefinitionTexts;
    TDefinitionList DefinitionHeads{QLatin1Char('(')};
    TintegerArray DefinitionCreationOrder;
    TintegerArray DefinitionListOrder;
    TBoolArray DefinitionFlags;
    // While a document is read, the call forms of the stored operators it brings
    // (TDocumentCallFormsScope, language/compiled/storedcalls.h); null otherwise.
    const QMultiHash<QString, TStoredCallForm> *DocumentCallForms = nullptr;

    TDefinitionStore();
    ~TDefinitionStore();
    void reset();
};
TDefinitionStore &definitionStore();

void InitOperatorTables();
void BuildOperatorTable();
void ParseOperatorTables();
// Makes OpNamesByLength and OpNamesByFirstChar when the names changed since they were made.
// Rows added at the end or taken from the end by the functions below keep them up to date.
void BuildOperatorNamesByLength();
// The rows of `order` by the first character the lexer matches in their names.
std::unordered_map<char16_t, std::vector<int>> OperatorRowsByFirstChar(const TOperatorTable &t,
                                                                       const TintegerArray &order);
// Class 0..9 of a row (0 for an index outside the table).
int OperatorClassOfRow(int row);
// The row whose handler entry designates the stored definition in SLOT (1..2000), or -1.
// The rows found are kept, and looked for again only when the kept one no longer designates
// its slot: a call of a stored operator asks this at every evaluation.
int RowOfUserSlot(int slot);
void FillCompletionList(TMyComboList *list);
void CompactListOrder();
void CompactCreationOrder();
void CompactOrder(TintegerArray &orders);
void ClearFCompositeTable();

// The code a new user row gets: one more than the highest code in use in its block (block 0 for
// an operator, block 5 for a constant or a table).
int NextUserCode(int block);

// The columns of one row as the column texts hold them.
struct TOperatorRowText {
    QString Name;
    int Code = 0;
    int Priority = 5;
    int Kind = 1;
    int MinArgs = 0;
    int MaxArgs = 0;
    int ExprArgs = 0;
    int TabArgs = 0;
    int Reserved = 0;
    QString Result = QStringLiteral("c");
};
// Appends a row to the column texts with its handler and parses the texts again; returns the new
// row's index. The caller rebuilds OpNamesByLength and the help indexes.
int AppendOperatorRow(const TOperatorRowText &row, TOpFunction function);
// The same for several rows with one handler, parsed once (the temporary rows of a definition,
// up to 501 of them); returns the index of the first.
int AppendOperatorRows(const std::vector<TOperatorRowText> &rows, TOpFunction function);
// Rewrites the columns of an existing row and its handler (a code of -1 keeps the row's code)
// and parses the texts again; false when the row does not exist. The caller rebuilds
// OpNamesByLength when the name changed. During a row batch a row that keeps its name takes
// its columns at once and its texts when the batch ends.
bool ReplaceOperatorRow(int row, const TOperatorRowText &text, TOpFunction function);
// A row batch: the rows replaced while it lasts (an operator file merged into the store) are
// written into the column texts together when it ends, in one pass over the texts instead of
// one per row. Batches nest.
class TOperatorRowBatch {
public:
    TOperatorRowBatch();
    ~TOperatorRowBatch();
    TOperatorRowBatch(const TOperatorRowBatch &) = delete;
    TOperatorRowBatch &operator=(const TOperatorRowBatch &) = delete;
};
// Writes the rows replaced in a batch into the column texts (whatever reads or rewrites the
// texts does this first).
void FlushOperatorRowTexts();
// Removes the last `count` rows (the temporary rows of an analysis) and parses the texts again;
// the caller rebuilds OpNamesByLength.
void RemoveLastOperatorRows(int count);
// Removes the given rows (any order, duplicates and rows outside the table ignored) from the
// column texts and the handler column in one pass, and parses the texts again; later rows move
// down. The caller rebuilds OpNamesByLength.
void RemoveOperatorRows(std::vector<int> rows);
// Replaces the columns of row `row` by those of `text` (the name stays; the code stays too when
// `keepCode`) and its handler by `function`, then parses the texts again. False for a row
// outside the table.
bool ReplaceOperatorRow(int row, const TOperatorRowText &text, bool keepCode,
                        TOpFunction function);

} // namespace jorvane
