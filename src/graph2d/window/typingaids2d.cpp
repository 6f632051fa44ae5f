// The typing aids of the 2D window's function editor: the completion list of operator names,
// the argument hint of the call being typed and the operator hint under the mouse. They are the
// calculator's aids (catalogue/typingaids), given this window's pop-ups and states.
#include "graph2d/window/tfgraphiques.h"

#include <QKeyEvent>

#include "controls/entries/entryrichedit.h"
#include "controls/entries/operatorpictures.h"
#include "settings/textoptions.h"

namespace jorvane {

void TFGraphiques::InitTypingAids()
{
    TTypingAids &a = TypingAids;
    a.Owner = this;
    a.CompletionList = &CompletionList;
    a.ArgumentHintWindow = &ArgumentHintWindow;
    a.HoverInfoWindow = &OperatorHintWindow;
    a.TourRunning = [] { return GuidedTourRunning(); };
    // The operator hint waits for the key up (and for the end of an analysis or a recall).
    a.TypingIdle = [this] { return MouseHintsAllowed; };
    a.Look = [] { return EntryLookFromTextOptions(); };
    a.Pictures = MakeOperatorListPictures();
    ForwardEditorMouseMoves(RichEditFonction, [this](QPoint at, QPoint global) { RichEditFonctionMouseMove(at, global); });
}

void TFGraphiques::ExtendText(TEntryRichEdit *editor, const QString &data)
{
    jorvane::ExtendText(TypingAids, editor, data);
}

void TFGraphiques::AfficheOpPopupDownComboList(const QStringList &matches, TEntryRichEdit *editor,
                                               int prefixLength, int wordStart)
{
    ShowCompletionList(TypingAids, matches, editor, prefixLength, wordStart);
}

void TFGraphiques::AfficheOpArg(TEntryRichEdit *editor, const QString &text)
{
    ShowArgumentHint(TypingAids, editor, text);
}

void TFGraphiques::RichEditFonctionMouseMove(QPoint at, QPoint global)
{
    HoverOperatorDescription(TypingAids, RichEditFonction, at, global);
}

bool TFGraphiques::TypingAidsKeyPress(QKeyEvent *event)
{
    return CompletionKeyPress(TypingAids, RichEditFonction, event, false);
}

void TFGraphiques::TypingAidsKeyRelease(int key)
{
    ArgumentHintKeyRelease(TypingAids, RichEditFonction, key, true);
}

} // namespace jorvane
