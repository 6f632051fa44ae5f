#pragma once
// The hosts of the file commands that need no window: operator files and table files are read
// and written here when the command names its file; the dialogs stay the windows' part.
#include "language/optable/operatormemory.h"
#include "operators/tablehost.h"

namespace jorvane {

// Operator files given by name are read and written (documents/operatorfile.h); a listed
// operator is erased without a window.
class FileOperatorMemoryHost : public DefaultOperatorMemoryHost {
public:
    bool EraseListedOperator(TStoredOperatorList list, int item) override;
    bool LoadOperatorsFile(QIODevice &file, const QString &fileName, bool askOnClash) override;
    bool SaveOperatorsFile(const QString &fileName) override;
};

// Table files given by name are read and written in every kind (documents/tablefiles.h).
class FileTableHost : public DefaultTableHost {
public:
    bool LoadTableFile(const QString &name, TDynVarArray &table, QString &fileName) override;
    bool SaveTableFile(const TDynVarArray &table, const QString &name) override;
};

// Installs the operator-file host (process-wide, for the life of the program); the program's
// table host reads and writes through FileTableHost's files.
void InstallOperatorFileHost();

} // namespace jorvane
