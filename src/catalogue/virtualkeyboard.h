#pragma once
// The on-screen French (AZERTY) keyboard: a floating tool window "Clavier virtuel" of key
// buttons that types into whatever control of the program has the keyboard focus. A key press
// posts to the focused widget the key event a physical key would give (the keypad's with the
// keypad modifier); Shift, Ctrl, Alt and Alt Gr are sticky, held keys repeat, and two small
// buttons fold the main block and the keypad away. Its friend test lets the program's pop-ups
// pass clicks on its keys through while their own loop runs.
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "controls/popups/popupwindow.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace jorvane {

class TKeyButton;

// The character a key caption types (the caption rules of the keyboard): blanks and
// non-breaking spaces stripped; one character: itself (a letter A-Z in lower case unless
// Upper); "S\nN" (four characters): nothing under Alt Gr, else S when Upper, else N;
// "S\nNA" (five): S when Upper, else A under Alt Gr, else N; an empty caption of a key
// without code (the space bar): a blank. 0 when nothing is typed.
QChar VirtualKeyCharacter(const QString &caption, bool upper, bool altGr);

// The modifiers and states of one key press (the checked toggle keys).
struct TVirtualKeyStates {
    bool ShiftLeft = false, ShiftRight = false;
    bool CtrlLeft = false, CtrlRight = false;
    bool AltLeft = false, AltRight = false; // AltRight is Alt Gr
    bool CapsLock = false;
};

// What one press of a key sends to the focused control, and the key-up kept for its release.
struct TVirtualKeyPress {
    bool Press = false;             // a key press reaches the focused control
    int Key = 0;                    // its Qt key
    Qt::KeyboardModifiers Modifiers;
    quint32 VirtualKey = 0;         // the keyboard code it stands for (0 for a character key)
    QString Text;                   // the character typed (empty: none)
    int UpKey = 0;                  // the key of the key-up (0 for a character key)
    quint32 UpVirtualKey = 0;
    bool UpPosted = true;           // Tab and Backspace send no key-up
};

// A key press: Code the key's code (0 for a character key), Caption its caption, Keypad true
// for the numeric keypad; Self* tell whether the pressed key is itself a Shift or a Ctrl key.
TVirtualKeyPress VirtualKeyPress(int code, const QString &caption, bool keypad,
                                 const TVirtualKeyStates &states, bool selfShift, bool selfCtrl);

// The Qt key of a keyboard code (Enter on the keypad, Alt Gr for the right Alt).
int VirtualKeyQtKey(int code, bool keypad, bool rightAlt);

class TFVirtualKeyBoard : public QWidget {
    Q_OBJECT
public:
    explicit TFVirtualKeyBoard(QWidget *parent = nullptr);
    ~TFVirtualKeyBoard() override;

    // The floating tool window that carries the keys (this window).
    QWidget *TBToolWindow1 = nullptr;
    QWidget *PanelMain = nullptr;
    QWidget *PanelKeyBoard = nullptr;
    QWidget *PanelMiddle = nullptr;
    QWidget *PanelNumKeyBoard = nullptr;
    QLabel *Image1 = nullptr;
    QToolBar *TBToolbarLeft = nullptr, *TBToolbarRight = nullptr;
    QAction *TBItemLeft = nullptr, *TBItemRight = nullptr;
    QTimer *Timer1 = nullptr;

    void KeyButtonMouseDown(TKeyButton *key, Qt::MouseButton button);
    void KeyButtonMouseUp(TKeyButton *key, Qt::MouseButton button);
    void Timer1Timer();
    void TBItemLeftClick();
    void TBItemRightClick();
    // The friend test of the pop-ups' loops: a press or release of a mouse button over this
    // window is re-addressed to the control under the point (position in its coordinates).
    void DoIsItAFriendMessage(QObject *sender, TPopupMessage &message, bool &isFriend,
                              QObject *&friendWindow);
    // Lays the three panels side by side and fixes the window to their size.
    void ArrangePanels();
    // Unchecks the toggle keys but Caps Lock and Except (Ctrl keeps Shift and Alt, and the
    // reverse, unless ReleaseAll).
    void ReleaseToggleKeys(TKeyButton *except, bool releaseAll);
    // Moves the window fully onto the primary screen.
    void KeepOnScreen();

    TKeyButton *Key(const QString &name) const;
    TKeyButton *RepeatKey() const { return repeatKey_; }
    // Milliseconds of the repeat clock (tests set their own).
    std::function<qint64()> Clock;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    TKeyButton *addKey(QWidget *panel, const QString &name, const QString &caption, int code,
                       QRect geometry, bool toggle = false);
    int codeOf(const TKeyButton *key) const;
    bool onKeypad(const TKeyButton *key) const;
    void keyPress(TKeyButton *key);
    QList<TKeyButton *> keys() const;
    static QIcon foldIcon(bool pointsRight);

    TVirtualKeyPress pending_;
    bool pendingSet_ = false;
    TKeyButton *repeatKey_ = nullptr;
    qint64 repeatStart_ = 0;
    int foldingDepth_ = 0;
};

// The keyboard while it exists (made on first use, kept until the program ends).
TFVirtualKeyBoard *FVirtualKeyBoard();
// Makes the keyboard (busy cursor meanwhile; "Mémoire disponible insuffisante !" when it
// cannot be made). False on failure.
bool CreateVirtualKeyBoard();
// Frees the keyboard (end of the program, tests).
void FreeVirtualKeyBoard();

// The "Clavier &Virtuel" toggle of a window: its tick follows the keyboard's window. Made in
// Menu when given, else the caller's action is registered as it is.
QAction *AddVirtualKeyBoardItem(QMenu *menu);
void RegisterVirtualKeyBoardItem(QAction *item);
// The toggle's command: the first use makes the keyboard; later ones show or hide it (kept on
// the screen).
void TBVisibilityToggleItemVirtualKeyBoardClick();

} // namespace jorvane
