/*
 * Renames stored operators and writes the help of stored definitions. A rename must reach each
 * place that holds the name: compiled functions, lists of dependants, the operator-table row, the
 * definition head, the help entries, the completion list and the list window. RenameStoredOperator
 * does this in a fixed order and expects a name already accepted by RenamedNameRefusal;
 * RenameUserOperateur is the entry that checks first and tells the user. UpdateOperatorHelp builds
 * argument texts that end in the operator's name, and the rename relies on that form.
 */
#include "language/optable/operatorrename.h"

#include "common/program/dialogs.h"
#include "common/text/texthelpers.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/combolist.h"
#include "language/engine/evaluator.h"
#include "language/optable/helptables.h"
#include "language/optable/namecheck.h"
#include "language/optable/operatorlisthooks.h"
#include "language/optable/operatormemory.h"
#include "language/optable/oplookup.h"
#include "values/evalstate.h"

#include <algorithm>

namespace jorvane {

namespace {

// A user row: its code lies in the user part of block 0 (operators) or of block 5 (constants
// and tables, after the predefined constants).
bool isUserRow(int row)
{
    // Both limits of a code range are inclusive. Predefined constants take the first ConstantCount
    // codes of block 5: if the block began at 500 with 20 of them, user codes would begin at 520.
    const TOperatorTable &t = operatorTable();
    if (!t.validRow(row) || std::size_t(row) >= t.OpPos.size())
        return false;
    const int code = t.OpPos[std::size_t(row)];
    const auto [low0, high0] = t.OpCodeRanges[0];
    const auto [low5, high5] = t.OpCodeRanges[5];
    return (code > t.LastBasicCode && code >= low0 && code <= high0)
           || (code >= low5 + t.ConstantCount && code <= high5);
}

bool isUserOperatorRow(int row)
{
    const TOperatorTable &t = operatorTable();
    // isUserRow comes first because it also proves that the row can index OpPos. The second test
    // then separates block 0 from block 5, which relies on block 5 having the higher codes.
    return isUserRow(row) && t.OpPos[std::size_t(row)] <= t.OpCodeRanges[0].second;
}

// The stored function of a row, or nullptr.
CFcomposite *rowDefinition(int row)
{
    const TOperatorTable &t = operatorTable();
    if (row < 0 || std::size_t(row) >= t.OpFunctions.size())
        return nullptr;
    // Index counts from 1: definition i of the store has its compiled function in slot i + 1, as
    // UpdateOperatorHelp also assumes. Rows that are not user functions give nullptr.
    const TOpFunction f = t.OpFunctions[std::size_t(row)];
    if (f.Kind != TOpFunction::ofUser || f.Index < 1 || f.Index > FCompositeTableSize)
        return nullptr;
    return definitionStore().FCompositeTable[std::size_t(f.Index)].get();
}

QString beforeParenOrBracket(const QString &s)
{
    return StrBeforeEitherChar(s, QLatin1Char('('), QLatin1Char('['));
}

void addToCompletionList(const QString &name)
{
    TOperatorTable &t = operatorTable();
    if (!t.OperatorCompletionList || name.isEmpty())
        return;
    if (!t.OperatorCompletionList->Contains(name))
        t.OperatorCompletionList->AddSorted(name);
    // The maximum only grows; removing a long name during a rename does not lower it.
    t.CompletionMaxNameLength = std::max(t.CompletionMaxNameLength, int(name.size()));
}

// The argument help a stored definition gets from the variables it uses.
struct DefinitionTraits {
    bool HasVars = false, UsesX = false, UsesY = false, IsTable = false;
    TStringArray FormalNames;
    std::vector<int> TableMaxima;
};

DefinitionTraits traitsOf(CFcomposite &f)
{
    DefinitionTraits d;
    for (int i = 0; i < f.TokenCount && std::size_t(i) < f.TokenPointers.size(); ++i) {
        // YMarker and CalculatorXCell count as variables whatever their token kind. XMarker sets
        // UsesX only, and CalculatorXCell counts as a use of x.
        const TTokenPointer p = f.TokenPointers[std::size_t(i)];
        const TObjetType kind = f.TokenKinds[std::size_t(i)];
        if (kind == ot_Variable || kind == ot_FormalVariable || p == YMarker || p == CalculatorXCell)
            d.HasVars = true;
        if (p == XMarker || p == CalculatorXCell)
            d.UsesX = true;
        if (p == YMarker)
            d.UsesY = true;
    }
    TintegerArray indices;
    // Formal names are collected separately from the token scan, and having one is enough to make
    // the definition one with variables.
    f.GetFormalVariables(indices, d.FormalNames);
    if (!d.FormalNames.isEmpty())
        d.HasVars = true;

    // One trial evaluation tells a table from a value. Storing a definition is no evaluation
    // the user asked for: an error of the trial (1/x at 0) must not be reported as the failure
    // of the store, so the error texts are put back as they were.
    EvalState &st = evalState();
    const QString errorText = st.ErrorText, mathErrorText = st.MathErrorText,
                  deferredErrorText = st.DeferredErrorText;
    // The trial starts with no error pending, and its own errors are discarded when the three
    // texts are restored below. Without a table result IsTable stays false, so a definition whose
    // trial fails is treated as a value.
    st.clearErrors();
    TTableResult table;
    TComplexData value;
    Evaluate(f, ComplexZero, ComplexZero, ComplexZero, table, value);
    if (table) {
        d.IsTable = true;
        d.TableMaxima = GetTableMaxIndices(*table);
    }
    st.ErrorText = errorText;
    st.MathErrorText = mathErrorText;
    st.DeferredErrorText = deferredErrorText;
    return d;
}

} // namespace

void UpdateOperatorHelp(int i)
{
    TDefinitionStore &store = definitionStore();
    if (i < 0 || i >= FCompositeTableSize || i >= int(store.DefinitionHeads.size()))
        return;
    const QString head = store.DefinitionHeads[i];
    // The texts may be fewer than the heads; a missing one gives an empty help text.
    const QString text = i < int(store.DefinitionTexts.size()) ? store.DefinitionTexts[i] : QString();
    const QString name = StrBeforeChar(head, QLatin1Char('('));
    CFcomposite *f = store.FCompositeTable[std::size_t(i + 1)].get();

    // Without a compiled function these defaults stand, and the definition gets only a short help,
    // like a constant.
    DefinitionTraits d;
    TFCompositeNature nature = fnContinuous;
    if (f) {
        nature = f->ComputeNature();
        d = traitsOf(*f);
    }
    const bool param3D = nature == fnParam3D, param2D = nature == fnParam2D;

    if (d.HasVars) {
        // Each field must end with a space and the operator's name, because RenameStoredOperator
        // replaces the last word of the field. For f with formal variables a and b there are two
        // fields joined by "|", both ending in "de f".
        const QString a =
            QStringLiteral(": argument entier, réel ou complexe dépendant de la définition de ")
            + name;
        // Formal names take precedence over x and y. Otherwise the letters follow the nature of
        // the curve or surface: u and v for a 3D parametric one, t for a 2D parametric one that
        // uses x alone, x and y for the rest.
        if (!d.FormalNames.isEmpty()) {
            QStringList fields;
            for (const QString &formal : d.FormalNames)
                fields << formal + a;
            SetOperatorArgHelp(head, fields.join(QLatin1Char('|')), false);
        } else if (d.UsesX && !d.UsesY) {
            const QString w = param3D ? QStringLiteral("u") : param2D ? QStringLiteral("t")
                                                                      : QStringLiteral("x");
            SetOperatorArgHelp(head, w + a, true);
        } else if (d.UsesX && d.UsesY) {
            SetOperatorArgHelp(head,
                               param3D ? QStringLiteral("u") + a + QStringLiteral("|v") + a
                                       : QStringLiteral("x") + a + QStringLiteral("|y") + a,
                               true);
        } else if (d.UsesY) {
            SetOperatorArgHelp(head, (param3D ? QStringLiteral("v") : QStringLiteral("y")) + a,
                               true);
        }
        SetOperatorShortHelp(head, text, false);
    } else if (d.IsTable) {
        SetOperatorArgHelp(head, IndexRangeHint(d.TableMaxima), false);
        // The "[]" matches the display form RenameStoredOperator gives a table.
        SetOperatorShortHelp(head + QStringLiteral("[]"), text, true);
    } else {
        SetOperatorShortHelp(head, text, true);
    }

    addToCompletionList(beforeParenOrBracket(head));
}

void RenameInCompiledFunctions(const QString &oldName, const QString &newName, bool &changed)
{
    const TOperatorTable &t = operatorTable();
    // The start is one row before the built-in count and never below 0; isUserRow filters out a
    // built-in row met there.
    for (int row = std::max(0, t.BuiltInRowCount - 1); row < int(t.OpFunctions.size()); ++row) {
        if (!isUserRow(row))
            continue;
        CFcomposite *f = rowDefinition(row);
        if (!f || f->UsesNameCount() == 0 || !f->DependsOn(oldName))
            continue;
        f->RenameInDefinition(oldName, newName);
        // The flag is only ever set, never cleared, so the caller must initialise it and can
        // collect several renames in one flag.
        changed = true;
    }
}

QString CleanedOperatorName(const QString &name)
{
    // Only the quotes, parentheses and brackets go, not the text between them: "F()" gives "f" but
    // "G(x)" gives "gx". RenameUserOperateur therefore cuts the arguments off before calling this.
    QString out;
    for (QChar c : name) {
        switch (c.unicode()) {
        case u'"': case u'\'': case u'(': case u')': case u'[': case u']': case u'\u00AB':
        case u'\u00BB':
            continue;
        default:
            out += c.toLower();
        }
    }
    return out;
}

int FindStoredDefinition(const QString &key, QString *argsText)
{
    const TDefinitionStore &store = definitionStore();
    const QString wanted = StrBeforeChar(key, QLatin1Char('('));
    const int count = std::min(store.DefinitionCount, int(store.DefinitionHeads.size()));
    int found = -1;
    // There is no early exit, so the last matching definition wins, and the comparison respects
    // case. For "f(x;y)" argsText receives "(x;y)"; it is left untouched when nothing is found.
    for (int i = 0; i < count; ++i)
        if (StrBeforeChar(store.DefinitionHeads[i], QLatin1Char('(')) == wanted)
            found = i;
    if (found >= 0 && argsText) {
        const QString &head = store.DefinitionHeads[found];
        const qsizetype paren = head.indexOf(QLatin1Char('('));
        *argsText = paren < 0 ? QString() : head.mid(paren);
    }
    return found;
}

QString RenamedNameRefusal(const QString &newKey)
{
    // The flags start true, one per character, and a single one cleared by the check refuses the
    // name even if valid stays true.
    TBoolArray flags(std::size_t(newKey.size()), true);
    bool valid = true;
    QString message;
    CheckOperatorName(newKey, flags, valid, message, true, true);
    const bool flagsKept = std::all_of(flags.begin(), flags.end(), [](bool b) { return b; });
    const QString quoted = QLatin1Char('"') + newKey + QLatin1Char('"');
    if (!valid || !flagsKept)
        return quoted + QStringLiteral(" n'est pas un nom valide d'opérateur") + QLatin1Char(':')
               + QLatin1Char(' ') + message;
    // An existing row refuses the name, and this includes the operator's present name. An empty
    // string returned means the name is accepted.
    if (SearchOperatorIndex(newKey) >= 0)
        return quoted + QStringLiteral(" est le nom d'un opérateur déjà existant");
    return QString();
}

bool RenameOperatorRow(const QString &oldName, const QString &newName)
{
    TOperatorTable &t = operatorTable();
    const int row = SearchOperatorIndex(oldName);
    // The names are stored as one text separated by "|", so a bar inside a name would add a field
    // and shift the rows after it.
    if (!isUserRow(row) || newName.isEmpty() || newName.contains(QLatin1Char('|')))
        return false;
    TStringArray names = t.OpStringNames;
    names[row] = newName;
    // With the names +, f, g, renaming f to h gives "|+|h|g|". The table is then parsed again from
    // the column texts, and the names by length are built after it.
    t.OpColumnTexts.Names = QLatin1Char('|') + names.join(QLatin1Char('|')) + QLatin1Char('|');
    ParseOperatorTables();
    BuildOperatorNamesByLength();
    return true;
}

bool RenameStoredOperator(int i, const QString &oldKey, const QString &newKey,
                          TRenameCaller caller, bool &changed)
{
    TDefinitionStore &store = definitionStore();
    TOperatorTable &t = operatorTable();
    // Looked up while the table still has the old name. The number stays good for the steps after
    // the row is renamed.
    const int row = SearchOperatorIndex(oldKey);
    if (i < 0 || i >= int(store.DefinitionHeads.size()) || !isUserRow(row))
        return false;
    const QString &oldHead = store.DefinitionHeads[i];
    const qsizetype paren = oldHead.indexOf(QLatin1Char('('));
    // A copy, since oldHead refers to the store and the head is replaced further down.
    const QString argsText = paren < 0 ? QString() : oldHead.mid(paren);

    // Chosen before anything is changed, so a row that is no operator, constant or table returns
    // false with no rename half done. Renaming to g gives "g(x;y)" for a function of x and y, "g"
    // for a constant and "g[]" for a table.
    QString displayForm;
    if (isUserOperatorRow(row))
        displayForm = newKey + argsText;
    else if (t.OpResult[std::size_t(row)] == or_Cons)
        displayForm = newKey;
    else if (t.OpResult[std::size_t(row)] == or_Tab)
        displayForm = newKey + QStringLiteral("[]");
    else
        return false;

    RenameInCompiledFunctions(oldKey, newKey, changed);
    // The lists of who uses whom name the operator by its new name too, so that later
    // dependance checks still find it.
    CFcomposite *renamed = rowDefinition(row);
    for (auto &slot : store.FCompositeTable)
        if (slot && slot.get() != renamed) {
            const qsizetype at = slot->UsedBy.indexOf(oldKey);
            if (at >= 0)
                slot->UsedBy[at] = newKey;
        }
    if (renamed)
        renamed->Name = newKey;

    // The host renames the table row here. The head follows, so ShowRenamed is called when both
    // the host's rename and the store are done.
    operatorMemoryHost().RenameInGraphWindow(oldKey, newKey);
    store.DefinitionHeads.set(i, newKey + argsText);
    operatorMemoryHost().ShowRenamed(oldKey, newKey, caller);

    // The argument texts of a function end with its name. A table's index ranges do not name
    // it and stay as they are.
    // The row keeps its index whatever its name.
    if (isUserOperatorRow(row) && t.OpMinArgs[std::size_t(row)] > 0) {
        const int entryRow = ArgHelpRowOfKey(oldKey);
        if (entryRow >= 0) {
            const QString entry = helpLists().ArgHelpList[entryRow];
            QStringList fields;
            // Bounded by the bars in the entry as well, so an entry with fewer fields than the
            // operator has arguments is not read past its end.
            const int m = std::min(t.OpMinArgs[std::size_t(row)], int(entry.count(QLatin1Char('|'))));
            for (int k = 1; k <= m; ++k) {
                // The text up to and including the last space is kept: "... de f" becomes "... de
                // g". A field without a space becomes the new name alone.
                const QString field = FieldAfterBars(entry, k);
                fields << field.left(field.lastIndexOf(QLatin1Char(' ')) + 1) + newKey;
            }
            // Must come before the entry is renamed, because it is still found under the old key.
            ReplaceArgHelpText(oldKey, fields.join(QLatin1Char('|')));
        }
    }
    RenameArgHelpEntry(oldKey, displayForm);
    RenameShortHelpEntry(oldKey, displayForm);

    if (t.OperatorCompletionList)
        t.OperatorCompletionList->Remove(oldKey);
    addToCompletionList(newKey);
    if (IOperatorListHooks *list = operatorListHooks())
        list->RenameItem(oldKey, GetOperatorSymbol(newKey + argsText));
    return true;
}

void RenameUserOperateur(const QString &oldName, const QString &newName, bool &success,
                         bool &changed, TRenameCaller caller)
{
    success = true;
    // The arguments are cut off both names, so heads such as "f(x)" are accepted as input.
    const QString oldKey = beforeParenOrBracket(oldName).toLower();
    const QString newKey = CleanedOperatorName(beforeParenOrBracket(newName));
    const int found =
        oldKey.isEmpty() || newKey.isEmpty() ? -1 : FindStoredDefinition(oldKey, nullptr);
    if (found < 0) {
        success = false;
        return;
    }
    const QString refusal = RenamedNameRefusal(newKey);
    if (!refusal.isEmpty()) {
        // Here the user sees why the name is refused; the command version reports only a general
        // failure.
        ShowMessageReset(refusal);
        success = false;
        return;
    }
    success = RenameStoredOperator(found, oldKey, newKey, caller, changed);
}

} // namespace jorvane
