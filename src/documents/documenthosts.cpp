/*
 * Answers the operator and table file commands by passing them to the operator-file functions and
 * the table-file reader and writer. InstallOperatorFileHost registers a single static operator
 * host; the table host here keeps no state between calls.
 */
#include "documents/documenthosts.h"

#include "documents/operatorfile.h"
#include "documents/tablefiles.h"
#include "language/optable/operatorerase.h"

namespace jorvane {

bool FileOperatorMemoryHost::LoadOperatorsFile(QIODevice &file, const QString &fileName,
                                               bool askOnClash)
{
    // The qualified name reaches the free function; a bare name would find this member and call
    // itself without end.
    return jorvane::LoadOperatorsFile(file, fileName, askOnClash);
}

bool FileOperatorMemoryHost::SaveOperatorsFile(const QString &fileName)
{
    return jorvane::SaveOperatorsFile(fileName);
}

bool FileOperatorMemoryHost::EraseListedOperator(TStoredOperatorList list, int item)
{
    // The item as ListStoredOperators listed it: the item-th definition of that kind.
    const int storedClass = list == TStoredOperatorList::Fonctions    ? 7
                            : list == TStoredOperatorList::Constantes ? 8
                                                                      : 9;
    // Item 2 of Constantes becomes definition 2 of class 8.
    return EraseStoredDefinitionQuietly(StoredDefinitionOfClass(storedClass, item));
}

bool FileTableHost::LoadTableFile(const QString &name, TDynVarArray &table, QString &fileName)
{
    TFOpenTableFile reader;
    if (!reader.ChargerUnTableau(name))
        return false;
    // Reached after a successful read, so a failure leaves both outputs untouched.
    table = std::move(reader.Table);
    fileName = reader.FileName;
    return true;
}

bool FileTableHost::SaveTableFile(const TDynVarArray &table, const QString &name)
{
    TFOpenTableFile writer;
    return writer.EcrireUnTableau(table, name);
}

void InstallOperatorFileHost()
{
    // Static, because the host pointer registered below must outlive this call.
    static FileOperatorMemoryHost operators;
    setOperatorMemoryHost(&operators);
}

} // namespace jorvane
