#pragma once
// The constants pad: the 23 built-in constants inserted by name or by value.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

#include "catalogue/padwindows.h"

class QAction;
class QDrag;
class QMenu;
class QPushButton;

namespace jorvane {

// One constant of the pad: its button, caption, identifier and value.
struct TPadConstant {
    const char *Button;     // "Button2" .. "Button24"
    const char *Caption;    // UTF-8
    bool Mathematical;      // group "mathématiques", else "physiques"
    const char *Identifier; // inserted in identifier mode
    double Value;           // inserted in value mode
};
inline constexpr int PadConstantCount = 23;
extern const std::array<TPadConstant, PadConstantCount> PadConstants;

// The insertion mode of the pad, for the whole program: identifiers (true) or values.
bool &ConstantsIdentifierMode();
// What a constant's button inserts in the current mode: its identifier, or its value in the
// general format (15 digits, the program's decimal separator).
QString PadConstantText(int index);
// "Constante de Boltzmann (J/K), identificateur='k'".
QString PadConstantHint(int index);

// The window "Constantes=>Jorvane".
class TFConstantes : public QWidget {
    Q_OBJECT
public:
    explicit TFConstantes(QWidget *parent = nullptr);
    ~TFConstantes() override;

    TPadSwitches Switches;
    std::array<QPushButton *, PadConstantCount> Buttons{};
    QPushButton *Button1 = nullptr;       // the proxy a drag carries
    QPushButton *AOLButtonNone = nullptr; // measures the proxy's text
    QAction *cmdglisserdeposer = nullptr, *ButtonSymbol = nullptr, *ButtonValeur = nullptr;
    QAction *ActionFermer = nullptr, *Fermer = nullptr;
    QPushButton *cmdExit = nullptr;
    QMenu *TBSubmenuItemButtonPopup = nullptr;
    // TBItemInsererForm1, TBItemInsererFGraphiques, TBItemInsererFClone, TBItemInsererFGraphiques3D,
    // TBItemInsererFClone3D, by the window they insert into.
    std::array<QAction *, PadWindowCount> InsertItems{};
    QPointer<QPushButton> PopupButton;

    // A constant button, or Button1 called back by a drop handler.
    void fonctions_Click(QPushButton *sender);
    void SymboleValeur_Click();
    void cmdglisserdeposerClick() { Switches.cmdglisserdeposerClick(); }
    // Left press in drag mode: the drag of the proxy; right press: the insert pop-up (it opens
    // at the screen point unless popUp is false).
    void TButton_MouseDown(QPushButton *sender, Qt::MouseButton button, QPoint screenPoint, bool popUp = true);
    void InsererClick(QAction *item);
    // The closing clean-up; hides the pad.
    void cmdExitClick();
    // The button's text in the current mode (its constant's), "" for other buttons.
    QString ButtonText(const QPushButton *button) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    void closingCleanUp();
    void Button1EndDrag();
    bool cleaning_ = false;
};

// The constants pad, made on first call; nullptr when it cannot be made.
QWidget *FConstantesCreate();
// The pad when it has been made.
TFConstantes *FConstantes();
// A constant button dropped on DropTarget(): the pad inserts its proxy button's text.
void FConstantesDrop();

// Runs the drag of the proxy button (QDrag::exec by default); tests act the drop instead.
using ConstantsDragRunner = std::function<void(QDrag &drag)>;
void setConstantsDragRunner(ConstantsDragRunner runner);

} // namespace jorvane
