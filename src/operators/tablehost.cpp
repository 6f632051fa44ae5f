/*
 * Keeps the current table host and the state of the table-file commands, and supplies the host
 * used when no other is installed. Callers reach the windows through tableHost(), which returns
 * whatever setTableHost() last selected.
 */
#include "operators/tablehost.h"

#include "values/tablefile.h"

namespace jorvane {

bool DefaultTableHost::EditTable(TDynVarArray &, const QString &, TTableViewerOwner)
{
    return false;
}

bool DefaultTableHost::IsStoredTable(const QString &)
{
    return false;
}

bool DefaultTableHost::ReplaceStoredTable(const QString &, const TDynVarArray &)
{
    return false;
}

void DefaultTableHost::DocumentModified() {}

bool DefaultTableHost::LoadTableFile(const QString &name, TDynVarArray &table, QString &fileName)
{
    // Without windows there is no dialog to ask for a name.
    if (name.isEmpty() || !ReadTableFile(name, table))
        return false;
    // Set only after a successful read, so a failure leaves the caller's file name as it was.
    fileName = name;
    return true;
}

bool DefaultTableHost::SaveTableFile(const TDynVarArray &table, const QString &name)
{
    return !name.isEmpty() && WriteTableFile(name, table);
}

void DefaultTableHost::ChooseSaveAnimationWindow() {}
void DefaultTableHost::StartOpenAnimation() {}
void DefaultTableHost::StartSaveAnimation() {}
void DefaultTableHost::ClearOpenAnimationWindow() {}
void DefaultTableHost::ClearSaveAnimationWindow() {}

namespace {
DefaultTableHost defaultHost;
ITableHost *currentHost = &defaultHost;
} // namespace

ITableHost &tableHost()
{
    return *currentHost;
}

void setTableHost(ITableHost *host)
{
    // Only the address is kept: an installed host must outlive its use here.
    currentHost = host ? host : &defaultHost;
}

TableFileState &tableFileState()
{
    static TableFileState state;
    return state;
}

} // namespace jorvane
