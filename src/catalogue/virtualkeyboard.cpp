/*
 * Shows an on-screen keyboard that leaves the focus alone and turns mouse presses on its keys into
 * Qt key events for the widget that has it. A press runs from KeyButtonMouseDown to keyPress,
 * which reads the toggle keys, lets the free function VirtualKeyPress decide on key, modifiers and
 * text, and posts the result; that result stays in pending_ until the mouse goes up and the
 * release is posted. Timer1 calls keyPress again while a repeatable key is held. One instance
 * lives behind instanceRef(), and CreateVirtualKeyBoard must register it there before showing it,
 * because the menu ticks are read from it. The same function installs the popup and dialog hooks,
 * which the destructor takes down.
 */
#include "catalogue/virtualkeyboard.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <new>

#include "common/program/dialogs.h"
#include "controls/widgets/keybutton.h"
#include "controls/widgets/modalform.h"
#include "platform/programicon.h"

namespace jorvane {

namespace {

// Keyboard codes of the keys without a character.
enum : int {
    // A key built with code 0 has none of these and is typed through its caption instead.
    vkBack = 8, vkTab = 9, vkReturn = 13, vkShift = 16, vkControl = 17, vkMenu = 18,
    vkCapital = 20, vkEscape = 27, vkPrior = 33, vkNext = 34, vkEnd = 35, vkHome = 36,
    vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40, vkSelect = 41, vkInsert = 45,
    vkDelete = 46, vkLWin = 91, vkRWin = 92, vkF1 = 112, vkF12 = 123,
};

// Sizes in pixels. RowH is KeyH plus a gap of 1, so the sixth row starts at 2 + 5 * 34 = 172 and
// ends at 205, inside the block height of 209.
constexpr int KeyW = 28;        // a character key
constexpr int KeyH = 33;
constexpr int RowH = 34;
constexpr int BlockWidth = 470; // the main block
constexpr int BlockHeight = 209;
constexpr int MiddleWidth = 125;
constexpr int PadWidth = 129;
// Timer1 ticks every 40 ms and a repeat needs 250 ms since the press, so the first one falls on
// the tick near 280 ms. A key held for 360 ms types at about 0, 280, 320 and 360 ms.
constexpr int RepeatDelayMs = 250;
constexpr int RepeatIntervalMs = 40;

// Returned by reference so that creation, destruction and FreeVirtualKeyBoard can all set the one
// pointer.
TFVirtualKeyBoard *&instanceRef()
{
    static TFVirtualKeyBoard *keyboard = nullptr;
    return keyboard;
}

// The windows own these actions. A QPointer turns null when its action dies, so a closed window
// leaves a null entry and not a dangling one.
QList<QPointer<QAction>> &toggleItems()
{
    static QList<QPointer<QAction>> items;
    return items;
}

// The ticks of every window's toggle follow the keyboard's window.
void syncToggleItems()
{
    // Without a registered keyboard shown is false, which is how the ticks drop when the keyboard
    // is destroyed.
    const TFVirtualKeyBoard *kb = FVirtualKeyBoard();
    const bool shown = kb && kb->isVisible();
    for (const QPointer<QAction> &a : toggleItems())
        if (a) {
            a->setCheckable(true);
            // setChecked does not emit triggered, so setting the tick here cannot start the click
            // handler again.
            a->setChecked(shown);
        }
}

// Milliseconds since the first call. Only the difference between two readings has a meaning, and
// changes to the system time do not disturb it.
qint64 steadyMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// A key typed by a character: its letter in upper case, else the character's own code.
int characterKey(QChar ch)
{
    // 'a' gives 0x41, the value of Qt::Key_A, and 'é' (0xE9) gives 0xC9. The micro sign 0xB5 is
    // lower case too, but its capital is U+039C, beyond 0xFF, so it keeps its own code.
    if (ch.isLower()) {
        const QChar up = ch.toUpper();
        if (up.unicode() <= 0xff)
            return up.unicode();
    }
    return ch.unicode();
}

// Tells whether holding the key types it again. Modifiers, Tab, Insert, the paging keys, Escape
// and F1 to F12 act once per press; code 0, Backspace, Return, Delete and the arrows reach the
// default and repeat.
bool isRepeatable(int code)
{
    switch (code) {
    case vkMenu: case vkControl: case vkShift: case vkCapital: case vkTab: case vkInsert:
    case vkPrior: case vkNext: case vkHome: case vkEnd: case vkEscape:
        return false;
    default:
        return code < vkF1 || code > vkF12;
    }
}

} // namespace

// ---------------------------------------------------------------- rules

QChar VirtualKeyCharacter(const QString &caption, bool upper, bool altGr)
{
    // A caption reads: shifted character, a backslash and the letter n, normal character, then
    // perhaps the Alt Gr character. Blanks are dropped first, so "2\né  ~" becomes the five
    // characters 2, \, n, é, ~, and the positions below can be fixed.
    QString s;
    s.reserve(caption.size());
    for (const QChar c : caption)
        if (c != u' ' && c.unicode() != 160)
            s.append(c);
    if (s.isEmpty())
        return caption.isEmpty() ? QChar() : QChar(u' '); // the space bar
    const bool twoLevels = s.size() >= 4 && s.at(1) == u'\\' && s.at(2) == u'n';
    if (s.size() == 1) {
        // One character means a letter, a digit or a sign without a second level. Only A to Z
        // change with upper; a keypad 7 stays 7 whatever the Shift state.
        if (altGr)
            return QChar();
        const QChar c = s.at(0);
        return (c >= u'A' && c <= u'Z' && !upper) ? c.toLower() : c;
    }
    if (s.size() == 4 && twoLevels) {
        // "%\nù" gives % when upper and ù otherwise, and has nothing to offer Alt Gr.
        if (altGr)
            return QChar();
        return upper ? s.at(0) : s.at(3);
    }
    if (s.size() == 5 && twoLevels) {
        // The upper state is asked first and wins over Alt Gr: "2\né  ~" gives 2 with both on, ~
        // with Alt Gr alone and é with neither.
        if (upper)
            return s.at(0);
        return altGr ? s.at(4) : s.at(3);
    }
    return QChar();
}

// Qt key for a keyboard code, 0 when the code is not in the table. keypad only matters for Return
// and rightAlt only for the Alt code.
int VirtualKeyQtKey(int code, bool keypad, bool rightAlt)
{
    // Both sets number the function keys without gaps, so an offset is enough: 116 is four past
    // vkF1 and gives Qt::Key_F5.
    if (code >= vkF1 && code <= vkF12)
        return Qt::Key_F1 + (code - vkF1);
    switch (code) {
    case vkBack: return Qt::Key_Backspace;
    case vkTab: return Qt::Key_Tab;
    case vkReturn: return keypad ? Qt::Key_Enter : Qt::Key_Return;
    case vkShift: return Qt::Key_Shift;
    case vkControl: return Qt::Key_Control;
    case vkMenu: return rightAlt ? Qt::Key_AltGr : Qt::Key_Alt;
    case vkCapital: return Qt::Key_CapsLock;
    case vkEscape: return Qt::Key_Escape;
    case vkPrior: return Qt::Key_PageUp;
    case vkNext: return Qt::Key_PageDown;
    case vkEnd: return Qt::Key_End;
    case vkHome: return Qt::Key_Home;
    case vkLeft: return Qt::Key_Left;
    case vkUp: return Qt::Key_Up;
    case vkRight: return Qt::Key_Right;
    case vkDown: return Qt::Key_Down;
    case vkSelect: return Qt::Key_Select;
    case vkInsert: return Qt::Key_Insert;
    case vkDelete: return Qt::Key_Delete;
    case vkLWin: return Qt::Key_Super_L;
    case vkRWin: return Qt::Key_Super_R;
    default: return 0;
    }
}

// Works out the press and its matching release from the toggle states alone, without touching a
// widget. keyPress posts Press at once and KeyButtonMouseUp uses the Up fields later.
TVirtualKeyPress VirtualKeyPress(int code, const QString &caption, bool keypad,
                                 const TVirtualKeyStates &s, bool selfShift, bool selfCtrl)
{
    const bool anyShift = s.ShiftLeft || s.ShiftRight;
    const bool anyCtrl = s.CtrlLeft || s.CtrlRight;
    // selfShift and selfCtrl say that the key pressed is itself a Shift or a Ctrl. Its own toggle
    // then still counts in Modifiers, but does not make this press a shifted or Ctrl one.
    const bool shift = anyShift && !selfShift;
    const bool upper = shift || s.CapsLock;
    const bool ctrl = anyCtrl && !selfCtrl;
    const bool alt = s.AltLeft;
    const bool altGr = s.AltRight;
    TVirtualKeyPress p;
    if (anyShift)
        p.Modifiers |= Qt::ShiftModifier;
    if (anyCtrl)
        p.Modifiers |= Qt::ControlModifier;
    if (alt)
        p.Modifiers |= Qt::AltModifier;
    // Alt Gr is reported as a group switch and leaves alt false, so its character is still sent as
    // text further down and is not taken for a menu key.
    if (altGr)
        p.Modifiers |= Qt::GroupSwitchModifier;
    if (keypad)
        p.Modifiers |= Qt::KeypadModifier;
    // The key-down of a character key goes out unless the upper state or the keypad make the
    // character message carry the key alone. A key with a code (Entrée, the arrows, Suppr,
    // Backspace...) has no character to carry it: its key-down always goes, or Caps Lock and
    // Shift would leave those keys dead.
    const bool down = !upper && !keypad;
    // A key with a code returns from this block, so its caption never reaches VirtualKeyCharacter;
    // "Entrée" is just a label.
    if (code != 0) {
        p.Press = true;
        p.Key = VirtualKeyQtKey(code, keypad, altGr && code == vkMenu);
        p.VirtualKey = quint32(code);
        // These four keys carry their control character as text only when neither Ctrl nor left
        // Alt is on. Ctrl with Backspace arrives as a key and a modifier without text.
        if (!ctrl && !alt) {
            switch (code) {
            case vkBack: p.Text = QStringLiteral("\b"); break;
            case vkTab: p.Text = QStringLiteral("\t"); break;
            case vkReturn: p.Text = QStringLiteral("\r"); break;
            case vkEscape: p.Text = QString(QChar(27)); break;
            default: break;
            }
        }
        p.UpKey = p.Key;
        p.UpVirtualKey = p.VirtualKey;
        // Tab and Backspace get no release event. KeyButtonMouseUp looks up the focus afresh, so
        // after a Tab the release would go to whichever widget holds it by then.
        p.UpPosted = code != vkTab && code != vkBack;
        return p;
    }
    const QChar ch = VirtualKeyCharacter(caption, upper, altGr);
    if (ch.isNull())
        return p; // nothing typed; only the key-up of a character key follows
    // Key and text differ on purpose: the é of "2\né  ~" goes out with key 0xC9, its capital, and
    // the text "é".
    p.Key = characterKey(ch);
    if (alt) {
        p.Press = true; // a system key: the menus' business, no character
    } else if (ctrl) {
        p.Press = down; // a shortcut of the control; Ctrl with the upper state types nothing
    } else {
        p.Press = true;
        p.Text = QString(ch);
    }
    return p;
}

// ---------------------------------------------------------------- the window

TFVirtualKeyBoard::TFVirtualKeyBoard(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FVirtualKeyBoard"));
    setWindowTitle(QStringLiteral("Clavier virtuel"));
    // The focus has to stay where the user is typing, because keyPress sends its events to
    // QApplication::focusWidget(). Taking it here would make the keyboard type into itself.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    TBToolWindow1 = this;
    // keyPress and Timer1Timer both read the time through Clock; the repeat delay is the
    // difference of their readings, so they need the same source.
    Clock = steadyMs;
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(RepeatIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TFVirtualKeyBoard::Timer1Timer);
    // Has to come before keys() and ArrangePanels(), which work on the panels made there.
    build();
    // FormCreate: the keys' look, the panels arranged, floating at (0, 0).
    for (TKeyButton *k : keys()) {
        k->SetColor(clBtnFace);
        k->SetStyle(kbHorizontalRight);
    }
    ArrangePanels();
    move(0, 0);
}

TFVirtualKeyBoard::~TFVirtualKeyBoard()
{
    // A keyboard that is not the registered one leaves the hooks alone. The pointer is cleared
    // before syncToggleItems runs, which then finds no keyboard and unticks the items.
    if (instanceRef() == this) {
        instanceRef() = nullptr;
        popupHooks().FriendMessage = nullptr;
        setVirtualKeyBoardEnabler(nullptr);
    }
    syncToggleItems();
}

// Makes one key on panel. The code is kept as a dynamic property for codeOf, with 0 for a
// character key, and toggle makes a key that stays down until it is clicked again or
// ReleaseToggleKeys lifts it.
TKeyButton *TFVirtualKeyBoard::addKey(QWidget *panel, const QString &name, const QString &caption,
                                      int code, QRect geometry, bool toggle)
{
    auto *k = new TKeyButton(panel);
    k->setObjectName(name);
    k->SetCaption(caption);
    k->setGeometry(geometry);
    k->AutoCheck = toggle;
    k->setFocusPolicy(Qt::NoFocus);
    QFont f = k->font();
    f.setPointSize(7);
    k->Font = f;
    k->setProperty("VirtualKeyCode", code);
    // The handlers hold this; the keys are descendants of the window and are destroyed with it.
    k->OnMouseDown = [this](TKeyButton *key, Qt::MouseButton b) { KeyButtonMouseDown(key, b); };
    k->OnMouseUp = [this](TKeyButton *key, Qt::MouseButton b) { KeyButtonMouseUp(key, b); };
    return k;
}

// Draws a double arrowhead in a 12 pixel square from two triangles 5 pixels apart. Pointing right
// they span x 1 to 6 and 6 to 11; pointing left they are mirrored, 10 to 5 and 5 to 0.
QIcon TFVirtualKeyBoard::foldIcon(bool pointsRight)
{
    QImage img(12, 12, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    for (int dx : {0, 5}) {
        QPainterPath path;
        if (pointsRight) {
            path.moveTo(1 + dx, 2);
            path.lineTo(6 + dx, 6);
            path.lineTo(1 + dx, 10);
        } else {
            path.moveTo(10 - dx, 2);
            path.lineTo(5 - dx, 6);
            path.lineTo(10 - dx, 10);
        }
        path.closeSubpath();
        p.drawPath(path);
    }
    p.end();
    return QIcon(QPixmap::fromImage(img));
}

// Creates all panels and keys once. Object names matter here: Key() finds keys by them, and
// keyPress recognises the Shift and Ctrl keys by the start of their names.
void TFVirtualKeyBoard::build()
{
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    PanelKeyBoard = new QWidget(PanelMain);
    PanelKeyBoard->setObjectName(QStringLiteral("PanelKeyBoard"));
    PanelKeyBoard->setGeometry(0, 0, BlockWidth, BlockHeight);
    PanelMiddle = new QWidget(PanelMain);
    PanelMiddle->setObjectName(QStringLiteral("PanelMiddle"));
    PanelMiddle->setGeometry(BlockWidth, 0, MiddleWidth, BlockHeight);
    PanelNumKeyBoard = new QWidget(PanelMain);
    PanelNumKeyBoard->setObjectName(QStringLiteral("PanelNumKeyBoard"));
    PanelNumKeyBoard->setGeometry(BlockWidth + MiddleWidth, 0, PadWidth, BlockHeight);
    // The window starts without the keypad, so ArrangePanels first makes it 470 + 125 = 595 pixels
    // wide.
    PanelNumKeyBoard->hide();

    // The six rows of the main block, each a panel of its own.
    const char *rowNames[] = {"Panel3", "Panel4", "Panel1", "Panel5", "Panel7", "Panel2"};
    QWidget *rows[6];
    for (int r = 0; r < 6; ++r) {
        rows[r] = new QWidget(PanelKeyBoard);
        rows[r]->setObjectName(QString::fromLatin1(rowNames[r]));
        rows[r]->setGeometry(2, 2 + r * RowH, BlockWidth - 4, KeyH);
    }
    // Positions are relative to the key's own row panel, so y is 0 in every row.
    auto rect = [](int x, int w, int h = KeyH) { return QRect(x, 0, w, h); };
    // Row 1: Echap and the function keys.
    int x = 0;
    addKey(rows[0], QStringLiteral("KeyButtonESCAPE"), QStringLiteral("Echap"), vkEscape, rect(x, 40));
    x = 50;
    for (int i = 1; i <= 12; ++i) {
        addKey(rows[0], QStringLiteral("KeyButtonF%1").arg(i), QStringLiteral("F%1").arg(i),
               vkF1 + i - 1, rect(x, KeyW));
        // Function keys step by 31 pixels with 4 more after each group of four: F1 is at 50, F4 at
        // 143 and F5 at 178.
        x += KeyW + 3 + ((i % 4) == 0 ? 4 : 0);
    }
    // The character keys of rows 2 to 5: name, caption (shifted \n normal [Alt Gr]).
    struct CharKey {
        const char *name;
        const char16_t *caption;
    };
    // Lays character keys side by side with a gap of 1 and returns where the next key may start.
    // They get code 0, so their caption decides what they type.
    auto charRow = [&](QWidget *row, int start, std::initializer_list<CharKey> list) {
        int cx = start;
        for (const CharKey &k : list) {
            addKey(row, QString::fromLatin1(k.name), QString::fromUtf16(k.caption), 0,
                   rect(cx, KeyW));
            cx += KeyW + 1;
        }
        return cx;
    };
    x = charRow(rows[1], 0,
                {{"KeyButtonSquare", u"²"}, {"KeyButton1", u"1\\n&"}, {"KeyButton2", u"2\\né  ~"},
                 {"KeyButton3", u"3\\n\"  #"}, {"KeyButton4", u"4\\n'  {"}, {"KeyButton5", u"5\\n(  ["},
                 {"KeyButton6", u"6\\n-  |"}, {"KeyButton7", u"7\\nè  `"}, {"KeyButton8", u"8\\n_  \\"},
                 {"KeyButton9", u"9\\nç  ^"}, {"KeyButton0", u"0\\nà  @"},
                 {"KeyButtonParenthesis", u"°\\n)  ]"}, {"KeyButtonEqual", u"+\\n=  }"}});
    addKey(rows[1], QStringLiteral("KeyButtonBACKSPACE"), QStringLiteral("←"), vkBack, rect(x, 85));
    addKey(rows[2], QStringLiteral("KeyButtonTAB"), QStringLiteral("↹"), vkTab, rect(0, 44));
    x = charRow(rows[2], 45,
                {{"KeyButtonA", u"A"}, {"KeyButtonZ", u"Z"}, {"KeyButtonE", u"E"}, {"KeyButtonR", u"R"},
                 {"KeyButtonT", u"T"}, {"KeyButtonY", u"Y"}, {"KeyButtonU", u"U"}, {"KeyButtonI", u"I"},
                 {"KeyButtonO", u"O"}, {"KeyButtonP", u"P"}, {"KeyButtonCircumflex", u"¨\\n^"},
                 {"KeyButtonDollar", u"£\\n$"}});
    addKey(rows[3], QStringLiteral("KeyButtonCAPSLOCK"), QStringLiteral("Verr.\\nMaj"), vkCapital,
           rect(0, 52), true);
    const int capsEnd = charRow(rows[3], 53,
                                {{"KeyButtonQ", u"Q"}, {"KeyButtonS", u"S"}, {"KeyButtonD", u"D"},
                                 {"KeyButtonF", u"F"}, {"KeyButtonG", u"G"}, {"KeyButtonH", u"H"},
                                 {"KeyButtonJ", u"J"}, {"KeyButtonK", u"K"}, {"KeyButtonL", u"L"},
                                 {"KeyButtonM", u"M"}, {"KeyButtonPercent", u"%\\nù"},
                                 {"KeyButtonStar", u"µ\\n*"}});
    // Entrée spans rows 3 and 4 at the right of the block.
    const int returnLeft = qMax(x, capsEnd) + 1;
    // The parent is the whole block and not a row, so the 2 pixel inset of the rows is added by
    // hand. Row three ends at 401, which puts the key at x 404; its height of 67 is two keys of 33
    // and the gap of 1.
    addKey(PanelKeyBoard, QStringLiteral("KeyButtonRETURN"), QStringLiteral("Entrée"), vkReturn,
           QRect(2 + returnLeft, 2 + 2 * RowH, 54, 67));
    addKey(rows[4], QStringLiteral("KeyButtonSHIFTLeft"), QStringLiteral("⇧"), vkShift, rect(0, 37),
           true);
    x = charRow(rows[4], 38,
                {{"KeyButtonLess", u">\\n<"}, {"KeyButtonW", u"W"}, {"KeyButtonX", u"X"},
                 {"KeyButtonC", u"C"}, {"KeyButtonV", u"V"}, {"KeyButtonB", u"B"}, {"KeyButtonN", u"N"},
                 {"KeyButtonComma", u"?\\n,"}, {"KeyButtonSemicolon", u".\\n;"},
                 {"KeyButtonColon", u"/\\n:"}, {"KeyButtonExclamation", u"§\\n!"}});
    addKey(rows[4], QStringLiteral("KeyButtonSHIFTRight"), QStringLiteral("⇧"), vkShift,
           rect(x, 100), true);
    // Row 6.
    x = 0;
    // Moves x along after each key, so the calls below must stay in order from left to right.
    auto bottom = [&](const QString &name, const QString &caption, int code, int w, bool toggle) {
        addKey(rows[5], name, caption, code, rect(x, w), toggle);
        x += w + 1;
    };
    bottom(QStringLiteral("KeyButtonCTRLLeft"), QStringLiteral("Ctrl"), vkControl, 40, true);
    bottom(QStringLiteral("KeyButtonWindowsLeft"), QStringLiteral("⊞"), vkLWin, 32, false);
    bottom(QStringLiteral("KeyButtonALTLeft"), QStringLiteral("Alt"), vkMenu, 36, true);
    // A caption made of a blank alone is what VirtualKeyCharacter turns into a space.
    bottom(QStringLiteral("KeyButtonSpace"), QStringLiteral(" "), 0, 198, false);
    bottom(QStringLiteral("KeyButtonALTRight"), QStringLiteral("Alt Gr"), vkMenu, 40, true);
    bottom(QStringLiteral("KeyButtonWindowsRight"), QStringLiteral("⊞"), vkRWin, 32, false);
    bottom(QStringLiteral("KeyButtonSELECT"), QStringLiteral("≣"), vkSelect, 32, false);
    bottom(QStringLiteral("KeyButtonCTRLRight"), QStringLiteral("Ctrl"), vkControl, 40, true);

    // The middle panel: the fold buttons around the program's icon, editing keys and arrows.
    TBToolbarLeft = new QToolBar(PanelMiddle);
    TBToolbarLeft->setObjectName(QStringLiteral("TBToolbarLeft"));
    TBToolbarLeft->setIconSize(QSize(12, 12));
    // Both arrows start pointing right: the main block is open and folds towards the middle, the
    // keypad is folded and opens outwards.
    TBItemLeft = TBToolbarLeft->addAction(foldIcon(true), QStringLiteral(">>"));
    TBItemLeft->setObjectName(QStringLiteral("TBItemLeft"));
    TBItemLeft->setProperty("ImageIndex", 0);
    TBToolbarLeft->setGeometry(2, 2, 24, 22);
    TBToolbarRight = new QToolBar(PanelMiddle);
    TBToolbarRight->setObjectName(QStringLiteral("TBToolbarRight"));
    TBToolbarRight->setIconSize(QSize(12, 12));
    TBItemRight = TBToolbarRight->addAction(foldIcon(true), QStringLiteral(">>"));
    TBItemRight->setObjectName(QStringLiteral("TBItemRight"));
    TBItemRight->setProperty("ImageIndex", 0);
    TBToolbarRight->setGeometry(MiddleWidth - 26, 2, 24, 22);
    connect(TBItemLeft, &QAction::triggered, this, &TFVirtualKeyBoard::TBItemLeftClick);
    connect(TBItemRight, &QAction::triggered, this, &TFVirtualKeyBoard::TBItemRightClick);
    Image1 = new QLabel(PanelMiddle);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap icon = ProgramIcon().pixmap(16, 16);
    Image1->setPixmap(icon);
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    // A missing icon is laid out as 16 by 16, so the centring below still has a width to work
    // with.
    const QSize iconSize = icon.isNull() ? QSize(16, 16) : icon.size();
    Image1->resize(iconSize);
    // Centred between the two tool bars, at their top.
    const int between = TBToolbarLeft->geometry().right() + 1;
    Image1->move(between + (TBToolbarRight->x() - between - iconSize.width()) / 2, 2);

    auto *panel6 = new QWidget(PanelMiddle);
    panel6->setObjectName(QStringLiteral("Panel6"));
    // Starts one row down, below the fold buttons. Five rows need 4 * 34 + 33 = 169 of the 171
    // pixels of height, and row 2 stays empty above the arrows.
    panel6->setGeometry(4, 2 + RowH, MiddleWidth - 8, BlockHeight - RowH - 4);
    const int mw = 36;
    auto mid = [&](const char *name, const QString &caption, int code, int col, int row) {
        addKey(panel6, QString::fromLatin1(name), caption, code,
               QRect(col * (mw + 2), row * RowH, mw, KeyH));
    };
    mid("KeyButtonINSERT", QStringLiteral("Inser"), vkInsert, 0, 0);
    mid("KeyButtonHOME", QStringLiteral("↖"), vkHome, 1, 0);
    mid("KeyButtonPRIOR", QStringLiteral("⇞"), vkPrior, 2, 0);
    mid("KeyButtonSUPPR", QStringLiteral("Suppr"), vkDelete, 0, 1);
    mid("KeyButtonEND", QStringLiteral("Fin"), vkEnd, 1, 1);
    mid("KeyButtonNEXT", QStringLiteral("⇟"), vkNext, 2, 1);
    mid("KeyButtonUP", QStringLiteral("↑"), vkUp, 1, 3);
    mid("KeyButtonLEFT", QStringLiteral("←"), vkLeft, 0, 4);
    mid("KeyButtonDOWN", QStringLiteral("↓"), vkDown, 1, 4);
    mid("KeyButtonRIGHT", QStringLiteral("→"), vkRight, 2, 4);

    // The numeric keypad.
    auto *panel8 = new QWidget(PanelNumKeyBoard);
    panel8->setObjectName(QStringLiteral("Panel8"));
    panel8->setGeometry(2, 2 + RowH, PadWidth - 4, BlockHeight - RowH - 4);
    const int pw = 30;
    // A key spanning several cells also covers the gaps between them: two columns are 2 * 30 + 1 =
    // 61 wide and two rows 2 * 33 + 1 = 67 high.
    auto pad = [&](const char *name, const QString &caption, int code, int col, int row, int cols = 1,
                   int rowsSpan = 1) {
        TKeyButton *k = addKey(panel8, QString::fromLatin1(name), caption, code,
                               QRect(col * (pw + 1), row * RowH, cols * pw + (cols - 1),
                                     rowsSpan * KeyH + (rowsSpan - 1) * (RowH - KeyH)));
        // Read back by onKeypad; it adds the keypad modifier to the events and makes this Return
        // an Enter.
        k->setProperty("Keypad", true);
    };
    pad("KeyButtonPadDiv", QStringLiteral("/"), 0, 1, 0);
    pad("KeyButtonPadProd", QStringLiteral("*"), 0, 2, 0);
    pad("KeyButtonPadMinus", QStringLiteral("-"), 0, 3, 0);
    pad("KeyButtonPad7", QStringLiteral("7"), 0, 0, 1);
    pad("KeyButtonPad8", QStringLiteral("8"), 0, 1, 1);
    pad("KeyButtonPad9", QStringLiteral("9"), 0, 2, 1);
    pad("KeyButtonPadPlus", QStringLiteral("+"), 0, 3, 1, 1, 2);
    pad("KeyButtonPad4", QStringLiteral("4"), 0, 0, 2);
    pad("KeyButtonPad5", QStringLiteral("5"), 0, 1, 2);
    pad("KeyButtonPad6", QStringLiteral("6"), 0, 2, 2);
    pad("KeyButtonPad1", QStringLiteral("1"), 0, 0, 3);
    pad("KeyButtonPad2", QStringLiteral("2"), 0, 1, 3);
    pad("KeyButtonPad3", QStringLiteral("3"), 0, 2, 3);
    pad("KeyButtonRETURN2", QStringLiteral("Entr"), vkReturn, 3, 3, 1, 2);
    pad("KeyButtonPad0", QStringLiteral("0"), 0, 0, 4, 2);
    pad("KeyButtonPadDot", QStringLiteral("."), 0, 2, 4);
}

QList<TKeyButton *> TFVirtualKeyBoard::keys() const
{
    // The search goes through all levels and includes folded panels, so toggles out of sight are
    // reached too.
    return PanelMain->findChildren<TKeyButton *>();
}

TKeyButton *TFVirtualKeyBoard::Key(const QString &name) const
{
    return PanelMain->findChild<TKeyButton *>(name);
}

int TFVirtualKeyBoard::codeOf(const TKeyButton *key) const
{
    // A null key gives 0, the same answer as a character key.
    return key ? key->property("VirtualKeyCode").toInt() : 0;
}

bool TFVirtualKeyBoard::onKeypad(const TKeyButton *key) const
{
    return key && key->property("Keypad").toBool();
}

void TFVirtualKeyBoard::ArrangePanels()
{
    const int f = 0; // PanelMain's border width; its bevel is not counted
    // isHidden asks for the panel's own state. isVisible would be false for all three while the
    // window itself is hidden, as it is during construction and folding, and the widths would come
    // out as 0.
    const int wK = PanelKeyBoard->isHidden() ? 0 : PanelKeyBoard->width();
    const int wM = PanelMiddle->isHidden() ? 0 : PanelMiddle->width();
    const int wN = PanelNumKeyBoard->isHidden() ? 0 : PanelNumKeyBoard->width();
    PanelKeyBoard->move(f, 0);
    PanelMiddle->move(wK + f, 0);
    PanelNumKeyBoard->move(wK + wM + f, 0);
    // With all three panels open the width is 470 + 125 + 129 = 724; with the main block folded
    // and the keypad open it is 254.
    const QSize size(wK + wM + wN + 2 * f, BlockHeight);
    PanelMain->setGeometry(QRect(QPoint(0, 0), size));
    // The user cannot resize the window.
    setFixedSize(size);
}

// Lifts the toggle keys that are down, apart from except and Caps Lock, which only its own click
// changes. With releaseAll the pairs of left Ctrl with left Shift or left Alt are lifted as well.
void TFVirtualKeyBoard::ReleaseToggleKeys(TKeyButton *except, bool releaseAll)
{
    TKeyButton *ctrlLeft = Key(QStringLiteral("KeyButtonCTRLLeft"));
    TKeyButton *shiftLeft = Key(QStringLiteral("KeyButtonSHIFTLeft"));
    TKeyButton *altLeft = Key(QStringLiteral("KeyButtonALTLeft"));
    TKeyButton *caps = Key(QStringLiteral("KeyButtonCAPSLOCK"));
    for (TKeyButton *k : keys()) {
        if (k == except || k == caps)
            continue;
        if (!releaseAll) {
            // Ctrl combines with Shift and Alt.
            if (except == ctrlLeft && (k == shiftLeft || k == altLeft))
                continue;
            // Left Shift and left Alt do not spare each other: pressing one lifts the other, while
            // left Ctrl stays down with either.
            if ((except == shiftLeft || except == altLeft) && k == ctrlLeft)
                continue;
        }
        if (k->AutoCheck && k->Checked())
            k->SetChecked(false);
    }
}

void TFVirtualKeyBoard::KeyButtonMouseDown(TKeyButton *key, Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        keyPress(key);
}

void TFVirtualKeyBoard::keyPress(TKeyButton *key)
{
    // Without a focus widget in this program nothing is typed, no toggle is lifted and no repeat
    // starts.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !key)
        return;
    const int code = codeOf(key);
    auto checked = [this](const char *name) {
        const TKeyButton *k = Key(QString::fromLatin1(name));
        return k && k->Checked();
    };
    // The states are read before any toggle is lifted, so a Shift that is released below still
    // counts for this character.
    TVirtualKeyStates s;
    s.ShiftLeft = checked("KeyButtonSHIFTLeft");
    s.ShiftRight = checked("KeyButtonSHIFTRight");
    s.CtrlLeft = checked("KeyButtonCTRLLeft");
    s.CtrlRight = checked("KeyButtonCTRLRight");
    s.AltLeft = checked("KeyButtonALTLeft");
    s.AltRight = checked("KeyButtonALTRight");
    s.CapsLock = checked("KeyButtonCAPSLOCK");
    const QString name = key->objectName();
    const bool selfShift = name.startsWith(QLatin1StringView("KeyButtonSHIFT"));
    const bool selfCtrl = name.startsWith(QLatin1StringView("KeyButtonCTRL"));
    // A toggle going down lifts those it does not combine with; one going up leaves the others as
    // they are.
    if (key->AutoCheck && key->Checked())
        ReleaseToggleKeys(key, false);
    const TVirtualKeyPress p = VirtualKeyPress(code, key->Caption(), onKeypad(key), s, selfShift, selfCtrl);
    // Posted and not sent: the event queue owns the event and the target handles it after this
    // handler has returned.
    if (p.Press)
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, p.Key, p.Modifiers, 0,
                                                         p.VirtualKey, 0, p.Text));
    // Each repeat overwrites this, so the release belongs to the latest press.
    pending_ = p;
    pendingSet_ = true;
    // Modifiers act on one character.
    if (code == 0)
        ReleaseToggleKeys(key, true);
    // Shortcuts with Ctrl or left Alt are sent once, however long the key is held.
    const bool ctrl = (s.CtrlLeft || s.CtrlRight) && !selfCtrl;
    if (isRepeatable(code) && !ctrl && !s.AltLeft) {
        // Calls from Timer1Timer find repeatKey_ already set and keep the first press as the start
        // of the delay.
        if (!repeatKey_)
            repeatStart_ = Clock();
        repeatKey_ = key;
        if (!Timer1->isActive())
            Timer1->start();
    }
}

void TFVirtualKeyBoard::KeyButtonMouseUp(TKeyButton *, Qt::MouseButton)
{
    // The button is not looked at, so the release of any of them ends the repeat. However many
    // presses a held key has posted, at most one release follows.
    Timer1->stop();
    repeatKey_ = nullptr;
    QWidget *focus = QApplication::focusWidget();
    if (focus && pendingSet_ && pending_.UpPosted)
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, pending_.UpKey,
                                                         pending_.Modifiers, 0,
                                                         pending_.UpVirtualKey, 0));
}

void TFVirtualKeyBoard::Timer1Timer()
{
    // A tick without a held key just stops the timer.
    if (!repeatKey_) {
        Timer1->stop();
        return;
    }
    // The start stays: after the first delay the key repeats at every tick.
    if (Clock() - repeatStart_ >= RepeatDelayMs)
        keyPress(repeatKey_);
}

void TFVirtualKeyBoard::TBItemLeftClick()
{
    // While this is above zero, showEvent and hideEvent leave the menu ticks alone, so the brief
    // hiding below does not count as closing the keyboard.
    ++foldingDepth_;
    const bool nowVisible = PanelKeyBoard->isHidden();
    PanelKeyBoard->setVisible(nowVisible);
    const bool shown = isVisible();
    hide();
    // A toggle left down on a panel that folds away would keep changing what is typed with no key
    // in sight to lift it.
    ReleaseToggleKeys(nullptr, true);
    ArrangePanels();
    // The right edge stays where it was.
    const int w = PanelKeyBoard->width();
    move(x() + (nowVisible ? -w : w), y());
    TBItemLeft->setIcon(foldIcon(nowVisible));
    TBItemLeft->setProperty("ImageIndex", nowVisible ? 0 : 1);
    if (shown)
        show();
    --foldingDepth_;
}

void TFVirtualKeyBoard::TBItemRightClick()
{
    ++foldingDepth_;
    const bool shown = isVisible();
    hide();
    ReleaseToggleKeys(nullptr, true);
    // The keypad is the rightmost panel, so the window grows or shrinks at its right edge and
    // needs no move.
    const bool nowVisible = PanelNumKeyBoard->isHidden();
    PanelNumKeyBoard->setVisible(nowVisible);
    ArrangePanels();
    TBItemRight->setIcon(foldIcon(!nowVisible));
    TBItemRight->setProperty("ImageIndex", nowVisible ? 1 : 0);
    if (shown)
        show();
    --foldingDepth_;
}

void TFVirtualKeyBoard::DoIsItAFriendMessage(QObject *, TPopupMessage &message, bool &isFriend,
                                             QObject *&friendWindow)
{
    // The answer is no until all checks have passed, so each early return below refuses the
    // message.
    isFriend = false;
    friendWindow = nullptr;
    if (message.Type != QEvent::MouseButtonPress && message.Type != QEvent::MouseButtonRelease)
        return;
    if (message.Button != Qt::LeftButton && message.Button != Qt::RightButton &&
        message.Button != Qt::MiddleButton)
        return;
    if (!isVisible())
        return;
    // The widget under the pointer must be this window or lie inside it; another window covering
    // the keyboard at that point is not accepted.
    QWidget *w = QApplication::widgetAt(message.GlobalPos);
    if (!w || (w != this && !isAncestorOf(w)))
        return;
    isFriend = true;
    friendWindow = w;
    // The message is redirected to the key or panel under the pointer, with the position in that
    // widget's own coordinates.
    message.Target = w;
    message.Pos = w->mapFromGlobal(message.GlobalPos);
}

void TFVirtualKeyBoard::KeepOnScreen()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    // The last column is screen.right(), so the limit is one more. On a screen 1920 wide a frame
    // of 600 at x 1500 is pulled back to 1919 + 1 - 600 = 1320.
    const QRect screen = s->geometry();
    const QRect frame = frameGeometry();
    int left = frame.left(), top = frame.top();
    if (left + frame.width() > screen.right() + 1)
        left = screen.right() + 1 - frame.width();
    if (top + frame.height() > screen.bottom() + 1)
        top = screen.bottom() + 1 - frame.height();
    // Done after the right and bottom limits, so if the frame is larger than the screen its top
    // left corner, with the title, remains in view.
    left = qMax(left, screen.left());
    top = qMax(top, screen.top());
    if (left != frame.left() || top != frame.top())
        move(pos() + QPoint(left - frame.left(), top - frame.top()));
}

void TFVirtualKeyBoard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!foldingDepth_)
        syncToggleItems();
}

void TFVirtualKeyBoard::hideEvent(QHideEvent *event)
{
    // Closing from the title bar only hides the window. The instance and its hooks stay, and the
    // toggles bring it back as it was.
    QWidget::hideEvent(event);
    if (!foldingDepth_) {
        // A held key ends with the window.
        Timer1->stop();
        repeatKey_ = nullptr;
        syncToggleItems();
    }
}

// ---------------------------------------------------------------- the one keyboard

TFVirtualKeyBoard *FVirtualKeyBoard()
{
    return instanceRef();
}

namespace {

// A modal dialog blocks every other window: while one is up the keyboard becomes its
// transient, which the dialog's modality lets through.
void followModalWindow()
{
    // Without a native window handle there is nothing to attach, and a hidden keyboard is left
    // alone.
    TFVirtualKeyBoard *kb = FVirtualKeyBoard();
    if (!kb || !kb->isVisible() || !kb->windowHandle())
        return;
    QWidget *modal = QApplication::activeModalWidget();
    // With no visible modal dialog parent is null, which detaches the keyboard from the dialog it
    // followed before.
    QWindow *parent = modal && modal->isVisible() ? modal->window()->windowHandle() : nullptr;
    if (kb->windowHandle()->transientParent() != parent)
        kb->windowHandle()->setTransientParent(parent);
}

} // namespace

bool CreateVirtualKeyBoard()
{
    // An existing keyboard counts as success but is not shown here; the toggle handler does that.
    if (instanceRef())
        return true;
    TFVirtualKeyBoard *kb = nullptr;
    {
        // The block ends the busy state before the message below can appear.
        const BusyGuard busy;
        // nothrow makes a failed allocation of the window object come back as null, which the test
        // below reports.
        kb = new (std::nothrow) TFVirtualKeyBoard();
    }
    if (!kb) {
        dialogs().ShowMessage(QStringLiteral("Mémoire disponible insuffisante !"), ApplicationTitle());
        return false;
    }
    // Must precede show(): showEvent updates the ticks through FVirtualKeyBoard(), which has to
    // find the new window.
    instanceRef() = kb;
    // The hook holds no pointer of its own but asks for the current keyboard on each message.
    popupHooks().FriendMessage = [](QObject *sender, TPopupMessage &m, bool &handled,
                                    QObject *&target) {
        handled = false;
        target = nullptr;
        if (TFVirtualKeyBoard *k = FVirtualKeyBoard())
            k->DoIsItAFriendMessage(sender, m, handled, target);
    };
    // Dialogs call this when they show and hide: once the modal state has settled the keyboard
    // follows the dialog on top.
    setVirtualKeyBoardEnabler([] {
        // The keyboard is the context of the delayed call, so the call is dropped if the keyboard
        // is deleted before it runs.
        if (FVirtualKeyBoard())
            QTimer::singleShot(0, FVirtualKeyBoard(), &followModalWindow);
    });
    // KeepOnScreen measures the window with its frame, so it comes after show().
    kb->show();
    kb->KeepOnScreen();
    syncToggleItems();
    return true;
}

void FreeVirtualKeyBoard()
{
    // Deleting null does nothing. For an existing keyboard the destructor removes the hooks and
    // unticks the items.
    delete instanceRef();
    instanceRef() = nullptr;
}

// ---------------------------------------------------------------- the toggles

void RegisterVirtualKeyBoardItem(QAction *item)
{
    if (!item)
        return;
    item->setText(QStringLiteral("Clavier &Virtuel"));
    item->setCheckable(true);
    item->setEnabled(true);
    // Drops the entries of actions that have been destroyed since the last registration.
    toggleItems().removeAll(nullptr);
    // An action is connected once, however often it is registered. A second connection would run
    // the toggle twice per click, showing the keyboard and hiding it again.
    if (!toggleItems().contains(item)) {
        toggleItems().append(item);
        QObject::connect(item, &QAction::triggered, item,
                         [] { TBVisibilityToggleItemVirtualKeyBoardClick(); });
    }
    syncToggleItems();
}

QAction *AddVirtualKeyBoardItem(QMenu *menu)
{
    if (!menu)
        return nullptr;
    // The menu owns the action, and its entry in toggleItems() turns null when the menu goes.
    QAction *a = menu->addAction(QStringLiteral("Clavier &Virtuel"));
    a->setObjectName(QStringLiteral("TBVisibilityToggleItemVirtualKeyBoard"));
    RegisterVirtualKeyBoardItem(a);
    return a;
}

void TBVisibilityToggleItemVirtualKeyBoardClick()
{
    // The first click builds the keyboard; later ones only show or hide it, so its folds are kept.
    if (TFVirtualKeyBoard *kb = FVirtualKeyBoard()) {
        kb->setVisible(!kb->isVisible());
        kb->KeepOnScreen();
    } else {
        CreateVirtualKeyBoard();
    }
    // Clicking a checkable action flips its tick by itself. This sets it back to the real state,
    // for instance when the keyboard could not be created.
    syncToggleItems();
}

} // namespace jorvane
