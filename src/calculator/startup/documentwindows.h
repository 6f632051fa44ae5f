#pragma once
// The windows as the document commands reach them: the modified mark and the captions, the
// recent-documents list, the save dialog of documents, the pictures of the graph windows and
// their share of the workspace reset.
#include "controls/widgets/recentfilelist.h"
#include "documents/documentcommands.h"
#include "settings/registrystore.h"

namespace jorvane {

struct TGraphObjectTables;

// True when a shape, label or fill zone of the tables carries a picture: a brush or texture
// picture under the background style that uses it, or a picture object's source.
bool TablesHavePictures(const TGraphObjectTables &tables);

class TDocumentWindows final : public IDocumentWindows {
public:
    bool Modified() const override;
    void SetModified(bool modified) override;
    void UpdateAllWindowCaptions() override;
    void AddRecentDocument(const QString &fileName) override;
    void RemoveRecentDocument(const QString &fileName) override;
    QString AskSaveName(const QString &proposed) override;
    bool DocumentHasPictures() const override;
    void ResetWindows() override;
    void ClearGraphs() override;
    QString DocumentsFolder() const override;
    void StartSaveAnimation() override;
    void StartOpenAnimation() override;
};

// Every change a document stores reaches the one notifier: the compiled functions' setters,
// the 2D windows' setters, objects and commands, and the document summary; the 2D windows are
// re-titled with the calculator when the mark changes. Start-up installs it before any window.
void InstallDocumentModifiedNotifier();
// True while the document-modified host and notifier installed are these.
bool DocumentModifiedNotifierInstalled();

// Where a recent-file list is kept between runs (its section of the settings).
TRecentFileList::Storage RecentFileStorage(TMRUList list);

} // namespace jorvane
