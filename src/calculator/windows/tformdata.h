#pragma once
// The shared data holder of the windows, never shown: the calculator's entry and result lists
// (kept in the core as entryLists(), where the analysis writes them), the history lines written
// before the history window exists, and the shared pictures. The examples text and its cursors
// are kept by the examples catalogue (operatorExamples()), loaded at start-up; the textures by
// the texture library.
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QStringList>

#include "drawing/objects/texturetable.h"
#include "language/hosts/analysishost.h"

namespace jorvane {

class TFormData : public QObject {
    Q_OBJECT
public:
    TFormData();
    ~TFormData() override;

    TEntryLists &Lists() { return entryLists(); }
    QStringList &EntryTexts() { return entryLists().EntryTexts; }
    QStringList &EntryResults() { return entryLists().EntryResults; }

    // History lines kept until the history window exists; adding one marks the document
    // modified unless a document is loading.
    const QStringList &PendingHistory() const { return PendingHistory_; }
    void AddPendingHistory(const QString &line);
    // The lines of a document replace them, the work not marked modified.
    void SetPendingHistory(const QStringList &lines) { PendingHistory_ = lines; }
    // Hands the lines over (the history window takes them when it is created).
    QStringList TakePendingHistory();

    // The five pictures of the entry states (typing, analysed, error, text added, memorised).
    QList<QPixmap> TBImageListBonhomme;
    // The marks of the font names: 0 other fonts, 1 TrueType (scalable) fonts; 14 x 12.
    QList<QPixmap> TBImageListComboBoxFont;
    // The operator family pictures of the operator lists (25 x 13).
    QList<QPixmap> TBImageListListeOperateurs;
    QPixmap ImageOpenRichEditView;
    QPixmap ImageCloseRichEditView;
    QImage ImageExitTrelvoDlg;
    QPixmap ImageBigJorvaneIco;

    // ---- The texture library (the one of controls/textures/texturelibrary.h).
    TArrayTTexture &Textures();
    int FNTextures() const;
    // From the settings (at most 150 entries), else from the texture folders.
    void LoadTexturesConfig();
    // From the stock and user texture folders.
    void LoadTextures();
    // A deep copy of textures becomes the library.
    void SetTextures(const TArrayTTexture &textures);
    // Writes the library to the settings; nothing (true) when it was never loaded this run,
    // so that the stored list is not replaced by an empty one.
    bool SaveTextures() const;

private:
    QStringList PendingHistory_;
};

// The one instance while it exists (nullptr otherwise).
TFormData *FormData();

} // namespace jorvane
