#pragma once
// The operator pads (commands, table operators, elliptic integrals, extended functions): small
// tool windows whose buttons carry an operator's call template. A click inserts the template
// into the window the pad serves, a drag drops it on an entry edit, a right click offers the
// button's menu (insert into a chosen window, description, illustrations). The calculator's own
// operator buttons share the drag, the menu and the hints through TPadMember.
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "catalogue/padwindows.h"
#include "language/entry/opnametext.h"

class QAction;
class QDrag;
class QMenu;
class QMimeData;
class QPushButton;
class QToolBar;

namespace jorvane {

class TEntryRichEdit;
class TMyDragControlObject;

// ---------------------------------------------------------------- drops

// The data of a drag of a pad button of that kind (PadButtonMimeType, the kind in decimal).
QMimeData *MakePadMimeData(int kind);
// The drag of an entry of the operator list carries this kind; its drop goes to the list.
inline constexpr int OperatorListDragKind = PadKindCount;
// The kind a drag carries (a pad's, or OperatorListDragKind); -1 when it is neither.
int PadDropKind(const QMimeData *data);
// Whether an entry edit takes a drop of that kind: the calculator's x and y edits refuse the
// buttons of the commands and tables pads.
bool PadDropAccepted(int kind, bool xyEdit);
// A pad button of that kind dropped on target: DropTarget() := target, then the member inserts
// (the calculator's own buttons through its drop handler, the constants pad through
// FConstantesDrop, the other pads through fonctions_click with Button1). False when no member
// of that kind took it.
bool HandPadDrop(int kind, TEntryRichEdit *target);
// The calculator's drop handler for its own buttons (installed with the calculator).
std::function<bool(TEntryRichEdit *target)> &CalculatorPadDrop();
// The operator list's drop handler for its entries (installed with the list).
std::function<bool(TEntryRichEdit *target)> &OperatorListDrop();
// What a calculator button dropped on an entry edit inserts, and the part the caret follows:
// its key's template, or in insert-example mode the example the drag carries, whole.
TInsertTexts CalculatorDropTexts(const QString &caption);
// Runs a drag (QDrag::exec by default; tests replace it).
std::function<void(QDrag *drag)> &PadDragRunner();

// ---------------------------------------------------------------- screen and places

// The area the pads are kept in: the primary screen's available geometry (tests set it; an
// empty rectangle gives the screen back).
QRect PadScreen();
void SetPadScreen(const QRect &screen);
// Where a pad goes when the calculator (frame) takes it: beside or under the calculator, or in
// the screen's bottom-right corner; then kept on the screen with 30 pixels free at its bottom.
QPoint PadPlace(int kind, const QRect &calculator, QSize pad, const QRect &screen);
// Kept on the screen: left and top at least 1 past its edge, pushed back at the right edge and
// 30 pixels above the bottom.
QPoint KeepPadOnScreen(QPoint topLeft, QSize pad, const QRect &screen);

// ---------------------------------------------------------------- the family

// What the pads and the calculator's buttons share: the switches, the proxy Button1 that a drag
// carries, the drag picture, the buttons' right-click menu and their hints.
class TPadMember : public QObject {
    Q_OBJECT
public:
    TPadMember(int kind, QWidget *window);
    ~TPadMember() override;

    const int Kind;
    TPadSwitches Switches;
    QPointer<QWidget> Window;
    QPushButton *Button1 = nullptr;       // the proxy a drag carries
    QPushButton *AOLButtonNone = nullptr; // measures the drag texts
    std::unique_ptr<TMyDragControlObject> DragObject;
    QPointer<QPushButton> PopupButton;
    QMenu *TBSubmenuItemButtonPopup = nullptr; // "Button"
    // TBItemInsererForm1, TBItemInsererFGraphiques, TBItemInsererFClone,
    // TBItemInsererFGraphiques3D, TBItemInsererFClone3D, by window.
    std::array<QAction *, PadWindowCount> InsertItems{};
    QAction *TBItemDescriptionDUnOperateur = nullptr;
    QAction *TBItemExempleNumerique = nullptr;
    QAction *TBItemExempleGraphique = nullptr;
    // The operator buttons (mouse handlers installed).
    QList<QPointer<QPushButton>> Buttons;

    // "Glisser", "Exemple" and "Insérer" of the member, made checkable and bound to its switches.
    void SetSwitchItems(QAction *glisser, QAction *exemple, QAction *inserer);
    void AddButton(QPushButton *button);
    // Each button's hint from the operators' short help; extra pairs (caption, help key) for
    // the calculator's sign buttons.
    void InitTButtonHint();
    // Left button in drag mode: the drag; right button: the menu at the screen point.
    // True when the press was taken.
    bool TButton_MouseDown(QPushButton *button, Qt::MouseButton which, QPoint globalPos);
    // Button1 made like the button (or the next example in insert-example mode), the drag
    // picture made and the drag run; the picture freed when it ends.
    void TButton_StartDrag(QPushButton *button);
    // The menu's items for that button (enabled, default, description caption).
    void PrepareButtonMenu(QPushButton *button);
    // An insert item of the menu: the remembered button's template into that window.
    void InsererClick(int window);
    // The description browser on the remembered button's operator.
    void TBItemDescriptionDUnOperateurClick();
    // The operator name of a caption as the description browser knows it.
    QString DescriptionKey(const QString &caption) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// One of the four pads (pkEtendues, pkElliptiques, pkTableaux, pkCommandes).
class TOperatorPad : public QWidget {
    Q_OBJECT
public:
    explicit TOperatorPad(int kind);
    ~TOperatorPad() override;

    int Kind() const { return Member->Kind; }
    TPadMember *Member = nullptr;
    QToolBar *TBToolbar1 = nullptr;
    QToolBar *TBToolbarcmdExit = nullptr;
    QAction *cmdglisserdeposer = nullptr, *cmdExemples = nullptr, *cmdExemplesInserer = nullptr,
            *TBItemdescription = nullptr, *TBItemparametres = nullptr, *cmdExit = nullptr;

    // A button clicked, or Button1 handed back by a drop handler.
    void fonctions_click(QPushButton *sender);
    // "Description des opérateurs".
    void TBItemdescriptionClick();
    // "Parametres": the precision parameters window over the pad.
    void Expertparamtresdesalgorithmes1Click();
    // "Fermer" and every hiding: taken off the graph windows, items unticked, example mode
    // left, hidden.
    void Exit_OnClick();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    bool exiting_ = false;
};

// The pad of that kind while it exists (nullptr for the calculator and the constants pad).
TOperatorPad *OperatorPad(int kind);
// The window of a pad of that kind (the constants pad included), nullptr when not made.
QWidget *PadWindow(int kind);
// Makes the pad of that kind once (pkConstantes: FConstantesCreate()); its size is then fixed
// to its made size. nullptr when it cannot be made.
QWidget *CreatePad(int kind);
// The pads' windows are released (tests).
void DestroyPads();
// "Description des opérateurs" of a pad (the calculator's description command when set).
std::function<void(int kind)> &PadDescriptionCommand();

// The parameter window's place over a pad.
QPoint ParametersPlace(const QRect &pad, QSize window, const QRect &screen);

} // namespace jorvane
