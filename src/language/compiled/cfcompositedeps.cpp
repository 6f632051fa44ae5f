// The lists of stored definitions a function uses and is used by, and renaming a definition
// inside the functions that use it.
#include "language/compiled/cfcomposite.h"

namespace jorvane {

// Definitions refer to each other through the store; a damaged store could hold a cycle, so
// every walk through definitions stops at this depth.
static constexpr int MaxDependanceDepth = 64;

// Appends each non-empty name the list did not hold before the call.
static void AddNames(TStringArray &list, std::int32_t &count, const TStringArray &names)
{
    const TStringArray before = list;
    for (const QString &name : names)
        if (!name.isEmpty() && !before.contains(name)) list << name;
    count = std::int32_t(list.size());
}

void CFcomposite::AddUses(const TStringArray &names) { AddNames(Uses, UsesCount, names); }

void CFcomposite::AddUsedBy(CFcomposite *definition, const TStringArray &names)
{
    if (definition) AddNames(definition->UsedBy, definition->UsedByCount, names);
}

static void CollectUsesOf(CFcomposite &f, int depth)
{
    if (depth > MaxDependanceDepth) return;
    for (int i = 0; i < f.TokenCount; ++i) {
        CFcomposite *d = f.TokenDefinition(i);
        if (!d || d == &f) continue;
        f.AddUses({d->Name});
        CollectUsesOf(*d, depth + 1);
        f.AddUses(d->Uses);
    }
}

void CFcomposite::CollectUses() { CollectUsesOf(*this, 0); }

static void RegisterDependancesOf(CFcomposite &f, int depth)
{
    if (depth > MaxDependanceDepth) return;
    for (int i = 0; i < f.TokenCount; ++i) {
        CFcomposite *d = f.TokenDefinition(i);
        if (!d || d == &f) continue;
        f.AddUses({d->Name});
        CFcomposite::AddUsedBy(d, {f.Name});
        CFcomposite::AddUsedBy(d, f.UsedBy);
        RegisterDependancesOf(*d, depth + 1);
        f.AddUses(d->Uses);
    }
}

void CFcomposite::RegisterDependances() { RegisterDependancesOf(*this, 0); }

bool CFcomposite::HasDependance(const QString &name) const
{
    const qsizetype n = std::min<qsizetype>(UsedByCount, UsedBy.size());
    for (qsizetype i = 0; i < n; ++i)
        if (UsedBy[i] == name) return true;
    return false;
}

void CFcomposite::RemoveDependance(const QString &name)
{
    UsedBy.removeAll(name);
    UsedByCount = std::int32_t(UsedBy.size());
}

static bool DependsOnAt(const CFcomposite &f, const QString &name, int depth)
{
    if (depth > MaxDependanceDepth) return false;
    const qsizetype n = std::min<qsizetype>(f.UsesCount, f.Uses.size());
    for (qsizetype i = 0; i < n; ++i)
        if (f.Uses[i] == name) return true;
    for (int i = 0; i < f.TokenCount; ++i) {
        const CFcomposite *d = f.TokenDefinition(i);
        if (d && d != &f && DependsOnAt(*d, name, depth + 1)) return true;
    }
    return false;
}

bool CFcomposite::DependsOn(const QString &name) const { return DependsOnAt(*this, name, 0); }

// True when Ref is the OpFunctions entry of a row called Name.
static bool IsRowNamed(TTokenPointer ref, const QString &name)
{
    const TOperatorTable &t = operatorTable();
    const TOpFunction f = ref.ToOpFunction();
    if (f.isNil()) return false;
    for (int row = 0; row < t.rowCount() && size_t(row) < t.OpFunctions.size(); ++row)
        if (t.OpFunctions[size_t(row)] == f && t.OpStringNames[row] == name) return true;
    return false;
}

// "((f" -> "((g": the brackets before the name stay, the name is replaced, the rest stays.
static QString RenamedText(const QString &text, const QString &oldName, const QString &newName)
{
    qsizetype lead = 0;
    while (lead < text.size() && (text[lead] == u'(' || text[lead] == u')')) ++lead;
    return text.left(lead) + newName + text.mid(lead + oldName.size());
}

static void RenameIn(CFcomposite &f, const QString &oldName, const QString &newName, int depth)
{
    if (depth > MaxDependanceDepth) return;
    const qsizetype at = f.Uses.indexOf(oldName);
    if (at >= 0) {
        f.Uses[at] = newName;
        for (int i = 0; i < f.TokenCount; ++i) {
            const TObjetType k = f.TokenKinds[size_t(i)];
            if (k != ot_ConstanteComposite && k != ot_OpUnaireComposite) continue;
            if (!IsRowNamed(f.TokenPointers[size_t(i)], oldName)) continue;
            QString bare = f.TokenTexts[i];
            bare.remove(u'(');
            bare.remove(u')');
            if (bare == oldName) f.TokenTexts[i] = RenamedText(f.TokenTexts[i], oldName, newName);
        }
    }
    for (int i = 0; i < f.TokenCount; ++i) {
        if (f.TokenKinds[size_t(i)] != ot_CFcomposite) continue;
        CFcomposite *nested = f.ReferredFunction(f.TokenPointers[size_t(i)]);
        if (!nested || nested == &f) continue;
        RenameIn(*nested, oldName, newName, depth + 1);
        f.TokenTexts[i] = nested->GetExpressionText();
    }
}

void CFcomposite::RenameInDefinition(const QString &oldName, const QString &newName)
{
    RenameIn(*this, oldName, newName, 0);
}

} // namespace jorvane
