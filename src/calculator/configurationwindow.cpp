/*
 * Builds and runs the modal options window, whose controls write straight into the process-wide
 * options() and evalState(): there is no apply or cancel step. RunConfiguration makes the form,
 * the constructor builds its three pages, and FormCreate fills them through showOptions. After
 * that a handler stores the new value, carries out its effect on the calculator or the graph
 * windows, and refreshes the reset button. The Reacting flag separates changes made by the form
 * itself from those of the user. Closing passes through FormCloseQuery, which holds the window
 * open while a prefix is refused.
 */
#include "calculator/configurationwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "calculator/tform1.h"
#include "common/dialogs.h"
#include "common/options.h"
#include "controls/entryrichedit.h"
#include "controls/recentfilelist.h"
#include "documents/documentcommands.h"
#include "drawing/bitmapobject.h"
#include "drawing/objecttables.h"
#include "drawing/textobject.h"
#include "graph2d/tfgraphiques.h"
#include "language/lexer.h"
#include "language/namecheck.h"
#include "language/operatortable.h"
#include "platform/apphints.h"
#include "platform/messagedialog.h"
#include "platform/richprint.h"
#include "settings/registrystore.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

// Returns the pointer by reference, so the constructor and the destructor set the same variable
// that FConfiguration reads. It is null while no form is on record.
TFConfiguration *&instance()
{
    static TFConfiguration *form = nullptr;
    return form;
}

const QString &outOfMemoryText()
{
    // QStringLiteral keeps its characters in the program's data, so making this text asks for no
    // heap memory at the moment when memory has run out.
    static const QString text = QStringLiteral("Mémoire disponible insuffisante !");
    return text;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The three recent-file lists: their options, combo box and the items showing them.
struct RecentListKind {
    // These are pointers to members, not to values: the same entry reads the live options and a
    // default-constructed ConfOptions, which lets the reset compare and copy with one loop.
    int ConfOptions::*Max;
    bool ConfOptions::*Visible;
    const char *VisibleItem; // "visible" check item of the calculator and 2D windows
    const char *ListItem;    // the File-menu place of the list
};
// The order is documents, operators, images. calculatorList and the combo box arrays in
// buildApplicationPage, showOptions and ComboBoxNBMAXRECENTFILEChange are matched to it by index,
// so a new kind or another order has to be carried through all of them.
const RecentListKind recentKinds[] = {
    {&ConfOptions::NMAXRECENTDOCFILE, &ConfOptions::BRECENTDOCFILELISTVISIBLE,
     "TBItemMRUListMainVisible", "TBMRUListItemMain"},
    {&ConfOptions::NMAXRECENTOPRFILE, &ConfOptions::BRECENTOPRFILELISTVISIBLE,
     "TBItemMRUListOprVisible", "TBMRUListItemOpr"},
    {&ConfOptions::NMAXRECENTPICFILE, &ConfOptions::BRECENTPICFILELISTVISIBLE,
     "TBItemMRUListImagesVisible", "TBMRUListItemImages"},
};

TRecentFileList *calculatorList(int kind)
{
    TForm1 *calc = Form1();
    if (!calc)
        return nullptr;
    // kind is used as an index without a check: it must be 0, 1 or 2, in the order of recentKinds.
    // The caller also has to test the result, which is null without a calculator window.
    TRecentFileList *lists[] = {calc->TBMRUListMain, calc->TBMRUList1, calc->TBMRUListImages};
    return lists[kind];
}

// The windows whose recent-file items follow the options.
QList<QWidget *> recentListWindows()
{
    // Windows that do not exist are left out, so the caller can use the pointers in the list
    // without testing them.
    QList<QWidget *> windows;
    if (TForm1 *calc = Form1())
        windows << calc;
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            windows << w;
    return windows;
}

// The plain options of the check boxes, with their design values.
struct BoxOption {
    // Pairs a control of the form with its field in ConfOptions, so that loading, storing and
    // resetting a box are the same loop over one table.
    QCheckBox *TFConfiguration::*Box;
    bool ConfOptions::*Option;
};
// A box belongs here when changing it has no effect beyond its option: showOptions, the click
// handler and the reset treat these entries alike. Boxes with a side effect, such as the menu
// icons or the picture compression, are dealt with by name instead.
const BoxOption plainBoxes[] = {
    {&TFConfiguration::CheckBoxBANIM, &ConfOptions::BANIM},
    {&TFConfiguration::CheckBoxBLABELANIM, &ConfOptions::BLABELANIM},
    {&TFConfiguration::CheckBoxBSAVETOOLBARCONF, &ConfOptions::BSAVETOOLBARCONF},
    {&TFConfiguration::CheckBoxBAUTOMSAVE, &ConfOptions::BAUTOMSAVE},
    {&TFConfiguration::CheckBoxBSAVEGRAPHPARAM, &ConfOptions::BSAVEGRAPHPARAM},
    {&TFConfiguration::CheckBoxBUSETEMPDOCFILEOPENING, &ConfOptions::BUSETEMPDOCFILEOPENING},
    {&TFConfiguration::CheckBoxBOPTIMISEDGRAPHFUNCTIONS, &ConfOptions::BOPTIMISEDGRAPHFUNCTIONS},
    {&TFConfiguration::CheckBoxBCreate3DGraphAtStart, &ConfOptions::BCREATE3DGRAPHATSTART},
};

// The name prefixes: their edits, validity flags and options.
struct PrefixKind {
    QLineEdit *TFConfiguration::*Edit;
    // Result of the edit's last check. FormCloseQuery lets the window close only when the three
    // flags are true.
    bool TFConfiguration::*Valid;
    QString ConfOptions::*Option;
};
// The digit names the window the prefix serves, as the labels in buildInterpreterPage show: 0 is
// the graph window, 1 its clone and 2 the main window.
const PrefixKind prefixKinds[] = {
    {&TFConfiguration::EditFGenText0, &TFConfiguration::PrefixValid0, &ConfOptions::FGenText0},
    {&TFConfiguration::EditFGenText1, &TFConfiguration::PrefixValid1, &ConfOptions::FGenText1},
    {&TFConfiguration::EditFGenText2, &TFConfiguration::PrefixValid2, &ConfOptions::FGenText2},
};

bool anyMessageSilenced()
{
    // The first silenced message ends the search. An id that no dialog has registered is passed
    // over, so its flag cannot offer the user a message to bring back.
    for (int id = 0; id < DontShowAgainDialogCount; ++id)
        if (IsDontShowAgainDialogRegistered(id) && IsDontShowAgainSilenced(id))
            return true;
    return false;
}

// The parent owns the new box, but the caller still has to add it to a layout and connect it. An
// empty hint leaves the box without a tool tip.
QCheckBox *checkBox(const char *name, const QString &caption, const QString &hint, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(hint);
    return box;
}

QRadioButton *radioButton(const char *name, const QString &caption, const QString &hint,
                          QWidget *parent)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    return button;
}

QGroupBox *group(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    // Constructing the layout with the box as parent installs it. Callers reach it through
    // layout() and cast it back to QVBoxLayout when they need addLayout, which QLayout does not
    // offer, so the type made here must stay a QVBoxLayout.
    new QVBoxLayout(box);
    return box;
}

// A label continuing a check box's caption on the next line, indented under its text.
QLabel *continuation(const QString &text, const QString &hint, QWidget *parent)
{
    // A separate widget with no buddy: clicking it does not toggle the box above. Callers give it
    // the hint of that box, so that both lines of the caption explain the option.
    auto *label = new QLabel(text, parent);
    label->setToolTip(hint);
    label->setIndent(20);
    return label;
}

} // namespace

// ---------------------------------------------------------------- prefixes

bool PrefixNameValid(const QString &prefix, QString *message)
{
    QString why;
    bool valid = true;
    // A blank would make the generated names unreachable: entries are read without blanks.
    if (prefix.contains(QLatin1Char(' '))) {
        valid = false;
        why = QStringLiteral("caractère(s) non autorisé(s) dans la définition d'un opérateur");
    } else {
        // The call delivers its verdict in valid and its explanation in why. flags has one entry
        // per character of the prefix, all true at the start.
        TBoolArray flags(std::size_t(prefix.size()), true);
        CheckOperatorName(prefix, flags, valid, why, false, true);
    }
    // message may be null for a caller that wants the verdict alone. When it is given it is
    // overwritten in both cases, accepted or refused.
    if (message)
        *message = why;
    return valid;
}

void InstallPrefixNameCheck()
{
    // The lambda leaves the message argument out, since this hook has room only for the name and
    // the verdict.
    setOperatorNameCheck([](const QString &name) { return PrefixNameValid(name); });
    // The prefixes were read before the operator tables existed, with letters only checked.
    ConfOptions &o = options();
    // A default-constructed ConfOptions holds the design values. Prefixes are judged one by one: a
    // stored "a b" fails on its blank and goes back to its own design value, while the other two
    // stay as the user left them.
    const ConfOptions design;
    for (const PrefixKind &k : prefixKinds)
        if (!PrefixNameValid(o.*k.Option))
            o.*k.Option = design.*k.Option;
}

// ---------------------------------------------------------------- creation

TFConfiguration *FConfiguration()
{
    return instance();
}

// The order of the steps matters. The pages create their controls before FormCreate fills them,
// and the reset button must exist by then, because showOptions ends by enabling or disabling it.
// instance() is set last, so a constructor that throws leaves no pointer to a form that was never
// finished.
TFConfiguration::TFConfiguration(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FConfiguration"));
    setWindowTitle(QStringLiteral("Autres options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto *outer = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(PageControl1);
    buildApplicationPage();
    buildInterpreterPage();
    buildGraphicsPage();

    auto *buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    reinitialisertous = new QPushButton(QStringLiteral("Réinitialiser toutes les options ?"), this);
    reinitialisertous->setObjectName(QStringLiteral("reinitialisertous"));
    reinitialisertous->setToolTip(QStringLiteral(
        "Toutes les options seront réimitialisées aux valeurs proposées lors de la conception de "
        "l'application"));
    // Stays off until showOptions has compared the options with their design values.
    reinitialisertous->setEnabled(false);
    cmdExit = new QPushButton(this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdExit->setToolTip(QStringLiteral("Fermer cette fenêtre (Ctrl+F)"));
    // Enter belongs to the prefix edits, never to a button.
    for (QPushButton *b : {reinitialisertous, cmdExit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    buttons->addWidget(reinitialisertous);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    connect(reinitialisertous, &QPushButton::clicked, this, &TFConfiguration::reinitialisertousClick);
    connect(cmdExit, &QPushButton::clicked, this, &TFConfiguration::cmdExitClick);
    TBItemExit = new QAction(this);
    TBItemExit->setObjectName(QStringLiteral("TBItemExit"));
    TBItemExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    TBItemExit->setShortcutContext(Qt::WindowShortcut);
    // An action's shortcut works only once the action belongs to a widget. The close button merely
    // mentions Ctrl+F in its hint; this action is what answers the keys, and it leads to the same
    // slot.
    addAction(TBItemExit);
    connect(TBItemExit, &QAction::triggered, this, &TFConfiguration::cmdExitClick);

    FormCreate();
    instance() = this;
}

TFConfiguration::~TFConfiguration()
{
    // Clearing the record is what allows RunConfiguration to open the window again. A form that is
    // not the one on record leaves the pointer alone.
    if (instance() == this)
        instance() = nullptr;
}

// Makes the controls and connects them, but gives them no values; those come from showOptions. The
// recent files and the start document share the left column, the miscellaneous box stands beside
// both by spanning two rows, and the 3D box runs across the bottom.
void TFConfiguration::buildApplicationPage()
{
    TabSheetApplication = new QWidget;
    TabSheetApplication->setObjectName(QStringLiteral("TabSheetApplication"));
    PageControl1->addTab(TabSheetApplication, QStringLiteral("Application"));
    auto *page = new QGridLayout(TabSheetApplication);
    QWidget *p = TabSheetApplication;

    QGroupBox *recent = group(QStringLiteral("Nombre max. de fichiers récents à afficher"), p);
    auto *recentGrid = new QGridLayout;
    static_cast<QVBoxLayout *>(recent->layout())->addLayout(recentGrid);
    const std::pair<const char *, QString> combos[] = {
        {"ComboBoxNMAXRECENTDOCFILE", QStringLiteral("&Documents au format Jorvane")},
        {"ComboBoxNMAXRECENTOPRFILE", QStringLiteral("Fichiers d'&opérateurs")},
        {"ComboBoxNMAXRECENTPICFILE", QStringLiteral("Fichiers &image")},
    };
    // Addresses of the form's own fields, matched by index with combos, so that the loop can store
    // each combo box it makes where the rest of the form looks for it.
    QComboBox **targets[] = {&ComboBoxNMAXRECENTDOCFILE, &ComboBoxNMAXRECENTOPRFILE,
                             &ComboBoxNMAXRECENTPICFILE};
    for (int i = 0; i < 3; ++i) {
        auto *combo = new QComboBox(recent);
        combo->setObjectName(QString::fromLatin1(combos[i].first));
        auto *label = new QLabel(combos[i].second, recent);
        label->setBuddy(combo);
        recentGrid->addWidget(label, i, 0);
        recentGrid->addWidget(combo, i, 1);
        *targets[i] = combo;
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so filling
        // the lists in showOptions writes nothing back into the options. The lambda holds the
        // pointer to tell the shared handler which list was used.
        connect(combo, &QComboBox::activated, this, [this, combo] { ComboBoxNBMAXRECENTFILEChange(combo); });
    }
    page->addWidget(recent, 0, 0);

    QGroupBox *misc = group(QStringLiteral("Divers"), p);
    QLayout *m = misc->layout();
    CheckBoxBANIM = checkBox("CheckBoxBANIM", QStringLiteral("Animation des principales fenêtres au &lancement"),
                             QStringLiteral("Montrer les principales fenêtres au lancement de l'application."), misc);
    CheckBoxBWINDOWSXPASPECT = checkBox(
        "CheckBoxBWINDOWSXPASPECT", QStringLiteral("&Aspect XP si le thème du bureau est XP"),
        QStringLiteral("L'aspect de l'application est celui de Windows XP si le bureau est configuré "
                       "avec le thème Windows XP. Si l'option est désactivée, l'aspect sera Windows "
                       "Classic que le thème du bureau soit Windows XP ou non."),
        misc);
    CheckBoxNOTEDGEBUTTONENABLED = checkBox(
        "CheckBoxNOTEDGEBUTTONENABLED",
        QStringLiteral("Aspect ") + quoted(QStringLiteral("&plat")) + QStringLiteral(" des menus et barres d'outils"),
        QStringLiteral("Aspect ") + quoted(QStringLiteral("plat")) +
            QStringLiteral(" des menus et barres d'outils (option effective uniquement sous Windows "
                           "XP et versions supérieures)"),
        misc);
    CheckBoxBMENUICONES = checkBox("CheckBoxBMENUICONES",
                                   QStringLiteral("Afficher les &icônes dans les menus principaux"),
                                   QStringLiteral("Afficher les icônes dans les menus principaux"), misc);
    CheckBoxBSAVETOOLBARCONF = checkBox(
        "CheckBoxBSAVETOOLBARCONF",
        QStringLiteral("&Enregistrer la configuration des barres d'outil en quittant"),
        QStringLiteral("Enregistrer la configurations des barres d'outils en sortant pour une "
                       "prochaine utilisation."),
        misc);
    // The %1 is filled in twice: with "Jorvane" for the check box and with "au format Jorvane" for
    // the label that continues its caption.
    const QString recoveryHint = QStringLiteral(
        "Crée un fichier de récupération du travail en cours lors de l'ouverture d'un document "
        "%1 (si le travail en cours n'a pas été sauvegardé). Ceci permet de récupérer "
        "automatiquement le travail en cours dans le cas où un problème survient lors de "
        "l'ouverture du document.");
    CheckBoxBUSETEMPDOCFILEOPENING = checkBox(
        "CheckBoxBUSETEMPDOCFILEOPENING",
        QStringLiteral("&Créer un fichier de récupération du travail en cours lors de"),
        recoveryHint.arg(QStringLiteral("Jorvane")), misc);
    CheckBoxReAfficherMessages = checkBox(
        "CheckBoxReAfficherMessages", QStringLiteral("Réa&fficher les messages (tous)"),
        QStringLiteral("Réafficher tous les messages de confirmation ou d'information."), misc);
    for (QWidget *w : {static_cast<QWidget *>(CheckBoxBANIM), static_cast<QWidget *>(CheckBoxBWINDOWSXPASPECT),
                       static_cast<QWidget *>(CheckBoxNOTEDGEBUTTONENABLED),
                       static_cast<QWidget *>(CheckBoxBMENUICONES),
                       static_cast<QWidget *>(CheckBoxBSAVETOOLBARCONF),
                       static_cast<QWidget *>(CheckBoxBUSETEMPDOCFILEOPENING)})
        m->addWidget(w);
    m->addWidget(continuation(QStringLiteral("l'ouverture d'un document au format Jorvane"),
                              recoveryHint.arg(QStringLiteral("au format Jorvane")), misc));
    m->addWidget(CheckBoxReAfficherMessages);
    page->addWidget(misc, 0, 1, 2, 1);

    QGroupBox *start = group(QStringLiteral("Charger au démarrage un document Jorvane"), p);
    // These three check boxes stand for a single choice. No button group links them:
    // setStartChoice keeps them exclusive. Being check boxes, they can also be unticked by a
    // click, a case the handler turns into the choice "none".
    CheckBoxNoFileloadedAtStart = checkBox("CheckBoxNoFileloadedAtStart", QStringLiteral("Aucu&n"), QString(), start);
    CheckBoxMostRecentFileloadedAtStart = checkBox(
        "CheckBoxMostRecentFileloadedAtStart", QStringLiteral("Dernie&r document ouvert ou enregistré"), QString(), start);
    CheckBoxUserFileloadedAtStart = checkBox("CheckBoxUserFileloadedAtStart", QStringLiteral("Documen&t choisi"), QString(), start);
    auto *userRow = new QHBoxLayout;
    userRow->addWidget(CheckBoxUserFileloadedAtStart);
    TBToolbarChangeUserFile = new QToolBar(start);
    TBToolbarChangeUserFile->setObjectName(QStringLiteral("TBToolbarChangeUserFile"));
    TBItemChangeUserFile = TBToolbarChangeUserFile->addAction(QStringLiteral("changer"));
    TBItemChangeUserFile->setObjectName(QStringLiteral("TBItemChangeUserFile"));
    TBItemChangeUserFile->setToolTip(QStringLiteral("changer de document"));
    connect(TBItemChangeUserFile, &QAction::triggered, this, &TFConfiguration::TBItemChangeUserFileClick);
    userRow->addWidget(TBToolbarChangeUserFile);
    userRow->addStretch(1);
    start->layout()->addWidget(CheckBoxNoFileloadedAtStart);
    start->layout()->addWidget(CheckBoxMostRecentFileloadedAtStart);
    static_cast<QVBoxLayout *>(start->layout())->addLayout(userRow);
    page->addWidget(start, 1, 0);

    QGroupBox *graph3D = group(QStringLiteral("Créer au démarrage le module graphique 3D"), p);
    CheckBoxBCreate3DGraphAtStart = checkBox("CheckBoxBCreate3DGraphAtStart", QStringLiteral("Créer le &module 3D"),
                                             QStringLiteral("Crée au démarrage le module graphique 3D"), graph3D);
    graph3D->layout()->addWidget(CheckBoxBCreate3DGraphAtStart);
    page->addWidget(graph3D, 2, 0, 1, 2);
    page->setRowStretch(3, 1);

    // clicked is not emitted by setChecked, so loading the options does not come through here. The
    // boxes share one handler, which recognises them by address. The box that brings messages back
    // has a handler of its own, since it works as a command and not as a lasting option.
    for (QCheckBox *box : {CheckBoxBANIM, CheckBoxBWINDOWSXPASPECT, CheckBoxNOTEDGEBUTTONENABLED,
                           CheckBoxBMENUICONES, CheckBoxBSAVETOOLBARCONF, CheckBoxBUSETEMPDOCFILEOPENING,
                           CheckBoxNoFileloadedAtStart, CheckBoxMostRecentFileloadedAtStart,
                           CheckBoxUserFileloadedAtStart, CheckBoxBCreate3DGraphAtStart})
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxBWINDOWSXPASPECTClick(box); });
    connect(CheckBoxReAfficherMessages, &QCheckBox::clicked, this,
            &TFConfiguration::CheckBoxReAfficherMessagesClick);
}

void TFConfiguration::buildInterpreterPage()
{
    TabSheetInterpreteur = new QWidget;
    TabSheetInterpreteur->setObjectName(QStringLiteral("TabSheetInterpreteur"));
    PageControl1->addTab(TabSheetInterpreteur, QStringLiteral("Interpréteur"));
    auto *page = new QGridLayout(TabSheetInterpreteur);
    QWidget *p = TabSheetInterpreteur;

    QGroupBox *unit = group(QStringLiteral("Z×Z=-1"), p);
    unit->layout()->addWidget(new QLabel(QStringLiteral("Nombre complexe dont le carré vaut -1"), unit));
    ComboBoxComplexNumber = new QComboBox(unit);
    ComboBoxComplexNumber->setObjectName(QStringLiteral("ComboBoxComplexNumber"));
    // The first letter of an item is the unit itself: ComboBoxComplexNumberChange takes it from
    // the text. The order counts too, because showOptions selects index 1 for "j". A reworded item
    // has to keep its letter in front.
    ComboBoxComplexNumber->addItems({QStringLiteral("i (lettre I)"), QStringLiteral("j (lettre J)")});
    ComboBoxComplexNumber->setToolTip(QStringLiteral("Lettre identifiant le nombre complexe dont le carré vaut -1."));
    unit->layout()->addWidget(ComboBoxComplexNumber);
    connect(ComboBoxComplexNumber, &QComboBox::activated, this, &TFConfiguration::ComboBoxComplexNumberChange);
    page->addWidget(unit, 0, 0);

    // The title stays empty here, as it contains the current unit; showPlacementHeading writes it,
    // and writes it again when the unit changes.
    JvGroupHeaderComplexNumberBeforeImaginary = group(QString(), p);
    JvGroupHeaderComplexNumberBeforeImaginary->setObjectName(QStringLiteral("JvGroupHeaderComplexNumberBeforeImaginary"));
    QGroupBox *placement = JvGroupHeaderComplexNumberBeforeImaginary;
    const QString placementHint = QStringLiteral("Ceci n'affecte que la sortie. En entrée, le nombre complexe ") +
                                  quoted(QStringLiteral("i")) +
                                  QStringLiteral(" peut être indifféremment placé avant ou après la partie imaginaire.");
    RadioButtonBeforeImaginary = radioButton("RadioButtonBeforeImaginary", QStringLiteral("A&vant la partie imaginaire"),
                                             placementHint, placement);
    RadioButtonAfterImaginary = radioButton("RadioButtonAfterImaginary", QStringLiteral("A&près la partie imaginaire"),
                                            placementHint, placement);
    ImageComplexNumberBefore = new QLabel(placement);
    ImageComplexNumberBefore->setObjectName(QStringLiteral("ImageComplexNumberBefore"));
    ImageComplexNumberAfter = new QLabel(placement);
    ImageComplexNumberAfter->setObjectName(QStringLiteral("ImageComplexNumberAfter"));
    for (QLabel *image : {ImageComplexNumberBefore, ImageComplexNumberAfter}) {
        // This is also the size of the canvas on which DrawComplexNumberPictures paints, so a
        // longer or taller sample would be cut off at 90 by 20 pixels.
        image->setFixedSize(90, 20);
        image->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    auto *placementGrid = new QGridLayout;
    placementGrid->addWidget(RadioButtonBeforeImaginary, 0, 0);
    placementGrid->addWidget(ImageComplexNumberBefore, 0, 1);
    placementGrid->addWidget(RadioButtonAfterImaginary, 1, 0);
    placementGrid->addWidget(ImageComplexNumberAfter, 1, 1);
    static_cast<QVBoxLayout *>(placement->layout())->addLayout(placementGrid);
    page->addWidget(placement, 0, 1);

    QGroupBox *prefixes = group(QStringLiteral("Préfixes par défaut des opérateurs mémorisés"), p);
    auto *prefixGrid = new QGridLayout;
    static_cast<QVBoxLayout *>(prefixes->layout())->addLayout(prefixGrid);
    struct PrefixRow {
        QLineEdit **Edit;
        const char *Name;
        const char *Label;
        const char *Where;
    };
    // The rows stand in display order, main window first, while prefixKinds goes by digit. Nothing
    // links the two by position, since checkPrefix finds its entry by the address of the edit; the
    // rows can be moved freely.
    const PrefixRow rows[] = {
        {&EditFGenText2, "EditFGenText2", "dans la fenêtre principale", "la fenêtre principale"},
        {&EditFGenText0, "EditFGenText0", "dans la fenêtre graphique", "la fenêtre graphique"},
        {&EditFGenText1, "EditFGenText1", "dans le clône de la fenêtre graphique",
         "le clône de la fenêtre graphique"},
    };
    int row = 0;
    for (const PrefixRow &r : rows) {
        auto *edit = new QLineEdit(prefixes);
        edit->setObjectName(QString::fromLatin1(r.Name));
        // Where and Label are narrow literals with accented letters, so they have to be read as
        // UTF-8. The object name is plain ASCII, for which fromLatin1 is enough.
        edit->setToolTip(QStringLiteral("Préfixe par défaut des fonctions/constantes mémorisées dans ") +
                         QString::fromUtf8(r.Where) + QLatin1Char('.'));
        // The form sees the keys before the edit does, which lets eventFilter take Enter and drop
        // forbidden characters.
        edit->installEventFilter(this);
        prefixGrid->addWidget(edit, row, 0);
        prefixGrid->addWidget(new QLabel(QString::fromUtf8(r.Label), prefixes), row, 1);
        *r.Edit = edit;
        ++row;
    }
    page->addWidget(prefixes, 1, 0, 1, 2);

    QGroupBox *memorising = group(QStringLiteral("Mémorisation des opérateurs"), p);
    CheckBoxBLABELANIM = checkBox(
        "CheckBoxBLABELANIM", QStringLiteral("&Animation à chaque mémorisation"),
        QStringLiteral("Lance une animation mettant en évidence la mémorisation effective de l'opéraeur concerné."),
        memorising);
    const QString autoHint =
        QStringLiteral("Mémoriser automatiquement les opérateurs définis à l'aide de l'opérateur "
                       "d'affectation. Ceci évite d'avoir à clicker sur le bouton ") +
        quoted(QStringLiteral("appareil photo")) + QLatin1Char('.');
    CheckBoxBAUTOMSAVE = checkBox("CheckBoxBAUTOMSAVE",
                                  QStringLiteral("&Mémoriser automatiquement les opérateurs définis à l'aide"),
                                  autoHint, memorising);
    memorising->layout()->addWidget(CheckBoxBLABELANIM);
    memorising->layout()->addWidget(CheckBoxBAUTOMSAVE);
    memorising->layout()->addWidget(continuation(QStringLiteral("de l'opérateur d'affectation"), autoHint, memorising));
    page->addWidget(memorising, 2, 0, 1, 2);
    page->setRowStretch(3, 1);

    for (QCheckBox *box : {CheckBoxBLABELANIM, CheckBoxBAUTOMSAVE})
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxBWINDOWSXPASPECTClick(box); });
    // Radio buttons with the same parent exclude each other by themselves, so the handler is told
    // of the button chosen and need not clear its partner. Qt also reports a click on the button
    // already chosen, which is why the costly branches of the handler compare before they redraw.
    for (QRadioButton *b : {RadioButtonBeforeImaginary, RadioButtonAfterImaginary})
        connect(b, &QRadioButton::clicked, this, [this, b] { RadioButtonClick(b); });
}

// Each pair of radio buttons has a group box of its own, and that common parent is what makes the
// pair exclusive. Two pairs placed in one box would turn into a single choice. The last row takes
// the spare height, so the boxes stay together at the top.
void TFConfiguration::buildGraphicsPage()
{
    TabSheetGraphique = new QWidget;
    TabSheetGraphique->setObjectName(QStringLiteral("TabSheetGraphique"));
    PageControl1->addTab(TabSheetGraphique, QStringLiteral("Graphiques"));
    auto *page = new QGridLayout(TabSheetGraphique);
    QWidget *p = TabSheetGraphique;

    QGroupBox *print = group(QStringLiteral("Priorité d'impression pour les graphiques 2D"), p);
    RadioButtonPRINT_QUALITY_SPEED = radioButton(
        "RadioButtonPRINT_QUALITY_SPEED", QStringLiteral("Priorité à la &vitesse d'impression"),
        QStringLiteral("Les fonctions (2D) tracées ne sont pas recalculées pour être adaptées à la "
                       "surface d'impression mais simplement ") +
            quoted(QStringLiteral("distordues")) + QLatin1Char('.'),
        print);
    RadioButtonPRINT_QUALITY_QUALITY = radioButton(
        "RadioButtonPRINT_QUALITY_QUALITY", QStringLiteral("Priorité à la &qualité d'impression"),
        QStringLiteral("Les fonctions (2D) tracées sont recalculées pour être adaptées à la surface "
                       "d'impression. Si les fonctions sont longues à tracer, le temps d'impression "
                       "peut être pénalisant."),
        print);
    print->layout()->addWidget(RadioButtonPRINT_QUALITY_SPEED);
    print->layout()->addWidget(RadioButtonPRINT_QUALITY_QUALITY);
    page->addWidget(print, 0, 0);

    QGroupBox *params = group(QStringLiteral("Paramètres"), p);
    const QString saveHint = QStringLiteral(
        "Enregister tous les paramètres (domaine, couleurs, polices, ..., arrières plans des "
        "graphiques 2D sauf si ces derniers sont des images) du ou des graphiques pour une "
        "prochaine utilisation. Si l'option est désactivée, lors d'une prochaine utilisation, les "
        "paramètres du ou des graphiques seront réinitialisés aux valeurs proposées lors de la "
        "conception de l'application.");
    CheckBoxBSAVEGRAPHPARAM = checkBox("CheckBoxBSAVEGRAPHPARAM",
                                       QStringLiteral("&Enregistrer les paramètres du ou des graphiques"),
                                       saveHint, params);
    params->layout()->addWidget(CheckBoxBSAVEGRAPHPARAM);
    params->layout()->addWidget(continuation(QStringLiteral("en sortant"), saveHint, params));
    page->addWidget(params, 0, 1);

    QGroupBox *dragging = group(QStringLiteral("Mode de déplacement des objets dessinés"), p);
    RadioButtonDRAGGINGMODE_Real = radioButton(
        "RadioButtonDRAGGINGMODE_Real", QStringLiteral("&Réel"),
        QStringLiteral("Les objets sont complètement redessinés au fur et à mesure d'un déplacement: "
                       "peut être utilisé si le processeur est suffisamment rapide."),
        dragging);
    RadioButtonDRAGGINGMODE_SemiFocused = radioButton(
        "RadioButtonDRAGGINGMODE_SemiFocused", QStringLiteral("&Classique"),
        QStringLiteral("Les objets sont dessinés de manière ") + quoted(QStringLiteral("classique")) +
            QStringLiteral(" (comme dans la plupart des logiciels fonctionnant sous Windows) au cours  "
                           "d'un déplacement: à utiliser si le processeur est lent."),
        dragging);
    RadioButtonDRAGGINGMODE_Focused = radioButton("RadioButtonDRAGGINGMODE_Focused", QStringLiteral("Rapide"),
                                                  QString(), dragging);
    RadioButtonDRAGGINGMODE_Focused->hide();
    dragging->layout()->addWidget(RadioButtonDRAGGINGMODE_Real);
    dragging->layout()->addWidget(RadioButtonDRAGGINGMODE_SemiFocused);
    dragging->layout()->addWidget(RadioButtonDRAGGINGMODE_Focused);
    page->addWidget(dragging, 1, 0);

    QGroupBox *compression = group(QStringLiteral("Compression des images"), p);
    const QString compressHint = QStringLiteral(
        "Comprimer les images du ou des graphiques pour réduire la taille du fichier de sauvegarde.");
    CheckBoxBCOMPRESSBITMAPS = checkBox("CheckBoxBCOMPRESSBITMAPS",
                                        QStringLiteral("Com&primer les images du ou des graphiques pour réduire"),
                                        compressHint, compression);
    compression->layout()->addWidget(CheckBoxBCOMPRESSBITMAPS);
    compression->layout()->addWidget(continuation(QStringLiteral("la taille du fichier de sauvegarde"),
                                                  compressHint, compression));
    page->addWidget(compression, 1, 1);

    QGroupBox *quality = group(QStringLiteral("Qualité de graphisme"), p);
    RadioButtonAntiAliasingOn = radioButton(
        "RadioButtonAntiAliasingOn", QStringLiteral("Graphisme &soigné"),
        QStringLiteral("Anti-aliasing (anti-crénelage) général et interpolation des images via "
                       "l'interface GDI+ (Graphic Device Interface +). Option à choisir si les "
                       "performances du matériel sont suffisantes."),
        quality);
    RadioButtonAntiAliasingOff = radioButton(
        "RadioButtonAntiAliasingOff", QStringLiteral("Graphisme de &base"),
        QStringLiteral("Graphisme via l'interface standard de Windows GDI (Graphic Device Interface). "
                       "Option à choisir si les performances du matériel sont insuffisantes."),
        quality);
    quality->layout()->addWidget(RadioButtonAntiAliasingOn);
    quality->layout()->addWidget(RadioButtonAntiAliasingOff);
    page->addWidget(quality, 2, 0);

    QGroupBox *optimisation = group(QStringLiteral("Optimisation du tracé des fonctions"), p);
    CheckBoxBOPTIMISEDGRAPHFUNCTIONS = checkBox(
        "CheckBoxBOPTIMISEDGRAPHFUNCTIONS", QStringLiteral("&Optimisation"),
        QStringLiteral("Les opérateurs unaires dont le résultat est constant sont remplacés par la "
                       "valeur du résultat pour limiter les temps de calcul. Option à désactiver pour "
                       "pouvoir modifier ") +
            quoted(QStringLiteral("en temps réel")) +
            QStringLiteral(" la valeur d'une constante (paramètre) associée à une fonction."),
        optimisation);
    optimisation->layout()->addWidget(CheckBoxBOPTIMISEDGRAPHFUNCTIONS);
    page->addWidget(optimisation, 2, 1);

    QGroupBox *plotting = group(QStringLiteral("Mode de tracé des fonctions pour les graphiques 2D"), p);
    RadioButtonNotDraw2DExpertMode = radioButton(
        "RadioButtonNotDraw2DExpertMode", QStringLiteral("En&seignement"),
        QStringLiteral("Quand cela est possible, les points situés au voisinage direct d'une "
                       "singularité caractérisée par un signe constant de la dérivée (ex.: "
                       "tan(pi/2)) ne sont pas joints."),
        plotting);
    RadioButtonDraw2DExpertMode = radioButton(
        "RadioButtonDraw2DExpertMode", QStringLiteral("E&xpert"),
        QStringLiteral("Tous les points des fonctions sont joints, même ceux situés au voisinage "
                       "direct d'une singularité caractérisée par un signe constant de la dérivée "
                       "(ex.: tan(pi/2))."),
        plotting);
    plotting->layout()->addWidget(RadioButtonNotDraw2DExpertMode);
    plotting->layout()->addWidget(RadioButtonDraw2DExpertMode);
    page->addWidget(plotting, 3, 0, 1, 2);
    page->setRowStretch(4, 1);

    for (QCheckBox *box : {CheckBoxBSAVEGRAPHPARAM, CheckBoxBCOMPRESSBITMAPS, CheckBoxBOPTIMISEDGRAPHFUNCTIONS})
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxBWINDOWSXPASPECTClick(box); });
    for (QRadioButton *b : {RadioButtonPRINT_QUALITY_SPEED, RadioButtonPRINT_QUALITY_QUALITY,
                            RadioButtonDRAGGINGMODE_Real, RadioButtonDRAGGINGMODE_SemiFocused,
                            RadioButtonAntiAliasingOn, RadioButtonAntiAliasingOff,
                            RadioButtonNotDraw2DExpertMode, RadioButtonDraw2DExpertMode})
        connect(b, &QRadioButton::clicked, this, [this, b] { RadioButtonClick(b); });
}

void TFConfiguration::FormCreate()
{
    PageControl1->setCurrentWidget(TabSheetApplication);
    // The texts about to be shown are the stored prefixes, which count as valid until an edit has
    // been checked.
    PrefixValid0 = PrefixValid1 = PrefixValid2 = true;
    CheckBoxReAfficherMessages->setChecked(false);
    // The box can be used only while at least one message is silenced; otherwise there is nothing
    // to bring back.
    CheckBoxReAfficherMessages->setEnabled(anyMessageSilenced());
    showOptions();
}

// Copies the options into the controls and can be called at any time after the pages are built:
// FormCreate uses it for the first display and the reset for the display of the design values. It
// changes no option.
void TFConfiguration::showOptions()
{
    const ConfOptions &o = options();
    const EvalState &e = evalState();
    // Off while the check boxes are set, so that their handler would return at once if it were
    // reached.
    Reacting = false;
    for (const BoxOption &b : plainBoxes)
        (this->*b.Box)->setChecked(o.*b.Option);
    CheckBoxBWINDOWSXPASPECT->setChecked(o.BWINDOWSXPASPECT);
    CheckBoxBWINDOWSXPASPECT->setEnabled(IsWindowsXP());
    // Without flat menus the box is shown unticked and disabled, while the stored option keeps its
    // value. A later run on a platform that has them finds the user's choice again.
    CheckBoxNOTEDGEBUTTONENABLED->setChecked(o.NOTEDGEBUTTONENABLED && FlatMenusEnabled());
    CheckBoxNOTEDGEBUTTONENABLED->setEnabled(FlatMenusEnabled());
    CheckBoxBMENUICONES->setChecked(o.BMENUICONES);
    CheckBoxBCOMPRESSBITMAPS->setChecked(o.BCOMPRESSBITMAPS);
    showStartDocument();

    // Switched on whatever it was before, so after construction this is the line that makes the
    // check boxes answer. A caller that wants the flag off has to turn it off again after this
    // call.
    Reacting = true;
    for (const PrefixKind &k : prefixKinds)
        (this->*k.Edit)->setText(o.*k.Option);
    // Any unit other than "j" is shown as the first item, "i".
    ComboBoxComplexNumber->setCurrentIndex(e.ComplexNumberString == QLatin1String("j") ? 1 : 0);
    // Qt refuses to untick the checked button of an exclusive set, so of the two calls for a pair
    // it is the one with true that settles it, whichever comes first.
    RadioButtonBeforeImaginary->setChecked(e.ComplexNumberStringBeforeImaginary);
    RadioButtonAfterImaginary->setChecked(!e.ComplexNumberStringBeforeImaginary);
    RadioButtonPRINT_QUALITY_SPEED->setChecked(o.PRINT_QUALITY == 0);
    RadioButtonPRINT_QUALITY_QUALITY->setChecked(o.PRINT_QUALITY == 1);
    RadioButtonDRAGGINGMODE_Real->setChecked(o.DRAGGINGMODE == 0);
    RadioButtonDRAGGINGMODE_SemiFocused->setChecked(o.DRAGGINGMODE == 1);
    // Anti-aliased drawing keeps the classic dragging: the mode cannot be chosen then.
    RadioButtonDRAGGINGMODE_Real->setEnabled(!o.AntiAliasingOn);
    RadioButtonDRAGGINGMODE_SemiFocused->setEnabled(!o.AntiAliasingOn);
    showPlacementHeading();
    DrawComplexNumberPictures();

    QComboBox *combos[] = {ComboBoxNMAXRECENTDOCFILE, ComboBoxNMAXRECENTOPRFILE, ComboBoxNMAXRECENTPICFILE};
    for (int i = 0; i < 3; ++i) {
        QComboBox *c = combos[i];
        // The lists are emptied first because this code runs again after a reset, and the ten
        // items would otherwise be added a second time.
        c->clear();
        for (int k = 0; k <= 9; ++k)
            c->addItem(QString(QChar(u'0' + k)));
        const int max = o.*recentKinds[i].Max;
        // The items run from "0" to "9", so an index equals the number it shows. A hidden list
        // shows 0 whatever its length is; a visible one with a length of 12 shows 9. The clamp
        // concerns the display alone, and the option stays at 12.
        c->setCurrentIndex(!(o.*recentKinds[i].Visible) ? 0 : std::clamp(max, 0, 9));
    }

    RadioButtonAntiAliasingOn->setEnabled(GdiPlusAvailable());
    RadioButtonAntiAliasingOff->setEnabled(GdiPlusAvailable());
    // Smooth drawing is shown as chosen only when it can be done. Without GDI+ the basic choice is
    // ticked and both buttons are disabled, though AntiAliasingOn keeps its stored value.
    const bool smooth = o.AntiAliasingOn && GdiPlusAvailable();
    RadioButtonAntiAliasingOn->setChecked(smooth);
    RadioButtonAntiAliasingOff->setChecked(!smooth);
    CheckBoxBOPTIMISEDGRAPHFUNCTIONS->setChecked(o.BOPTIMISEDGRAPHFUNCTIONS);
    RadioButtonDraw2DExpertMode->setChecked(o.BDRAW2DEXPERTMODE);
    RadioButtonNotDraw2DExpertMode->setChecked(!o.BDRAW2DEXPERTMODE);
    IsToBeReInitialized();
}

void TFConfiguration::showStartDocument()
{
    const ConfOptions &o = options();
    // Choice 2 is shown only while its file still exists. If the file is gone, the three boxes are
    // unticked and the "changer" bar is hidden, but the option and the recorded name stay as they
    // are.
    const bool userFile = o.FILELOADEDATSTART == 2 && !o.FILELOADEDATSTARTNAME.isEmpty() &&
                          QFileInfo(o.FILELOADEDATSTARTNAME).isFile();
    CheckBoxNoFileloadedAtStart->setChecked(o.FILELOADEDATSTART == 0);
    CheckBoxMostRecentFileloadedAtStart->setChecked(o.FILELOADEDATSTART == 1);
    CheckBoxUserFileloadedAtStart->setChecked(userFile);
    CheckBoxUserFileloadedAtStart->setToolTip(userFile ? o.FILELOADEDATSTARTNAME : QString());
    TBToolbarChangeUserFile->setVisible(userFile);
}

void TFConfiguration::showPlacementHeading()
{
    JvGroupHeaderComplexNumberBeforeImaginary->setTitle(
        QStringLiteral("Position du nombre ") + quoted(evalState().ComplexNumberString) + QStringLiteral(" en sortie"));
}

// ---------------------------------------------------------------- closing

void TFConfiguration::cmdExitClick()
{
    close();
}

void TFConfiguration::reject()
{
    // Leaving out the base call is what keeps the window open.
    if (FormCloseQuery())
        TModalForm::reject();
}

// Checks the edits once more, in their order on the screen, because a text typed without Enter has
// been neither checked nor stored. The loop does not stop at the first refusal, so each bad prefix
// gets its own message. A refused text has been replaced by the stored prefix, and the next
// attempt to close checks that one.
bool TFConfiguration::FormCloseQuery()
{
    for (QLineEdit *edit : {EditFGenText2, EditFGenText0, EditFGenText1})
        checkPrefix(edit);
    return PrefixValid0 && PrefixValid1 && PrefixValid2;
}

// ---------------------------------------------------------------- prefixes

bool TFConfiguration::checkPrefix(QLineEdit *edit)
{
    // The edit leads to its option and its flag by address. An edit that is not in the table gives
    // false and changes nothing.
    for (const PrefixKind &k : prefixKinds) {
        if (this->*k.Edit != edit)
            continue;
        const QString text = edit->text();
        QString why;
        if (PrefixNameValid(text, &why)) {
            // Stored at once, and only after the check, so a refused text does not reach the
            // options.
            options().*k.Option = text;
            this->*k.Valid = true;
        } else {
            dialogs().ShowMessage(text + QStringLiteral(" : préfixe non valide!") + QStringLiteral("\r\r") +
                                      QStringLiteral("Message de l'interpréteur: ") + quoted(why),
                                  ApplicationTitle());
            // The edit shows the stored prefix again, yet the flag is set to false: it reports on
            // the text just refused, so that a closing under way stops and the user can see what
            // was put back.
            edit->setText(options().*k.Option);
            this->*k.Valid = false;
        }
        IsToBeReInitialized();
        return this->*k.Valid;
    }
    return false;
}

void TFConfiguration::EditFGenTextKeyPress(QLineEdit *sender)
{
    // Called for Enter alone, whatever the name suggests; eventFilter deals with the other keys.
    checkPrefix(sender);
}

bool TFConfiguration::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // Anything but a key press in one of the three prefix edits goes on to the base class. The
    // cast gives null for a watched object that is not a line edit, hence the test before the
    // comparisons.
    if (event->type() != QEvent::KeyPress || !edit ||
        (edit != EditFGenText0 && edit != EditFGenText1 && edit != EditFGenText2))
        return TModalForm::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    bool taken = false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter stores the prefix and is then swallowed, so it does not travel on to the dialog.
        EditFGenTextKeyPress(edit);
        taken = true;
    } else if (key->text().size() == 1 && key->modifiers().testFlag(Qt::ControlModifier) == false) {
        // Arrows and other keys without text, and combinations with Ctrl, do not come here, so
        // moving, copying and pasting work as usual. Pasted text is therefore not filtered;
        // checkPrefix judges it later, on Enter or on closing.
        const QString c = key->text();
        // Characters no operator name may hold are dropped as they are typed, blanks too.
        if (c == QLatin1String(" "))
            taken = true;
        // The key brings a single character, so a forbidden entry of several characters cannot
        // match here and is left to checkPrefix.
        for (const QString &forbidden : operatorTable().ForbiddenNameChars)
            if (!forbidden.isEmpty() && c == forbidden)
                taken = true;
    }
    if (taken) {
        IsToBeReInitialized();
        return true;
    }
    const bool result = TModalForm::eventFilter(watched, event);
    IsToBeReInitialized();
    return result;
}

// ---------------------------------------------------------------- check boxes

void TFConfiguration::CheckBoxBWINDOWSXPASPECTClick(QCheckBox *sender)
{
    // Serves the option check boxes of the three pages, not just the one it is named after. While
    // Reacting is off the change comes from the form itself, and nothing may be stored or carried
    // out.
    if (!Reacting || !sender)
        return;
    ConfOptions &o = options();
    const bool state = sender->isChecked();
    // A plain box is finished after this loop. None of the tests that follow matches it, and
    // control goes straight to the refresh of the reset button.
    for (const BoxOption &b : plainBoxes)
        if (this->*b.Box == sender)
            o.*b.Option = state;
    if (sender == CheckBoxBWINDOWSXPASPECT) {
        // Stored before the rename, because RenameManifest overwrites both the option and the box
        // when the file cannot be renamed. The other order would lose that correction.
        o.BWINDOWSXPASPECT = state;
        RenameManifest(state);
    } else if (sender == CheckBoxNOTEDGEBUTTONENABLED) {
        // No tool bar of this platform draws edged items: the option is all there is.
        if (sender->isEnabled())
            o.NOTEDGEBUTTONENABLED = state;
    } else if (sender == CheckBoxBMENUICONES) {
        // The display mode is changed only when the option really changes. ChangeMenusDisplayMode
        // takes the opposite of the option: icons on means passing false.
        if (state != o.BMENUICONES) {
            o.BMENUICONES = state;
            ChangeMenusDisplayMode(!state);
        }
    } else if (sender == CheckBoxBCOMPRESSBITMAPS) {
        o.BCOMPRESSBITMAPS = state;
        // Using the box settles the matter of compression, so the flag is cleared whether the box
        // was ticked or unticked.
        documentState().AskPictureCompression = false;
    } else if (sender == CheckBoxNoFileloadedAtStart) {
        if (state || o.FILELOADEDATSTART == 0)
            setStartChoice(0); // unchecking the choice "none" checks it again
    } else if (sender == CheckBoxMostRecentFileloadedAtStart) {
        // Ticking makes this the choice. Unticking it while it is the standing choice falls back
        // to 0, so that "none" is ticked in its place.
        if (state)
            setStartChoice(1);
        else if (o.FILELOADEDATSTART == 1)
            setStartChoice(0);
    } else if (sender == CheckBoxUserFileloadedAtStart) {
        if (state) {
            // The tick is taken back while the file dialog is open, because no document has been
            // chosen yet. startDocumentChosen sets it again; a cancelled dialog gives choice 0,
            // even if "most recent" was the choice before. Reacting stays off until the boxes
            // agree with the outcome.
            Reacting = false;
            sender->setChecked(false);
            QString name;
            if (ChooseStartDocument(name))
                startDocumentChosen(name);
            else
                setStartChoice(0);
            Reacting = true;
        } else if (o.FILELOADEDATSTART == 2) {
            setStartChoice(0);
        }
    }
    IsToBeReInitialized();
}

// Stores the choice and makes the three boxes agree with it: 0 for none, 1 for the most recent
// document, 2 for a chosen one. Leaving choice 2 also hides the "changer" bar. For choice 2 the
// bar is left to startDocumentChosen, which has the file name to go with it.
void TFConfiguration::setStartChoice(int choice)
{
    options().FILELOADEDATSTART = static_cast<unsigned char>(choice);
    CheckBoxNoFileloadedAtStart->setChecked(choice == 0);
    CheckBoxMostRecentFileloadedAtStart->setChecked(choice == 1);
    CheckBoxUserFileloadedAtStart->setChecked(choice == 2);
    if (choice != 2)
        TBToolbarChangeUserFile->setVisible(false);
}

// Expects ChooseStartDocument to have recorded the name already; what is left is the choice and
// its display.
void TFConfiguration::startDocumentChosen(const QString &fileName)
{
    setStartChoice(2);
    CheckBoxUserFileloadedAtStart->setToolTip(fileName);
    TBToolbarChangeUserFile->setVisible(true);
}

void TFConfiguration::TBItemChangeUserFileClick()
{
    QString name;
    // A cancelled or refused selection leaves the former document, its tool tip and the choice as
    // they were.
    if (!ChooseStartDocument(name))
        return;
    // The former value is put back rather than true, so that a call made while the flag is off
    // does not switch it on.
    const bool wasReacting = Reacting;
    Reacting = false;
    startDocumentChosen(name);
    Reacting = wasReacting;
    IsToBeReInitialized();
}

// Gives true only for an acceptable document, whose name is then both recorded in the options and
// handed to the caller. On false neither fileName nor the options have been touched, so the caller
// decides what a cancelled selection means.
bool TFConfiguration::ChooseStartDocument(QString &fileName)
{
    ConfOptions &o = options();
    QFileDialog dialog(this, QStringLiteral("Choix d'un fichier Jorvane..."));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("jdf"));
    dialog.setSizeGripEnabled(true);
    dialog.setNameFilter(QStringLiteral("Documents au format Jorvane (*.jdf)"));
    if (!o.FILELOADEDATSTARTNAME.isEmpty()) {
        // The dialog starts from the recorded document. The folder and the file are tested
        // separately: if the file has been deleted but its folder remains, the dialog still opens
        // there, with nothing selected.
        const QFileInfo recorded(o.FILELOADEDATSTARTNAME);
        if (recorded.absoluteDir().exists())
            dialog.setDirectory(recorded.absolutePath());
        if (recorded.isFile())
            dialog.selectFile(recorded.absoluteFilePath());
    } else {
        const DirectoriesState &d = directories();
        // The documents folder is proposed only while no file of any kind has been used. After
        // that, or if the folder is missing, the dialog keeps its own starting place.
        const bool noFileYet = std::all_of(d.LastUsedFile.begin(), d.LastUsedFile.end(),
                                           [](const QString &f) { return f.isEmpty(); });
        const QString documents = d.Folders[static_cast<int>(FileKind::Documents)];
        if (noFileYet && !documents.isEmpty() && QFileInfo(documents).isDir())
            dialog.setDirectory(documents);
    }
    if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // The name is checked again whatever the dialog's filter let through. "essai.jdf" passes;
    // "essai.JDF" is refused because the comparison respects case, and ".jdf" alone because it has
    // no name before the extension.
    const QString name = dialog.selectedFiles().front();
    const QFileInfo info(name);
    // Only an existing document with exactly the extension ".jdf" counts.
    if (name.isEmpty() || info.fileName() == QLatin1String(".jdf") || !name.endsWith(QLatin1String(".jdf")) ||
        !info.isFile())
        return false;
    o.FILELOADEDATSTARTNAME = name;
    fileName = name;
    return true;
}

void TFConfiguration::CheckBoxReAfficherMessagesClick()
{
    ConfOptions &o = options();
    // Ticking gives the command and unticking does nothing. MessagesReshown lets the flags be
    // cleared once; the box is then disabled with its tick in place, to show that it has been
    // done.
    if (o.MessagesReshown || !CheckBoxReAfficherMessages->isChecked())
        return;
    o.MessagesReshown = true;
    ResetDontShowAgainFlags();
    CheckBoxReAfficherMessages->setEnabled(false);
}

// ---------------------------------------------------------------- Windows look

void TFConfiguration::RenameManifest(bool on, const QString &folder)
{
    // An empty folder stands for the program's own. Both names are joined to the same folder, so
    // the file is renamed in place and not moved.
    const QString dir = folder.isEmpty() ? ProgramFolder() : folder;
    const QString manifest = QStringLiteral("Jorvane2.1.exe.manifest");
    const QString aside = QStringLiteral("Jorvane2.1.exe.manifest_back");
    // The name of the file is the switch. Turning the look on renames
    // "Jorvane2.1.exe.manifest_back" to "Jorvane2.1.exe.manifest"; turning it off does the
    // reverse.
    const QString from = QDir(dir).filePath(on ? aside : manifest);
    const QString to = QDir(dir).filePath(on ? manifest : aside);
    // The same two names without their folder, for the messages: x is the file that should be
    // there and y the name it should receive.
    const QString x = on ? aside : manifest, y = on ? manifest : aside;
    const auto namedPart = [](const QString &text, const QString &name, bool period) {
        return text + QStringLiteral(" \"") + name + (period ? QStringLiteral("\". ") : QStringLiteral("\" "));
    };
    QString message;
    // The value the option takes if a message has to be shown. A rename that fails leaves the
    // files as they were, so the result is the opposite of what was asked; a source file that is
    // missing gives false in both directions.
    bool result = on;
    if (QFileInfo(from).isFile()) {
        // QFile::rename does not overwrite: a file that already bears the new name makes it fail,
        // one of the two causes the message mentions.
        if (!QFile::rename(from, to)) {
            message = namedPart(QStringLiteral("Le fichier"), x, false) + QLatin1Char('\r') +
                      namedPart(QStringLiteral("ne peut être renommé en"), y, true) + QStringLiteral("\r\r") +
                      QStringLiteral("L'application n'y est pas autorisée.") + QLatin1Char('\r') +
                      namedPart(QStringLiteral("Un fichier nommé"), y, false) + QStringLiteral("existe peut-etre déjà.");
            result = !on;
        }
    } else {
        message = namedPart(QStringLiteral("Le fichier nommé"), x, false) + QStringLiteral("n'existe pas.") +
                  QLatin1Char('\r') + namedPart(QStringLiteral("Impossible donc de le renommer en"), y, true) +
                  QStringLiteral("\r\r") +
                  QStringLiteral("Veuillez placer le fichier manquant ou le fichier renommé dans le répertoire contenant ") +
                  QStringLiteral("Jorvane2.1") + QStringLiteral(".exe") + QLatin1Char('\r') +
                  (on ? QStringLiteral("pour pouvoir bénéficier de l'aspect Windows XP.")
                      : QStringLiteral("pour pouvoir bénéficier plus tard de l'aspect Windows XP."));
        result = false;
    }
    // No message means that the rename was done, and the option the caller stored beforehand
    // stands.
    if (message.isEmpty())
        return;
    dialogs().ShowMessage(message, ApplicationTitle());
    options().BWINDOWSXPASPECT = result;
    const bool wasReacting = Reacting;
    // The box may change here, and with the flag on its handler could start a rename in the other
    // direction.
    Reacting = false;
    CheckBoxBWINDOWSXPASPECT->setChecked(result);
    Reacting = wasReacting;
}

// ---------------------------------------------------------------- imaginary unit

void TFConfiguration::ComboBoxComplexNumberChange()
{
    const QString item = ComboBoxComplexNumber->currentText();
    if (item.isEmpty())
        return;
    // Has to be stored first, since applyImaginaryUnit takes the unit from evalState and not from
    // an argument.
    evalState().ComplexNumberString = item.left(1);
    applyImaginaryUnit();
    IsToBeReInitialized();
}

// Carries a changed unit to whatever displays or reads it. The combo box and the reset both call
// it, after they have stored the new letter.
void TFConfiguration::applyImaginaryUnit()
{
    const QString &unit = evalState().ComplexNumberString;
    // The calculator's button and its last result are updated only if that window exists; the
    // lexer and this form follow in either case.
    if (TForm1 *calc = Form1()) {
        if (auto *button = calc->findChild<QPushButton *>(QStringLiteral("ButtonComplexNumber")))
            button->setText(unit);
        // The last x/y result was written with the former unit: the next one is shown again.
        calc->LastQuickOperation.clear();
    }
    NumberAlphabetPieces(); // the lexer's alphabet, rebuilt for the new unit
    DrawComplexNumberPictures();
    showPlacementHeading();
}

// Paints the two samples beside the placement buttons: "1,74-3,14i" for after and "1,74-i3,14" for
// before. The placement in force gets the colours used for results, the other is black on the
// window colour. The unit, the placement and the colours are read afresh, so a caller stores its
// change first and then calls this.
void TFConfiguration::DrawComplexNumberPictures()
{
    QFont font = this->font();
    // The font of the expression field is the starting point. Family, size and smoothing are then
    // replaced, so only its other traits, such as bold, carry over.
    if (TForm1 *calc = Form1(); calc && calc->RichEditExpression_)
        font = calc->RichEditExpression_->font();
    font.setFamily(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const QString unit = evalState().ComplexNumberString;
    const bool before = evalState().ComplexNumberStringBeforeImaginary;
    const TextOptions &t = textOptions();
    const QColor windowColour = palette().color(QPalette::Window);

    struct Picture {
        QLabel *Control;
        QImage *Image;
        bool Before;
    };
    const Picture pictures[] = {{ImageComplexNumberAfter, &PictureComplexNumberAfter, false},
                                {ImageComplexNumberBefore, &PictureComplexNumberBefore, true}};
    for (const Picture &pic : pictures) {
        const QStringList pieces = pic.Before
                                       ? QStringList{QStringLiteral("1,74"), QStringLiteral("-"), unit, QStringLiteral("3,14")}
                                       : QStringList{QStringLiteral("1,74"), QStringLiteral("-"), QStringLiteral("3,14"), unit};
        const bool chosen = pic.Before == before;
        // An image without width or height would be null and could not be painted on, hence the
        // minimum of one pixel each way.
        QImage image(pic.Control->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image.fill(chosen ? ColorFromColorInt(t.COLBKG_ANA) : windowColour);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setBackgroundMode(Qt::TransparentMode);
        int left = 1;
        QRect last;
        for (const QString &piece : pieces) {
            // Black is kept for the placement that is not in force. In the other sample the unit
            // takes the imaginary colour, and the two numbers and the minus sign take the real
            // one.
            QColor colour = Qt::black;
            if (chosen)
                colour = ColorFromColorInt(piece == unit ? t.COLTXT_ANAIMVAL : t.COLTXT_ANAREVAL);
            painter.setPen(colour);
            const QRect rect(left, 0, metrics.horizontalAdvance(piece), metrics.height());
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, piece);
            last = rect;
            // QRect::right() is left + width - 1, so the next piece starts directly after this
            // one: a piece at 1 that is 20 wide has its right edge at 20, and the next begins at
            // 21.
            left = rect.right() + 1;
        }
        // Painting has to end before the image is copied. The copy is cropped to the text with a
        // margin of one pixel: right() + 2 is a width, so it takes the columns up to right() + 1,
        // and std::min keeps it within the canvas.
        painter.end();
        *pic.Image = image.copy(0, 0, std::min(image.width(), last.right() + 2),
                                std::min(image.height(), last.bottom() + 2));
        pic.Control->setPixmap(QPixmap::fromImage(*pic.Image));
    }
}

// ---------------------------------------------------------------- recent files

void TFConfiguration::ComboBoxNBMAXRECENTFILEChange(QComboBox *sender)
{
    // Same order as recentKinds, so the position of the sender in this array leads to its options
    // and to the calculator's list.
    QComboBox *combos[] = {ComboBoxNMAXRECENTDOCFILE, ComboBoxNMAXRECENTOPRFILE, ComboBoxNMAXRECENTPICFILE};
    ConfOptions &o = options();
    for (int i = 0; i < 3; ++i) {
        if (combos[i] != sender)
            continue;
        bool ok = false;
        const int count = sender->currentText().toInt(&ok);
        // A text that is not a number leaves the options and the lists untouched.
        if (!ok)
            return;
        if (count < 1) {
            // Hidden, the list keeps its length for the day it shows again.
            o.*recentKinds[i].Visible = false;
        } else {
            // A choice of 4 shows the list, records 4 and shortens or extends the calculator's
            // list at once. Without a calculator window the option alone is set.
            o.*recentKinds[i].Visible = true;
            o.*recentKinds[i].Max = count;
            if (TRecentFileList *list = calculatorList(i))
                list->SetMaxCount(count);
        }
    }
    showRecentLists();
    IsToBeReInitialized();
}

// Brings the menus in line with the Visible options. Both the change of a combo box and the reset
// end up here, after the options have been stored.
void TFConfiguration::showRecentLists()
{
    const ConfOptions &o = options();
    for (QWidget *w : recentListWindows()) {
        for (const RecentListKind &k : recentKinds) {
            const bool visible = o.*k.Visible;
            // Items are found by object name, since the calculator and the 2D windows are
            // different classes. A window without such an item gives null and is passed over;
            // renaming an item in a window would silently cut it off from this option.
            if (auto *item = w->findChild<QAction *>(QString::fromLatin1(k.VisibleItem)))
                item->setChecked(visible);
            if (auto *list = w->findChild<TRecentFileListItem *>(QString::fromLatin1(k.ListItem)))
                list->SetVisible(visible);
        }
    }
}

// ---------------------------------------------------------------- radio buttons

void TFConfiguration::RadioButtonClick(QRadioButton *sender)
{
    // The numbers stored here must agree with those showOptions reads: PRINT_QUALITY is 0 for
    // speed and 1 for quality, DRAGGINGMODE is 0 for real and 1 for classic.
    ConfOptions &o = options();
    EvalState &e = evalState();
    if (sender == RadioButtonBeforeImaginary || sender == RadioButtonAfterImaginary) {
        e.ComplexNumberStringBeforeImaginary = sender == RadioButtonBeforeImaginary;
        // The last x/y result was written with the former placement.
        if (TForm1 *calc = Form1())
            calc->LastQuickOperation.clear();
    } else if (sender == RadioButtonPRINT_QUALITY_SPEED) {
        o.PRINT_QUALITY = 0;
    } else if (sender == RadioButtonPRINT_QUALITY_QUALITY) {
        o.PRINT_QUALITY = 1;
    } else if (sender == RadioButtonDRAGGINGMODE_Real) {
        o.DRAGGINGMODE = 0;
    } else if (sender == RadioButtonDRAGGINGMODE_SemiFocused) {
        o.DRAGGINGMODE = 1;
    } else if (sender == RadioButtonAntiAliasingOn) {
        // Skipped when smoothing is already on, so that a second click on the same button does not
        // redraw the graphs for nothing.
        if (!o.AntiAliasingOn) {
            o.AntiAliasingOn = true;
            RadioButtonDRAGGINGMODE_Real->setEnabled(false);
            RadioButtonDRAGGINGMODE_SemiFocused->setEnabled(true);
            RadioButtonDRAGGINGMODE_SemiFocused->setChecked(true);
            // setChecked does not emit clicked, so ticking the classic button does not pass
            // through this handler, and the mode has to be stored by hand. This is done before the
            // graphs are redrawn.
            o.DRAGGINGMODE = 1;
            RedrawAllGraphs();
        }
    } else if (sender == RadioButtonAntiAliasingOff) {
        if (o.AntiAliasingOn) {
            o.AntiAliasingOn = false;
            RedrawAllGraphs();
        }
        // Basic drawing gives the choice of dragging mode back but does not change it: a mode set
        // to 1 when smoothing was turned on stays 1 until the user picks another.
        RadioButtonDRAGGINGMODE_Real->setEnabled(true);
        RadioButtonDRAGGINGMODE_SemiFocused->setEnabled(true);
    } else if (sender == RadioButtonDraw2DExpertMode || sender == RadioButtonNotDraw2DExpertMode) {
        const bool expert = sender == RadioButtonDraw2DExpertMode;
        if (expert != o.BDRAW2DEXPERTMODE) {
            o.BDRAW2DEXPERTMODE = expert;
            RedrawAllGraphs();
        }
    }
    // Comes after the branches, because the pictures read the placement from evalState, where it
    // has just been stored.
    DrawComplexNumberPictures();
    IsToBeReInitialized();
}

// Redraws the main 2D window and its clone, if they exist, after a change of drawing quality or
// plotting mode. The 3D windows are not concerned.
void TFConfiguration::RedrawAllGraphs()
{
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()}) {
        if (!w)
            continue;
        TGraphObjectTables &tables = w->ObjectTables();
        // The tables can hold null entries, hence the tests. Pictures and texts are marked as
        // having a changed background before Redraw is called, so that the marks are in place when
        // the window draws them.
        for (auto &object : tables.BitMapObjects)
            if (object)
                object->SetFBkgHasChanged(true);
        for (auto &text : tables.TextObjects)
            if (text)
                text->FBkgHasChanged = true;
        w->Redraw();
    }
}

// ---------------------------------------------------------------- reset

bool TFConfiguration::ToBeReInitialized() const
{
    const ConfOptions &o = options();
    const EvalState &e = evalState();
    // Freshly constructed objects supply the design values, so there is no second list of defaults
    // to maintain. An option added to this window has to be added here and in
    // reinitialisertousClick, or the button will neither notice nor reset it.
    const ConfOptions d;
    const EvalState de;
    // FILELOADEDATSTARTNAME is not compared: a recorded name without choice 2 does not count as a
    // changed option.
    bool differs = o.BANIM != d.BANIM || o.BLABELANIM != d.BLABELANIM || o.BMENUICONES != d.BMENUICONES ||
                   o.BSAVETOOLBARCONF != d.BSAVETOOLBARCONF || o.BAUTOMSAVE != d.BAUTOMSAVE ||
                   o.BSAVEGRAPHPARAM != d.BSAVEGRAPHPARAM || o.BCOMPRESSBITMAPS != d.BCOMPRESSBITMAPS ||
                   o.FGenText0 != d.FGenText0 || o.FGenText1 != d.FGenText1 || o.FGenText2 != d.FGenText2 ||
                   e.ComplexNumberString != de.ComplexNumberString ||
                   e.ComplexNumberStringBeforeImaginary != de.ComplexNumberStringBeforeImaginary ||
                   o.PRINT_QUALITY != d.PRINT_QUALITY || o.DRAGGINGMODE != d.DRAGGINGMODE ||
                   o.BUSETEMPDOCFILEOPENING != d.BUSETEMPDOCFILEOPENING ||
                   o.BOPTIMISEDGRAPHFUNCTIONS != d.BOPTIMISEDGRAPHFUNCTIONS ||
                   o.FILELOADEDATSTART != d.FILELOADEDATSTART ||
                   o.BCREATE3DGRAPHATSTART != d.BCREATE3DGRAPHATSTART ||
                   o.BDRAW2DEXPERTMODE != d.BDRAW2DEXPERTMODE;
    // Length and visibility both count: a list hidden by choosing 0 differs through Visible, even
    // though its length still has the design value.
    for (const RecentListKind &k : recentKinds)
        differs = differs || o.*k.Max != d.*k.Max || o.*k.Visible != d.*k.Visible;
    // The look options count only where the platform has them; elsewhere nothing can change them.
    if (IsWindowsXP())
        differs = differs || o.BWINDOWSXPASPECT != d.BWINDOWSXPASPECT;
    if (FlatMenusEnabled())
        differs = differs || o.NOTEDGEBUTTONENABLED != d.NOTEDGEBUTTONENABLED;
    if (GdiPlusAvailable())
        differs = differs || o.AntiAliasingOn != d.AntiAliasingOn;
    return differs;
}

void TFConfiguration::IsToBeReInitialized()
{
    // Reads the stored options and not the controls, so a handler has to store its value before it
    // calls this.
    reinitialisertous->setEnabled(ToBeReInitialized());
}

// Works in two stages: the options are first set back as a whole, then the effects are carried
// out, and the controls are reloaded from the result. The handlers do not run, because the form
// changes the options directly.
void TFConfiguration::reinitialisertousClick()
{
    ConfOptions &o = options();
    EvalState &e = evalState();
    const ConfOptions d;
    const EvalState de;
    // The differences have to be noted now. Once the options are overwritten, nothing would show
    // which effects are still due.
    const bool redraw = o.BDRAW2DEXPERTMODE != d.BDRAW2DEXPERTMODE ||
                        (GdiPlusAvailable() && o.AntiAliasingOn != d.AntiAliasingOn);
    const bool menus = o.BMENUICONES != d.BMENUICONES;
    const bool unit = e.ComplexNumberString != de.ComplexNumberString;
    const bool placement = e.ComplexNumberStringBeforeImaginary != de.ComplexNumberStringBeforeImaginary;
    const bool look = IsWindowsXP() && o.BWINDOWSXPASPECT != d.BWINDOWSXPASPECT;
    if (o.BCOMPRESSBITMAPS != d.BCOMPRESSBITMAPS)
        documentState().AskPictureCompression = false; // as a click on its box would

    for (const BoxOption &b : plainBoxes)
        o.*b.Option = d.*b.Option;
    o.BMENUICONES = d.BMENUICONES;
    o.BCOMPRESSBITMAPS = d.BCOMPRESSBITMAPS;
    // Options the platform does not offer keep their stored value, in line with ToBeReInitialized,
    // which does not count them either.
    if (IsWindowsXP())
        o.BWINDOWSXPASPECT = d.BWINDOWSXPASPECT;
    if (FlatMenusEnabled())
        o.NOTEDGEBUTTONENABLED = d.NOTEDGEBUTTONENABLED;
    // The design prefixes count as valid, so a refusal that came before is forgotten. The edits
    // receive the texts later, through showOptions.
    for (const PrefixKind &k : prefixKinds) {
        o.*k.Option = d.*k.Option;
        this->*k.Valid = true;
    }
    e.ComplexNumberString = de.ComplexNumberString;
    e.ComplexNumberStringBeforeImaginary = de.ComplexNumberStringBeforeImaginary;
    o.PRINT_QUALITY = d.PRINT_QUALITY;
    o.DRAGGINGMODE = d.DRAGGINGMODE;
    for (const RecentListKind &k : recentKinds) {
        o.*k.Max = d.*k.Max;
        o.*k.Visible = d.*k.Visible;
    }
    if (GdiPlusAvailable())
        o.AntiAliasingOn = d.AntiAliasingOn;
    // Only the choice is reset. The recorded name remains, and the file dialog will start from it
    // the next time a document is chosen.
    o.FILELOADEDATSTART = d.FILELOADEDATSTART;
    o.BDRAW2DEXPERTMODE = d.BDRAW2DEXPERTMODE;

    // The effects, as if each change had been made by hand.
    if (menus)
        ChangeMenusDisplayMode(!o.BMENUICONES);
    // This may set BWINDOWSXPASPECT to another value if the file cannot be renamed, so it has to
    // come before showOptions, which then shows the real outcome.
    if (look)
        RenameManifest(o.BWINDOWSXPASPECT);
    // applyImaginaryUnit clears the last result itself, so a changed placement needs attention
    // only when the unit stayed the same. The heading and the pictures are brought up to date by
    // showOptions in either case.
    if (unit)
        applyImaginaryUnit();
    else if (placement)
        if (TForm1 *calc = Form1())
            calc->LastQuickOperation.clear();
    // The calculator's lists hold their own maximum, so the restored lengths have to be passed on
    // to them. A missing calculator window gives null here.
    for (int i = 0; i < 3; ++i)
        if (TRecentFileList *list = calculatorList(i))
            list->SetMaxCount(o.*recentKinds[i].Max);
    showRecentLists();
    showOptions(); // ends with Reacting on and the reset button off
    CheckBoxUserFileloadedAtStart->setToolTip(QString());
    TBToolbarChangeUserFile->setVisible(false);
    // Left until the options and the controls are settled, so that the graphs are drawn once, with
    // the final values.
    if (redraw)
        RedrawAllGraphs();
    IsToBeReInitialized();
}

// ---------------------------------------------------------------- running

void RunConfiguration(QWidget *owner)
{
    // One form at a time: a call made while the window is open does nothing.
    if (FConfiguration())
        return;
    std::unique_ptr<TFConfiguration> form;
    // A standard exception thrown while the form is built is reported as a lack of memory.
    // instance() has not been set at that point, so a later call can try again.
    try {
        form = std::make_unique<TFConfiguration>(owner);
    } catch (const std::exception &) {
        form.reset();
        ShowMessageReset(outOfMemoryText());
        return;
    }
    // Centred on the screen of its owner.
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // Without a screen the form is shown at its default position.
    if (screen) {
        // The size must be settled before the position is worked out from it. With an area of 1920
        // by 1040 at the origin and a form of 600 by 400, the centre is (959, 519) and the form
        // goes to (659, 319).
        form->adjustSize();
        const QRect area = screen->availableGeometry();
        form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
    }
    // The form is destroyed when the function ends after the modal run, and its destructor clears
    // the record that the test at the top relies on.
    form->ShowModal();
}

} // namespace jorvane
