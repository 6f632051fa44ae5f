#include "graphwidgets/documents/calculatorworkspace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QWidget>

#include "common/files/binaryfields.h"
#include "common/program/options.h"
#include "controls/widgets/recentfilelist.h"
#include "language/engine/lexer.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"
#include "controls/entries/entryrichedit.h"
#include "documents/calculatorstate.h"
#include "graphwidgets/menus/entryfontbar.h"
#include "settings/documentoptions.h"

namespace jorvane {

void TCalculatorDocumentWorkspace::WriteCalculatorState(BinaryWriter &f)
{
    jorvane::WriteCalculatorState(f);
}

PendingSectionPtr TCalculatorDocumentWorkspace::ReadCalculatorState(BinaryReader &f, const QString &version)
{
    return ReadCalculatorStateSection(f, version);
}

TDocumentTextOptions TCalculatorDocumentWorkspace::TextOptions() const
{
    return DocumentTextOptions();
}

TDocumentHintOptions TCalculatorDocumentWorkspace::HintOptions() const
{
    return DocumentHintOptions();
}

void TCalculatorDocumentWorkspace::RestoreTextOptions(const TDocumentTextOptions &text)
{
    RestoreDocumentTextOptions(text);
}

void TCalculatorDocumentWorkspace::RestoreHintOptions(const TDocumentHintOptions &hint)
{
    RestoreDocumentHintOptions(hint);
}

namespace {

// The three recent-file lists as the options drive them: their length, their visibility, the
// list of the calculator window, the "visible" check items and the File-menu places of every
// window.
struct RestoredRecentKind {
    int ConfOptions::*Max;
    bool ConfOptions::*Visible;
    const char *List;
    const char *VisibleItem;
    const char *ListItem;
};
const RestoredRecentKind restoredRecentKinds[] = {
    {&ConfOptions::NMAXRECENTDOCFILE, &ConfOptions::BRECENTDOCFILELISTVISIBLE, "TBMRUListMain",
     "TBItemMRUListMainVisible", "TBMRUListItemMain"},
    {&ConfOptions::NMAXRECENTOPRFILE, &ConfOptions::BRECENTOPRFILELISTVISIBLE, "TBMRUList1",
     "TBItemMRUListOprVisible", "TBMRUListItemOpr"},
    {&ConfOptions::NMAXRECENTPICFILE, &ConfOptions::BRECENTPICFILELISTVISIBLE, "TBMRUListImages",
     "TBItemMRUListImagesVisible", "TBMRUListItemImages"},
};

} // namespace

void ApplyRestoredOptionsToWindows()
{
    const ConfOptions &o = options();
    const QString &unit = evalState().ComplexNumberString;
    NumberAlphabetPieces(); // the lexer reads numbers with the unit the document holds
    const bool hints = hintOptions().BHINT;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (const RestoredRecentKind &k : restoredRecentKinds) {
            const bool visible = o.*k.Visible;
            for (TRecentFileList *list : window->findChildren<TRecentFileList *>(QString::fromLatin1(k.List)))
                list->SetMaxCount(o.*k.Max);
            for (QAction *item : window->findChildren<QAction *>(QString::fromLatin1(k.VisibleItem)))
                if (item->isCheckable())
                    item->setChecked(visible);
            for (TRecentFileListItem *item :
                 window->findChildren<TRecentFileListItem *>(QString::fromLatin1(k.ListItem)))
                item->SetVisible(visible);
        }
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>(QStringLiteral("ButtonComplexNumber")))
            button->setText(unit);
        // The descriptive hints over the 3D graphs are offered while the hints are on.
        if (window->inherits("jorvane::TFGraphiques3D"))
            for (QAction *item : window->findChildren<QAction *>(QStringLiteral("TBItemGraphHint"))) {
                item->setEnabled(hints);
                item->setChecked(hints && hintOptions().BHINTGRAPH3D);
            }
    }
}

void TCalculatorDocumentWorkspace::OptionsRestored()
{
    ApplyRestoredOptionsToWindows();
}

void TCalculatorDocumentWorkspace::DocumentApplied()
{
    // The document's entry font reaches every window, as a change from no control would; the
    // carets stay where the document put them.
    const TEntryCaretsKept carets;
    ApplyEntryFontToAll(nullptr);
}

} // namespace jorvane
