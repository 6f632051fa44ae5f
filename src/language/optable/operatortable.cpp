/*
 * Holds the operator table in two forms that must agree: column texts with entries between bars,
 * and the arrays parsed from them. InitOperatorTables fills the texts from the built-in data,
 * parses them, then makes the orders by name length and the completion list. Later changes either
 * edit the texts and parse everything again or, in the cases that allow it, update texts and
 * arrays side by side; replacements made in a batch leave their texts pending until a flush.
 * Stamps taken from one counter tell whether the orders and the highest codes still belong to the
 * present names. The store of definitions, its lists indexed by key and the renumbering of its
 * orders are kept here too.
 */
#include "language/optable/operatortable.h"

#include "common/program/dialogs.h"
#include "common/maths/randseed.h"
#include "common/text/texthelpers.h"
#include "language/optable/combolist.h"
#include "language/optable/helptables.h"
#include "common/text/numberformat.h"
#include "language/optable/operatortabledata.h"

#include <algorithm>
#include <array>
#include <memory>

namespace jorvane {

namespace {

// Splits a column text: every "|" that is not the last character starts an entry that runs to
// the next "|".
QStringList splitColumn(const QString &text)
{
    QStringList entries;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A bar in last place only closes the text. "|a||b|" gives "a", an empty entry and "b", so
        // empty entries keep their place and the columns stay aligned; text before the first bar
        // is ignored.
        if (text[i] != QLatin1Char('|') || i == n - 1)
            continue;
        const qsizetype next = text.indexOf(QLatin1Char('|'), i + 1);
        // Without a closing bar the last entry runs to the end: "|a|b" still gives "b".
        entries << text.mid(i + 1, next < 0 ? -1 : next - i - 1);
    }
    return entries;
}

// A decimal integer with an optional leading "+", "-" or blanks. A malformed entry (a damaged
// operator file) reads as 0 rather than stopping the whole table.
int parseEntry(const QString &entry)
{
    // Undoes the forms maxArgsText writes: "+2" reads as 2, " 0" as 0 and "-1" as -1.
    QString t = entry.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    bool ok = false;
    const int value = t.toInt(&ok, 10);
    return ok ? value : 0;
}

// Every column gets exactly one entry per name, so that no reader indexes past a shorter column.
TintegerArray parseIntColumn(const QString &text, int rows)
{
    const QStringList entries = splitColumn(text);
    // Starting from zeros covers short columns: with 3 rows, "|4|x|" gives 4, 0, 0. Entries beyond
    // the number of rows are ignored.
    TintegerArray values(std::size_t(rows), 0);
    for (int i = 0; i < rows && i < entries.size(); ++i)
        values[std::size_t(i)] = parseEntry(entries[i]);
    return values;
}

// Looks at the first character only and tells upper from lower case; "0", an empty entry and
// unknown letters all mean or_None.
TObjetRes resultOfLetter(const QString &entry)
{
    if (entry.isEmpty())
        return or_None;
    switch (entry[0].unicode()) {
    case 'c': return or_Cons;
    case 't': return or_Tab;
    case 'o': return or_Op;
    case 'g': return or_Graph;
    default: return or_None;
    }
}

QString maxArgsText(int value)
{
    // Positive values are written with a sign and zero with a blank in front; parseEntry accepts
    // both, so a value survives being written and parsed again.
    if (value > 0)
        return QLatin1Char('+') + FormatInteger(value);
    if (value == 0)
        return QStringLiteral(" 0");
    return FormatInteger(value);
}

QString intText(int value) { return FormatInteger(value); }

// Each column text of the table with the entry a row puts in it.
std::array<std::pair<QString *, QString>, 10> rowEntries(TOpColumnTexts &c,
                                                         const TOperatorRowText &row, int code)
{
    // The order of these ten pairs is a contract: ReplaceOperatorRow stores the entries by
    // position in PendingRowTexts, and FlushOperatorRowTexts writes them back with its own list of
    // columns in the same order. A column added or moved here must be added or moved there. The
    // pointers lead into the caller's column texts.
    return {{{&c.Names, row.Name},
             {&c.Codes, intText(code)},
             {&c.Priorities, intText(row.Priority)},
             {&c.Kinds, intText(row.Kind)},
             {&c.MinArgs, intText(row.MinArgs)},
             {&c.MaxArgs, maxArgsText(row.MaxArgs)},
             {&c.ExprArgs, intText(row.ExprArgs)},
             {&c.TabArgs, intText(row.TabArgs)},
             {&c.Reserved, intText(row.Reserved)},
             {&c.Results, row.Result.isEmpty() ? QStringLiteral("0") : row.Result}}};
}

// The rows found by a character of their name or by their name: each the last row that
// qualifies. Rows From.. are looked at; with From 0 every index is found anew.
void indexRowsFrom(TOperatorTable &t, int from)
{
    // Pointers to members let one loop fill all the indexes. An index added to these lists must
    // also join the list in RemoveLastOperatorRows, or it could go on naming a row that was cut
    // off.
    struct CharIndex { QChar c; int TOperatorTable::*row; };
    const CharIndex charIndexes[] = {
        {QLatin1Char('='), &TOperatorTable::RowEqual},
        {QLatin1Char('('), &TOperatorTable::RowOpenParen},
        {QLatin1Char(')'), &TOperatorTable::RowCloseParen},
        {QLatin1Char('['), &TOperatorTable::RowOpenBracket},
        {QLatin1Char(']'), &TOperatorTable::RowCloseBracket},
        {QLatin1Char('*'), &TOperatorTable::RowTimes},
        {QLatin1Char('+'), &TOperatorTable::RowPlus},
        {QLatin1Char('-'), &TOperatorTable::RowMinus},
        {QLatin1Char(';'), &TOperatorTable::RowSemicolon}};
    struct NameIndex { const char *name; int TOperatorTable::*row; };
    const NameIndex nameIndexes[] = {
        {"table", &TOperatorTable::RowTable},
        {"unzoom_graph", &TOperatorTable::RowUnzoomGraph},
        {"openfile_tab", &TOperatorTable::RowOpenFileTab},
        {"point_hist", &TOperatorTable::RowPointHist},
        {"lin_hist", &TOperatorTable::RowLinHist},
        {"norm_hist", &TOperatorTable::RowNormHist},
        {"spline_hist", &TOperatorTable::RowSplineHist},
        {"poly_hist", &TOperatorTable::RowPolyHist},
        {"ratio_hist", &TOperatorTable::RowRatioHist},
        {"bezier_hist", &TOperatorTable::RowBezierHist},
        {"param", &TOperatorTable::RowParam},
        {"param3d", &TOperatorTable::RowParam3D},
        {"point_hist3d", &TOperatorTable::RowPointHist3D},
        {"ffourierfft", &TOperatorTable::RowFFourierFFT},
        {"ffourierinvfft", &TOperatorTable::RowFFourierInvFFT},
        {"tfourierfft", &TOperatorTable::RowTFourierFFT},
        {"tfourierinvfft", &TOperatorTable::RowTFourierInvFFT},
        {"ffourier", &TOperatorTable::RowFFourier},
        {"ffourierinv", &TOperatorTable::RowFFourierInv},
        {"integexpert", &TOperatorTable::RowIntegExpert},
        {"openfile_op", &TOperatorTable::RowOpenFileOp},
        {"writefile_op", &TOperatorTable::RowWriteFileOp},
        {"renommer_op", &TOperatorTable::RowRenommerOp},
        {"decrire_op", &TOperatorTable::RowDecrireOp},
        {"create_visualtab", &TOperatorTable::RowCreateVisualTab},
        {"writefile_tab", &TOperatorTable::RowWriteFileTab},
        {"voir_tab", &TOperatorTable::RowVoirTab},
        {"cnk", &TOperatorTable::RowCnk}};
    // Only a full pass forgets the old finds. When rows are added at the end, an index that no new
    // row matches must keep its earlier row.
    if (from == 0) {
        for (const auto &ci : charIndexes)
            t.*(ci.row) = -1;
        for (const auto &ni : nameIndexes)
            t.*(ni.row) = -1;
    }
    // Ascending rows with plain overwriting leave the last match. For the characters, containing
    // one is enough, so a name of several characters qualifies too.
    for (int row = from; row < t.rowCount(); ++row) {
        const QString &name = t.OpStringNames[row];
        for (const auto &ci : charIndexes)
            if (name.contains(ci.c))
                t.*(ci.row) = row;
        for (const auto &ni : nameIndexes)
            if (name == QLatin1String(ni.name))
                t.*(ni.row) = row;
    }
    // The first user row of each name: added to for new rows, made again from the start.
    if (from == 0 || t.UserRowsFrom != t.BuiltInRowCount || t.UserRowsIndexed != from) {
        // Taken back to the first user row, so the loop below covers all user rows again.
        t.FirstUserRowByName.clear();
        t.UserRowsFrom = t.BuiltInRowCount;
        t.UserRowsIndexed = t.BuiltInRowCount;
    }
    // Unlike the indexes above, this one keeps the first row: if rows 300 and 310 are both called
    // "f", 300 stays. Built-in rows are not entered.
    for (int row = std::max(t.UserRowsIndexed, t.BuiltInRowCount); row < t.rowCount(); ++row)
        if (!t.FirstUserRowByName.contains(t.OpStringNames[row]))
            t.FirstUserRowByName.insert(t.OpStringNames[row], row);
    t.UserRowsIndexed = std::max(t.UserRowsIndexed, t.rowCount());
}

bool inBlock5(const TOperatorTable &t, int code)
{
    // BuildOperatorTable sets this range to 5001..6000, both ends included.
    return code >= t.OpCodeRanges[5].first && code <= t.OpCodeRanges[5].second;
}

// The character a name is found by in the lexer's index; 0 for a name the lexer never matches.
char16_t firstLexedChar(const QString &name)
{
    // A leading "@" is stepped over: "@sin" is filed under "s". An empty name and "@" alone give 0
    // and are filed nowhere.
    const qsizetype at = name.startsWith(QLatin1Char('@')) ? 1 : 0;
    return name.size() > at ? name[at].unicode() : char16_t(0);
}

// The place of a row in an order by decreasing name length, rows ascending within a length.
template <typename Order>
auto placeByLength(const TOperatorTable &t, Order &order, int row)
{
    // A binary search, valid only while the order is already sorted this way. If rows 3 and 7 have
    // three letters, a new row 9 of three letters goes right after 7. For a row already in the
    // order, the result is its own place, which unorderLastRows relies on.
    const qsizetype length = t.OpStringNames.at(row).size();
    return std::partition_point(order.begin(), order.end(), [&](int other) {
        const qsizetype l = t.OpStringNames.at(other).size();
        return l > length || (l == length && other < row);
    });
}

// Rows just added at the end (from `first` on) take their places in the orders made before.
void orderAddedRows(TOperatorTable &t, int first)
{
    // The names must already be in OpStringNames, since places are found by comparing their
    // lengths. Each row goes both into the overall order and into the list of its first character.
    for (int row = first; row < t.rowCount(); ++row) {
        const QString &name = t.OpStringNames.at(row);
        if (name.isEmpty())
            continue;
        t.OpNamesByLength.insert(placeByLength(t, t.OpNamesByLength, row), row);
        if (const char16_t c = firstLexedChar(name)) {
            std::vector<int> &rows = t.OpNamesByFirstChar[c];
            rows.insert(placeByLength(t, rows, row), row);
        }
    }
}

// Rows about to be taken from the end (from `first` on) leave the orders.
void unorderLastRows(TOperatorTable &t, int first)
{
    const auto take = [&t](std::vector<int> &order, int row) {
        const auto at = placeByLength(t, order, row);
        // Something is erased only when the place found really holds this row; an order that lacks
        // it is left alone.
        if (at != order.end() && *at == row)
            order.erase(at);
    };
    // Must run while the names are still in the table, because placeByLength reads the length of
    // the row being taken out.
    for (int row = t.rowCount() - 1; row >= first; --row) {
        const QString &name = t.OpStringNames.at(row);
        if (name.isEmpty())
            continue;
        take(t.OpNamesByLength, row);
        if (const char16_t c = firstLexedChar(name)) {
            const auto found = t.OpNamesByFirstChar.find(c);
            if (found != t.OpNamesByFirstChar.end()) {
                take(found->second, row);
                // A character without rows left loses its entry, so the map holds no empty lists.
                if (found->second.empty())
                    t.OpNamesByFirstChar.erase(found);
            }
        }
    }
}

// After rows added or taken at the end of names whose orders were up to date, the orders stand
// for the new names.
void ordersFollowNames(TOperatorTable &t)
{
    // The first stamp says which names the orders were made for; the second is new each time,
    // because the orders themselves have changed.
    t.OpNamesByLengthFrom = t.OpNamesVersion;
    t.OpNamesByLengthVersion = NextOperatorTableStamp();
}

} // namespace

TOperatorTableHooks &operatorTableHooks()
{
    static TOperatorTableHooks hooks;
    return hooks;
}

void ShowPlainMessage(const QString &text)
{
    // With no hook installed the message is dropped silently.
    if (auto show = operatorTableHooks().ShowPlainMessage)
        show(text);
}

TOperatorTable::TOperatorTable() = default;
TOperatorTable::~TOperatorTable() = default;
// OpHandlerData points into the table itself, so the table is rebuilt in place, never moved.
void TOperatorTable::reset()
{
    // The object keeps its address, so references obtained from operatorTable() still lead to the
    // table. Its contents are those of a new one, and it has to be built and parsed again before
    // rows are looked up.
    std::destroy_at(this);
    std::construct_at(this);
}

uint64_t NextOperatorTableStamp()
{
    static uint64_t stamp = 0;
    // Counts up before returning, so the first stamp is 1 and 0 is never handed out; the code
    // below uses 0 to mean "made for no names yet".
    return ++stamp;
}

TOperatorTable &operatorTable()
{
    static TOperatorTable table;
    return table;
}

QString TDefinitionList::keyOf(const QString &text) const
{
    // With "(" as KeyEnd, "f(x,y)" is filed under "f"; with a null KeyEnd the whole text is its
    // own key.
    return KeyEnd.isNull() ? text : StrBeforeChar(text, KeyEnd);
}

bool TDefinitionList::contains(const QString &text) const
{
    // Without KeyEnd the keys are the full texts and the hash answers directly. With one, equal
    // keys do not mean equal texts, so the items themselves are searched.
    return KeyEnd.isNull() ? IndexesOfKey.contains(text) : Items.contains(text);
}

int TDefinitionList::firstIndexOfKey(const QString &key) const
{
    const auto found = IndexesOfKey.constFind(key);
    return found == IndexesOfKey.constEnd() || found->empty() ? -1 : found->front();
}

int TDefinitionList::lastIndexOfKey(const QString &key) const
{
    const auto found = IndexesOfKey.constFind(key);
    // The positions under a key are kept ascending, which is what makes the back the last item and
    // the front the first.
    return found == IndexesOfKey.constEnd() || found->empty() ? -1 : found->back();
}

TDefinitionList &TDefinitionList::operator<<(const QString &text)
{
    // Must come before the append: the size at this moment is the position the new item will get.
    IndexesOfKey[keyOf(text)].push_back(int(Items.size()));
    Items << text;
    return *this;
}

// Replaces one item in place and moves its position from the old key to the new one. An index out
// of range is ignored, and the other items keep their positions.
void TDefinitionList::set(qsizetype i, const QString &text)
{
    if (i < 0 || i >= Items.size())
        return;
    const QString oldKey = keyOf(Items.at(i)), newKey = keyOf(text);
    Items[i] = text;
    // With an unchanged key, such as new arguments behind the same name, the index is already
    // right.
    if (oldKey == newKey)
        return;
    if (const auto found = IndexesOfKey.find(oldKey); found != IndexesOfKey.end()) {
        std::erase(found.value(), int(i));
        if (found->empty())
            IndexesOfKey.erase(found);
    }
    // Taken only after the erase above, since changing the hash can invalidate references to its
    // values.
    std::vector<int> &indexes = IndexesOfKey[newKey];
    // Inserted in sorted place, not at the end: item 2 joining a key with positions 0 and 5 gives
    // 0, 2, 5, so the first and last look-ups stay correct.
    indexes.insert(std::lower_bound(indexes.begin(), indexes.end(), int(i)), int(i));
}

// The later items move down: the index is made again.
void TDefinitionList::removeAt(qsizetype i)
{
    if (i < 0 || i >= Items.size())
        return;
    Items.removeAt(i);
    IndexesOfKey.clear();
    // Going upwards fills each key's positions in ascending order again.
    for (qsizetype k = 0; k < Items.size(); ++k)
        IndexesOfKey[keyOf(Items.at(k))].push_back(int(k));
}

void TDefinitionList::clear()
{
    Items.clear();
    IndexesOfKey.clear();
}

TDefinitionStore::TDefinitionStore() = default;
TDefinitionStore::~TDefinitionStore() = default;
void TDefinitionStore::reset()
{
    // Empties each slot, while the slot table itself stays. User rows of the operator table are
    // not touched: they go on designating slots that are now empty until they are removed or
    // linked again.
    for (auto &slot : FCompositeTable)
        slot.reset();
    DefinitionCount = 0;
    DefinitionTexts.clear();
    DefinitionHeads.clear();
    DefinitionCreationOrder.clear();
    DefinitionListOrder.clear();
    DefinitionFlags.clear();
    DocumentCallForms = nullptr;
}

TDefinitionStore &definitionStore()
{
    static TDefinitionStore store;
    return store;
}

// Drops the compiled functions alone; the heads, texts, orders and count of the definitions
// remain.
void ClearFCompositeTable()
{
    for (auto &slot : definitionStore().FCompositeTable)
        slot.reset();
}

// Sets the built-in column texts, code ranges, handlers and constants. The names and numeric
// columns do not follow until ParseOperatorTables runs, and that run needs the row counts and code
// ranges set here.
void BuildOperatorTable()
{
    TOperatorTable &t = operatorTable();
    // A fixed seed: random and randomg give the same sequence in every run.
    RandSeed() = 1249876545u;

    const TOperatorColumnTexts &src = BuiltInColumnTexts;
    t.OpColumnTexts = {QString::fromUtf8(src.Names),    QString::fromUtf8(src.Codes),
                       QString::fromUtf8(src.Priorities), QString::fromUtf8(src.Kinds),
                       QString::fromUtf8(src.MinArgs),  QString::fromUtf8(src.MaxArgs),
                       QString::fromUtf8(src.ExprArgs), QString::fromUtf8(src.TabArgs),
                       QString::fromUtf8(src.Reserved), QString::fromUtf8(src.Results)};
    t.FormalVariableText = QStringLiteral("|x|y|z|n|t|u|v|");
    t.OperandPriority = 5;
    constexpr int blockSize = 1000, offset = 1000;
    // Six blocks of a thousand codes without gaps: 1..1000, then for i = 1 1001..2000, up to
    // 5001..6000 for i = 5.
    t.OpCodeRanges[0] = {1, blockSize};
    for (int i = 1; i < 6; ++i)
        t.OpCodeRanges[std::size_t(i)] = {offset * i + 1, offset * (i + 1)};
    t.LastBasicCode = 53;
    t.ConstantCount = BuiltInConstantRows;

    if (auto build = operatorTableHooks().BuildNumberAlphabet)
        build();

    t.BuiltInOperatorCount = BuiltInOperatorRows;
    t.BuiltInRowCount = BuiltInOperatorRows + BuiltInConstantRows;
    // Assigning, not resizing, also throws away the handlers of user rows from an earlier build.
    // Every entry starts as nil, which the check further down looks for.
    t.OpFunctions.assign(std::size_t(t.BuiltInRowCount), TOpFunction());
    t.OpHandlerData.assign(std::size_t(t.BuiltInRowCount), nullptr);
    for (int row = 0; row < BuiltInOperatorRows; ++row)
        if (BuiltInHandlers[row] != ohNone)
            t.OpFunctions[std::size_t(row)] = TOpFunction::handler(BuiltInHandlers[row]);
    // These are row positions in the built-in columns: inserting a built-in row before one of them
    // means changing its number here. The pointers lead to members of the table itself, and two of
    // the rows share the same name.
    t.OpHandlerData[138] = &t.OpenFileTabName;
    t.OpHandlerData[234] = &t.OpenFileTabName;
    t.OpHandlerData[238] = &t.OpenFileOpName;
    t.OpHandlerData[239] = &t.WriteFileOpName;

    // A built-in operator without a handler is reported, and the building goes on. Constant rows
    // come after this range and get their entries in the next loop.
    for (int row = 0; row < BuiltInOperatorRows; ++row)
        if (t.OpFunctions[std::size_t(row)].isNil())
            ShowMessageReset(QStringLiteral("erreur code interne: pointeur d'opérateur à 0, n°")
                                + intText(row) + QStringLiteral("!!!"));

    for (int i = 0; i < BuiltInConstantRows; ++i) {
        t.ConstantValues[std::size_t(i)] = TComplexData(BuiltInConstantValues[i], 0.0);
        // The value is set with or without the hook; only the function made from it depends on the
        // hook.
        if (auto make = operatorTableHooks().MakeConstantFunction)
            t.ConstantFunctions[std::size_t(i)] = make(t.ConstantValues[std::size_t(i)]);
        // Constant rows follow the operator rows directly, so constant i sits at row
        // BuiltInOperatorRows + i.
        t.OpFunctions[std::size_t(BuiltInOperatorRows + i)] = TOpFunction::constant(i);
    }

    t.ForbiddenNameChars = {QStringLiteral("="), QString(), QString(), QString(),
                            QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                            QStringLiteral("/"), QStringLiteral("\\"), QStringLiteral("^"),
                            QStringLiteral("!"), QStringLiteral(","), QStringLiteral("."),
                            QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("%"),
                            QStringLiteral("#"), QStringLiteral("{"), QStringLiteral("}"),
                            QStringLiteral("?"), QStringLiteral("&"), QStringLiteral("'"),
                            QStringLiteral("\""), QStringLiteral("«"), QStringLiteral("»"),
                            QStringLiteral("|"), QStringLiteral("@"), QStringLiteral(":"),
                            QStringLiteral("["), QStringLiteral("]")};
}

void ParseOperatorTables()
{
    // Pending replacements must reach the texts first; otherwise the arrays would be read from old
    // texts and lose what the batch changed.
    FlushOperatorRowTexts();
    TOperatorTable &t = operatorTable();
    t.OpStringNames = splitColumn(t.OpColumnTexts.Names);
    // A new stamp on every parse, even when the names come out the same, so the orders by length
    // and the highest codes count as outdated afterwards.
    t.OpNamesVersion = NextOperatorTableStamp();
    // The names column alone decides how many rows there are; the other columns are cut or filled
    // to this number.
    const int rows = int(t.OpStringNames.size());
    indexRowsFrom(t, 0);

    t.OpPos = parseIntColumn(t.OpColumnTexts.Codes, rows);
    t.Block5RowCount = 0;
    for (int code : t.OpPos)
        if (inBlock5(t, code))
            ++t.Block5RowCount;
    t.OpPriority = parseIntColumn(t.OpColumnTexts.Priorities, rows);
    t.OpKind = parseIntColumn(t.OpColumnTexts.Kinds, rows);
    t.OpMinArgs = parseIntColumn(t.OpColumnTexts.MinArgs, rows);
    t.OpMaxArgs = parseIntColumn(t.OpColumnTexts.MaxArgs, rows);
    t.OpExprArgs = parseIntColumn(t.OpColumnTexts.ExprArgs, rows);
    t.OpTabArgs = parseIntColumn(t.OpColumnTexts.TabArgs, rows);
    t.OpReserved = parseIntColumn(t.OpColumnTexts.Reserved, rows);
    const QStringList results = splitColumn(t.OpColumnTexts.Results);
    // Rows without a result entry stay or_None.
    t.OpResult.assign(std::size_t(rows), or_None);
    for (int i = 0; i < rows && i < results.size(); ++i)
        t.OpResult[std::size_t(i)] = resultOfLetter(results[i]);
    // The handler column is not a text; it follows the rows (a removed row's caller erases its
    // entry), and is never shorter than the names.
    if (int(t.OpFunctions.size()) < rows)
        t.OpFunctions.resize(std::size_t(rows));

    t.FormalVariableNames = splitColumn(t.FormalVariableText);
}

void BuildOperatorNamesByLength()
{
    TOperatorTable &t = operatorTable();
    if (t.OpNamesByLengthFrom == t.OpNamesVersion)
        return; // the same names: the same order
    t.OpNamesByLength = IndicesByLengthDescending(t.OpStringNames);
    // Made from the order just found, so each character's list also runs from long to short;
    // placeByLength needs that when rows are added to it later.
    t.OpNamesByFirstChar = OperatorRowsByFirstChar(t, t.OpNamesByLength);
    ordersFollowNames(t);
}

// Splits an order by the first character the lexer looks up, keeping the order within each list.
// Row numbers outside the table and names without such a character are left out.
std::unordered_map<char16_t, std::vector<int>> OperatorRowsByFirstChar(const TOperatorTable &t,
                                                                       const TintegerArray &order)
{
    std::unordered_map<char16_t, std::vector<int>> rows;
    for (int row : order)
        if (t.validRow(row))
            if (const char16_t c = firstLexedChar(t.OpStringNames.at(row)))
                rows[c].push_back(row);
    return rows;
}

// Gives a class from 1 to 9 by the block the row's code lies in, or 0 for an unknown row or a code
// outside every block. Only the first and last blocks are divided further.
int OperatorClassOfRow(int row)
{
    const TOperatorTable &t = operatorTable();
    if (!t.validRow(row) || row >= int(t.OpPos.size()))
        return 0;
    const int code = t.OpPos[std::size_t(row)];
    const auto in = [&](int block) {
        return code >= t.OpCodeRanges[std::size_t(block)].first
               && code <= t.OpCodeRanges[std::size_t(block)].second;
    };
    // With LastBasicCode at 53, code 53 is class 1 and code 54 is class 7.
    if (in(0))
        return code <= t.LastBasicCode ? 1 : 7;
    for (int block = 1; block <= 4; ++block)
        if (in(block))
            return block + 1;
    if (in(5)) {
        // The constants hold the first ConstantCount codes of this block and are class 6 whatever
        // their result kind. Beyond them, a row that yields neither or_Cons nor or_Tab is class 6
        // too.
        if (code < t.OpCodeRanges[5].first + t.ConstantCount)
            return 6;
        switch (t.OpResult[std::size_t(row)]) {
        case or_Cons: return 8;
        case or_Tab: return 9;
        default: return 6;
        }
    }
    return 0;
}

// Answers from a list kept between calls, which no table change updates; a remembered row is
// therefore used only after checking that it still designates the slot. A slot without a row fails
// that check each time and costs a full pass.
int RowOfUserSlot(int slot)
{
    if (slot < 1 || slot > FCompositeTableSize)
        return -1;
    const TOperatorTable &t = operatorTable();
    static std::vector<int> rows;
    const auto designates = [&t, slot](int row) {
        return row >= 0 && std::size_t(row) < t.OpFunctions.size() && t.validRow(row)
               && t.OpFunctions[std::size_t(row)] == TOpFunction::user(slot);
    };
    if (!rows.empty() && designates(rows[std::size_t(slot)]))
        return rows[std::size_t(slot)];
    // One pass over the rows finds every slot's row again.
    rows.assign(std::size_t(FCompositeTableSize) + 1, -1);
    const int n = std::min(t.rowCount(), int(t.OpFunctions.size()));
    // Going down lets lower rows overwrite higher ones, so in a fresh pass the first row
    // designating a slot wins. The list has one entry more than there are slots, so that slot
    // numbers, which start at 1, index it directly.
    for (int row = n - 1; row >= t.BuiltInRowCount; --row) {
        const TOpFunction &h = t.OpFunctions[std::size_t(row)];
        if (h.Kind == TOpFunction::ofUser && h.Index >= 1 && h.Index <= FCompositeTableSize)
            rows[std::size_t(h.Index)] = row;
    }
    return rows[std::size_t(slot)];
}

void FillCompletionList(TMyComboList *list)
{
    TOperatorTable &t = operatorTable();
    // Set even without a list, so a length from an earlier filling does not linger.
    t.CompletionMaxNameLength = 0;
    if (!list)
        return;
    list->Clear();
    // Rows in the order of their codes; rows that share a code stay in row order.
    std::vector<int> rows;
    for (int row = 0; row < t.rowCount(); ++row)
        if (t.OpPos[std::size_t(row)] >= 0)
            rows.push_back(row);
    // The sort must be stable to keep rows of equal code in row order.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return t.OpPos[std::size_t(a)] < t.OpPos[std::size_t(b)];
    });
    for (int row : rows) {
        const QString &name = t.OpStringNames[row];
        // Names too short to be offered stay out of the list but still count for the longest
        // length below.
        if (name.size() >= MinCompletionLength)
            list->AddUnique(name);
        t.CompletionMaxNameLength = std::max(t.CompletionMaxNameLength, int(name.size()));
    }
}

void CompactOrder(TintegerArray &orders)
{
    // Stays -1 when there is no value >= 0, and then nothing needs renumbering.
    int highest = -1;
    for (int v : orders)
        highest = std::max(highest, v);
    // Stable renumbering: by value, then by position; negative values stay as they are. Values
    // no larger than a few times the count (those of the stored operators) are counted, not
    // sorted: each becomes the number of values below it plus those equal to it before it.
    if (highest < 0)
        return;
    // With 10 orders, values up to 104 are counted; anything higher would need a needlessly large
    // array and is sorted instead. Both ways give the same numbers.
    if (std::size_t(highest) <= 4 * orders.size() + 64) {
        // Two places more than the highest value, because each value v is tallied at v + 1.
        std::vector<int> below(std::size_t(highest) + 2, 0);
        for (int v : orders)
            if (v >= 0)
                ++below[std::size_t(v) + 1];
        // After the sums, below[v] is how many values are smaller than v. For {5, 2, -1, 5},
        // below[5] is 1 and below[2] is 0.
        for (std::size_t k = 1; k < below.size(); ++k)
            below[k] += below[k - 1];
        for (int &v : orders)
            if (v >= 0)
                v = below[std::size_t(v)]++;
        return;
    }
    std::vector<std::size_t> positions;
    for (std::size_t j = 0; j < orders.size(); ++j)
        if (orders[j] >= 0)
            positions.push_back(j);
    std::stable_sort(positions.begin(), positions.end(),
                     [&](std::size_t a, std::size_t b) { return orders[a] < orders[b]; });
    // Starts one below zero, so the smallest value gets 0.
    int counter = -1;
    for (std::size_t j : positions)
        orders[j] = ++counter;
}

void CompactListOrder() { CompactOrder(definitionStore().DefinitionListOrder); }
void CompactCreationOrder() { CompactOrder(definitionStore().DefinitionCreationOrder); }

namespace {

// The highest code in use in each block, for the names' stamp and code ranges it was found
// with. Rows added at the end update it; rows taken from the end put back what it was before
// they came (Before: the row count and highest codes before each addition, latest last).
struct HighestCodes {
    uint64_t Names = 0;
    std::array<std::pair<int, int>, 6> Ranges{};
    std::array<int, 6> Highest{};
    std::vector<std::pair<int, std::array<int, 6>>> Before;
    bool current(const TOperatorTable &t) const
    {
        // The ranges are compared as well as the stamp, since setting them does not give the names
        // a new one.
        return Names != 0 && Names == t.OpNamesVersion && Ranges == t.OpCodeRanges;
    }
    void count(const TOperatorTable &t, int code)
    {
        // A code outside every block changes nothing.
        for (std::size_t b = 0; b < Highest.size(); ++b)
            if (code >= t.OpCodeRanges[b].first && code <= t.OpCodeRanges[b].second)
                Highest[b] = std::max(Highest[b], code);
    }
};

HighestCodes &highestCodes()
{
    static HighestCodes codes;
    return codes;
}

// Called before rows are added at the end: whether the highest codes are to follow them.
bool highestCodesBeforeAdding(const TOperatorTable &t)
{
    HighestCodes &h = highestCodes();
    if (!h.current(t)) {
        // What was kept before earlier additions belongs to a state that can no longer be vouched
        // for, so it must not be put back later.
        h.Before.clear();
        return false;
    }
    // The row count stored here is what the removal compares with the rows it keeps.
    h.Before.push_back({t.rowCount(), h.Highest});
    return true;
}

void highestCodesAfterAdding(const TOperatorTable &t, int first)
{
    HighestCodes &h = highestCodes();
    // Needs the new codes to be in OpPos already, while the matching call before the addition must
    // come when they are not.
    for (int row = first; row < t.rowCount(); ++row)
        h.count(t, t.OpPos[std::size_t(row)]);
    h.Names = t.OpNamesVersion;
}

// Called once the rows from `kept` on are taken away and the names have their new stamp.
void highestCodesAfterTaking(const TOperatorTable &t, int kept, bool wasCurrent)
{
    HighestCodes &h = highestCodes();
    // Additions that began beyond the cut are gone. If rows were added at 300 and then at 301,
    // cutting back to 300 drops the second record and restores from the first.
    while (!h.Before.empty() && h.Before.back().first > kept)
        h.Before.pop_back();
    // Restoring is possible only when the cut falls exactly where an addition began. A cut in the
    // middle of one leaves the old stamp in place, and NextUserCode then counts everything again.
    if (wasCurrent && !h.Before.empty() && h.Before.back().first == kept) {
        h.Highest = h.Before.back().second;
        h.Before.pop_back();
        h.Names = t.OpNamesVersion;
    }
}

} // namespace

// Gives the highest code in use in the block plus one, counting the whole table only when the
// remembered values are outdated. Codes freed below the highest one are not handed out again. A
// block number outside 0..5 is moved to the nearest one.
int NextUserCode(int block)
{
    const TOperatorTable &t = operatorTable();
    HighestCodes &h = highestCodes();
    if (!h.current(t)) {
        h.Names = t.OpNamesVersion;
        h.Ranges = t.OpCodeRanges;
        h.Before.clear();
        // One below the start of the range, so an empty block yields its first code: 5000 + 1 =
        // 5001 for block 5.
        for (std::size_t b = 0; b < h.Highest.size(); ++b)
            h.Highest[b] = t.OpCodeRanges[b].first - 1;
        for (int code : t.OpPos)
            h.count(t, code);
    }
    return h.Highest[std::size_t(std::clamp(block, 0, 5))] + 1;
}

int AppendOperatorRow(const TOperatorRowText &row, TOpFunction function)
{
    return AppendOperatorRows({row}, function);
}

// Adds rows at the end, all with the same handler entry, and returns the number of the first one;
// for an empty list that is the present row count. The texts are always extended; the arrays are
// extended directly when that surely equals a parse, and parsed again otherwise.
int AppendOperatorRows(const std::vector<TOperatorRowText> &rows, TOpFunction function)
{
    TOperatorTable &t = operatorTable();
    const int index = t.rowCount();
    if (rows.empty())
        return index;
    const auto add = [](QString &text, const QString &entry) {
        // An empty column still needs its opening bar: the first entry "f" makes "|f|", the next
        // one "|f|g|".
        if (text.isEmpty())
            text = QStringLiteral("|");
        text += entry + QLatin1Char('|');
    };
    bool plain = true;
    for (const TOperatorRowText &row : rows)
        for (auto &[column, entry] : rowEntries(t.OpColumnTexts, row, row.Code)) {
            // An entry with a bar would be split in two when parsed, so the arrays could no longer
            // be extended entry by entry.
            plain = plain && !entry.contains(QLatin1Char('|'));
            add(*column, entry);
        }
    // Brought to exactly the old row count first, since the handler column may be longer than the
    // names and the new entries must land on the new rows.
    t.OpFunctions.resize(std::size_t(index));
    t.OpFunctions.insert(t.OpFunctions.end(), rows.size(), function);
    // The columns of the new rows are what parsing their entries gives: only those are added,
    // so that a row added to a long table costs no more than to a short one.
    if (!plain || index != int(t.OpPos.size())) {
        ParseOperatorTables();
        return index;
    }
    // Asked before the loop, which gives the names new stamps and would make the orders look
    // outdated.
    const bool ordered = t.OpNamesByLengthFrom == t.OpNamesVersion && t.OpNamesVersion != 0;
    const bool codesCounted = highestCodesBeforeAdding(t);
    for (const TOperatorRowText &row : rows) {
        t.OpStringNames << row.Name;
        t.OpNamesVersion = NextOperatorTableStamp();
        t.OpPos.push_back(row.Code);
        if (inBlock5(t, row.Code))
            ++t.Block5RowCount;
        t.OpPriority.push_back(row.Priority);
        t.OpKind.push_back(row.Kind);
        t.OpMinArgs.push_back(row.MinArgs);
        t.OpMaxArgs.push_back(row.MaxArgs);
        t.OpExprArgs.push_back(row.ExprArgs);
        t.OpTabArgs.push_back(row.TabArgs);
        t.OpReserved.push_back(row.Reserved);
        t.OpResult.push_back(resultOfLetter(row.Result.isEmpty() ? QStringLiteral("0")
                                                                  : row.Result));
    }
    // After the names are in place and before the orders: only the new rows are looked at, and the
    // older finds stay.
    indexRowsFrom(t, index);
    if (ordered) {
        orderAddedRows(t, index);
        ordersFollowNames(t);
    }
    if (codesCounted)
        highestCodesAfterAdding(t, index);
    return index;
}

// Outside a batch the row's entries are written into the texts and the whole table is parsed
// again. Inside one, a replacement that keeps the name changes the arrays at once and queues its
// texts, saving a parse per row. False when there is no such row.
bool ReplaceOperatorRow(int row, const TOperatorRowText &text, TOpFunction function)
{
    TOperatorTable &t = operatorTable();
    if (!t.validRow(row))
        return false;
    const int code = text.Code == -1 ? t.OpPos[std::size_t(row)] : text.Code;
    // The name must be unchanged because the row indexes and the orders depend on it; a rename
    // inside a batch therefore takes the slow way below.
    if (t.RowBatchDepth > 0 && text.Name == t.OpStringNames[row]
        && int(t.OpPos.size()) == t.rowCount()) {
        std::array<QString, 10> entries;
        bool plain = true;
        std::size_t k = 0;
        for (auto &[column, entry] : rowEntries(t.OpColumnTexts, text, code)) {
            (void)column;
            plain = plain && !entry.contains(QLatin1Char('|'));
            entries[k++] = entry;
        }
        if (plain) {
            // The columns take what parsing the entries will give; the texts wait.
            const auto r = std::size_t(row);
            if (code != t.OpPos[r]) {
                // The difference is 1 when the code enters block 5, -1 when it leaves it and 0
                // otherwise.
                t.Block5RowCount += int(inBlock5(t, code)) - int(inBlock5(t, t.OpPos[r]));
                highestCodes().Names = 0; // counted again when next asked
            }
            t.OpPos[r] = code;
            t.OpPriority[r] = text.Priority;
            t.OpKind[r] = text.Kind;
            t.OpMinArgs[r] = text.MinArgs;
            t.OpMaxArgs[r] = text.MaxArgs;
            t.OpExprArgs[r] = text.ExprArgs;
            t.OpTabArgs[r] = text.TabArgs;
            t.OpReserved[r] = text.Reserved;
            t.OpResult[r] = resultOfLetter(text.Result.isEmpty() ? QStringLiteral("0") : text.Result);
            t.OpFunctions[r] = function;
            t.PendingRowTexts.emplace_back(row, std::move(entries));
            return true;
        }
    }
    const auto put = [row](QString &column, const QString &entry) {
        QStringList entries = splitColumn(column);
        // A column shorter than the row is filled with "0", so the entry lands at its own
        // position.
        while (entries.size() <= row)
            entries << QStringLiteral("0");
        entries[row] = entry;
        column = QLatin1Char('|') + entries.join(QLatin1Char('|')) + QLatin1Char('|');
    };
    // Earlier replacements in the queue must be written before this one. Left pending, they would
    // be flushed by the parse below and overwrite the newer entry of the same row.
    FlushOperatorRowTexts();
    for (auto &[column, entry] : rowEntries(t.OpColumnTexts, text, code))
        put(*column, entry);
    t.OpFunctions[std::size_t(row)] = function;
    ParseOperatorTables();
    return true;
}

// Cuts rows off the end of texts and arrays together, without a parse when no index pointed at
// them. A count larger than the table removes all rows, and zero or less does nothing.
void RemoveLastOperatorRows(int count)
{
    FlushOperatorRowTexts();
    TOperatorTable &t = operatorTable();
    count = std::min(count, t.rowCount());
    if (count <= 0)
        return;
    // Each column text is "|a|b|...|": cut the last `count` entries.
    const auto cut = [count](QString &text) {
        // In "|a|b|c|" with count 2, end goes from 6 to 4 to 2, and three characters are kept:
        // "|a|".
        int end = text.size() - 1;
        for (int k = 0; k < count && end > 0; ++k)
            end = text.lastIndexOf(QLatin1Char('|'), end - 1);
        text.truncate(std::max(end, 0) + 1);
        // A lone bar means that no entry is left; an empty text is what appending starts from.
        if (text == QStringLiteral("|"))
            text.clear();
    };
    TOpColumnTexts &c = t.OpColumnTexts;
    for (QString *text : {&c.Names, &c.Codes, &c.Priorities, &c.Kinds, &c.MinArgs, &c.MaxArgs,
                          &c.ExprArgs, &c.TabArgs, &c.Reserved, &c.Results})
        cut(*text);
    const int kept = t.rowCount() - count;
    t.OpFunctions.resize(std::size_t(kept));
    // The arrays lose their last rows too; only when a row index pointed into them is the
    // table parsed again.
    bool indexGone = false;
    for (int row = kept; row < t.rowCount(); ++row) {
        const QString &name = t.OpStringNames[row];
        indexGone = indexGone || name.contains(QLatin1Char('|'));
        if (inBlock5(t, t.OpPos[std::size_t(row)]))
            --t.Block5RowCount;
    }
    // These indexes hold the last matching row. When that row is cut off, an earlier one may
    // qualify, and only a full pass can find it.
    for (int *index : {&t.RowEqual, &t.RowOpenParen, &t.RowCloseParen, &t.RowOpenBracket,
                       &t.RowCloseBracket, &t.RowTimes, &t.RowPlus, &t.RowMinus,
                       &t.RowSemicolon, &t.RowTable, &t.RowUnzoomGraph, &t.RowOpenFileTab,
                       &t.RowPointHist, &t.RowLinHist, &t.RowNormHist, &t.RowSplineHist,
                       &t.RowPolyHist, &t.RowRatioHist, &t.RowBezierHist, &t.RowParam,
                       &t.RowParam3D, &t.RowPointHist3D, &t.RowFFourierFFT,
                       &t.RowFFourierInvFFT, &t.RowTFourierFFT, &t.RowTFourierInvFFT,
                       &t.RowFFourier, &t.RowFFourierInv, &t.RowIntegExpert, &t.RowOpenFileOp,
                       &t.RowWriteFileOp, &t.RowRenommerOp, &t.RowDecrireOp,
                       &t.RowCreateVisualTab, &t.RowWriteFileTab, &t.RowVoirTab, &t.RowCnk})
        indexGone = indexGone || *index >= kept;
    if (indexGone || int(t.OpPos.size()) != t.rowCount()) {
        ParseOperatorTables();
        return;
    }
    // Both conditions are noted before the names get their new stamp, after which neither could be
    // told.
    const bool ordered = t.OpNamesByLengthFrom == t.OpNamesVersion && t.OpNamesVersion != 0;
    const bool codesCounted = highestCodes().current(t);
    if (ordered)
        unorderLastRows(t, kept);
    // The index of first user rows forgets the rows cut off.
    if (t.UserRowsIndexed == t.rowCount() && t.UserRowsFrom == t.BuiltInRowCount) {
        for (int row = std::max(kept, t.BuiltInRowCount); row < t.rowCount(); ++row) {
            const auto found = t.FirstUserRowByName.constFind(t.OpStringNames[row]);
            // The entry goes only if it names the very row being cut; when an earlier row bears
            // the same name, the entry names that one and stays right.
            if (found != t.FirstUserRowByName.constEnd() && found.value() == row)
                t.FirstUserRowByName.erase(found);
        }
        t.UserRowsIndexed = std::max(kept, t.BuiltInRowCount);
    }
    t.OpStringNames.resize(kept);
    // The stamp comes before the two calls below, which copy it to mark the orders and the highest
    // codes as fitting the shortened names.
    t.OpNamesVersion = NextOperatorTableStamp();
    if (ordered)
        ordersFollowNames(t);
    highestCodesAfterTaking(t, kept, codesCounted);
    for (TintegerArray *column : {&t.OpPos, &t.OpPriority, &t.OpKind, &t.OpMinArgs, &t.OpMaxArgs,
                                  &t.OpExprArgs, &t.OpTabArgs, &t.OpReserved})
        column->resize(std::size_t(kept));
    t.OpResult.resize(std::size_t(kept));
}

// Removes chosen rows anywhere in the table and parses it again. The following rows move down, so
// row numbers held by callers are outdated, and the orders by length need
// BuildOperatorNamesByLength.
void RemoveOperatorRows(std::vector<int> rows)
{
    FlushOperatorRowTexts();
    TOperatorTable &t = operatorTable();
    // The cut below follows the list with a single cursor, so it must be ascending, without
    // duplicates and without invalid rows: an entry that never matches would block all those after
    // it.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [&t](int row) { return !t.validRow(row); });
    if (rows.empty())
        return;
    // Each column text is "|a|b|...|": copy it entry by entry, leaving out the removed ones.
    const auto cut = [&rows](QString &text) {
        QString kept;
        kept.reserve(text.size());
        std::size_t next = 0;
        int entry = 0;
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (text[i] != QLatin1Char('|') || i == n - 1)
                continue;
            qsizetype end = text.indexOf(QLatin1Char('|'), i + 1);
            if (end < 0)
                end = n;
            // With rows {1}, "|a|b|c|" loses its second entry and becomes "|a|c|".
            if (next < rows.size() && rows[next] == entry) {
                ++next;
            } else {
                if (kept.isEmpty())
                    kept = QStringLiteral("|");
                kept += QStringView(text).mid(i + 1, end - i - 1);
                kept += QLatin1Char('|');
            }
            ++entry;
            // The loop's own step then lands on the bar that ends this entry, which also opens the
            // next one.
            i = end - 1;
        }
        text = kept;
    };
    TOpColumnTexts &c = t.OpColumnTexts;
    for (QString *text : {&c.Names, &c.Codes, &c.Priorities, &c.Kinds, &c.MinArgs, &c.MaxArgs,
                          &c.ExprArgs, &c.TabArgs, &c.Reserved, &c.Results})
        cut(*text);
    // Parsing can only lengthen the handler column, so the removed entries must be taken out here;
    // otherwise the later rows would get their neighbours' handlers.
    std::vector<TOpFunction> functions;
    functions.reserve(t.OpFunctions.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < t.OpFunctions.size(); ++i) {
        if (next < rows.size() && rows[next] == int(i))
            ++next;
        else
            functions.push_back(t.OpFunctions[i]);
    }
    t.OpFunctions = std::move(functions);
    ParseOperatorTables();
}

// Replaces everything but the name: whatever text.Name holds is overridden with the row's own
// name. With keepCode the code in the text is ignored as well.
bool ReplaceOperatorRow(int row, const TOperatorRowText &text, bool keepCode,
                        TOpFunction function)
{
    TOperatorTable &t = operatorTable();
    if (!t.validRow(row))
        return false;
    TOperatorRowText kept = text;
    kept.Name = t.OpStringNames[row];
    if (keepCode)
        kept.Code = -1;
    return ReplaceOperatorRow(row, kept, function);
}

// Counts depth, so batches may be nested and only the end of the outermost one parses.
TOperatorRowBatch::TOperatorRowBatch() { ++operatorTable().RowBatchDepth; }

TOperatorRowBatch::~TOperatorRowBatch()
{
    TOperatorTable &t = operatorTable();
    if (--t.RowBatchDepth == 0 && !t.PendingRowTexts.empty())
        ParseOperatorTables(); // the texts written, the columns as the texts say
}

void FlushOperatorRowTexts()
{
    TOperatorTable &t = operatorTable();
    if (t.PendingRowTexts.empty())
        return;
    std::vector<std::pair<int, std::array<QString, 10>>> pending;
    // The queue is emptied before the texts are written, so a second call finds nothing left to
    // do.
    pending.swap(t.PendingRowTexts);
    TOpColumnTexts &c = t.OpColumnTexts;
    // Must match the order of rowEntries, because the queued entries carry only their position.
    QString *columns[10] = {&c.Names, &c.Codes, &c.Priorities, &c.Kinds, &c.MinArgs,
                            &c.MaxArgs, &c.ExprArgs, &c.TabArgs, &c.Reserved, &c.Results};
    for (std::size_t k = 0; k < 10; ++k) {
        // Each column is split and joined once for all queued rows, which is what makes a batch
        // cheaper than separate replacements.
        QStringList entries = splitColumn(*columns[k]);
        // In the order replaced: a row replaced twice keeps its last entries.
        for (const auto &[row, texts] : pending) {
            while (entries.size() <= row)
                entries << QStringLiteral("0");
            entries[row] = texts[k];
        }
        *columns[k] = QLatin1Char('|') + entries.join(QLatin1Char('|')) + QLatin1Char('|');
    }
}

// The order matters: parsing needs the texts and ranges from the building step, the order by
// length needs the parsed names, and the completion list needs both names and codes. The list is
// made anew on each call and owned by the table.
void InitOperatorTables()
{
    InitSharedDeclarations();
    BuildOperatorTable();
    ParseOperatorTables();
    BuildOperatorNamesByLength();
    SortHelpNamesByLength();
    SortArgHelpNamesByLength();
    TOperatorTable &t = operatorTable();
    t.OperatorCompletionList = std::make_unique<TMyComboList>();
    FillCompletionList(t.OperatorCompletionList.get());
}

} // namespace jorvane
