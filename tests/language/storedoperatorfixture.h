#pragma once
// A few stored definitions made the way the memorise command leaves them: the compiled body in
// its slot, the operator row, the head and text in the store, and the help built from them.
#include "evaluationfixture.h"
#include "language/optable/combolist.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorrename.h"

namespace jorvane {

// A QString from UTF-8 text written in the source.
inline QString u8(const char *s) { return QString::fromUtf8(s); }

class StoredOperatorsTest : public EvaluationTest {
protected:
    void SetUp() override
    {
        EvaluationTest::SetUp();
        busyState().reset();
    }
    void TearDown() override
    {
        busyState().reset();
        EvaluationTest::TearDown();
    }

    // Stores F under Head ("f(x;y)", "k", "t1") with the row's columns; returns its index.
    int store(const char *head, const char *text, std::unique_ptr<CFcomposite> f, int block,
              const char *result, int args)
    {
        TDefinitionStore &s = definitionStore();
        const int index = s.DefinitionCount;
        const QString h = QString::fromUtf8(head);
        f->Name = h.section(QLatin1Char('('), 0, 0);
        s.FCompositeTable[std::size_t(index + 1)].reset(f.release());
        TOperatorRowText row;
        row.Name = h.section(QLatin1Char('('), 0, 0);
        row.Code = NextUserCode(block);
        row.MinArgs = row.MaxArgs = args;
        row.Result = QString::fromUtf8(result);
        AppendOperatorRow(row, TOpFunction::user(index + 1));
        BuildOperatorNamesByLength();
        s.DefinitionHeads << h;
        s.DefinitionTexts << QString::fromUtf8(text);
        ++s.DefinitionCount;
        s.FCompositeTable[std::size_t(index + 1)]->RegisterDependances();
        UpdateOperatorHelp(index);
        return index;
    }
    int storeFunction(const char *head, const char *body, int args)
    {
        return store(head, body, compile(body), 0, "c", args);
    }
    int storeConstant(const char *name, const char *body)
    {
        return store(name, body, compile(body), 5, "c", 0);
    }
    // A table of Rows x Cols zeros.
    int storeTable(const char *name, int rows, int cols)
    {
        TDynVarArray table;
        table.SetCount(rows);
        for (int r = 0; r < rows; ++r)
            table.GetChild(r)->SetCount(cols);
        auto f = std::make_unique<CFcomposite>();
        f->InsertTokenFull(0, f->AddTable(table), ot_Tableau, 5, 0, QString::fromUtf8(name), 0,
                           0, 0, false, 0, or_Tab, 0);
        return store(name, "[...]", std::move(f), 5, "t", 2);
    }

    // The entry of a help list whose key is Key; empty when none.
    static QString entryOf(const QStringList &list, const char *key)
    {
        for (const QString &entry : list)
            if (HelpEntryKey(entry) == QString::fromUtf8(key))
                return entry;
        return QString();
    }
    static QString shortHelp(const char *key) { return entryOf(helpLists().ShortHelpList, key); }
    static QString argHelp(const char *key) { return entryOf(helpLists().ArgHelpList, key); }
    static bool completes(const char *name)
    {
        return operatorTable().OperatorCompletionList->Contains(QString::fromUtf8(name));
    }
    static QString head(int i) { return definitionStore().DefinitionHeads[i]; }
};

} // namespace jorvane
