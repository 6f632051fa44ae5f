/*
 * Finds rows of the operator table by name or by definition, and takes apart the "|"-separated
 * texts of help entries. The row searches scan the table returned by operatorTable() anew at each
 * call and answer -1 when nothing matches. The largest indices that GetTableMaxIndices collects
 * are in the form IndexRangeHint turns into text. HelpEntryKey and HelpEntryHasKey both rest on
 * plainKeyLength and asciiLower, so a change to what counts as a plain entry reaches both.
 */
#include "language/optable/oplookup.h"

#include "language/engine/commondecl.h"
#include "common/text/numberformat.h"
#include "language/optable/operatortable.h"
#include "values/dynvararray.h"

#include <algorithm>

namespace jorvane {

namespace {

int firstRowNamed(const QString &key)
{
    const TOperatorTable &t = operatorTable();
    for (int row = 0; row < t.rowCount(); ++row)
        if (t.OpStringNames[row] == key)
            return row;
    return -1;
}

} // namespace

int SearchOperatorIndex(const QString &name)
{
    QString key = name;
    // "sin(x)" is looked up as "sin". A lone "(" stays whole, since cutting it would leave an
    // empty key.
    if (name.size() >= 2) {
        const qsizetype paren = name.indexOf(QLatin1Char('('));
        if (paren >= 0)
            key = name.left(paren);
    }
    return firstRowNamed(key);
}

int SearchOperatorIndexWhole(const QString &name) { return firstRowNamed(name); }

int OperatorRowOfHandler(const CFcomposite *definition)
{
    if (!definition)
        return -1;
    const TOperatorTable &t = operatorTable();
    const TDefinitionStore &store = definitionStore();
    // Going down from the last row makes the highest one win when several rows share a definition.
    // The match is on the address of the object, not its content.
    for (int row = int(t.OpFunctions.size()) - 1; row >= 0; --row) {
        const TOpFunction &f = t.OpFunctions[std::size_t(row)];
        // User slots are numbered from 1 up to and including FCompositeTableSize, whereas
        // constants count from 0; an index outside its range is passed over.
        if (f.Kind == TOpFunction::ofUser && f.Index >= 1 && f.Index <= FCompositeTableSize
            && store.FCompositeTable[std::size_t(f.Index)].get() == definition)
            return row;
        if (f.Kind == TOpFunction::ofConstant && f.Index >= 0
            && f.Index < int(t.ConstantFunctions.size())
            && t.ConstantFunctions[std::size_t(f.Index)].get() == definition)
            return row;
    }
    return -1;
}

std::vector<int> GetTableMaxIndices(const TDynVarArray &table)
{
    // Level by level, without recursion, so that no depth of table can exhaust the stack.
    std::vector<int> maxima;
    std::vector<const TDynVarArray *> level{&table};
    while (true) {
        int largest = -1;
        std::vector<const TDynVarArray *> next;
        for (const TDynVarArray *node : level) {
            // Childless nodes add nothing, so a level made only of them leaves largest at -1 and
            // ends the loop. A root with two children, holding 3 and 5 childless nodes, gives {1,
            // 4}.
            if (node->Count() == 0)
                continue;
            largest = std::max(largest, node->Count() - 1);
            for (int i = 0; i < node->Count(); ++i)
                next.push_back(node->GetChild(i));
        }
        if (largest < 0)
            return maxima;
        maxima.push_back(largest);
        level = std::move(next);
    }
}

QString IndexRangeHint(const std::vector<int> &maxIdx)
{
    const std::size_t n = maxIdx.size();
    QStringList parts;
    for (std::size_t i = 0; i < n; ++i) {
        // Beyond six dimensions every index takes a numbered name, the first ones too: i0, i1 and
        // so on.
        const QString letter = n <= 6 ? QString::fromUtf8(IndexLetters[i])
                                      : QLatin1Char('i') + FormatInteger(std::int64_t(i));
        parts << QStringLiteral("(indice ") + letter + QStringLiteral(" entier; 0<=") + letter
                     + QStringLiteral("<= ") + FormatInteger(maxIdx[i]) + QLatin1Char(')');
    }
    return parts.join(QLatin1Char('|'));
}

QString StrBeforeBar(const QString &s)
{
    const qsizetype bar = s.indexOf(QLatin1Char('|'));
    return bar < 0 ? s : s.left(bar);
}

QString StrAfterBar(const QString &s)
{
    const qsizetype bar = s.indexOf(QLatin1Char('|'));
    if (bar >= 0)
        return s.mid(bar + 1);
    return s.isEmpty() ? QString() : s.right(1);
}

QString FieldAfterBars(const QString &s, int n)
{
    // A text with at least n bars splits into at least n + 1 fields, which keeps fields[n] in
    // range: "a|b|c" with n = 2 gives "c".
    if (s.isEmpty() || n < 1 || s.count(QLatin1Char('|')) < n)
        return QString();
    const QStringList fields = s.split(QLatin1Char('|'));
    return fields[n];
}

namespace {

// The length of the key of a plain entry (its text before "|", "(" or "[", all ASCII), whose
// key is that text in lower case; -1 for the others (bracket keys, letters beyond ASCII).
qsizetype plainKeyLength(const QString &s)
{
    // The scan stops at the first separator, so letters beyond ASCII after it do not matter:
    // "Sin(é)" gives 3.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'|' || c == u'(' || c == u'[')
            return i > 0 ? i : -1;
        if (c >= 128)
            return -1;
    }
    return s.isEmpty() ? -1 : s.size();
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

} // namespace

QString HelpEntryKey(const QString &s)
{
    // A plain name: its lower-case copy, made in one step (the help indexes make a key for
    // every entry they have not seen).
    if (const qsizetype end = plainKeyLength(s); end > 0) {
        // The characters start uninitialized; the loop must write all of them.
        QString key(end, Qt::Uninitialized);
        QChar *out = key.data();
        for (qsizetype i = 0; i < end; ++i)
            out[i] = QChar(asciiLower(s[i].unicode()));
        return key;
    }
    const QString pattern = StrBeforeBar(s);
    qsizetype cut = pattern.size();
    // The nearer of the two brackets decides the cut, whichever kind it is.
    for (QChar c : {QLatin1Char('('), QLatin1Char('[')}) {
        const qsizetype at = pattern.indexOf(c);
        if (at >= 0 && at < cut)
            cut = at;
    }
    const QString key = pattern.left(cut).toLower();
    if (key.isEmpty() && s.startsWith(QLatin1Char('(')))
        return QStringLiteral("(");
    if (key.isEmpty() && s.startsWith(QLatin1Char('[')))
        return QStringLiteral("[");
    return key;
}

// Only the entry is lowered, not the key: "Sin(x)" matches "sin" but never "Sin".
bool HelpEntryHasKey(const QString &s, const QString &key)
{
    const qsizetype end = plainKeyLength(s);
    if (end < 0)
        return HelpEntryKey(s) == key;
    if (key.size() != end)
        return false;
    for (qsizetype i = 0; i < end; ++i)
        if (asciiLower(s[i].unicode()) != key[i].unicode())
            return false;
    return true;
}

} // namespace jorvane
