// The three pages of the "Autres options" dialog: their controls, captions, hints and the
// handlers each control calls.
#include "calculator/windows/configurationwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/text/textutils.h"
#include "controls/widgets/storedtext.h"

namespace jorvane {

namespace {

// Puts straight double quotes around a word inside a caption or hint, so the long literals need no
// escaped quotes.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The box gets a parent but no place in a layout: the caller adds it, and the order of those calls
// decides where it appears. An ampersand in the caption marks the keyboard shortcut letter, and an
// empty hint means no tooltip.
QCheckBox *checkBox(const char *name, const QString &caption, const QString &hint, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(hint);
    return box;
}

// Radio buttons with the same parent exclude one another in Qt, so the parent passed here also
// defines the set of choices. Two independent choices therefore need two group boxes.
QRadioButton *radioButton(const char *name, const QString &caption, const QString &hint,
                          QWidget *parent)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    return button;
}

// The layout constructor installs itself on the box, which is why its result is not kept. Callers
// reach it through layout(), and their casts to QVBoxLayout hold only as long as this function
// creates that type.
QGroupBox *group(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    new QVBoxLayout(box);
    return box;
}

// A label continuing a check box's caption on the next line, indented under its text.
QLabel *continuation(const QString &text, const QString &hint, QWidget *parent)
{
    // A check box caption does not wrap, so a long one is split in two widgets. The label is not
    // wired to the box: a click on this second line does not toggle it. Callers pass the hint of
    // the box again so that both lines show a matching tooltip.
    auto *label = new QLabel(text, parent);
    label->setToolTip(hint);
    label->setIndent(20);
    return label;
}

} // namespace

// Builds the first group of settings as a grid: recent files and start-up document on the left,
// the miscellaneous options on the right, the 3D module below. PageControl1 must exist before the
// call. No box is checked and no combo is filled here; the method only creates the controls and
// connects them.
void TFConfiguration::buildApplicationPage()
{
    // Created without a parent because addTab below hands the page over to the tab widget, which
    // then owns it and, through it, the controls.
    TabSheetApplication = new QWidget;
    TabSheetApplication->setObjectName(QStringLiteral("TabSheetApplication"));
    PageControl1->addTab(TabSheetApplication, QStringLiteral("Application"));
    auto *page = new QGridLayout(TabSheetApplication);
    QWidget *p = TabSheetApplication;

    QGroupBox *recent = group(QStringLiteral("Nombre max. de fichiers récents à afficher"), p);
    auto *recentGrid = new QGridLayout;
    // The cast is needed because addLayout belongs to QBoxLayout, not to the QLayout that layout()
    // returns.
    static_cast<QVBoxLayout *>(recent->layout())->addLayout(recentGrid);
    const std::pair<const char *, QString> combos[] = {
        {"ComboBoxNMAXRECENTDOCFILE", QStringLiteral("&Documents au format Jorvane")},
        {"ComboBoxNMAXRECENTOPRFILE", QStringLiteral("Fichiers d'&opérateurs")},
        {"ComboBoxNMAXRECENTPICFILE", QStringLiteral("Fichiers &image")},
    };
    // Runs parallel to the combos table: entry i receives the combo that is named and labelled by
    // entry i there. A new line must go into both arrays at the same position, and the loop bound
    // of 3 must grow with them.
    QComboBox **targets[] = {&ComboBoxNMAXRECENTDOCFILE, &ComboBoxNMAXRECENTOPRFILE,
                             &ComboBoxNMAXRECENTPICFILE};
    for (int i = 0; i < 3; ++i) {
        auto *combo = new QComboBox(recent);
        combo->setObjectName(QString::fromLatin1(combos[i].first));
        auto *label = new QLabel(combos[i].second, recent);
        // The buddy makes the shortcut letter of the label move the focus to the combo; without it
        // the ampersand would have no target.
        label->setBuddy(combo);
        recentGrid->addWidget(label, i, 0);
        recentGrid->addWidget(combo, i, 1);
        *targets[i] = combo;
        // The activated signal comes from a choice by the user, not from setCurrentIndex, so
        // setting the combo from code does not run the handler. The pointer is captured by value,
        // which lets one handler serve the three combos and still know which one was used.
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
    // The caption carries the ampersand inside the quotes, so P is the shortcut letter. The hint
    // repeats the word without it, because a tooltip would show the ampersand as plain text.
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
    // The %1 is filled twice, to suit the caption line it belongs to: with "Jorvane" the hint
    // reads "d'un document Jorvane", with "au format Jorvane" it reads "d'un document au format
    // Jorvane".
    const QString recoveryHint = QStringLiteral(
        "Crée un fichier de récupération du travail en cours lors de l'ouverture d'un document "
        "%1 (si le travail en cours n'a pas été sauvegardé). Ceci permet de récupérer "
        "automatiquement le travail en cours dans le cas où un problème survient lors de "
        "l'ouverture du document.");
    // The caption stops in mid-sentence; the continuation label added further down completes it.
    CheckBoxBUSETEMPDOCFILEOPENING = checkBox(
        "CheckBoxBUSETEMPDOCFILEOPENING",
        QStringLiteral("&Créer un fichier de récupération du travail en cours lors de"),
        recoveryHint.arg(QStringLiteral("Jorvane")), misc);
    CheckBoxReAfficherMessages = checkBox(
        "CheckBoxReAfficherMessages", QStringLiteral("Réa&fficher les messages (tous)"),
        QStringLiteral("Réafficher tous les messages de confirmation ou d'information."), misc);
    // The order of this list is the order on the screen. The recovery file box has to stay last,
    // since its continuation label is added straight after the loop; the box that shows the
    // messages again is left out here and follows that label.
    for (QWidget *w : {static_cast<QWidget *>(CheckBoxBANIM), static_cast<QWidget *>(CheckBoxBWINDOWSXPASPECT),
                       static_cast<QWidget *>(CheckBoxNOTEDGEBUTTONENABLED),
                       static_cast<QWidget *>(CheckBoxBMENUICONES),
                       static_cast<QWidget *>(CheckBoxBSAVETOOLBARCONF),
                       static_cast<QWidget *>(CheckBoxBUSETEMPDOCFILEOPENING)})
        m->addWidget(w);
    m->addWidget(continuation(QStringLiteral("l'ouverture d'un document au format Jorvane"),
                              recoveryHint.arg(QStringLiteral("au format Jorvane")), misc));
    m->addWidget(CheckBoxReAfficherMessages);
    // Spans rows 0 and 1 of the right column, beside the two groups of the left column.
    page->addWidget(misc, 0, 1, 2, 1);

    QGroupBox *start = group(QStringLiteral("Charger au démarrage un document Jorvane"), p);
    // Unlike radio buttons, check boxes do not exclude one another in Qt. The group box alone
    // therefore does not limit the user to one of the three start-up choices; the click handler is
    // told which box was used.
    CheckBoxNoFileloadedAtStart = checkBox("CheckBoxNoFileloadedAtStart", QStringLiteral("Aucu&n"), QString(), start);
    CheckBoxMostRecentFileloadedAtStart = checkBox(
        "CheckBoxMostRecentFileloadedAtStart", QStringLiteral("Dernie&r document ouvert ou enregistré"), QString(), start);
    CheckBoxUserFileloadedAtStart = checkBox("CheckBoxUserFileloadedAtStart", QStringLiteral("Documen&t choisi"), QString(), start);
    auto *userRow = new QHBoxLayout;
    userRow->addWidget(CheckBoxUserFileloadedAtStart);
    // The tool bar gives the "changer" command a flat button beside its check box. The action is
    // created by the bar and belongs to it, so it needs no release of its own.
    TBToolbarChangeUserFile = new QToolBar(start);
    TBToolbarChangeUserFile->setObjectName(QStringLiteral("TBToolbarChangeUserFile"));
    TBItemChangeUserFile = TBToolbarChangeUserFile->addAction(QStringLiteral("changer"));
    TBItemChangeUserFile->setObjectName(QStringLiteral("TBItemChangeUserFile"));
    TBItemChangeUserFile->setToolTip(QStringLiteral("changer de document"));
    connect(TBItemChangeUserFile, &QAction::triggered, this, &TFConfiguration::TBItemChangeUserFileClick);
    userRow->addWidget(TBToolbarChangeUserFile);
    // The stretch takes up the spare width and keeps the command next to the check box instead of
    // at the far edge.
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
    // Row 3 holds no widget. Giving it the stretch lets it take the spare height, so the groups
    // above keep their natural size when the dialog is taller than this page.
    page->setRowStretch(3, 1);

    // One handler serves these boxes and gets the clicked one as its argument, despite being named
    // after a single box. The clicked signal is used rather than toggled: setChecked from code
    // does not emit it, so filling the page from stored settings does not count as a change by the
    // user.
    for (QCheckBox *box : {CheckBoxBANIM, CheckBoxBWINDOWSXPASPECT, CheckBoxNOTEDGEBUTTONENABLED,
                           CheckBoxBMENUICONES, CheckBoxBSAVETOOLBARCONF, CheckBoxBUSETEMPDOCFILEOPENING,
                           CheckBoxNoFileloadedAtStart, CheckBoxMostRecentFileloadedAtStart,
                           CheckBoxUserFileloadedAtStart, CheckBoxBCreate3DGraphAtStart})
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxBWINDOWSXPASPECTClick(box); });
    // Kept out of the list above because it has a handler of its own.
    connect(CheckBoxReAfficherMessages, &QCheckBox::clicked, this,
            &TFConfiguration::CheckBoxReAfficherMessagesClick);
}

// Builds the page for the complex unit, the default prefixes and the memorising of operators. It
// follows the scheme of the application page: create the page, fill the groups, place them in the
// grid, then connect the boxes and radio buttons at the end. The tabs appear in the order in which
// the build methods are called, since addTab appends.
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
    // Index 0 stands for i and index 1 for j. Any code that works with the index of this combo
    // depends on this order.
    ComboBoxComplexNumber->addItems({QStringLiteral("i (lettre I)"), QStringLiteral("j (lettre J)")});
    ComboBoxComplexNumber->setToolTip(QStringLiteral("Lettre identifiant le nombre complexe dont le carré vaut -1."));
    unit->layout()->addWidget(ComboBoxComplexNumber);
    connect(ComboBoxComplexNumber, &QComboBox::activated, this, &TFConfiguration::ComboBoxComplexNumberChange);
    page->addWidget(unit, 0, 0);

    // Created without a title and kept in a member, together with an object name, so that it can
    // be reached after the page is built. The local name placement below is only a shorter alias
    // of the same box.
    JvGroupHeaderComplexNumberBeforeImaginary = group(QString(), p);
    JvGroupHeaderComplexNumberBeforeImaginary->setObjectName(QStringLiteral("JvGroupHeaderComplexNumberBeforeImaginary"));
    QGroupBox *placement = JvGroupHeaderComplexNumberBeforeImaginary;
    // One hint for both radio buttons: the choice changes how results are written, while the
    // position of the unit in an entry stays free.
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
    // Both labels are still empty at this point. The fixed 90 x 20 size reserves their place, so
    // the grid does not move when they receive their content or when it changes.
    for (QLabel *image : {ImageComplexNumberBefore, ImageComplexNumberAfter}) {
        image->setFixedSize(90, 20);
        image->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The grid puts each sample on the row of its radio button: before the imaginary part on row
    // 0, after it on row 1.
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
    // Describes one prefix line: the address of the member that receives the edit, its object
    // name, the text beside it and the window named in its tooltip. Holding the address of the
    // member lets the loop fill three different members with the same code.
    struct PrefixRow {
        QLineEdit **Edit;
        const char *Name;
        const char *Label;
        const char *Where;
    };
    // The rows are in display order, which is not the order of the numbers in the names: the main
    // window comes first and has number 2, the graph window has 0 and its clone 1. Moving a row
    // only moves it on the screen; changing a number would tie the text to another edit.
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
        // Label and Where hold accented letters and are read as UTF-8: read as Latin-1, the two
        // bytes of the "ô" in "clône" would show as two wrong characters. The object names are
        // plain ASCII, so fromLatin1 is enough for them. For the first row the hint ends in
        // "mémorisées dans la fenêtre principale."
        edit->setToolTip(QStringLiteral("Préfixe par défaut des fonctions/constantes mémorisées dans ") +
                         QString::fromUtf8(r.Where) + QLatin1Char('.'));
        // The dialog sees the events of the edit before the edit does, through its own
        // eventFilter. The three edits share that filter, which can tell them apart by the watched
        // object.
        edit->installEventFilter(this);
        KeepStoredText(edit, Char100MaxChars);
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
    // Shared by the check box and its continuation label, so that both lines of the split caption
    // explain the same thing.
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

    // Goes to the same handler as the boxes of the application page, so a change to that handler
    // affects the pages together.
    for (QCheckBox *box : {CheckBoxBLABELANIM, CheckBoxBAUTOMSAVE})
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxBWINDOWSXPASPECTClick(box); });
    // A radio button emits clicked even when it is already checked, so the handler can run without
    // a change of choice. Only the button the user clicked reports; the one that loses its check
    // stays silent.
    for (QRadioButton *b : {RadioButtonBeforeImaginary, RadioButtonAfterImaginary})
        connect(b, &QRadioButton::clicked, this, [this, b] { RadioButtonClick(b); });
}

// Builds the page of print, drawing and plotting options. Each pair or trio of radio buttons sits
// in a group box of its own, which keeps the four choices on this page independent of one another.
// As on the other pages, the current values are not set here.
void TFConfiguration::buildGraphicsPage()
{
    TabSheetGraphique = new QWidget;
    TabSheetGraphique->setObjectName(QStringLiteral("TabSheetGraphique"));
    PageControl1->addTab(TabSheetGraphique, QStringLiteral("Graphiques"));
    auto *page = new QGridLayout(TabSheetGraphique);
    QWidget *p = TabSheetGraphique;

    QGroupBox *print = group(QStringLiteral("Priorité d'impression pour les graphiques 2D"), p);
    // Speed stretches the curves already computed to the print area; quality computes them again
    // for that area, which can take long for slow functions.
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
    // Must directly follow its check box: the vertical layout stacks widgets in the order they are
    // added, and this label ends the sentence.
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
    // The explicit hide keeps the button invisible when the dialog is shown, and the layout leaves
    // no gap for it. It still belongs to the exclusive set of its group, so checking it from code
    // clears the two visible modes.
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
    // The two buttons are alternatives of one setting: smoothed drawing with interpolated images,
    // or plain drawing for slower machines.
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
    // According to its hint, the option replaces unary operators of constant result by their
    // value. A constant tied to a plotted function can then no longer be varied live, which is why
    // the user can switch it off.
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
    // The two modes differ near a singularity where the derivative keeps its sign, such as tan at
    // pi/2: the teaching mode leaves the neighbouring points unjoined where it can, the expert
    // mode joins them and so draws a line across the jump.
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
    // The stretch goes to row 4 here, not 3 as on the other pages, because the plotting group
    // already fills row 3. A further group would have to push it down again.
    page->setRowStretch(4, 1);

    for (QCheckBox *box : {CheckBoxBSAVEGRAPHPARAM, CheckBoxBCOMPRESSBITMAPS, CheckBoxBOPTIMISEDGRAPHFUNCTIONS})
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxBWINDOWSXPASPECTClick(box); });
    // The hidden drag mode is missing from this list: the user cannot click it, so it would never
    // report. A radio button added to the page has to be listed here, or its clicks reach no
    // handler.
    for (QRadioButton *b : {RadioButtonPRINT_QUALITY_SPEED, RadioButtonPRINT_QUALITY_QUALITY,
                            RadioButtonDRAGGINGMODE_Real, RadioButtonDRAGGINGMODE_SemiFocused,
                            RadioButtonAntiAliasingOn, RadioButtonAntiAliasingOff,
                            RadioButtonNotDraw2DExpertMode, RadioButtonDraw2DExpertMode})
        connect(b, &QRadioButton::clicked, this, [this, b] { RadioButtonClick(b); });
}

} // namespace jorvane
