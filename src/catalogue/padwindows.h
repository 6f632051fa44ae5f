#pragma once
// The operator pads and the windows they serve. A pad serves one window at a time: the
// calculator window or one of the four graph windows (2D, its clone, 3D, its clone), which are
// reached through one interface that the calculator installs. Also: the drop target of the last
// pad drag, the switches of each member of the pad family ("Glisser", "Exemple", "Insérer"),
// and the insertion of a pad's text into the window it serves.
#include <QPointer>
#include <QString>

#include <array>

#include "language/optable/operatorexamples.h"

class QAction;
class QWidget;

namespace jorvane {

class TEntryRichEdit;
struct TEntryLook;

// The windows a pad can serve.
enum TPadWindow : int { pwCalculator, pwGraph2D, pwClone2D, pwGraph3D, pwClone3D };
inline constexpr int PadWindowCount = 5;

// The pad kinds; the same numbers as the graph windows' operator-panel modes. pkStandard is the
// calculator's own standard functions.
enum TPadKind : int { pkStandard, pkEtendues, pkElliptiques, pkConstantes, pkTableaux, pkCommandes };
inline constexpr int PadKindCount = 6;

// The names of the pads as their titles show them ("Commandes", ...); the title of a pad is
// its name, "=>" and the name of the window it serves.
QString PadName(int kind);
// "Jorvane", "Graphique 2D", "Clône graphique 2D", "Graphique 3D", "Clône graphique 3D".
QString PadWindowName(int window);

// The windows as the pads reach them; the calculator installs the real ones, tests a fake.
class IPadWindows {
public:
    virtual ~IPadWindows() = default;
    virtual bool Exists(int window) const = 0;
    virtual bool Visible(int window) const = 0;
    virtual bool Minimised(int window) const = 0;
    virtual QWidget *Window(int window) const = 0;
    // The graph window's attachment flag of that pad kind (false for the calculator).
    virtual bool Attached(int window, int kind) const = 0;
    // RichEditFonction of a graph window, RichEditExpression of the calculator.
    virtual TEntryRichEdit *FunctionEdit(int window) const = 0;
    // The window that owns an entry edit; -1 for none of them.
    virtual int OwnerOf(const QWidget *edit) const = 0;
    // The window's memorise tool bar is hidden (its offer withdrawn).
    virtual void HideMemorise(int window) = 0;
    // The calculator's RichEditExpressionChange.
    virtual void CalculatorExpressionChange() = 0;
    virtual TEntryLook EntryLook(int window) const = 0;
    // A graph window's operator-panel mode command with its item of that kind (the pad is taken
    // off that window).
    virtual void ModeCommand(int window, int kind) = 0;
    // The pad's "show" menu item (TBItemCommandes, ...) of that window.
    virtual void SetPadMenuItemChecked(int window, int kind, bool checked) = 0;
    // The calculator's tool-bar item of the pad (OcmdFEtendues, ...).
    virtual void SetCalculatorPadItemChecked(int kind, bool checked) = 0;
    virtual bool CalculatorPadItemChecked(int kind) const = 0;
    // A graphic example typed into the graph window and drawn (label line, caption phrase,
    // domain, Enter), its next-illustration item shown when there are more.
    virtual void ShowGraphExample(int window, const TOperatorExample &example, const QString &name,
                                  const QString &phrase) = 0;
    // The graph window back to its ordinary prompt ("entrez vos fonctions"); false when it
    // showed no illustration.
    virtual bool ResetPrompt(int window) = 0;
    // Opens, shows or restores a graph window through the calculator's command.
    virtual void OpenGraphWindow(int window) = 0;
};

// nullptr until the windows are installed.
IPadWindows *&padWindows();

// The drag of a pad button: its data names the pad kind as a decimal text.
inline constexpr char PadButtonMimeType[] = "application/x-jorvane-pad-button";

// The rich edit on which the last pad button was dropped; set by the drop handlers just before
// they hand the drop back to the pad.
QPointer<TEntryRichEdit> &DropTarget();

// The switches of one member of the pad family (a pad, or the calculator for its own buttons).
struct TPadSwitches {
    int Kind = pkStandard;
    QPointer<QWidget> Window;
    bool DragMode = false;
    bool ExampleMode = false;
    bool InsertExampleMode = false;
    QPointer<QAction> Glisser, Exemple, Inserer; // cmdglisserdeposer, cmdExemples, cmdExemplesInserer
    // "Glisser": DragMode flips; "Exemple" is enabled only while both switches are off.
    void cmdglisserdeposerClick();
    // "Insérer": the same with InsertExampleMode.
    void cmdExemplesInsererClick();
    // Example mode on (Glisser and Insérer off and disabled) or off (both enabled).
    void SetExampleMode(bool on);
};
// The members while they exist, by kind; a member registers itself when made and leaves when
// destroyed.
void RegisterPadMember(TPadSwitches *member);
void UnregisterPadMember(TPadSwitches *member);
TPadSwitches *PadMember(int kind);

// Where a pad's click goes (the first visible graph window that has the pad attached, else the
// calculator's expression edit), or where its drop goes (DropTarget: a calculator edit itself,
// a graph window's function edit). -1 and nullptr when nothing takes it.
struct TPadTarget {
    int Window = -1;
    TEntryRichEdit *Edit = nullptr;
};
TPadTarget PadClickTarget(int kind);
// The first graph window in operator mode for the calculator's own buttons: it exists, is
// shown, is not minimised and holds the standard functions (in the order 2D window, its clone,
// 3D window, its clone); -1 and nullptr when none is.
TPadTarget OperatorModeTarget();
TPadTarget PadDropTarget();
// Inserts text into the target the way a pad does: the calculator's expression change first
// when the target is its expression edit, the memorise bar hidden, then InsertIntoEntryEdit.
// False when there was no target.
bool InsertFromPad(int kind, bool dropped, const QString &text, const QString &prefix);

} // namespace jorvane
