/*
 * Builds and runs the calculator's main window. The constructor loads the settings, builds the
 * panels and then registers the window as host for the rest of the program; the destructor
 * withdraws it. Entries go from the Enter key or the button to entryAnalysis(), and the shared
 * entry lists feed the recall buttons through UpdateEntrees. The x/y panel keeps its operands as
 * values beside their displayed text, and QuickCalcXY shows and logs each new result. Closing
 * passes through FormCloseQuery, which asks, stops a running command if there is one, and runs
 * ShutDown a single time.
 */
#include "calculator/main/tform1.h"
#include "controls/widgets/fontcombos.h"
#include "catalogue/operatorpads.h"
#include "catalogue/infowindow.h"
#include "calculator/windows/configurationwindow.h"
#include "calculator/windows/historywindow.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <QSplitter>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include "catalogue/padwindows.h"
#include "controls/entries/entryrichedit.h"
#include "controls/pictures/screenanimations.h"
#include "platform/shareditems.h"
#include "graphwidgets/entries/entrystatepanel.h"
#include "graphwidgets/menus/entryfontbar.h"
#include "catalogue/examplewindow.h"
#include "controls/entries/entryview.h"
#include "calculator/startup/progresswindows.h"
#include "calculator/startup/tdocmodified.h"
#include "calculator/windows/tformdata.h"
#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "controls/colors/colorscontainer.h"
#include "language/entry/memorise.h"
#include "language/entry/opnametext.h"
#include "operators/operatorcall.h"
#include "platform/eventhook.h"
#include "platform/fontlist.h"
#include "platform/messagedialog.h"
#include "platform/settingsstore.h"
#include "settings/graphsettings.h"
#include "settings/registrystore.h"
#include "settings/textoptions.h"
#include "values/complexarith.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "values/ownerrortexts.h"

namespace jorvane {

namespace {

// What Form1() returns. It is set at the start of the constructor and cleared by the destructor
// only when it still points to the window being destroyed.
TForm1 *mainFormInstance = nullptr;

// The least widths in pixels of the entry number, caret position and status bars, in that order.
// The automatic layout and the dragging of a splitter both keep to them.
constexpr std::array<int, 3> StatusBarMinWidths{{20, 5, 20}};
constexpr int MinimumEntryAreaHeight = 105;
// The size of a key of the on-screen keyboard.
constexpr QSize KeypadKeySize(40, 23);
// Marks the parts of the function panel whose right click offers the keypad.
constexpr char KeypadMenuProperty[] = "jvKeypadMenu";

QPushButton *smallButton(const QString &name, const QString &caption, const QString &hint,
                         QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    // A click must not take the keyboard focus from the box being typed in. The constructor later
    // lets Tab, but still not a click, reach cmdExe and cmdRaz.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(10);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    b->setFixedHeight(20);
    return b;
}

} // namespace

// ---------------------------------------------------------------- pure rules

QPoint FirstRunPosition(QSize window, QRect desktop)
{
    // Only a desktop wider than 800 pixels gets a centred window: 600 x 400 on 1024 x 768 goes to
    // (212, 184). On a narrower one the window starts in the corner, where the most of it can be
    // seen.
    if (desktop.width() > 800)
        return ClampToDesktop(QRect(desktop.left() + (desktop.width() - window.width()) / 2,
                                    desktop.top() + (desktop.height() - window.height()) / 2,
                                    window.width(), window.height()),
                              desktop);
    return desktop.topLeft();
}

// Shares the strip among the three bars. b is the width to fill, or negative for a layout from
// scratch; fixed is what the splitters and the button take, p the widths the texts want and w the
// present widths. With b given, panelWidth is the width before the change and tells whether to
// grow or shrink; otherwise it is the width to fill.
std::array<int, 3> DistributeStatusBarWidths(int b, int fixed, std::array<int, 3> p,
                                             std::array<int, 3> w, int panelWidth)
{
    auto sum = [&] { return fixed + w[0] + w[1] + w[2]; };
    auto narrower = [&] { return w[0] < p[0] || w[1] < p[1] || w[2] < p[2]; };
    // Fills the first bar up to its wanted width, then the second, and gives the rest to the last.
    // With fixed = 26, bb = 326, w = 20, 5, 20 and p = 60, 40, 100, the bars share 300 pixels and
    // become 60, 40 and 200.
    auto grow = [&](int bb) {
        const int d = bb - fixed;
        w[0] = qMin(d - w[1] - w[2], p[0]);
        if (sum() < bb)
            w[1] = qMin(d - w[0] - w[2], p[1]);
        if (sum() < bb)
            w[2] = d - w[0] - w[1];
    };
    // Takes width away in the reverse spirit of grow. With fixed = 26 and p = 60, 40, 100, bars of
    // 60, 40, 200 become 60, 40, 100 for bb = 226, since the spare room of the last one is enough.
    // For bb = 126 they become 20, 5, 75: the middle and first bars fall to their minimum before
    // the last gives up text.
    auto shrink = [&](int bb) {
        const int d = bb - fixed;
        // The room the last bar has beyond its text goes first: the other bars' texts stay whole
        // while it can (a tool window docked beside the box cut "Entrée 1" to "Ent").
        if (w[2] > p[2])
            w[2] = qMax(d - w[0] - w[1], p[2]);
        // Nothing more is taken once the bars fit; the texts of the first two are cut only past
        // this point.
        if (bb >= sum())
            return;
        w[1] = qMax(d - w[0] - w[2], StatusBarMinWidths[1]);
        if (bb < sum())
            w[0] = qMax(d - w[1] - w[2], StatusBarMinWidths[0]);
        if (bb < sum())
            w[2] = qMax(d - w[0] - w[1], StatusBarMinWidths[2]);
    };
    if (b >= 0) {
        // The bars grow only if one of them still lacks room for its text. When all have it, w is
        // left as it is and placeStatusBars gives the extra width to the last bar.
        if (b > panelWidth && b > sum() && narrower())
            grow(b);
        else if (b < panelWidth && b < sum())
            shrink(b);
    } else {
        // The layout from scratch starts at the minimum widths and widens the strip pixel by
        // pixel, so the present widths have no influence. If panelWidth is too small even for the
        // minimums, the loop never grows a bar and the minimums stand.
        w = StatusBarMinWidths;
        for (int c = fixed; c <= panelWidth; ++c)
            if (c > sum())
                grow(c);
    }
    // grow caps a bar at its wanted width, which can be below the minimum: a caret bar that wants
    // 3 pixels is put back to 5 here. The sum may therefore exceed the strip, which
    // placeStatusBars has to cope with.
    for (int i = 0; i < 3; ++i)
        w[i] = qMax(w[i], StatusBarMinWidths[i]);
    return w;
}

QString CalculatorCaption(const QString &prefix, bool numberModeReal)
{
    return prefix + QStringLiteral("Jorvane2.1") +
           (numberModeReal ? QStringLiteral(" [réel]") : QStringLiteral(" [complexe]"));
}

// ---------------------------------------------------------------- creation

TForm1::TForm1(TFormData *data) : data_(data)
{
    setObjectName(QStringLiteral("Form1"));
    // Form1() answers from here on, while the controls are still to be built: code called during
    // the construction must not count on them.
    mainFormInstance = this;
    calculatorPanels().reset(); // a new calculator starts with x = 0 and y = 0
    SetHistoryCommandsEnabled(true); // and with the history commands of every window enabled
    SetAnimationsClosing(false);     // and its animations playing (a closed one stopped them)
    auto *panelMain = new QWidget(this);
    panelMain->setObjectName(QStringLiteral("PanelMain"));
    panelMain->setMinimumWidth(594);
    setCentralWidget(panelMain);
    auto *mainLayout = new QVBoxLayout(panelMain);
    mainLayout->setContentsMargins(2, 2, 2, 2);
    mainLayout->setSpacing(2);

    // Settings first: the controls are built with the stored options.
    LoadTextOptions();
    LoadHintOptions();
    ReadConfOptions();
    LoadKeptGraphSettings();
    LoadFormsPositions();
    RegisterDontShowAgainDialogs();
    LoadDirectories();

    // The tool bar button of the memorise offer must exist when this returns, for its font is read
    // next.
    buildMenus();
    // The memorise offer is fitted to its width in the tool bar's own font.
    memoriseCaptionMeasure() = [font = TBToolbarButtonMemoriser->font()](const QString &text) {
        // The font was copied into the function, so measuring a caption does not need the button
        // any more.
        return QFontMetrics(font).horizontalAdvance(text);
    };
    buildFontBar();
    mainLayout->addWidget(buildStandards());
    auto *label = new QLabel(EntrezVosExpressionsText(), panelMain);
    LabelEntrezVotreExpression = label;
    label->setObjectName(QStringLiteral("LabelEntrezVotreExpression"));
    mainLayout->addWidget(label);
    mainLayout->addWidget(buildEntryPanel(), 1);
    mainLayout->addWidget(buildStatusPanel());
    followEditItems();

    TimerStart = new QTimer(this);
    TimerStart->setObjectName(QStringLiteral("TimerStart"));
    TimerStart->setInterval(100);
    connect(TimerStart, &QTimer::timeout, this, &TForm1::TimerStartTimer);

    AddSelfColorsToContainer();
    // The five boxes exist by now, whichever panel built them, and start in the typing colours
    // read from the settings.
    for (TEntryRichEdit *e : {RichEditExpression_, Edit1_, Edit2_, Edit3_, Edit4_}) {
        const TEntryLook look = EntryLook();
        e->SetBackColor(look.COLBKG_FRAPPE);
        e->SetTypingFormat(look.Format(look.COLTXT_FRAPPE));
    }
    // State 4 with the text "?" is the status of an entry being typed, as BackToTyping and the
    // blank entry of UpdateEntrees also show it.
    SetStatusState(4);
    LabelErreurHasNewText(QStringLiteral("?"));
    UpdateCursorAndBlockPos(true);
    // There is no stored entry to recall or delete yet; EntryCommandsAfterStore enables the
    // buttons once there is.
    haut->setEnabled(false);
    bas->setEnabled(false);
    effacerentrees->setEnabled(false);
    TBItemEffacerEntreeCours->setEnabled(false);

    // The callback holds this window, so the destructor must call ClearCaptionTarget before the
    // window goes.
    DocModified().SetCaptionTarget(
        TDocModified::Calculator, this,
        EntryLabelReads(LabelEntrezVotreExpression, EntrezVosExpressionsText()),
        [this] { UpdateCaption(); });
    UpdateCaption();
    // Tab follows the window: entry, its two buttons, x, y, the results, the font bar.
    for (QPushButton *b : {cmdExe, cmdRaz})
        b->setFocusPolicy(Qt::TabFocus);
    const QList<QWidget *> tabOrder = {RichEditExpression_, cmdExe, cmdRaz, Edit1_, Edit2_, Edit4_,
                                       Edit3_, ComboBoxFontNames, ComboBoxFontSizes};
    // Each call links one widget to the next, so nine widgets need eight calls. setTabOrder works
    // only between widgets of the same window, hence after all panels are in the layout.
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    InitEntryView();
    SetSelfInitPositions(!options().BNOTFIRSTRUN);
    RaisePageMarginsToPrinter();
    // The window offers itself as host only now, because the host methods dereference the boxes
    // without a test.
    setCalculatorHost(this);
    setCalculatorStateHost(this);
    setDocumentWindows(&DocumentWindows_);
    InitToolWindows();
    InitPads();
    InitWindowButtons();
    InitTourWindows();
    InitConstantsAndDescription();
    InitTypingAids();
    InitEraseAndRename();
    InitOperatorListItems();
    InstallOperatorInfoWindows();
    InitOptionDialogs();
    InitTexturesManager();
    // The operator tables exist now: the name prefixes read with the settings are checked in full.
    InstallPrefixNameCheck();
}

TForm1::~TForm1()
{
    // The boxes signal as they go: the items no longer follow them.
    delete EditItemsFollower_;
    EditItemsFollower_ = nullptr;
    FreeEraseAndRename();
    FreeOperatorList();
    PadDescriptionCommand() = nullptr;
    DocModified().ClearCaptionTarget(TDocModified::Calculator);
    // The registration is withdrawn only when it is this window's own: another calculator may have
    // replaced it, and its registration must stay.
    if (calculatorHost() == this)
        setCalculatorHost(nullptr);
    if (calculatorStateHost() == this)
        setCalculatorStateHost(nullptr);
    if (&documentWindows() == &DocumentWindows_)
        setDocumentWindows(nullptr);
    if (mainFormInstance == this)
        mainFormInstance = nullptr;
    // The base class then closes the window and destroys its widgets, which signal as they go
    // (focus leaving the font size box, tool windows hidden).
    EndLinksToWindow(this);
}

TForm1 *Form1()
{
    // Null before the calculator is created and after it is destroyed, so callers test the result.
    return mainFormInstance;
}

void TForm1::applyFontSizeText(const QString &text)
{
    // The size is written straight into the shared options by ApplyFontSizeText; the two fonts
    // kept beside it are then brought to the same size before the boxes are rewritten.
    TextOptions &o = textOptions();
    if (!ApplyFontSizeText(text, o.POLSIZE_ALL)) {
        // Not a whole number: the previous size stays and is shown again.
        ComboBoxFontSizes->setEditText(FormatInteger(o.POLSIZE_ALL));
        return;
    }
    o.EntryFont.setPointSize(o.POLSIZE_ALL);
    o.RecallFont.setPointSize(o.POLSIZE_ALL);
    // The combo is named as the origin of the change: ApplyEditFonts does not rewrite the control
    // it is given as sender.
    ApplyEntryFontToAll(ComboBoxFontSizes);
}

void TForm1::buildFontBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Police"));
    bar->setObjectName(QStringLiteral("TBToolbarFont"));
    ComboBoxFontNames = new QComboBox(bar);
    ComboBoxFontNames->setObjectName(QStringLiteral("ComboBoxFontNames"));
    ComboBoxFontNames->setMinimumContentsLength(16);
    ComboBoxFontSizes = new QComboBox(bar);
    ComboBoxFontSizes->setObjectName(QStringLiteral("ComboBoxFontSizes"));
    ComboBoxFontSizes->setEditable(true);
    ComboBoxFontSizes->setMinimumContentsLength(3);
    // Only digits are taken (Enter and Backspace pass as editing keys).
    ComboBoxFontSizes->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ComboBoxFontSizes));
    bar->addWidget(ComboBoxFontNames);
    bar->addWidget(ComboBoxFontSizes);
    TBItemGras = bar->addAction(QStringLiteral("G"));
    TBItemGras->setObjectName(QStringLiteral("TBItemGras"));
    TBItemGras->setToolTip(QStringLiteral("Texte en gras"));
    TBItemGras->setCheckable(true);
    // The button shows its effect: its letter is drawn in bold, and that of the next one in
    // italic.
    QFont bold = TBItemGras->font();
    bold.setBold(true);
    TBItemGras->setFont(bold);
    TBItemItalique = bar->addAction(QStringLiteral("I"));
    TBItemItalique->setObjectName(QStringLiteral("TBItemItalique"));
    TBItemItalique->setCheckable(true);
    QFont italic = TBItemItalique->font();
    italic.setItalic(true);
    TBItemItalique->setFont(italic);

    // The controls are set from the stored options, so what they show agrees with the font the
    // boxes are given.
    TextOptions &t = textOptions();
    ComboBoxFontNamesInit(ComboBoxFontNames, t.POLNAME_ALL);
    ComboBoxFontSizesInit(ComboBoxFontSizes, t.POLSIZE_ALL, t.POLNAME_ALL);
    TBItemGras->setChecked(t.POLSTYLE_ALL & fsBold);
    TBItemItalique->setChecked(t.POLSTYLE_ALL & fsItalic);

    // textActivated, and triggered for the style buttons, are sent for the user's action only.
    // ApplyEditFonts can therefore set the combos and the check marks without starting the change
    // again.
    connect(ComboBoxFontNames, &QComboBox::textActivated, this, [this](const QString &name) {
        TextOptions &o = textOptions();
        o.POLNAME_ALL = name;
        o.EntryFont.setFamily(name);
        o.RecallFont.setFamily(name);
        ApplyEntryFontToAll(ComboBoxFontNames);
    });
    // A typed size applies on Enter and never joins the list; an emptied combo gives size 1
    // (the combo itself reports no empty text, hence its line edit).
    ComboBoxFontSizes->setInsertPolicy(QComboBox::NoInsert);
    connect(ComboBoxFontSizes->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        applyFontSizeText(ComboBoxFontSizes->currentText());
    });
    connect(ComboBoxFontSizes, &QComboBox::textActivated, this, &TForm1::applyFontSizeText);
    auto styleToggle = [this](QAction *item, int bit) {
        TextOptions &o = textOptions();
        // Only the bit of this button changes: turning bold off in a bold italic style leaves
        // italic.
        o.POLSTYLE_ALL = item->isChecked() ? (o.POLSTYLE_ALL | bit) : (o.POLSTYLE_ALL & ~bit);
        ApplyFontStyle(o.EntryFont, o.POLNAME_ALL, o.POLSIZE_ALL, o.POLSTYLE_ALL);
        ApplyFontStyle(o.RecallFont, o.POLNAME_ALL, o.POLSIZE_ALL, o.POLSTYLE_ALL);
        ApplyEntryFontToAll(item);
    };
    // The connections copy styleToggle, a local variable that is gone once this method returns.
    connect(TBItemGras, &QAction::triggered, this, [=, this] { styleToggle(TBItemGras, fsBold); });
    connect(TBItemItalique, &QAction::triggered, this, [=, this] { styleToggle(TBItemItalique, fsItalic); });
}

void TForm1::offersKeypad(QWidget *panel)
{
    // The event filter knows these widgets by the property, not by their names. A panel added
    // later needs this call to offer the keypad on a right click, since a child with a panel of
    // its own is marked separately.
    panel->setProperty(KeypadMenuProperty, true);
    panel->installEventFilter(this);
}

QWidget *TForm1::buildStandards()
{
    // PanelHaut sizes itself to its dock TBDockStandards, where the standard-functions tool
    // window docks (at the bottom) unless it floats.
    PanelHaut = new QFrame;
    PanelHaut->setObjectName(QStringLiteral("PanelHaut"));
    PanelHaut->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelHaut->setLineWidth(1);
    // The fixed height policy leaves the height gained by the window to the entry panel, which has
    // the stretch in the main layout.
    PanelHaut->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *hautLayout = new QVBoxLayout(PanelHaut);
    hautLayout->setContentsMargins(0, 0, 0, 0);
    TBDockStandards = new QMainWindow(PanelHaut);
    TBDockStandards->setWindowFlags(Qt::Widget); // a main window is made a window of its own
    TBDockStandards->setObjectName(QStringLiteral("TBDockStandards"));
    hautLayout->addWidget(TBDockStandards);
    TBToolWindowStandards = new QDockWidget(QStringLiteral("Fonctions standard"), TBDockStandards);
    TBToolWindowStandards->setObjectName(QStringLiteral("TBToolWindowStandards"));
    // The inner main window exists only to dock this tool window, and the bottom is its single
    // dock area.
    TBToolWindowStandards->setAllowedAreas(Qt::BottomDockWidgetArea);
    TBToolWindowStandards->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                       QDockWidget::DockWidgetFloatable);
    auto *tool = new QWidget(TBToolWindowStandards);
    tool->setObjectName(QStringLiteral("Panelfstandards"));
    Panelfstandards = tool;
    auto *v = new QVBoxLayout(tool);
    v->setContentsMargins(3, 3, 3, 3);
    // No spacing: the number pad's panel alone makes the difference in height.
    v->setSpacing(0);

    // The keypad: keys of the on-screen keyboard's size, in two rows.
    PanelUp = new QWidget(tool);
    PanelUp->setObjectName(QStringLiteral("PanelUp"));
    auto *pad = new QGridLayout(PanelUp);
    pad->setContentsMargins(0, 0, 0, 2);
    pad->setSpacing(1);
    struct Key {
        const char *name;
        const char *caption;
        const char *hint;
    };
    // The caption of the complex unit key is not in the table below: it is the unit in force when
    // the panel is built.
    const QString unit = evalState().ComplexNumberString;
    const Key keys[] = {
        {"Button40", "1", ""}, {"Button41", "2", ""}, {"Button42", "3", ""}, {"Button43", "4", ""},
        {"Button44", "5", ""}, {"Button45", "6", ""}, {"Button46", "7", ""}, {"Button47", "8", ""},
        {"Button48", "9", ""}, {"Button49", "0", ""}, {"Button56", "E", "exposant"},
        {"ButtonComplexNumber", "", "nombre complexe dont le carré vaut -1"},
        {"Button74", ",", "séparateur de décimal (le point peut aussi être utilisé)"},
        {"Button50", ".", "séparateur de décimal (la virgule peut aussi être utilisée)"},
        {"Button51", "(", "parenthèse gauche"}, {"Button52", ")", "parenthèse droite"},
        {"Button53", "[", "crochet gauche (cf. l'opérateur Table)"},
        {"Button54", "]", "crochet droit (cf. l'opérateur Table)"},
        {"Button57", ";", "sépareteur d'arguments"}, {"Button59", "\"", "démarre/clot une zone de texte"},
        {"Button60", "+", "opérateur addition"}, {"Button61", "-", "opérateur soustraction"},
        {"Button62", "*", "opérateur multiplication"}, {"Button58", "/", "opérateur division"},
        {"Button55", "^", "opérateur d'élévation à la puissance"}, {"Button63", "=", "égal"},
    };
    constexpr int keysPerRow = 13;
    int index = 0;
    for (const Key &k : keys) {
        QString caption = QString::fromUtf8(k.caption);
        if (QLatin1StringView(k.name) == QLatin1StringView("ButtonComplexNumber"))
            caption = unit;
        QPushButton *b = smallButton(QString::fromUtf8(k.name), caption, QString::fromUtf8(k.hint), PanelUp);
        b->setFixedSize(KeypadKeySize);
        // The text is read at the click instead of being stored in the connection, so a key whose
        // caption has changed since types what it shows.
        connect(b, &QPushButton::clicked, this, [this, b] { cmdClassiquesX_Click(b->text()); });
        // Thirteen keys to a row: the comma, with index 12, ends the first row at column 12, and
        // the point, with index 13, starts the second at column 0.
        pad->addWidget(b, index / keysPerRow, index % keysPerRow);
        ++index;
    }
    QPushButton *closePad = smallButton(QStringLiteral("JvTransparentButtonCloseNumPad"),
                                        QStringLiteral("×"), QString(), PanelUp);
    closePad->setFixedSize(20, 20);
    closePad->setFlat(true);
    connect(closePad, &QPushButton::clicked, this, &TForm1::jvTransparentBurronCloseNumPadClick);
    // The close button has the column after the last key to itself. That column takes all the
    // spare width, which keeps the keys together on the left.
    pad->addWidget(closePad, 0, keysPerRow, Qt::AlignTop | Qt::AlignRight);
    pad->setColumnStretch(keysPerRow, 1);
    v->addWidget(PanelUp);
    // The height is fixed at what the two rows need, so the keypad is not stretched when the tool
    // window is higher.
    PanelUp->setFixedHeight(PanelUp->sizeHint().height());
    PanelUp->setVisible(formsPositions().JorvanePanelNumPadVisible);

    // The right-click menu of the function panel while the keypad is hidden.
    MenuAfficheNumPad = new QMenu(this);
    MenuAfficheNumPad->setObjectName(QStringLiteral("TBToolbarAfficheNumPad"));
    TBVisibilityToggleItem4 = MenuAfficheNumPad->addAction(QStringLiteral("Afficher le pavé numérique"));
    TBVisibilityToggleItem4->setObjectName(QStringLiteral("TBVisibilityToggleItem4"));
    connect(TBVisibilityToggleItem4, &QAction::triggered, this, [this] { SetKeypadVisible(true); });
    offersKeypad(tool);

    auto *down = new QWidget(tool);
    down->setObjectName(QStringLiteral("PanelDown"));
    auto *h = new QHBoxLayout(down);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(3);
    // Builds one group of function buttons from rows of name, caption and hint. twoOperands
    // selects the slot that receives the caption when a button is clicked.
    auto group = [&](const QString &title, const QList<std::array<const char *, 3>> &buttons,
                     int columns, bool twoOperands) {
        auto *g = new QGroupBox(title, down);
        auto *grid = new QGridLayout(g);
        grid->setContentsMargins(2, 2, 2, 2);
        grid->setSpacing(1);
        int i = 0;
        for (const auto &b : buttons) {
            QPushButton *btn = smallButton(QString::fromUtf8(b[0]), QString::fromUtf8(b[1]),
                                           QString::fromUtf8(b[2]), g);
            // The captions must fit the narrow function keys.
            QFont f = btn->font();
            f.setPointSizeF(f.pointSizeF() * 0.85);
            btn->setFont(f);
            btn->setStyleSheet(QStringLiteral("padding: 1px 1px;"));
            // The caption is also the key of the operation: QuickCalcXY and quickHandler compare
            // it letter by letter. A caption changed here, even by the space in "mod(x; y)", must
            // be changed there too, or the click answers "opération non disponible".
            connect(btn, &QPushButton::clicked, this, [this, btn, twoOperands] {
                if (twoOperands)
                    cmdClassiquesXY_Click(btn->text());
                else
                    cmdClassiquesX_Click(btn->text());
            });
            // The grid is filled row by row: with 3 columns, the button of index 4 goes to row 1,
            // column 1.
            grid->addWidget(btn, i / columns, i % columns);
            ++i;
        }
        h->addWidget(g);
        offersKeypad(g);
        return g;
    };
    group(QStringLiteral("basiques"),
          {{{"Button2", "1/x", "inverse"}}, {{"Button3", "sqrt(x)", ""}}, {{"Button4", "exp(x)", ""}},
           {{"Button5", "ln(x)", ""}}, {{"Button6", "log(x)", ""}}, {{"Button7", "x!", "factoriel x"}},
           {{"Button8", "abs(x)", ""}}, {{"Button9", "arg(x)", ""}}, {{"Button10", "conj(x)", ""}},
           {{"Button11", "int(x)", ""}}, {{"Button12", "nint(x)", ""}}},
          3, false);
    group(QStringLiteral("trigonométriques"),
          {{{"Button13", "cos(x)", ""}}, {{"Button14", "sin(x)", ""}}, {{"Button15", "tan(x)", ""}},
           {{"Button16", "sec(x)", ""}}, {{"Button17", "cosec(x)", ""}}, {{"Button18", "cotan(x)", ""}},
           {{"Button19", "acos(x)", ""}}, {{"Button20", "asin(x)", ""}}, {{"Button21", "atan(x)", ""}},
           {{"Button22", "asec(x)", ""}}, {{"Button23", "acosec(x)", ""}}, {{"Button24", "acotan(x)", ""}}},
          3, false);
    group(QStringLiteral("hyperboliques"),
          {{{"Button25", "cosh(x)", ""}}, {{"Button26", "sinh(x)", ""}}, {{"Button27", "tanh(x)", ""}},
           {{"Button28", "sech(x)", ""}}, {{"Button29", "cosech(x)", ""}}, {{"Button30", "cotanh(x)", ""}},
           {{"Button31", "acosh(x)", ""}}, {{"Button32", "asinh(x)", ""}}, {{"Button33", "atanh(x)", ""}},
           {{"Button34", "asech(x)", ""}}, {{"Button35", "acosech(x)", ""}}, {{"Button36", "acotanh(x)", ""}}},
          3, false);
    // These go to cmdClassiquesXY_Click. The last one, nan, takes more than x and y, so outside
    // the example mode its click starts no calculation.
    group(QStringLiteral("(x, y)"),
          {{{"cmdSomm", "x+y", "addition"}}, {{"cmdMoins", "x-y", "soustraction"}},
           {{"cmdMult", "x*y", "multiplication"}}, {{"cmdDivi", "x/y", "division"}},
           {{"cmdXpy", "x^y", "élévation à la puissance"}}, {{"Button37", "mod(x; y)", ""}},
           {{"Button38", "div(x; y)", ""}}, {{"Button39", "nan(x1;x2;x)", ""}}},
          2, true);
    v->addWidget(down);
    offersKeypad(down);

    // The x/y panel.
    auto *xy = new QWidget(tool);
    xy->setObjectName(QStringLiteral("PanelXY"));
    auto *row = new QHBoxLayout(xy);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(3);
    // The x, y and result boxes hold a single line: no wrapping and no scroll bars. Their height
    // is not set here but by fitXYEditHeights, which measures the font and reads this document
    // margin back from Edit1_.
    auto makeEdit = [&](const QString &name, bool readOnly) {
        auto *e = new TEntryRichEdit(name, xy);
        e->document()->setDocumentMargin(2);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setLineWrapMode(QTextEdit::NoWrap);
        e->setReadOnly(readOnly);
        return e;
    };
    auto *lx = new QLabel(QStringLiteral("x"), xy);
    lx->setObjectName(QStringLiteral("LabelX"));
    lx->setToolTip(QStringLiteral("X: saisissez un entier, un réel ou un complexe (a+ib)"));
    Edit1_ = makeEdit(QStringLiteral("Edit1"), false);
    auto *ly = new QLabel(QStringLiteral("y"), xy);
    ly->setObjectName(QStringLiteral("LabelY"));
    ly->setToolTip(QStringLiteral("Y: saisissez un entier, un réel ou un complexe (a+ib)"));
    Edit2_ = makeEdit(QStringLiteral("Edit2"), false);
    auto *eq = new QLabel(QStringLiteral("="), xy);
    eq->setObjectName(QStringLiteral("Labelegal"));
    eq->setToolTip(QStringLiteral("Résultat de l'opération entre x et y"));
    Edit4_ = makeEdit(QStringLiteral("Edit4"), true);
    LabelOperation = new QLabel(xy);
    LabelOperation->setObjectName(QStringLiteral("LabelOperation"));
    LabelOperation->setMinimumWidth(70);
    cmdRaz0 = smallButton(QStringLiteral("cmdRaz0"), QStringLiteral("C"),
                          QStringLiteral("Effacer x, y et le résultat en cours"), xy);
    cmdRaz0->setFixedWidth(24);
    connect(cmdRaz0, &QPushButton::clicked, this, &TForm1::cmdRaz0_Click);
    row->addWidget(lx);
    row->addWidget(Edit1_, 2);
    row->addWidget(ly);
    row->addWidget(Edit2_, 2);
    row->addWidget(eq);
    row->addWidget(Edit4_, 3);
    row->addWidget(LabelOperation);
    row->addWidget(cmdRaz0);
    v->addWidget(xy);
    offersKeypad(xy);
    for (TEntryRichEdit *e : {Edit1_, Edit2_, Edit4_})
        e->installEventFilter(this);
    // Needs the three boxes just made, for it reads the margin of one and sets the height of all.
    fitXYEditHeights();
    TBToolWindowStandards->setWidget(tool);
    TBDockStandards->addDockWidget(Qt::BottomDockWidgetArea, TBToolWindowStandards);
    offersKeypad(TBToolWindowStandards);
    return PanelHaut;
}

QWidget *TForm1::buildEntryPanel()
{
    auto *split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("PanelMilieu"));
    // Neither side can be dragged shut, so the minimum widths of 135 and 80 given to the two sides
    // hold.
    split->setChildrenCollapsible(false);

    auto *left = new QWidget(split);
    left->setObjectName(QStringLiteral("PanelRichEditExpression"));
    left->setMinimumWidth(135);
    auto *lh = new QHBoxLayout(left);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(2);
    RichEditExpression_ = new TEntryRichEdit(QStringLiteral("RichEditExpression"), left);
    RichEditExpression_->installEventFilter(this);
    // The clicks go to the box's viewport.
    RichEditExpression_->viewport()->installEventFilter(this);
    lh->addWidget(RichEditExpression_, 1);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    haut = smallButton(QStringLiteral("haut"), QStringLiteral("▲"), QStringLiteral("Entrée valide précédente"), left);
    bas = smallButton(QStringLiteral("bas"), QStringLiteral("▼"), QStringLiteral("Entrée valide suivante"), left);
    cmdExe = smallButton(QStringLiteral("cmdExe"), QStringLiteral("Analyser"), QStringLiteral("Analyser le texte saisi"), left);
    cmdRaz = smallButton(QStringLiteral("cmdRaz"), QStringLiteral("Effacer"), QStringLiteral("Effacer le texte saisi"), left);
    effacerentrees = smallButton(QStringLiteral("effacerentrees"), QStringLiteral("Entrées…"),
                                 QStringLiteral("Effacer les entrées"), left);
    for (QPushButton *b : {haut, bas, cmdExe, cmdRaz, effacerentrees}) {
        b->setFixedWidth(64);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    lh->addLayout(buttons);
    connect(haut, &QPushButton::clicked, this, &TForm1::hautClick);
    connect(bas, &QPushButton::clicked, this, &TForm1::basClick);
    connect(cmdExe, &QPushButton::clicked, this, &TForm1::cmdExe_Click);
    connect(cmdRaz, &QPushButton::clicked, this, &TForm1::cmdRaz_Click);
    connect(effacerentrees, &QPushButton::clicked, this, [this] {
        auto *m = new QMenu(this);
        // popup returns at once, so the menu must delete itself when it closes. Its two actions
        // are only shown in it: they belong elsewhere and outlive it, with the enabled state set
        // for them by the entry methods.
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->addAction(TBItemEffacerEntreeCours);
        m->addAction(TBItemEffacerEntreesToutes);
        m->popup(effacerentrees->mapToGlobal(effacerentrees->rect().bottomLeft()));
    });

    auto *right = new QWidget(split);
    right->setObjectName(QStringLiteral("PanelEdit3"));
    right->setMinimumWidth(80);
    auto *rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    Edit3_ = new TEntryRichEdit(QStringLiteral("Edit3"), right);
    Edit3_->setReadOnly(true);
    Edit3_->SetKeepNumbersWhole(true);
    Edit3_->installEventFilter(this);
    rv->addWidget(Edit3_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setMinimumHeight(MinimumEntryAreaHeight);

    // The five boxes share one menu, built at each request from the state of the box clicked.
    for (TEntryRichEdit *e : {RichEditExpression_, Edit1_, Edit2_, Edit3_, Edit4_}) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint &at) {
            // The recall keys start afresh, as when the box is clicked or gets the focus.
            RecallKeys.Forget();
            UpdateCursorAndBlockPos(true);
            QMenu menu(this);
            menu.setObjectName(QStringLiteral("TBSubmenuItemRichEditExpression"));
            const bool ro = e->isReadOnly();
            const bool hasSel = e->textCursor().hasSelection();
            QAction *pCut = menu.addAction(QStringLiteral("Co&uper"));
            QAction *pCopy = menu.addAction(QStringLiteral("&Copier"));
            QAction *pPaste = menu.addAction(QStringLiteral("Co&ller"));
            QAction *pDel = menu.addAction(QStringLiteral("S&upprimer"));
            QAction *pAll = menu.addAction(QStringLiteral("&Tout sélectionner"));
            pCut->setEnabled(hasSel && !ro);
            pCopy->setEnabled(hasSel);
            // Pasting also depends on the clipboard, which canPaste checks at the moment the menu
            // opens.
            pPaste->setEnabled(!ro && e->canPaste());
            pDel->setEnabled(hasSel && !ro);
            pAll->setEnabled(!e->document()->isEmpty());
            // In the result boxes nothing can be changed, so the commands that would change them
            // are hidden and not merely greyed; copying and selecting remain.
            if (ro) {
                pCut->setVisible(false);
                pPaste->setVisible(false);
                pDel->setVisible(false);
            }
            AddOperatorMenuItems(menu, e, at);
            // exec gives null when the menu is dismissed, and then no branch applies. The menu is
            // a local that lives to the end of this function, so the action pointers compared
            // below are still valid.
            QAction *chosen = menu.exec(e->viewport()->mapToGlobal(at));
            if (chosen == pCut)
                e->cut();
            else if (chosen == pCopy)
                e->copy();
            else if (chosen == pPaste)
                e->paste();
            else if (chosen == pDel)
                e->textCursor().removeSelectedText();
            else if (chosen == pAll)
                e->selectAll();
        });
    }
    return BuildViewPanels(split);
}

QWidget *TForm1::buildStatusPanel()
{
    // The strip has no layout manager: placeStatusBars sets the geometry of all its children. A
    // widget added here must be given its place there and its width counted in the fixed part.
    PanelSubStatusRichEdit = new QWidget;
    PanelSubStatusRichEdit->setObjectName(QStringLiteral("PanelSubStatusRichEdit"));
    PanelSubStatusRichEdit->setFixedHeight(20);
    StatusBars[0] = new TEntryStatusBar(QStringLiteral("StatusBarRichEditExpression0"),
                                        QStringLiteral("n° entrée en cours"), PanelSubStatusRichEdit);
    StatusBars[1] = new TEntryStatusBar(QStringLiteral("StatusBarRichEditExpression1"),
                                        QStringLiteral("Position du curseur"), PanelSubStatusRichEdit);
    StatusBars[2] = new TEntryStatusBar(QStringLiteral("StatusBarRichEditExpression2"),
                                        QStringLiteral("Status de l'entrée en cours"), PanelSubStatusRichEdit);
    // The splitters are plain widgets; the event filter hands their mouse events to
    // statusSplitterEvent.
    for (int i = 0; i < 2; ++i) {
        SplitterRE[i] = new QWidget(PanelSubStatusRichEdit);
        SplitterRE[i]->setObjectName(i == 0 ? QStringLiteral("SplitterRE0") : QStringLiteral("SplitterRE1"));
        SplitterRE[i]->setFixedWidth(3);
        SplitterRE[i]->setCursor(Qt::SplitHCursor);
        SplitterRE[i]->installEventFilter(this);
    }
    PanelOpenRichEditView = new QWidget(PanelSubStatusRichEdit);
    PanelOpenRichEditView->setObjectName(QStringLiteral("PanelOpenRichEditView"));
    PanelOpenRichEditView->setFixedWidth(20);
    SpeedButtonOpenRichEditView = new QPushButton(PanelOpenRichEditView);
    SpeedButtonOpenRichEditView->setObjectName(QStringLiteral("SpeedButtonOpenRichEditView"));
    SpeedButtonOpenRichEditView->setToolTip(QStringLiteral("Toutes les entrées"));
    SpeedButtonOpenRichEditView->setGeometry(1, 1, 18, 18);
    // The window can be built without the shared pictures, and the button then stays without an
    // icon.
    if (data_)
        SpeedButtonOpenRichEditView->setIcon(QIcon(data_->ImageOpenRichEditView));
    SpeedButtonOpenRichEditView->setEnabled(false);
    for (int i = 0; i < 3; ++i) {
        // The size hints are only the first wanted widths. Each bar then reports the width its
        // text needs, and a report that changes nothing starts no layout.
        StatusBarPreferredWidths[i] = StatusBars[i]->sizeHint().width();
        StatusBars[i]->OnNeededWidth = [this, i](int needed) {
            if (needed != StatusBarPreferredWidths[i]) {
                StatusBarPreferredWidths[i] = needed;
                // The layout is posted, so the bars are not moved inside their own callback. It
                // takes -1, the layout from scratch, because the shares depend on the new text.
                // Posting to this window also drops the call if the window is destroyed first.
                QMetaObject::invokeMethod(this, [this] { AdjustStatusBarsRichEdit(-1); },
                                          Qt::QueuedConnection);
            }
        };
    }
    FollowEntryStatusHint(StatusBars[2]);
    PanelSubStatusRichEdit->installEventFilter(this);
    return PanelSubStatusRichEdit;
}

// ---------------------------------------------------------------- host interface

IRichEditor &TForm1::RichEditExpression()
{
    // This and the three accessors below dereference boxes made by the constructor, so they must
    // not be called before the panels are built.
    return *RichEditExpression_;
}
IRichEditor &TForm1::Edit1()
{
    return *Edit1_;
}
IRichEditor &TForm1::Edit2()
{
    return *Edit2_;
}
IRichEditor &TForm1::Edit3()
{
    return *Edit3_;
}

TEntryLook TForm1::EntryLook() const
{
    return EntryLookFromTextOptions();
}

void TForm1::SetStatusState(int state)
{
    // States outside 0 to 6 are brought to the nearest end, since the state indexes both tables
    // below: 9 is treated as 6. Within this file, 2 marks a recalled entry and 4 one being typed.
    StatusState_ = qBound(0, state, 6);
    const TextOptions &t = textOptions();
    static const int pictures[7] = {2, 1, 1, 1, 0, 3, 4};
    const TColor colors[7] = {t.COLTXT_ANAERR, t.COLTXT_ANAOPVAL, t.COLTXT_RAPPEL, t.COLTXT_SUPERPO,
                              t.COLTXT_FRAPPE, t.COLTXT_PAJOUT, TColor(0x1DDD26)};
    TEntryStatusBar *bar = StatusBars[2];
    // A picture list shorter than expected leaves the bar with the picture it had.
    if (data_ && pictures[StatusState_] < data_->TBImageListBonhomme.size())
        bar->Picture = data_->TBImageListBonhomme.at(pictures[StatusState_]);
    bar->TextColor = QColorOf(colors[StatusState_]);
    // Only state 3 can be underlined, and only if the options ask for it.
    bar->Underline = StatusState_ == 3 && (t.POLSTYLE_SUPERPO & fsUnderline);
    bar->update();
}

QString TForm1::StatusText() const
{
    return StatusBars[2]->PanelText;
}

void TForm1::LabelErreurHasNewText(const QString &text)
{
    QString t = text;
    // Carriage returns are removed, as the bar has a single line.
    t.remove(u'\r');
    StatusBars[2]->SetPanelText(t);
}

void TForm1::UpdateCursorAndBlockPos(bool withEntryNumber)
{
    // Lines and columns are counted from 0 in the box and from 1 on the screen.
    StatusBars[1]->SetPanelText(CaretText(RichEditExpression_->CaretLine() + 1,
                                          RichEditExpression_->CaretColumn() + 1));
    // The number is also counted from 1. With three stored entries, the blank entry after them has
    // index 3 and is shown as number 4.
    if (withEntryNumber)
        StatusBars[0]->SetPanelText(EntryNumberText(entryLists().CurrentEntryIndex + 1));
}

void TForm1::EntryAppended()
{
    SpeedButtonOpenRichEditView->setEnabled(true);
    TBItemOpenRichEditView->setEnabled(true);
}

void TForm1::EntryCommandsAfterStore()
{
    const TEntryLists &l = entryLists();
    // An index of at least 1 means that an entry is stored before the current one, so there is
    // something to go back to, print and erase.
    if (l.CurrentEntryIndex >= 1) {
        haut->setEnabled(true);
        effacerentrees->setEnabled(true);
        TBItemPrintEntries->setEnabled(true);
    }
    // At or past the end of the list the box holds an entry not stored yet, which cannot be
    // deleted from the list.
    if (l.CurrentEntryIndex >= l.EntryTexts.size())
        TBItemEffacerEntreeCours->setEnabled(false);
    RefreshEntryView(evCalculator, l.CurrentEntryIndex >= l.EntryTexts.size() && l.EntryTexts.size() <= 1);
}

void TForm1::SetMemoriseOffer(const QString &caption)
{
    // An empty caption is the way to withdraw the offer; the definition waiting behind it is then
    // dropped too.
    if (caption.isEmpty()) {
        WithdrawMemoriseOffer();
        return;
    }
    // The offer is shown in the tool bar and in the menu item, which must carry the same caption;
    // WithdrawMemoriseOffer resets both sides.
    AOLButtonMemoriser->setText(caption);
    TBItemMemoriser->setText(caption);
    TBItemMemoriser->setEnabled(true);
    TBToolbarButtonMemoriser->show();
}

QString TForm1::TakeHistoryNote()
{
    QString note;
    // Swapping with an empty text hands the note out and clears it in one step, so a note is given
    // to one caller only.
    note.swap(HistoryNote);
    return note;
}

void TForm1::AddHistoryLine(const QString &line)
{
    // Into the history window when it exists, else kept in the shared data until it does.
    if (TFHistorique *h = FHistoriqueRef())
        h->RichEditHistoriqueAddString(line);
    else if (data_)
        data_->AddPendingHistory(line);
}

void TForm1::EnableHistoryCommands()
{
    SetHistoryCommandsEnabled(true);
}

// ---------------------------------------------------------------- entry

void TForm1::WithdrawMemoriseOffer()
{
    // A hidden offer is forgotten: the definition it held is freed.
    pendingDefinition(3).clear();
    TBToolbarButtonMemoriser->hide();
    TBItemMemoriser->setText(QStringLiteral("Mémoriser un opérateur"));
    TBItemMemoriser->setEnabled(false);
}

void TForm1::typingLook(TEntryRichEdit *edit)
{
    ApplyTypingLook(*edit, EntryLook(), textOptions().COLBKG_PAJOUT);
}

void TForm1::greyResultBox()
{
    // The result stays readable, but in grey: it belongs to the entry as it was analysed and no
    // longer to what is in the box. An empty box is left alone.
    if (Edit3_->Text().isEmpty())
        return;
    const TextOptions &t = textOptions();
    const QString text = Edit3_->Text();
    Edit3_->SetBackColor(t.COLBKG_FRAPPE);
    Edit3_->SetAllText(text, EntryLook().Format(clSilver));
}

void TForm1::RichEditChangeFromExternal()
{
    greyResultBox();
}

// Handles a key before the entry box sees it. True means that the key is used up and must not
// reach the box.
bool TForm1::entryKeyPress(QKeyEvent *e)
{
    // While a command runs, keys are swallowed, so the entry cannot change under it.
    if (!busyState().NotBusy())
        return true;
    TypingIdle = false;
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    TEntryRichEdit *box = RichEditExpression_;
    // RecallKeys decides what a key means and calls back one of these three actions, which do the
    // work on the window.
    TEntryRecallKeys::Actions actions;
    // Turns a recalled or analysed entry back into one being typed: typing colours, no memorise
    // offer, no tip, a grey result and the status "?". The text and the entry index are left as
    // they are.
    actions.BackToTyping = [this, box] {
        typingLook(box);
        WithdrawMemoriseOffer();
        box->setToolTip(QString());
        if (!Edit3_->Text().isEmpty())
            greyResultBox();
        SetStatusState(4);
        if (StatusText() != QStringLiteral("?"))
            LabelErreurHasNewText(QStringLiteral("?"));
        UpdateCursorAndBlockPos(false);
    };
    actions.Previous = [this] {
        TypingIdle = false;
        hautClick();
        TypingIdle = true;
    };
    actions.Next = [this] {
        TypingIdle = false;
        basClick();
        TypingIdle = true;
    };
    // The enabled state of the two buttons is passed on, so that the keys stop at the same ends of
    // the list as the buttons do.
    const bool consumed = RecallKeys.KeyDown(*box, key, haut->isEnabled(), bas->isEnabled(), actions);
    // The typing aids come second: they get a key only if it is not Enter and the recall did not
    // use it.
    if (!enter && !consumed && TypingAidsKeyPress(box, e, false)) {
        UpdateCursorAndBlockPos(false);
        return true;
    }
    if (enter) {
        // Enter is used up even when the analysis is refused, so it never breaks the line.
        if (AnalysisAllowed && !AnimationRunning()) {
            // x and y are committed before the entry is analysed, as they would be by Enter in
            // their own boxes.
            Edit_OnOk(Edit1_);
            Edit_OnOk(Edit2_);
            // Closed for the length of the analysis: a second Enter, or a click on cmdExe handled
            // while it runs, must not start another one inside it.
            AnalysisAllowed = false;
            box->SetCaretPosition(int(box->Text().size()));
            TypingIdle = false;
            entryAnalysis().AnalyseEntry(TEntrySource::Calculator, box->Text());
            TypingIdle = true;
            AnalysisAllowed = true;
        }
        UpdateCursorAndBlockPos(false);
        return true; // no line break enters the box
    }
    return consumed;
}

void TForm1::cmdExe_Click()
{
    // The same gate as for Enter. Here only the entry is analysed; x and y are not committed
    // first.
    if (!AnalysisAllowed || AnimationRunning())
        return;
    AnalysisAllowed = false;
    entryAnalysis().AnalyseEntry(TEntrySource::Calculator, RichEditExpression_->Text());
    AnalysisAllowed = true;
}

void TForm1::hautClick()
{
    WithdrawMemoriseOffer();
    TEntryLists &l = entryLists();
    // The index is moved first and the display follows from it: UpdateEntrees brings it into range
    // and shows what it points to.
    l.CurrentEntryIndex = PreviousEntryIndex(l.CurrentEntryIndex);
    // Going back puts the caret at the end of the recalled text, and basClick puts it at the
    // start.
    UpdateEntrees(false);
    // The entry can be deleted only if the index points to a stored one. An index equal to the
    // list size is the blank entry after the last.
    TBItemEffacerEntreeCours->setEnabled(l.CurrentEntryIndex <= l.EntryTexts.size() - 1);
    UpdateCursorAndBlockPos(true);
    RichEditExpression_->ensureCursorVisible();
    RefreshEntryView(evCalculator, false);
}

void TForm1::basClick()
{
    WithdrawMemoriseOffer();
    TEntryLists &l = entryLists();
    const int count = int(l.EntryTexts.size());
    // With three stored entries the index can go up to 3, the blank entry in which typing goes on.
    l.CurrentEntryIndex = NextEntryIndex(l.CurrentEntryIndex, count);
    UpdateEntrees(true);
    TBItemEffacerEntreeCours->setEnabled(l.CurrentEntryIndex <= count - 1);
    UpdateCursorAndBlockPos(true);
    RichEditExpression_->ensureCursorVisible();
    RefreshEntryView(evCalculator, false);
}

void TForm1::UpdateEntrees(bool toStart)
{
    // Moving through the entries marks the document as modified, even if no text changes.
    DocModified().SetModified(true);
    TEntryLists &l = entryLists();
    const TextOptions &t = textOptions();
    const TEntryLook look = EntryLook();
    const int count = int(l.EntryTexts.size());
    // A damaged pair of lists is evened out rather than read past its end.
    while (l.EntryResults.size() < count)
        l.EntryResults.append(QString());
    // After a deletion the index may point past the end. It is kept between 0 and count, where
    // count itself means a new, blank entry.
    l.CurrentEntryIndex = qBound(0, l.CurrentEntryIndex, count);
    TEntryRichEdit *box = RichEditExpression_;
    // Indexes 0 to count - 1 show a stored entry in the recall colours; count, or an empty list,
    // goes to the other branch and gives an empty box in the typing colours.
    if (count > 0 && l.CurrentEntryIndex <= count - 1) {
        box->SetBackColor(t.COLBKG_RAPPEL);
        box->SetAllText(l.EntryTexts.at(l.CurrentEntryIndex), look.Format(t.COLTXT_RAPPEL));
        box->SetCaretPosition(toStart ? 0 : int(box->Text().size()));
        // The first character of a stored result tells how to show it. After "@" comes an error
        // text, shown without the sign in the error colour; a text starting with "[" is written as
        // stored; anything else is read back as a number, with the complex unit in force, and
        // coloured by its parts.
        const QString r = l.EntryResults.at(l.CurrentEntryIndex);
        if (r.startsWith(u'@'))
            WriteTextInRichEdit(*Edit3_, look, r.mid(1), t.COLTXT_ANAERR, t.COLBKG_RAPPEL);
        else if (r.startsWith(u'['))
            WriteTextInRichEdit(*Edit3_, look, r, t.COLTXT_ANAREVAL, t.COLBKG_RAPPEL);
        else
            ShowValueInRichEdit(*Edit3_, look,
                                StrToVariantValue(r, evalState().ComplexNumberString),
                                t.COLTXT_ANAREVAL, t.COLTXT_ANAOPVAL, t.COLTXT_ANAIMVAL,
                                t.COLBKG_RAPPEL);
        SetStatusState(2);
        LabelErreurHasNewText(QStringLiteral("analysé"));
        haut->setEnabled(l.CurrentEntryIndex > 0);
        // Enabled even on the last stored entry, because the blank one follows it.
        bas->setEnabled(true);
    } else {
        box->SetBackColor(t.COLBKG_FRAPPE);
        box->SetAllText(QString(), look.Format(t.COLTXT_FRAPPE));
        Edit3_->SetBackColor(t.COLBKG_FRAPPE);
        Edit3_->Clear();
        SetStatusState(4);
        LabelErreurHasNewText(QStringLiteral("?"));
        bas->setEnabled(false);
        // From the blank entry one can only go back, and only if something is stored.
        haut->setEnabled(count > 0);
    }
    box->setToolTip(box->Text());
    // A tip on the screen would still show the text of the entry just left.
    QToolTip::hideText();
}

void TForm1::cmdRaz_Click()
{
    WithdrawMemoriseOffer();
    // Only the box is emptied. The entry lists and the index are not touched, so stored entries
    // can still be recalled, and the last result remains in grey.
    RichEditExpression_->Clear();
    greyResultBox();
    for (TEntryRichEdit *e : {Edit1_, Edit2_, Edit3_, Edit4_, RichEditExpression_})
        e->setToolTip(e->Text());
}

void TForm1::TBItemEffacerEntreeCoursClick()
{
    TEntryLists &l = entryLists();
    if (l.CurrentEntryIndex < 0 || l.CurrentEntryIndex >= l.EntryTexts.size())
        return; // only a stored entry can be deleted
    WithdrawMemoriseOffer();
    // The index is kept, so it now points to the entry that followed: deleting index 1 of three
    // shows the former third. After deleting the last one it equals the list size, and
    // UpdateEntrees shows the blank entry.
    l.EntryTexts.removeAt(l.CurrentEntryIndex);
    // The results may be fewer than the texts, so the index is checked against their own list.
    if (l.CurrentEntryIndex < l.EntryResults.size())
        l.EntryResults.removeAt(l.CurrentEntryIndex);
    UpdateEntrees(true);
    TBItemEffacerEntreeCours->setEnabled(l.CurrentEntryIndex <= l.EntryTexts.size() - 1);
    // With the last entry gone, the commands that need one are disabled; EntryAppended and
    // EntryCommandsAfterStore enable them again.
    if (l.EntryTexts.isEmpty()) {
        for (QWidget *w : {static_cast<QWidget *>(effacerentrees), static_cast<QWidget *>(haut),
                           static_cast<QWidget *>(bas), static_cast<QWidget *>(SpeedButtonOpenRichEditView)})
            w->setEnabled(false);
        TBItemPrintEntries->setEnabled(false);
        TBItemOpenRichEditView->setEnabled(false);
    }
    UpdateCursorAndBlockPos(true);
    RefreshEntryView(evCalculator, true);
    RichEditExpression_->setToolTip(RichEditExpression_->Text());
    DocModified().SetModified(true);
}

void TForm1::TBItemEffacerEntreesToutesClick()
{
    WithdrawMemoriseOffer();
    TEntryLists &l = entryLists();
    // The index must be reset with the lists, since the other methods use it to read them.
    l.CurrentEntryIndex = 0;
    l.EntryTexts.clear();
    l.EntryResults.clear();
    effacerentrees->setEnabled(false);
    haut->setEnabled(false);
    bas->setEnabled(false);
    RichEditExpression_->Clear();
    RichEditExpression_->setToolTip(QString());
    Edit3_->Clear();
    SetStatusState(4);
    LabelErreurHasNewText(QStringLiteral("?"));
    TBItemPrintEntries->setEnabled(false);
    TBItemEffacerEntreeCours->setEnabled(false);
    UpdateCursorAndBlockPos(true);
    RefreshEntryView(evCalculator, true);
    SpeedButtonOpenRichEditView->setEnabled(false);
    TBItemOpenRichEditView->setEnabled(false);
    DocModified().SetModified(true);
}

void TForm1::AdjustStatusBarsRichEdit(int width)
{
    // Callers pass -1 for a layout from scratch, which fills the present width of the strip.
    adjustStatusBars(width, PanelSubStatusRichEdit->width());
}

// Takes the new width and the width before the change, which DistributeStatusBarWidths compares to
// choose between growing and shrinking. A negative width asks for the layout from scratch in
// panelWidth pixels.
void TForm1::adjustStatusBars(int width, int panelWidth)
{
    const int fixed = SplitterRE[0]->width() + SplitterRE[1]->width() + PanelOpenRichEditView->width();
    const std::array<int, 3> current{{StatusBars[0]->width(), StatusBars[1]->width(), StatusBars[2]->width()}};
    placeStatusBars(DistributeStatusBarWidths(width < 0 ? -1 : width, fixed, StatusBarPreferredWidths,
                                              current, panelWidth));
}

void TForm1::placeStatusBars(const std::array<int, 3> &w)
{
    const int h = PanelSubStatusRichEdit->height();
    const int panelWidth = PanelSubStatusRichEdit->width();
    const int fixed = SplitterRE[0]->width() + SplitterRE[1]->width() + PanelOpenRichEditView->width();
    // From left to right: bar, splitter, bar, splitter, last bar. x is the edge reached so far.
    int x = 0;
    StatusBars[0]->setGeometry(x, 0, w[0], h);
    x += w[0];
    SplitterRE[0]->setGeometry(x, 0, SplitterRE[0]->width(), h);
    x += SplitterRE[0]->width();
    StatusBars[1]->setGeometry(x, 0, w[1], h);
    x += w[1];
    SplitterRE[1]->setGeometry(x, 0, SplitterRE[1]->width(), h);
    x += SplitterRE[1]->width();
    // The last bar takes whatever the others leave.
    StatusBars[2]->setGeometry(x, 0, qMax(w[2], panelWidth - fixed - w[0] - w[1]), h);
    // The button is tied to the right edge instead of following the last bar. When the minimum
    // widths exceed the strip, it covers the end of that bar and stays in sight.
    PanelOpenRichEditView->setGeometry(panelWidth - PanelOpenRichEditView->width(), 0,
                                       PanelOpenRichEditView->width(), h);
}

// Drags splitter k, between bars k and k + 1. True means that the event was used; events other
// than the left press, the move and the release of the dragged splitter are passed on.
bool TForm1::statusSplitterEvent(int k, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (me->button() != Qt::LeftButton)
            return false;
        splitterDrag_ = k;
        splitterStartX_ = qRound(me->globalPosition().x());
        // The widths at the press are kept, and each move is worked out from them. Moves therefore
        // do not add up, and the edge returns to its place when the mouse does.
        splitterStartWidths_ = {{StatusBars[0]->width(), StatusBars[1]->width(), StatusBars[2]->width()}};
        return true;
    case QEvent::MouseMove: {
        if (splitterDrag_ != k)
            return false;
        // The splitter moves the edge between its two bars; neither goes below its minimum.
        std::array<int, 3> w = splitterStartWidths_;
        // The two bars keep their common width. From 60 and 40, moving splitter 0 by 30 gives 90
        // and 10; moving it by 50 would give 110, which is held at 95 so that the second bar keeps
        // its 5 pixels.
        const int pair = w[k] + w[k + 1];
        // The upper limit is never put below the lower one, even if the pair is too narrow for
        // both minimums; the left bar then gets its minimum first.
        const int left = qBound(StatusBarMinWidths[k], w[k] + qRound(me->globalPosition().x()) - splitterStartX_,
                                qMax(StatusBarMinWidths[k], pair - StatusBarMinWidths[k + 1]));
        w[k + 1] = pair - left;
        w[k] = left;
        placeStatusBars(w);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (splitterDrag_ != k)
            return false;
        // -1 stands for no drag: moves over either splitter are ignored until the next press.
        splitterDrag_ = -1;
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- x/y panel and keypad

namespace {
// Edit_OnOk does nothing while this is false. The window can lose the focus, which commits x and
// y, before the operators can be read.
bool operatorTablesBuilt = false;
}

bool OperatorTablesBuilt()
{
    return operatorTablesBuilt;
}

void SetOperatorTablesBuilt(bool built)
{
    operatorTablesBuilt = built;
}

void ComboBoxFontNamesInit(QComboBox *combo, const QString &name)
{
    // Without the shared data the combo is filled all the same, but without pictures.
    const TFormData *data = FormData();
    FillFontNameCombo(combo, name, data ? data->TBImageListComboBoxFont : QList<QPixmap>());
}

void ComboBoxFontSizesInit(QComboBox *combo, int size, const QString &name)
{
    FillFontSizeCombo(combo, size, name);
}

bool ApplyFontSizeText(const QString &text, int &size)
{
    return ReadFontSizeText(text, size);
}

void TForm1::showResult(TEntryRichEdit *edit, TComplexData value)
{
    const TextOptions &t = textOptions();
    ShowValueInRichEdit(*edit, EntryLook(), value, t.COLTXT_ANAREVAL, t.COLTXT_ANAOPVAL,
                        t.COLTXT_ANAIMVAL, t.COLBKG_ANA);
}

void TForm1::Edit_OnOk(TEntryRichEdit *edit)
{
    if (!operatorTablesBuilt)
        return; // the lexer needs the operator tables
    // An empty box counts as 0, and the 0 is written into it so that the user sees what is
    // calculated with.
    if (edit->Text().isEmpty())
        edit->SetAllText(QStringLiteral("0"), EntryLook().Format(textOptions().COLTXT_FRAPPE));
    entryAnalysis().AnalyseEntry(edit == Edit1_ ? TEntrySource::EditX : TEntrySource::EditY,
                                 edit->Text());
    Edit1_->setToolTip(Edit1_->Text());
    Edit2_->setToolTip(Edit2_->Text());
    // The box is read after the analysis, so the text the analysis leaves in it is the one turned
    // into a number.
    QString text = edit->Text();
    if (text.isEmpty())
        text = QStringLiteral("0");
    bool ok = false;
    // The text is put in lower case for the reading, so 2E3 and 2e3 give the same number.
    const TComplexData v =
        StrToNumberVariant(text.toLower(), evalState().ComplexNumberString, ok);
    // A text that is not a number leaves the previous value in place; the flag tells whether there
    // has been a value at all.
    if (ok) {
        if (edit == Edit1_) {
            QuickXValue = v;
            QuickXSet = true;
        } else {
            QuickYValue = v;
            QuickYSet = true;
        }
    }
    // When the text could not be read but a value was committed earlier, that value is written
    // back into the box. If there was none, the text stays as typed.
    const bool set = edit == Edit1_ ? QuickXSet : QuickYSet;
    if (set)
        showResult(edit, edit == Edit1_ ? QuickXValue : QuickYValue);
    Edit1_->setToolTip(Edit1_->Text());
    Edit2_->setToolTip(Edit2_->Text());
    // The operation chosen last is carried out again with the new operand. Before the first choice
    // the name is empty and nothing happens.
    QuickCalcXY(CurrentQuickOperation);
}

void TForm1::cmdRaz0_Click()
{
    for (TEntryRichEdit *e : {Edit1_, Edit2_, Edit4_})
        e->Clear();
    LabelOperation->clear();
    QuickXValue = QuickYValue = TComplexData();
    QuickXSet = QuickYSet = false;
    // The record of the last calculation is cleared as well: otherwise the same operation on the
    // same values would be taken for a repeat and its result not shown in the emptied box.
    // CurrentQuickOperation stays, so the next x or y committed is calculated with it.
    LastQuickX = QuickXValue;
    LastQuickY = QuickYValue;
    LastQuickOperation.clear();
    for (TEntryRichEdit *e : {Edit1_, Edit2_, Edit4_, Edit3_, RichEditExpression_})
        e->setToolTip(e->Text());
}

void TForm1::cmdClassiquesX_Click(const QString &caption)
{
    // True means that the example mode has used the click, and nothing else is to be done with it.
    if (ExampleModeClick(caption, false))
        return;
    // The keypad, and every button while a graph window is in operator mode, types into an
    // entry: the first such graph window's, else the expression box.
    const TPadTarget graph = OperatorModeTarget();
    // One character marks a key of the keypad, such as "7" or "("; function captions are longer,
    // "x!" and "1/x" included. A graph window in operator mode receives both kinds as text, so
    // nothing is calculated then.
    if (caption.size() == 1 || graph.Edit) {
        const TInsertTexts t = ClassicTemplateToInsert(caption);
        if (graph.Edit) {
            // The offer to memorise belongs to the entry being changed, here that of the graph
            // window, and below that of the calculator.
            padWindows()->HideMemorise(graph.Window);
            InsertIntoEntryEdit(graph.Edit, padWindows()->EntryLook(graph.Window), t.InsertText, t.HeadText);
            return;
        }
        WithdrawMemoriseOffer();
        InsertTextInRichEdit(*RichEditExpression_, EntryLook(), t.InsertText, t.HeadText);
        // The focus goes to the box, so the user can go on typing after the inserted text.
        RichEditExpression_->setFocus();
        UpdateCursorAndBlockPos(false);
        return;
    }
    Edit4_->SetTypingFormat(EntryLook().Format(clBlack));
    if (caption != QStringLiteral("nan(x1;x2;x)")) {
        // Remembered so that committing x or y later repeats this operation on the new values.
        CurrentQuickOperation = caption;
        QuickCalcXY(caption);
    }
}

void TForm1::cmdClassiquesXY_Click(const QString &caption)
{
    if (ExampleModeClick(caption, true))
        return;
    Edit4_->SetTypingFormat(EntryLook().Format(clGray));
    if (caption != QStringLiteral("nan(x1;x2;x)")) {
        CurrentQuickOperation = caption;
        QuickCalcXY(caption);
    }
}

namespace {

// The operations the buttons carry out through the operator handlers, as an entry line would.
TOperatorHandlerId quickHandler(const QString &k)
{
    // Built at the first call and searched in order. The four arithmetic operations are missing
    // because QuickCalcXY does them itself; any other caption gives ohNone.
    static const QList<std::pair<QString, TOperatorHandlerId>> table = {
        {QStringLiteral("1/x"), ohInv}, {QStringLiteral("sqrt(x)"), ohSqrt},
        {QStringLiteral("exp(x)"), ohExp}, {QStringLiteral("ln(x)"), ohLn},
        {QStringLiteral("log(x)"), ohLog}, {QStringLiteral("abs(x)"), ohAbs},
        {QStringLiteral("arg(x)"), ohArg}, {QStringLiteral("conj(x)"), ohConj},
        {QStringLiteral("int(x)"), ohInt}, {QStringLiteral("nint(x)"), ohNint},
        {QStringLiteral("x!"), ohFactorial},
        {QStringLiteral("cos(x)"), ohCos}, {QStringLiteral("sin(x)"), ohSin},
        {QStringLiteral("tan(x)"), ohTan}, {QStringLiteral("sec(x)"), ohSec},
        {QStringLiteral("cosec(x)"), ohCosec}, {QStringLiteral("cotan(x)"), ohCotan},
        {QStringLiteral("acos(x)"), ohAcos}, {QStringLiteral("asin(x)"), ohAsin},
        {QStringLiteral("atan(x)"), ohAtan}, {QStringLiteral("asec(x)"), ohAsec},
        {QStringLiteral("acosec(x)"), ohAcosec}, {QStringLiteral("acotan(x)"), ohAcotan},
        {QStringLiteral("cosh(x)"), ohCosh}, {QStringLiteral("sinh(x)"), ohSinh},
        {QStringLiteral("tanh(x)"), ohTanh}, {QStringLiteral("sech(x)"), ohSech},
        {QStringLiteral("cosech(x)"), ohCosech}, {QStringLiteral("cotanh(x)"), ohCotanh},
        {QStringLiteral("acosh(x)"), ohAcosh}, {QStringLiteral("asinh(x)"), ohAsinh},
        {QStringLiteral("atanh(x)"), ohAtanh}, {QStringLiteral("asech(x)"), ohAsech},
        {QStringLiteral("acosech(x)"), ohAcosech}, {QStringLiteral("acotanh(x)"), ohAcotanh},
        {QStringLiteral("x^y"), ohPower}, {QStringLiteral("mod(x; y)"), ohMod},
        {QStringLiteral("div(x; y)"), ohDiv}, {QStringLiteral("atan2(x; y)"), ohAtan2},
    };
    for (const auto &e : table)
        if (e.first == k)
            return e.second;
    return ohNone;
}

} // namespace

// Calculates the operation named by a button caption on the committed x and y, shows the result or
// the error in Edit4_ and adds a record to the history. Nothing is done for an empty name.
void TForm1::QuickCalcXY(const QString &k)
{
    if (k.isEmpty() || k == QStringLiteral("nan(x1;x2;x)"))
        return;
    // The pad's result is shown in its own box: its texts never reach those of a command
    // running meanwhile (the calculator commits x and y when a box of the command shows).
    const OwnErrorTexts own;
    const QString &unit = evalState().ComplexNumberString;
    // The operands are shown again from their values, which puts them in the result colours; one
    // that was never committed keeps its box as it is.
    if (QuickXSet)
        showResult(Edit1_, QuickXValue);
    if (QuickYSet)
        showResult(Edit2_, QuickYValue);
    EvalState &es = evalState();
    const TComplexData x = QuickXValue, y = QuickYValue;
    TComplexData r;
    QString message;
    // The letter y in the caption decides the number of operands: "x^y" has two, "cos(x)" one. A
    // new caption for one operand must therefore not contain a y.
    const bool twoOperands = k.contains(u'y');
    if (k == QStringLiteral("x+y")) {
        r = ComplexAdd(x, y);
    } else if (k == QStringLiteral("x-y")) {
        r = ComplexSubtract(x, y);
    } else if (k == QStringLiteral("x*y")) {
        r = ComplexMultiply(x, y);
    } else if (k == QStringLiteral("x/y")) {
        // A zero divisor is caught before the division and answered with a text; r is then not
        // used.
        if (ComplexAbs(y) == 0.0)
            message = QStringLiteral("±infini");
        else
            r = ComplexDivide(x, y);
    } else if (const TOperatorHandlerId id = quickHandler(k); id != ohNone) {
        try {
            const std::array<TComplexData, 2> args{{x, y}};
            // The handler sees exactly as many arguments as the operation takes, though both
            // values are in the array. The array must outlive the call, since the span only points
            // into it.
            TOperatorCall call(id, std::span<const TComplexData>(args.data(), twoOperands ? 2 : 1));
            InvokeOperatorHandler(id, call);
            r = call.Result;
        } catch (...) {
            // The bar in front puts this error in the form taken apart below, where the text after
            // the bar is what the user sees.
            es.ErrorText = QStringLiteral("|") + MachineErrorText();
            r = TComplexData();
        }
    } else {
        message = QStringLiteral("opération non disponible");
    }
    if (message.isEmpty()) {
        // The first text found wins: the error itself, then a mathematical one, then a deferred
        // one. This applies to the four arithmetic operations as well.
        if (es.ErrorText.isEmpty())
            es.ErrorText = !es.MathErrorText.isEmpty() ? es.MathErrorText : es.DeferredErrorText;
        if (!es.ErrorText.isEmpty()) {
            // Only the part after the first bar is shown: "a|b" gives "b", and a text without a
            // bar is shown whole.
            const qsizetype bar = es.ErrorText.indexOf(u'|');
            message = bar >= 0 ? es.ErrorText.mid(bar + 1) : es.ErrorText;
        }
    }
    // x and y are committed at each Enter and each time the window loses the focus, mostly
    // unchanged. Without this test each of these would add the same record to the history.
    if (k == LastQuickOperation && x == LastQuickX && y == LastQuickY)
        return; // the same computation is neither shown nor logged again
    LastQuickX = x;
    LastQuickY = y;
    LastQuickOperation = k;
    LabelOperation->setText(k);
    // Empty after a successful calculation, otherwise the error text.
    QuickResultText = message;
    QString resultText;
    if (!message.isEmpty()) {
        WriteTextInRichEdit(*Edit4_, EntryLook(), message, textOptions().COLTXT_ANAERR,
                            textOptions().COLBKG_ANA);
        resultText = message;
    } else {
        resultText = VariantToDisplayText(r, unit);
        Edit4_->Clear();
        showResult(Edit4_, r);
    }
    Edit4_->setToolTip(Edit4_->Text());
    // For x = 2, y = 3 and "x+y" the record reads "Jorvane: x=2; y=3; x+y" and, on the next line,
    // " => 5". The two returns in front leave a blank line between records; the history window
    // turns the returns into paragraphs.
    QString line = QStringLiteral("\r\rJorvane: x=") + VariantToDisplayText(x, unit) + QStringLiteral("; ");
    if (twoOperands)
        line += QStringLiteral("y=") + VariantToDisplayText(y, unit) + QStringLiteral("; ");
    line += k + QStringLiteral("\r => ") + resultText;
    SetHistoryCommandsEnabled(true);
    AddHistoryLine(line);
}

// ---------------------------------------------------------------- fonts

void TForm1::ApplyEditFonts(QObject *sender)
{
    // The shared options already hold the new font; this brings the boxes, the example window, the
    // entry views and the font bar into line with them. sender is the control the change came
    // from, or another object if it did not come from the font bar.
    TextOptions &t = textOptions();
    const int charset = SystemFontList().GetFontCharset(t.POLNAME_ALL);
    for (TEntryRichEdit *e : {Edit1_, Edit2_, Edit3_, Edit4_, RichEditExpression_})
        e->SetAllFont(t.POLNAME_ALL, charset, t.POLSTYLE_ALL, t.POLSIZE_ALL);
    // The height of the one-line boxes depends on the font, so it is measured again after each
    // change.
    fitXYEditHeights();
    if (TForm1Exemples *examples = Form1Exemples())
        for (TEntryRichEdit *e : {examples->RichEditExpression, examples->Edit3})
            if (e)
                e->SetAllFont(t.POLNAME_ALL, charset, t.POLSTYLE_ALL, t.POLSIZE_ALL);
    ApplyFontStyle(t.EntryFont, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
    ApplyFontStyle(t.RecallFont, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
    // Every view of all entries is written again in the new font, shown or not.
    for (int list = evCalculator; list < evOwnerCount; ++list)
        UpdateRichEditView(TEntryViewOwner(list), true, true);
    // The control in use already shows the new value and is left alone. The sizes are listed for a
    // given font name, which is why they are filled again when the name changes.
    if (sender != ComboBoxFontSizes)
        ComboBoxFontSizesInit(ComboBoxFontSizes, t.POLSIZE_ALL, t.POLNAME_ALL);
    if (sender != ComboBoxFontNames)
        ComboBoxFontNames->setCurrentIndex(ComboBoxFontNames->findText(ShownFontFamily(t.POLNAME_ALL)));
    if (sender != TBItemGras)
        TBItemGras->setChecked(t.POLSTYLE_ALL & fsBold);
    if (sender != TBItemItalique)
        TBItemItalique->setChecked(t.POLSTYLE_ALL & fsItalic);
}

void TForm1::fitXYEditHeights()
{
    // One line of the entry font, whatever its size, as the edits lay it out.
    const TextOptions &t = textOptions();
    QFont f;
    ApplyFontStyle(f, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
    // The height comes from a document laid out like those of the boxes, with the same margin, and
    // not from the font metrics alone.
    QTextDocument probe;
    probe.setDocumentMargin(Edit1_->document()->documentMargin());
    probe.setDefaultFont(f);
    probe.setPlainText(QStringLiteral("0"));
    // Rounded up, so that a height of 18.4 gives 19 and the line is not cut; the frame is then
    // added above and below.
    const int line = int(std::ceil(probe.size().height()));
    for (TEntryRichEdit *e : {Edit1_, Edit2_, Edit4_})
        e->setFixedHeight(line + 2 * e->frameWidth());
}

void TForm1::AddSelfColorsToContainer()
{
    // Reads the colours from the options, so the constructor calls it after these are loaded.
    const TextOptions &t = textOptions();
    const HintOptions &h = hintOptions();
    TColorsContainer &c = ColorsContainer();
    for (int color : {t.COLBKG_FRAPPE, t.COLTXT_FRAPPE, t.COLBKG_PAJOUT, t.COLTXT_PAJOUT,
                      t.COLBKG_ANA, t.COLTXT_ANAOPVAL, t.COLTXT_ANAREVAL, t.COLTXT_ANAIMVAL,
                      t.COLTXT_ANAERR, t.COLBKG_RAPPEL, t.COLTXT_RAPPEL, t.COLBKG_SUPERPO,
                      t.COLTXT_SUPERPO, h.HINT_COLBKG, h.HINT_COLTXT, h.OPHINT_COLBKG,
                      h.OPHINT_COLTXT, h.OPARGHINT_COLBKG, h.OPARGHINT_COLTXT})
        c.AddColor(color);
}

// ---------------------------------------------------------------- life cycle

void TForm1::SetSelfInitPositions(bool firstRun)
{
    // Called in the constructor and again from FormShow. Neither call may rely on the other, so
    // size, place and keypad are set in full both times.
    const FormsPositions &fp = formsPositions();
    // A record just constructed supplies the default size and keypad state for the first run.
    const FormsPositions defaults;
    PanelUp->setVisible(firstRun ? defaults.JorvanePanelNumPadVisible : fp.JorvanePanelNumPadVisible);
    // The window may have no screen yet, and there may be none at all; a desktop of 1024 x 768 is
    // then assumed.
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect desktop = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame around the window, known once the window system has placed it.
    const QSize frameExtra = (frameGeometry().size() - size()).expandedTo(QSize(0, 0));
    const QSize wanted = firstRun ? QSize(defaults.JorvaneWidth, defaults.JorvaneHeight)
                                  : QSize(fp.JorvaneWidth, fp.JorvaneHeight);
    // The whole window stays within reach: never larger than the screen, frame included.
    const QSize size = FitToDesktop(wanted, minimumSizeHint().expandedTo(QSize(1, 200)),
                                    desktop.adjusted(0, 0, -frameExtra.width(), -frameExtra.height()));
    resize(size);
    // resize takes the size without the frame, but the position must be worked out for the whole
    // window, so the frame is added again.
    const QSize frame = size + frameExtra;
    if (firstRun)
        move(FirstRunPosition(frame, desktop));
    else
        move(ClampToDesktop(QPoint(fp.JorvanePosX, fp.JorvanePosY), frame, desktop));
}

void TForm1::FormShow()
{
    RichEditExpression_->setFocus();
    const ConfOptions &o = options();
    // The tour is shown when the option asks for it and on a first run in any case, but not over a
    // document the program was started with.
    if ((o.BANIM || !o.BNOTFIRSTRUN) && !o.StartedWithDocument) {
        tourStep_ = 0;
        TourStart.start();
        TimerStart->start();
    }
    if (o.BSAVETOOLBARCONF)
        LoadToolbarLayout(*this);
    // Comes after the tool bars are restored, because minimumSizeHint, one of the limits of the
    // size, counts them.
    SetSelfInitPositions(!o.BNOTFIRSTRUN);
    // The list comes back once the window has its stored width, which it widens.
    if (o.BSAVETOOLBARCONF)
        InitTBToolListOp();
}

bool TForm1::TourRunning() const
{
    // The timer is the only mark of a running tour: TimerStartTimer stops it when the last window
    // is closed.
    return TimerStart->isActive();
}

void TForm1::TimerStartTimer()
{
    // The wait before the first window, in milliseconds, shorter on a faster processor: equal
    // clocks give 100, a processor twice as fast 50. An unknown clock counts as 100.
    const double d = ReferenceClock / (ProcessorClock > 0 ? ProcessorClock : 100.0) * 100.0;
    const double e = double(TourElapsed ? TourElapsed() : TourStart.elapsed());
    if (e <= d)
        return;
    // Steps whose window does not exist are skipped without waiting: the windows that exist
    // take the time slots one after the other.
    std::array<int, 7> shown{};
    // shown holds the numbers of the steps that can be opened. If only 0, 3 and 6 can, count is 3
    // and the second time slot belongs to step 3.
    int count = 0;
    for (int k = 0; k < 7; ++k)
        if (TourWindows[k].Open)
            shown[count++] = k;
    // A window's Close gives it back enabled, and closes it while it shows.
    auto closeWindow = [this](int k) {
        const TourWindow &w = TourWindows[k];
        if (w.Close)
            w.Close();
    };
    // The tour ends when all slots of 700 ms are over: with a wait of 100 and seven windows, at
    // 5000 ms. With no window at all it ends here at once, so the slot below is never worked out
    // from a count of zero.
    if (e >= d + 700.0 * count) {
        // All steps are closed, whether opened or not, so a Close must accept a window that is
        // missing or hidden.
        for (int k = 0; k < 7; ++k)
            closeWindow(k);
        TimerStart->stop();
        // The calculator is disabled only while the tour shows a window.
        setEnabled(true);
        if (busyState().BusyLevel > 0)
            SetBusyCursor(crDefault, crHourGlass);
        // The user types on where he left off.
        activateWindow();
        RichEditExpression_->setFocus();
        return;
    }
    // With d = 100 and e = 1600 the slot is 2. The window of slot 0 is closed, being two slots
    // back, while that of slot 1 stays until 1800 ms, so two windows overlap for 300 ms. A late
    // timer skips slots but still closes the earlier windows.
    const int slot = qBound(0, int((e - d) / 700.0), count - 1);
    // Every earlier window is closed once its slot's closing time has passed.
    for (int j = 0; j < slot; ++j)
        if (e > d + 700.0 * (j + 1) + 300.0 || j < slot - 1)
            closeWindow(shown[j]);
    const TourWindow &w = TourWindows[shown[slot]];
    setEnabled(false);
    // Open works through a command that also closes, so it must not be called for a window that
    // already shows.
    if (!(w.IsVisible && w.IsVisible()))
        w.Open();
    tourStep_ = shown[slot];
}

void TForm1::InitTourWindows()
{
    // Each window is given back enabled before it is closed; one the user cannot have closed
    // (it is disabled) but that went anyway is only enabled again.
    auto pad = [this](int kind) {
        // Open and Close both go through the command that shows or hides the pad, hence the
        // visibility test before closing. The pad is looked up at each step and not kept, since it
        // may be destroyed in between.
        return TourWindow{[this, kind] {
                              PadCommandClick(kind);
                              if (QWidget *p = PadWindow(kind))
                                  p->setEnabled(false);
                          },
                          [this, kind] {
                              QWidget *p = PadWindow(kind);
                              if (!p)
                                  return;
                              p->setEnabled(true);
                              if (p->isVisible())
                                  PadCommandClick(kind);
                          },
                          [kind] {
                              const QWidget *p = PadWindow(kind);
                              return p && p->isVisible();
                          }};
    };
    // The order of this table is the order of the tour. The graph and history windows follow the
    // same scheme as the pads, each with its own command.
    TourWindows[0] = {[this] {
                          cmdFGraphiques_Click();
                          if (TFGraphiques *w = FGraphiques())
                              w->setEnabled(false);
                      },
                      [this] {
                          TFGraphiques *w = FGraphiques();
                          if (!w)
                              return;
                          w->setEnabled(true);
                          if (w->isVisible())
                              cmdFGraphiques_Click();
                      },
                      [] { return FGraphiques() && FGraphiques()->isVisible(); }};
    TourWindows[1] = pad(pkEtendues);
    TourWindows[2] = pad(pkElliptiques);
    TourWindows[3] = pad(pkConstantes);
    TourWindows[4] = pad(pkTableaux);
    TourWindows[5] = pad(pkCommandes);
    TourWindows[6] = {[this] {
                          cmdFHistoriqueClick();
                          if (QWidget *h = FHistoriqueRef())
                              h->setEnabled(false);
                      },
                      [this] {
                          QWidget *h = FHistoriqueRef();
                          if (!h)
                              return;
                          h->setEnabled(true);
                          if (h->isVisible())
                              cmdFHistoriqueClick();
                      },
                      [] { return FHistoriqueRef() && FHistoriqueRef()->isVisible(); }};
}

bool TForm1::FormCloseQuery()
{
    // Everything has been stored already, so a later close is let through without a question.
    if (shutDown_)
        return true;
    // A close asked again while the question is on the screen: the question answers it.
    if (askingToClose_)
        return false;
    // The answer is kept: when a command has to be stopped first, the close comes back here a
    // second time and must not ask again.
    if (!closeConfirmed_) {
        askingToClose_ = true;
        const bool confirmed = AskToClose();
        askingToClose_ = false;
        if (!confirmed)
            return false;
        closeConfirmed_ = true;
    }
    // The close is refused for now. StopCommandThenClose posts another one for when the command
    // has ended, and that one goes on from here.
    if (!busyState().CanChangeWorkspace()) {
        StopCommandThenClose();
        return false;
    }
    // Set before the work, so that a close arriving during ShutDown does not store everything a
    // second time.
    shutDown_ = true;
    ShutDown();
    return true;
}

bool TForm1::AskToClose()
{
    // Asked while a command runs as well: the command waits for the answer, and No leaves it
    // running to its end.
    const int answer = dialogs().MessageDlgDSA(
        1, QStringLiteral("Voulez-vous vraiment quitter %1 ?").arg(QStringLiteral("Jorvane")),
        QStringLiteral("Fermeture de l'application..."), TMsgDlgType::mtConfirmation, mbYes | mbNo);
    // A silenced question must go on letting the user quit; one still asked keeps no answer
    // (the settings stay as they were when the user goes back to his work).
    int kept = mrNone;
    if (IsDontShowAgainSilenced(1, &kept) && kept != mrYes)
        SetDontShowAgainAnswer(1, mrYes);
    if (answer != mrYes) {
        Closing = false;
        return false;
    }
    Closing = true;
    SetAnimationsClosing(true);
    // Unsaved work is offered for saving; Cancel (or a save that does not happen) keeps the
    // program running and saves nothing. During a command the work is saved as it stands at
    // the question, before the command is stopped: a value the stop would leave half made is
    // never stored, and Cancel leaves the command running.
    if (AskSaveChanges().Cancelled) {
        // Both marks set before the question are taken back, so the animations play on.
        Closing = false;
        SetAnimationsClosing(false);
        return false;
    }
    return true;
}

void TForm1::StopCommandThenClose()
{
    // The running command still uses the windows: it stops now, as Arrêter stops it, and the
    // close is made once it has ended (posted, so that the event handler the command ran in is
    // over before any window goes).
    ReleaseBusyForStop();
    // The flags are set at each request, even if a close is already waiting, so a command that
    // goes on is told again to stop.
    stopFlags().ProgressStopFlag = true;
    stopFlags().WaitStopFlag = true;
    // One close is enough: asking again during the wait must not register a second callback.
    if (closePending_)
        return;
    closePending_ = true;
    // The window may be destroyed before the computation ends, so the callback holds a guarded
    // pointer and does nothing if it has become null.
    WhenComputationEnds([self = QPointer<TForm1>(this)] {
        if (!self)
            return;
        // Cleared before the close is posted, so that a later request can be registered again.
        self->closePending_ = false;
        QMetaObject::invokeMethod(self.data(), &QWidget::close, Qt::QueuedConnection);
    });
}

void TForm1::ShutDown()
{
    // Collects the outcome of all the stores. In each line the call stands before "&& saved", so
    // it is made even after an earlier failure; the other way round, one failure would skip all
    // that follows.
    bool saved = true;
    const ConfOptions &o = options();
    if (o.BSAVETOOLBARCONF) {
        saved = SaveToolbarLayout(*this) && saved;
        saved = SaveOperatorListState() && saved;
        saved = SaveEntryViewAtQuit() && saved;
    }
    FormsPositions &fp = formsPositions();
    fp.JorvanePosX = x();
    fp.JorvanePosY = y();
    // The operator list widens the window when it is shown again at the next start. Its width is
    // left out here, or the window would grow with each run.
    fp.JorvaneWidth = WidthWithoutOperatorList();
    fp.JorvaneHeight = height();
    fp.JorvanePanelNumPadVisible = PanelUp->isVisible();
    saved = SaveFormsPositions() && saved;
    saved = SaveConfOptions() && saved;
    FreeDontShowAgainStorage();
    saved = SaveDirectories() && saved;
    // The texture list is written only when it was loaded this run: an empty one would
    // replace the stored list.
    if (TFormData *data = FormData())
        saved = data->SaveTextures() && saved;
    // The graph windows' tool bars, as they are left.
    if (o.BSAVETOOLBARCONF)
        for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
            if (w)
                saved = SaveToolbarLayout(*w) && saved;
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()}) {
        if (!w)
            continue;
        if (o.BSAVETOOLBARCONF)
            saved = SaveToolbarLayout(*w) && saved;
        // A video being recorded is ended with the frames it holds.
        if (w->AviRecording)
            w->TBItemEndVideoRecClick();
    }
    // The graph windows put their settings into their records when they close, which is after
    // the settings are written: the records of the windows still open are brought up to date
    // here.
    if (o.BSAVEGRAPHPARAM) {
        for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
            if (w)
                w->UpdateGraphParam();
        for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
            if (w)
                w->Params.UpdateGraphParam3D();
    }
    // Must follow the updates above, for it writes the records they have just filled.
    saved = SaveKeptGraphSettings() && saved;
    // One message covers all failures, after all stores have been tried; a failure does not
    // prevent the closing.
    if (!saved)
        ShowMessageReset(SettingsErrorText());
    CloseAllProgressWindows();
    // Called last, when nothing more remains to be stored; it may be left unset.
    if (OnShutDownDone)
        OnShutDownDone();
}

// ---------------------------------------------------------------- events

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && watched->property(KeypadMenuProperty).toBool()) {
        // A right click on the function panel offers the keypad while it is hidden.
        auto *me = static_cast<QMouseEvent *>(event);
        // The menu is offered only when the keypad is hidden and no command is running. Any other
        // press on these panels goes on to its widget.
        if (me->button() == Qt::RightButton && PanelUp->isHidden() && busyState().NotBusy()) {
            MenuAfficheNumPad->popup(me->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    if (watched == RichEditExpression_) {
        if (type == QEvent::KeyPress)
            return entryKeyPress(static_cast<QKeyEvent *>(event));
        // The box has handled the key by the time it is released, so the caret position shown is
        // the new one.
        if (type == QEvent::KeyRelease && busyState().NotBusy()) {
            UpdateCursorAndBlockPos(false);
            TypingIdle = true;
            TypingAidsKeyRelease(RichEditExpression_, static_cast<QKeyEvent *>(event));
        }
        if (type == QEvent::FocusIn)
            entryPressedOrFocused();
        return false;
    }
    // The pointer is tested because buildStandards installs this filter on its panels before
    // buildEntryPanel creates the box.
    if (type == QEvent::MouseButtonPress && RichEditExpression_ && watched == RichEditExpression_->viewport()) {
        entryPressedOrFocused();
        return false;
    }
    if ((watched == Edit1_ || watched == Edit2_) && type == QEvent::KeyPress)
        return xyKeyPress(static_cast<TEntryRichEdit *>(watched), static_cast<QKeyEvent *>(event));
    if ((watched == Edit1_ || watched == Edit2_) && type == QEvent::KeyRelease && busyState().NotBusy())
        TypingAidsKeyRelease(static_cast<TEntryRichEdit *>(watched), static_cast<QKeyEvent *>(event));
    if (watched == PanelSubStatusRichEdit && type == QEvent::Resize) {
        // A window resized by the user grows or shrinks the bars in their orders; the full
        // layout is for the first showing and for a bar whose text needs another width.
        const auto *re = static_cast<QResizeEvent *>(event);
        // The first resize event has no valid old size to compare with, so it also takes the
        // layout from scratch.
        if (!shownOnce_ || re->oldSize().width() <= 0)
            AdjustStatusBarsRichEdit(-1);
        else
            adjustStatusBars(re->size().width(), re->oldSize().width());
        return false;
    }
    for (int k = 0; k < 2; ++k)
        if (watched == SplitterRE[k])
            return statusSplitterEvent(k, event);
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::entryPressedOrFocused()
{
    // A click or a new focus breaks off a recall under way with the keys.
    RecallKeys.Forget();
    // Once the box has placed its caret.
    QMetaObject::invokeMethod(this, [this] { UpdateCursorAndBlockPos(true); }, Qt::QueuedConnection);
}

// Handles a key of the x or y box; true means that the box must not get it. Enter commits the
// value, and Down and Up move between the two boxes.
bool TForm1::xyKeyPress(TEntryRichEdit *edit, QKeyEvent *e)
{
    if (!busyState().NotBusy())
        return true;
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Edit_OnOk(edit);
        return true;
    }
    if (key == Qt::Key_Down && edit == Edit1_) {
        Edit2_->setFocus();
        return true;
    }
    if (key == Qt::Key_Up && edit == Edit2_) {
        Edit1_->setFocus();
        return true;
    }
    // A key that changes the text takes the box back from the result colours to the typing colours
    // before the character arrives.
    if (ModifiesEntry(key, edit->CaretPosition() == 0) && key != Qt::Key_Control)
        typingLook(edit);
    // The typing aids decide last; if they do not use the key, the box handles it as usual.
    return TypingAidsKeyPress(edit, e, true);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Without the application filter (tests), the window asks itself.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The strip has its real width only at the first showing. Later showings keep the widths,
    // including those set by dragging a splitter.
    if (!shownOnce_) {
        shownOnce_ = true;
        AdjustStatusBarsRichEdit(-1);
    }
}

void TForm1::updateFullScreenItem()
{
    // The item follows the window, whoever maximised or restored it.
    TBItemPleinEcran->setText(isMaximized() ? QStringLiteral("Taille &normale")
                                            : QStringLiteral("Plei&n écran"));
}

void TForm1::changeEvent(QEvent *event)
{
    // A minimised window keeps the caption it had, since the command refers to the state it will
    // be restored to.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        updateFullScreenItem();
    // Once the closing is confirmed nothing more is committed, so the focus lost while the windows
    // go does not start a calculation.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !closeConfirmed_) {
        // Leaving the window commits x and y, as Enter would.
        Edit_OnOk(Edit1_);
        Edit_OnOk(Edit2_);
    }
    QMainWindow::changeEvent(event);
}

} // namespace jorvane
