// Set-up of an analysis, the definition head, lexing and the compilation passes.
#include "language/entryanalysis.h"

#include "language/cfcomposite.h"
#include "language/compilepasses.h"

namespace jorvane {

// Provisional: plain expressions only, until the definition head and the passes are in.
bool AnalyseHeadAndLex(EntryAnalysis &a)
{
    a.FirstTempRow = operatorTable().rowCount();
    a.ZeroTable = std::make_unique<TDynVarArray>();
    a.Compiled.reset(new CFcomposite());
    QString chars;
    for (QChar c : a.EntryText)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            chars += c;
    if (chars.isEmpty())
        return false;
    BuildOperatorNamesByLength();
    LexEntry(*a.Compiled, chars, 0, a.LexFailed, chars, a.Lex);
    return !a.LexFailed;
}

void ComputeLevels(EntryAnalysis &a)
{
    AssignPriorities(*a.Compiled);
    AssignLevels(*a.Compiled);
}

bool RunCompilationPasses(EntryAnalysis &a)
{
    AssignPriorities(*a.Compiled);
    InsertImplicitProducts(*a.Compiled, false);
    ComputeLevels(a);
    a.TokenMarks.assign(std::size_t(a.Compiled->TokenCount), true);
    return true;
}

} // namespace jorvane
