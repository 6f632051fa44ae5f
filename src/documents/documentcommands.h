#pragma once
// Saving, opening and closing the whole work: the document's name and version, the save (also
// size-only and as a backup), Save As, the open with the question about unsaved changes, the
// reset of the workspace, the caption prefix, and the three messages.
//
// A document is made whole in memory and written through the save helper (a temporary file
// renamed over the target), so a failed save leaves the target as it was. A document is read
// and checked whole before the work is touched: a damaged one leaves the work, its name, its
// modified mark and the recent list as they were. Just before a sound one replaces the work,
// the work is copied in memory; should the document still fail to go in, the work comes back
// from that copy.
#include <QByteArray>
#include <QString>

#include <optional>

#include "common/files/binaryfields.h"

namespace jorvane {

class IDocumentWorkspace;

// The compression question, silenceable: asked with Yes as default while pictures are
// compressed, with No otherwise.
inline constexpr int CompressPicturesYesDialogId = 9;
inline constexpr int CompressPicturesNoDialogId = 10;

struct TDocumentState {
    QString DocumentFileName; // full path; empty while the work is untitled
    QString DocumentVersion;  // the tag as opened or last saved; empty until then
    bool WorkspaceResetting = false;
    bool AskPictureCompression = true;
    bool Opening = false; // an open runs: another is refused
    void reset() { *this = TDocumentState(); }
};
TDocumentState &documentState();

// What the operations ask of the windows. The window layer installs its own; without one the
// work has no window (the analysis driver, tests): nothing is asked, nothing is shown.
class IDocumentWindows {
public:
    virtual ~IDocumentWindows() = default;
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
    virtual void UpdateAllWindowCaptions() = 0;
    // The recent-documents list of the calculator window (saved to the settings) and the
    // recent-files buttons of the windows.
    virtual void AddRecentDocument(const QString &fileName) = 0;
    virtual void RemoveRecentDocument(const QString &fileName) = 0;
    // The save dialog of documents proposing Proposed; empty when cancelled.
    virtual QString AskSaveName(const QString &proposed) = 0;
    // Any drawing object (or 3D function) of an existing graph window carries a picture.
    virtual bool DocumentHasPictures() const = 0;
    // The windows' share of ResetWorkspace: objects, functions and caches of every graph
    // window, the entry boxes and all-entries views emptied, the current compiled entries
    // freed, the entry buttons and status of every window back to a fresh work.
    virtual void ResetWindows() = 0;
    // The graphs of the existing graph windows erased (after a failed open).
    virtual void ClearGraphs() = 0;
    // The folder of the documents kind set in the settings; empty when none is set.
    virtual QString DocumentsFolder() const { return {}; }
    virtual void StartSaveAnimation() {}
    virtual void StartOpenAnimation() {}
};

// Does nothing; the modified mark is a plain flag.
class DefaultDocumentWindows : public IDocumentWindows {
public:
    bool Modified() const override { return modified_; }
    void SetModified(bool modified) override { modified_ = modified; }
    void UpdateAllWindowCaptions() override {}
    void AddRecentDocument(const QString &) override {}
    void RemoveRecentDocument(const QString &) override {}
    QString AskSaveName(const QString &) override { return {}; }
    bool DocumentHasPictures() const override { return false; }
    void ResetWindows() override {}
    void ClearGraphs() override {}

private:
    bool modified_ = false;
};

IDocumentWindows &documentWindows();

// The window layer's side of the document file (documents/documentworkspace.h); without one
// no document can be saved or opened.
IDocumentWorkspace *documentWorkspace();
void setDocumentWorkspace(IDocumentWorkspace *workspace);
// Installs a host (nullptr: back to the default one). The caller keeps ownership.
void setDocumentWindows(IDocumentWindows *windows);

// A section of the document being read, checked whole and kept to be read again into its
// window when the document is applied. It is read again at the offsets it had in the file:
// the picture blocks inside it hold offsets counted from the start of the file.
class TDocumentSection {
public:
    // The section starting at Start of the document being read, F having read it through;
    // nothing when no document is being read or F is not inside it.
    static std::optional<TDocumentSection> Taken(qint64 start, const BinaryReader &f);
    // A reader standing at the section's start.
    BinaryReader Reader() const;

private:
    TDocumentSection(QByteArray document, qint64 start) : document_(std::move(document)), start_(start) {}
    QByteArray document_; // shared with the document read, not copied
    qint64 start_ = 0;
};

// Where the backup of the work is kept while another document opens ("tempod.jdf" in the
// per-user folder), and the folder of an untitled work's default file.
QString BackupDocumentPath();
QString DocumentsFolder();

// Saves the whole work to FileName. SizeOnly: nothing is written, Size receives the bytes the
// document would take (-1 after a failure). Backup: a copy that changes neither the name, the
// version, the modified mark nor the recent list. True when it was saved (or measured).
bool SaveDocument(const QString &fileName, qint64 &size, bool sizeOnly, bool backup);
// Asks for a name (proposing the current one, or "Document.jdf") and saves there.
bool SaveDocumentAs();
// The Save command of every window: under the document's name, or through Save As when the
// work has none yet.
bool SaveDocumentCommand();

struct TAskSaveResult {
    bool Cancelled = false;
    bool NoSaveAs = true; // false when an untitled work was saved through Save As
};
// Asks whether to save a modified work. A save that fails or is cancelled cancels the command.
TAskSaveResult AskSaveChanges();

// Replaces the work by the document FileName; false (after its message) when it cannot. A
// document that is refused, whether damaged or failing to go in, leaves the work, its windows,
// lists, name, modified mark and the recent list as they were.
bool OpenDocument(const QString &fileName);

// Erases the stored operators, the entry lists, links and history, and the windows' transient
// content.
void ResetWorkspace();

// "<name>[ (modifié)] - ": the document's file name before its first ".", "Document" untitled.
QString GetDocumentCaptionPrefix();
QString FileNameWithoutExtension(const QString &name);

bool DocumentHasPictures();
// The compression question before a save that holds pictures (dialogs 9 and 10); true when the
// user cancelled it.
bool AskCompressPictures();

void ShowSaveFailedMessage(const QString &fileName);
void ShowOpenFailedMessage(const QString &fileName);

} // namespace jorvane
