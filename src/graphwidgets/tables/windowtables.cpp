/*
 * Picks the Excel or table-file writer for a request, gives it the name prompt as a callback
 * before it runs, and keeps the last exported name only when the writer reports success.
 */
#include "graphwidgets/tables/windowtables.h"

#include "documents/tableexport.h"
#include "settings/registrystore.h"

namespace jorvane {

bool SaveWindowTable(TExportRequest &r, bool excel)
{
    r.AskName = [](const QString &title, const QString &filter, const QString &extension,
                   const QString &proposed) {
        return AskTabSaveName(title, filter, extension, proposed, TabSaveStartFolder());
    };
    const bool done = excel ? SaveTableToExcel(r) : SaveTableToTableFile(r);
    if (done)
        directories().lastUsedFile(FileKind::SaveTabs) = tableExportState().LastExportFileName;
    return done;
}

} // namespace jorvane
