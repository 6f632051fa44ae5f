#include "language/compiled/storedcalls.h"

#include "language/optable/operatortable.h"

namespace jorvane {

TStoredCallForms StoredCallFormsOfTable()
{
    const TOperatorTable &t = operatorTable();
    TStoredCallForms forms;
    for (int r = t.BuiltInRowCount; r < t.rowCount(); ++r)
        forms.insert(t.OpStringNames[r], StoredCallForm(t.OpMaxArgs[r], t.OpMinArgs[r], t.OpExprArgs[r],
                                                        t.OpTabArgs[r], t.OpReserved[r]));
    return forms;
}

TDocumentCallFormsScope::TDocumentCallFormsScope(const TStoredCallForms *forms)
    : previous_(definitionStore().DocumentCallForms)
{
    definitionStore().DocumentCallForms = forms;
}

TDocumentCallFormsScope::~TDocumentCallFormsScope()
{
    definitionStore().DocumentCallForms = previous_;
}

TStoredCallForms SharedFunctionCallForms()
{
    const TStoredCallForms *document = definitionStore().DocumentCallForms;
    return document ? *document : StoredCallFormsOfTable();
}

} // namespace jorvane
