/*
 * Runs the modal dialog of further options and applies choices as they are made: handlers write
 * straight into the shared options() and evalState(), so there is no confirm step and nothing to
 * cancel. showOptions copies that shared state into the controls, with Reacting switched off while
 * the check boxes are filled, so that the check box handler ignores changes made by the program.
 * Name prefixes are the exception: they are stored only once checkPrefix accepts them, on Enter or
 * on closing, and a refused one keeps the window open. After a change, IsToBeReInitialized
 * compares the state with default-constructed ConfOptions and EvalState to decide whether the
 * reset button is enabled. RunConfiguration is the entry point and lets one window exist at a
 * time.
 */
#include "calculator/windows/configurationwindow.h"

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
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "calculator/main/tform1.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/recentfilelist.h"
#include "documents/documentcommands.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/engine/lexer.h"
#include "language/optable/namecheck.h"
#include "language/optable/operatortable.h"
#include "platform/apphints.h"
#include "platform/messagedialog.h"
#include "platform/richprint.h"
#include "settings/registrystore.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"
#include "platform/windowplacement.h"

namespace jorvane {

namespace {

// Holds the one live window, or null. Returning a reference lets the constructor and destructor
// write the slot that FConfiguration() reads.
TFConfiguration *&configurationInstance()
{
    static TFConfiguration *form = nullptr;
    return form;
}

// QStringLiteral keeps the characters in the program's static data, so the text can be fetched
// after a failed allocation without asking the heap for them.
const QString &outOfMemoryText()
{
    static const QString text = QStringLiteral("Mémoire disponible insuffisante !");
    return text;
}

QString quotedText(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The three recent-file lists: their options, combo box and the items showing them.
struct RecentListKind {
    // Max is the list length and Visible says whether the list is shown. They are kept apart so
    // that hiding a list does not lose its length.
    int ConfOptions::*Max;
    bool ConfOptions::*Visible;
    const char *VisibleItem; // "visible" check item of the calculator and 2D windows
    const char *ListItem;    // the File-menu place of the list
};
// The row order is a contract: index 0 is documents, 1 operators, 2 pictures. The array in
// calculatorList and the combo arrays in showOptions and ComboBoxNBMAXRECENTFILEChange are indexed
// in step with it, so a row added or moved here must be added or moved there too.
const RecentListKind recentKinds[] = {
    {&ConfOptions::NMAXRECENTDOCFILE, &ConfOptions::BRECENTDOCFILELISTVISIBLE,
     "TBItemMRUListMainVisible", "TBMRUListItemMain"},
    {&ConfOptions::NMAXRECENTOPRFILE, &ConfOptions::BRECENTOPRFILELISTVISIBLE,
     "TBItemMRUListOprVisible", "TBMRUListItemOpr"},
    {&ConfOptions::NMAXRECENTPICFILE, &ConfOptions::BRECENTPICFILELISTVISIBLE,
     "TBItemMRUListImagesVisible", "TBMRUListItemImages"},
};

// Gives the calculator's own list for a row of recentKinds, or null while there is no calculator
// window, so callers test the result. The index is not checked and must be 0 to 2.
TRecentFileList *calculatorList(int kind)
{
    TForm1 *calc = Form1();
    if (!calc)
        return nullptr;
    TRecentFileList *lists[] = {calc->TBMRUListMain, calc->TBMRUList1, calc->TBMRUListImages};
    return lists[kind];
}

// The windows whose recent-file items follow the options.
QList<QWidget *> recentListWindows()
{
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
    QCheckBox *TFConfiguration::*Box;
    bool ConfOptions::*Option;
};
// These boxes need nothing beyond storing a bool. The table drives filling the boxes, handling
// their clicks and the reset, but ToBeReInitialized names the options one by one: a new row needs
// a matching term there, or changing that option alone will not enable the reset button.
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
    bool TFConfiguration::*Valid;
    QString ConfOptions::*Option;
};
// Ties each edit to its option and validity flag, so that checkPrefix, showOptions and the reset
// treat the three prefixes alike. InstallPrefixNameCheck uses only the Option column, as it works
// without a window.
const PrefixKind prefixKinds[] = {
    {&TFConfiguration::EditFGenText0, &TFConfiguration::PrefixValid0, &ConfOptions::FGenText0},
    {&TFConfiguration::EditFGenText1, &TFConfiguration::PrefixValid1, &ConfOptions::FGenText1},
    {&TFConfiguration::EditFGenText2, &TFConfiguration::PrefixValid2, &ConfOptions::FGenText2},
};

// An id counts only if it is registered as well as silenced. One hit is enough, since the result
// merely decides whether the box that brings messages back is enabled.
bool anyMessageSilenced()
{
    for (int id = 0; id < DontShowAgainDialogCount; ++id)
        if (IsDontShowAgainDialogRegistered(id) && IsDontShowAgainSilenced(id))
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- prefixes

bool PrefixNameValid(const QString &prefix, QString *message)
{
    // The verdict is the return value; the explanation goes to message, which may be null. When
    // message is given it is overwritten on success too, so callers should not keep an earlier
    // text in it.
    QString why;
    bool valid = true;
    // A blank would make the generated names unreachable: entries are read without blanks.
    if (prefix.contains(QLatin1Char(' '))) {
        valid = false;
        why = QStringLiteral("caractère(s) non autorisé(s) dans la définition d'un opérateur");
    } else {
        // One flag per character of the prefix, all starting true. CheckOperatorName receives
        // valid and why as well and delivers its verdict through them. An empty prefix has no
        // blank, so it reaches this call with an empty array and is judged there.
        TBoolArray flags(std::size_t(prefix.size()), true);
        CheckOperatorName(prefix, flags, valid, why, false, true);
    }
    if (message)
        *message = why;
    return valid;
}

// Call this once the operator tables exist, because PrefixNameValid relies on CheckOperatorName.
// It installs the check for later names, then tests the prefixes already loaded and replaces each
// failing one with its design value, without a message.
void InstallPrefixNameCheck()
{
    setOperatorNameCheck([](const QString &name) { return PrefixNameValid(name); });
    // The prefixes were read before the operator tables existed, with letters only checked.
    ConfOptions &o = options();
    const ConfOptions design;
    for (const PrefixKind &k : prefixKinds)
        if (!PrefixNameValid(o.*k.Option))
            o.*k.Option = design.*k.Option;
}

// ---------------------------------------------------------------- creation

TFConfiguration *FConfiguration()
{
    return configurationInstance();
}

// The order matters: the pages and the reset button must exist before FormCreate, because
// showOptions fills the controls and ends in IsToBeReInitialized, which dereferences that button.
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
    // The action has no menu or button. Adding it to the window is what makes its shortcut live,
    // and it shares the slot of the close button, so both ways out go through the same prefix
    // check.
    TBItemExit = new QAction(this);
    TBItemExit->setObjectName(QStringLiteral("TBItemExit"));
    TBItemExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    TBItemExit->setShortcutContext(Qt::WindowShortcut);
    addAction(TBItemExit);
    connect(TBItemExit, &QAction::triggered, this, &TFConfiguration::cmdExitClick);

    FormCreate();
    // Registered last, so FConfiguration() stays null during construction, and also if
    // construction throws. No half-built window can be reached through it.
    configurationInstance() = this;
}

TFConfiguration::~TFConfiguration()
{
    // Clears the slot only if it still points here, so destroying one form cannot unregister
    // another.
    if (configurationInstance() == this)
        configurationInstance() = nullptr;
}

// The validity flags start true because the edits are about to show the stored options rather than
// typed text. The box for showing messages again can be used only if at least one message is
// silenced now.
void TFConfiguration::FormCreate()
{
    PageControl1->setCurrentWidget(TabSheetApplication);
    PrefixValid0 = PrefixValid1 = PrefixValid2 = true;
    CheckBoxReAfficherMessages->setChecked(false);
    CheckBoxReAfficherMessages->setEnabled(anyMessageSilenced());
    showOptions();
}

void TFConfiguration::showOptions()
{
    const ConfOptions &o = options();
    const EvalState &e = evalState();
    // Setting a check box by program must not count as a click: the click handler would store
    // values again and, for the Windows look, rename a file. It returns at once while Reacting is
    // false.
    Reacting = false;
    for (const BoxOption &b : plainBoxes)
        (this->*b.Box)->setChecked(o.*b.Option);
    CheckBoxBWINDOWSXPASPECT->setChecked(o.BWINDOWSXPASPECT);
    CheckBoxBWINDOWSXPASPECT->setEnabled(IsWindowsXP());
    // Where flat menus are missing the box is shown unchecked and disabled whatever the option
    // says; the option itself keeps its value.
    CheckBoxNOTEDGEBUTTONENABLED->setChecked(o.NOTEDGEBUTTONENABLED && FlatMenusEnabled());
    CheckBoxNOTEDGEBUTTONENABLED->setEnabled(FlatMenusEnabled());
    CheckBoxBMENUICONES->setChecked(o.BMENUICONES);
    CheckBoxBCOMPRESSBITMAPS->setChecked(o.BCOMPRESSBITMAPS);
    showStartDocument();

    Reacting = true;
    for (const PrefixKind &k : prefixKinds)
        (this->*k.Edit)->setText(o.*k.Option);
    // Entry 1 is chosen for "j", and any other unit falls back to entry 0.
    ComboBoxComplexNumber->setCurrentIndex(e.ComplexNumberString == QLatin1String("j") ? 1 : 0);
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
        c->clear();
        for (int k = 0; k <= 9; ++k)
            c->addItem(QString(QChar(u'0' + k)));
        // Entry k shows the digit k, so the index equals the number. A hidden list shows 0
        // although its length is kept: Max 5 with Visible false selects entry 0, Max 5 with
        // Visible true selects entry 5, and a stored 12 is clamped to entry 9.
        const int max = o.*recentKinds[i].Max;
        c->setCurrentIndex(!(o.*recentKinds[i].Visible) ? 0 : std::clamp(max, 0, 9));
    }

    RadioButtonAntiAliasingOn->setEnabled(GdiPlusAvailable());
    RadioButtonAntiAliasingOff->setEnabled(GdiPlusAvailable());
    // Without GDI+ the window shows smoothing as off, with both buttons disabled, but the stored
    // option is not changed.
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
    // The user's file is shown as the choice only if the option is 2, a name is recorded and that
    // file still exists. The file can vanish between two openings of the window, so this is tested
    // each time. The button for changing the file follows the same condition.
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
        QStringLiteral("Position du nombre ") + quotedText(evalState().ComplexNumberString) + QStringLiteral(" en sortie"));
}

// ---------------------------------------------------------------- closing

void TFConfiguration::cmdExitClick()
{
    close();
}

// Closing goes ahead only if all three prefixes are accepted; otherwise the request is dropped and
// the window stays.
void TFConfiguration::reject()
{
    if (FormCloseQuery())
        TModalForm::reject();
}

bool TFConfiguration::FormCloseQuery()
{
    // Text typed without Enter has not been stored yet, so every edit is checked here. All three
    // are checked even if the first fails, so several messages may follow each other. A refusal
    // puts the stored prefix back in the edit, so a second attempt to close passes unless
    // something wrong is typed again.
    for (QLineEdit *edit : {EditFGenText2, EditFGenText0, EditFGenText1})
        checkPrefix(edit);
    return PrefixValid0 && PrefixValid1 && PrefixValid2;
}

// ---------------------------------------------------------------- prefixes

bool TFConfiguration::checkPrefix(QLineEdit *edit)
{
    // Looks up the row owning the edit, then either stores its text or restores the former one. An
    // edit that is not in the table changes nothing and gives false.
    for (const PrefixKind &k : prefixKinds) {
        if (this->*k.Edit != edit)
            continue;
        const QString text = edit->text();
        QString why;
        if (PrefixNameValid(text, &why)) {
            options().*k.Option = text;
            this->*k.Valid = true;
        } else {
            dialogs().ShowMessage(text + QStringLiteral(" : préfixe non valide!") + QStringLiteral("\r\r") +
                                      QStringLiteral("Message de l'interpréteur: ") + quotedText(why),
                                  ApplicationTitle());
            // The edit returns to the last accepted prefix, yet the flag becomes false: it reports
            // the text just refused, and that is what makes FormCloseQuery keep the window open
            // this time.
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
    checkPrefix(sender);
}

// Handles key presses in the three prefix edits and passes everything else to the base class.
// Returning true swallows the key, so the edit never sees it.
bool TFConfiguration::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (event->type() != QEvent::KeyPress || !edit ||
        (edit != EditFGenText0 && edit != EditFGenText1 && edit != EditFGenText2))
        return TModalForm::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    bool taken = false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        EditFGenTextKeyPress(edit);
        taken = true;
    } else if (key->text().size() == 1 && key->modifiers().testFlag(Qt::ControlModifier) == false) {
        // Only single characters typed without Ctrl are filtered, which leaves shortcuts working.
        // Pasted text therefore does not pass through this test; checkPrefix judges it on Enter or
        // on closing.
        const QString c = key->text();
        // Characters no operator name may hold are dropped as they are typed, blanks too.
        if (c == QLatin1String(" "))
            taken = true;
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
    // One handler serves all the check boxes and tells them apart by sender. The plain ones are
    // stored by the loop over the table; the branches below treat those with a further effect.
    // While the program itself fills the boxes, Reacting is false and nothing happens.
    if (!Reacting || !sender)
        return;
    ConfOptions &o = options();
    const bool state = sender->isChecked();
    for (const BoxOption &b : plainBoxes)
        if (this->*b.Box == sender)
            o.*b.Option = state;
    if (sender == CheckBoxBWINDOWSXPASPECT) {
        // The option is written before the rename because RenameManifest corrects both option and
        // box if the rename fails.
        o.BWINDOWSXPASPECT = state;
        RenameManifest(state);
    } else if (sender == CheckBoxNOTEDGEBUTTONENABLED) {
        // No tool bar of this platform draws edged items: the option is all there is.
        if (sender->isEnabled())
            o.NOTEDGEBUTTONENABLED = state;
    } else if (sender == CheckBoxBMENUICONES) {
        // The menus are switched only on a real change. The argument is inverted: true asks for
        // menus without icons.
        if (state != o.BMENUICONES) {
            o.BMENUICONES = state;
            ChangeMenusDisplayMode(!state);
        }
    } else if (sender == CheckBoxBCOMPRESSBITMAPS) {
        o.BCOMPRESSBITMAPS = state;
        documentState().AskPictureCompression = false;
    } else if (sender == CheckBoxNoFileloadedAtStart) {
        // One of the three start choices must stay in force, so unchecking "none" while it is the
        // current choice checks it again.
        if (state || o.FILELOADEDATSTART == 0)
            setStartChoice(0); // unchecking the choice "none" checks it again
    } else if (sender == CheckBoxMostRecentFileloadedAtStart) {
        if (state)
            setStartChoice(1);
        else if (o.FILELOADEDATSTART == 1)
            setStartChoice(0);
    } else if (sender == CheckBoxUserFileloadedAtStart) {
        if (state) {
            // The box is unchecked while the file dialog is open and checked again only by
            // startDocumentChosen. Cancelling falls back to choice 0, even if the most recent file
            // was the choice before. Reacting can simply be set to true afterwards, since the test
            // at the top proves it was true.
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

// Makes the three boxes exclusive: 0 is none, 1 the most recent file, 2 the user's file. The
// option is written before the boxes change, so if setChecked leads back to the click handler,
// that call sees the new choice. Going from 0 to 1, the unchecked "none" box then finds option 1
// and does nothing. The recorded file name is kept whatever the choice.
void TFConfiguration::setStartChoice(int choice)
{
    options().FILELOADEDATSTART = static_cast<unsigned char>(choice);
    CheckBoxNoFileloadedAtStart->setChecked(choice == 0);
    CheckBoxMostRecentFileloadedAtStart->setChecked(choice == 1);
    CheckBoxUserFileloadedAtStart->setChecked(choice == 2);
    if (choice != 2)
        TBToolbarChangeUserFile->setVisible(false);
}

void TFConfiguration::startDocumentChosen(const QString &fileName)
{
    // Sets the choice first, then the parts that setStartChoice does not handle for choice 2: the
    // tooltip and the button for changing the file.
    setStartChoice(2);
    CheckBoxUserFileloadedAtStart->setToolTip(fileName);
    TBToolbarChangeUserFile->setVisible(true);
}

void TFConfiguration::TBItemChangeUserFileClick()
{
    QString name;
    // Cancelling here leaves the current file and choice alone, unlike cancelling after a click on
    // the box, which falls back to "none".
    if (!ChooseStartDocument(name))
        return;
    const bool wasReacting = Reacting;
    Reacting = false;
    startDocumentChosen(name);
    Reacting = wasReacting;
    IsToBeReInitialized();
}

bool TFConfiguration::ChooseStartDocument(QString &fileName)
{
    ConfOptions &o = options();
    QFileDialog dialog(this, QStringLiteral("Choix d'un fichier Jorvane..."));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("jdf"));
    dialog.setSizeGripEnabled(true);
    dialog.setNameFilter(QStringLiteral("Documents au format Jorvane (*.jdf)"));
    // The dialog opens where the recorded file lies, if that folder still exists, and preselects
    // the file if it does. With no recorded name, the documents folder is proposed only while no
    // file has been used yet; otherwise the dialog keeps its own starting place.
    if (!o.FILELOADEDATSTARTNAME.isEmpty()) {
        const QFileInfo recorded(o.FILELOADEDATSTARTNAME);
        if (recorded.absoluteDir().exists())
            dialog.setDirectory(recorded.absolutePath());
        if (recorded.isFile())
            dialog.selectFile(recorded.absoluteFilePath());
    } else {
        const DirectoriesState &d = directories();
        const QString documents = d.Folders[static_cast<int>(FileKind::Documents)];
        if (d.NoFileUsedYet())
            dialog.setDirectory(DialogStartFolder(documents));
    }
    if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString name = dialog.selectedFiles().front();
    // The result is tested again whatever the dialog let through. The comparison respects case, so
    // "essai.jdf" passes while "essai.JDF" and a bare ".jdf" are refused. A refusal shows no
    // message and returns false like a cancel, with option and argument untouched.
    const QFileInfo info(name);
    // Only an existing document with exactly the extension ".jdf" counts.
    if (name.isEmpty() || info.fileName() == QLatin1String(".jdf") || !name.endsWith(QLatin1String(".jdf")) ||
        !info.isFile())
        return false;
    // Only the name is recorded here. The caller must still set choice 2, through
    // startDocumentChosen.
    o.FILELOADEDATSTARTNAME = name;
    fileName = name;
    return true;
}

void TFConfiguration::CheckBoxReAfficherMessagesClick()
{
    ConfOptions &o = options();
    // Acts once: after the silenced messages are restored, MessagesReshown blocks further calls
    // and the box is disabled. Unchecking the box does nothing.
    if (o.MessagesReshown || !CheckBoxReAfficherMessages->isChecked())
        return;
    o.MessagesReshown = true;
    ResetDontShowAgainFlags();
    CheckBoxReAfficherMessages->setEnabled(false);
}

// ---------------------------------------------------------------- Windows look

void TFConfiguration::RenameManifest(bool on, const QString &folder)
{
    // The look depends on whether a manifest bears its active name beside the program. Turning it
    // on renames the "_back" file to the active name, turning it off does the reverse. An empty
    // folder argument means the program's own folder.
    const QString dir = folder.isEmpty() ? ProgramFolder() : folder;
    const QString manifest = QStringLiteral("Jorvane2.1.exe.manifest");
    const QString aside = QStringLiteral("Jorvane2.1.exe.manifest_back");
    const QString from = QDir(dir).filePath(on ? aside : manifest);
    const QString to = QDir(dir).filePath(on ? manifest : aside);
    const QString x = on ? aside : manifest, y = on ? manifest : aside;
    const auto namedPart = [](const QString &text, const QString &name, bool period) {
        return text + QStringLiteral(" \"") + name + (period ? QStringLiteral("\". ") : QStringLiteral("\" "));
    };
    QString message;
    // The look that holds in the end. It starts as the one asked for, becomes the opposite if the
    // rename fails, and is false if the source file is missing. So a failed rename while turning
    // off gives true: the manifest is still in place.
    bool result = on;
    if (QFileInfo(from).isFile()) {
        // QFile::rename does not overwrite: if both names exist it fails, which is why the message
        // mentions a file that may already be there.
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
    // An empty message means the rename worked. The caller has already stored the option, so
    // nothing needs correcting.
    if (message.isEmpty())
        return;
    dialogs().ShowMessage(message, ApplicationTitle());
    options().BWINDOWSXPASPECT = result;
    // Correcting the box must not count as a click, or it would start another rename. The former
    // value is restored rather than true, because the caller may have switched Reacting off
    // itself.
    const bool wasReacting = Reacting;
    Reacting = false;
    CheckBoxBWINDOWSXPASPECT->setChecked(result);
    Reacting = wasReacting;
}

// ---------------------------------------------------------------- imaginary unit

void TFConfiguration::ComboBoxComplexNumberChange()
{
    // An empty combo text carries no unit and is ignored, so the current unit is never replaced by
    // an empty one. Otherwise the first character of the entry becomes the unit, and it must be
    // stored before applyImaginaryUnit, which reads it back.
    const QString item = ComboBoxComplexNumber->currentText();
    if (item.isEmpty())
        return;
    evalState().ComplexNumberString = item.left(1);
    applyImaginaryUnit();
    IsToBeReInitialized();
}

void TFConfiguration::applyImaginaryUnit()
{
    // Spreads a unit already stored in evalState() to whatever shows or parses it: the
    // calculator's button, the lexer, the two sample pictures and the group heading. Without a
    // calculator window only its part is skipped.
    const QString &unit = evalState().ComplexNumberString;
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

void TFConfiguration::DrawComplexNumberPictures()
{
    // Draws the same sample number twice, with the unit after and before the imaginary part. The
    // font starts from the expression editor's, but family, size and smoothing are fixed below, so
    // only its other traits, such as weight, carry over.
    QFont font = this->font();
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
        // The picture matching the current placement takes the background and text colours of the
        // text options, with the unit in a colour of its own. The other one stays black on the
        // window colour.
        const bool chosen = pic.Before == before;
        // At least one pixel each way: an image of zero size is null and cannot be painted on.
        QImage image(pic.Control->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image.fill(chosen ? ColorFromColorInt(t.COLBKG_ANA) : windowColour);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setBackgroundMode(Qt::TransparentMode);
        int left = 1;
        QRect last;
        for (const QString &piece : pieces) {
            QColor colour = Qt::black;
            if (chosen)
                colour = ColorFromColorInt(piece == unit ? t.COLTXT_ANAIMVAL : t.COLTXT_ANAREVAL);
            painter.setPen(colour);
            const QRect rect(left, 0, metrics.horizontalAdvance(piece), metrics.height());
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, piece);
            last = rect;
            // QRect::right() is the last column inside the rectangle, so the next piece starts
            // right after it. A piece 20 wide at left 1 ends at column 20 and the next begins at
            // 21.
            left = rect.right() + 1;
        }
        // Painting must end before the image is copied. The copy is cropped to the text plus one
        // blank column and row: if the last column used is 20, the width is 22, columns 0 to 21,
        // unless the image itself is narrower.
        painter.end();
        *pic.Image = image.copy(0, 0, std::min(image.width(), last.right() + 2),
                                std::min(image.height(), last.bottom() + 2));
        pic.Control->setPixmap(QPixmap::fromImage(*pic.Image));
    }
}

// ---------------------------------------------------------------- recent files

void TFConfiguration::ComboBoxNBMAXRECENTFILEChange(QComboBox *sender)
{
    QComboBox *combos[] = {ComboBoxNMAXRECENTDOCFILE, ComboBoxNMAXRECENTOPRFILE, ComboBoxNMAXRECENTPICFILE};
    ConfOptions &o = options();
    for (int i = 0; i < 3; ++i) {
        if (combos[i] != sender)
            continue;
        bool ok = false;
        // A text that is not a number, such as that of an emptied combo, leaves the options as
        // they are. Choosing 0 only clears Visible: a list of length 5 keeps Max 5. Choosing 3
        // sets both values and resizes the calculator's list at once.
        const int count = sender->currentText().toInt(&ok);
        if (!ok)
            return;
        if (count < 1) {
            // Hidden, the list keeps its length for the day it shows again.
            o.*recentKinds[i].Visible = false;
        } else {
            o.*recentKinds[i].Visible = true;
            o.*recentKinds[i].Max = count;
            if (TRecentFileList *list = calculatorList(i))
                list->SetMaxCount(count);
        }
    }
    showRecentLists();
    IsToBeReInitialized();
}

void TFConfiguration::showRecentLists()
{
    // Brings check items and lists of the open windows into line with the Visible options. Items
    // are found by object name, so renaming one in a window without changing recentKinds silently
    // leaves it out.
    const ConfOptions &o = options();
    for (QWidget *w : recentListWindows()) {
        for (const RecentListKind &k : recentKinds) {
            const bool visible = o.*k.Visible;
            // Every copy a window holds (menu item and tool-bar twin alike).
            for (QAction *item : w->findChildren<QAction *>(QString::fromLatin1(k.VisibleItem)))
                if (item->isCheckable())
                    item->setChecked(visible);
            if (auto *list = w->findChild<TRecentFileListItem *>(QString::fromLatin1(k.ListItem)))
                list->SetVisible(visible);
        }
    }
}

// ---------------------------------------------------------------- radio buttons

void TFConfiguration::RadioButtonClick(QRadioButton *sender)
{
    // Shared by all the radio buttons and told apart by sender. Each branch stores its value;
    // those affecting graphs also redraw, but only if the value really changes, so clicking the
    // button already chosen costs no redraw.
    ConfOptions &o = options();
    EvalState &e = evalState();
    if (sender == RadioButtonBeforeImaginary || sender == RadioButtonAfterImaginary) {
        // The result kept by the calculator is cleared below because it is tied to the former
        // placement; left alone, it would stand for a text that no longer matches.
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
        if (!o.AntiAliasingOn) {
            o.AntiAliasingOn = true;
            // Smoothing forces dragging mode 1: the other button is disabled, and the option is
            // written here together with the radio button so that the two agree.
            RadioButtonDRAGGINGMODE_Real->setEnabled(false);
            RadioButtonDRAGGINGMODE_SemiFocused->setEnabled(true);
            RadioButtonDRAGGINGMODE_SemiFocused->setChecked(true);
            o.DRAGGINGMODE = 1;
            RedrawAllGraphs();
        }
    } else if (sender == RadioButtonAntiAliasingOff) {
        if (o.AntiAliasingOn) {
            o.AntiAliasingOn = false;
            RedrawAllGraphs();
        }
        // Turning smoothing off only frees the choice of dragging mode. The mode itself keeps its
        // value until one of its buttons is clicked.
        RadioButtonDRAGGINGMODE_Real->setEnabled(true);
        RadioButtonDRAGGINGMODE_SemiFocused->setEnabled(true);
    } else if (sender == RadioButtonDraw2DExpertMode || sender == RadioButtonNotDraw2DExpertMode) {
        const bool expert = sender == RadioButtonDraw2DExpertMode;
        if (expert != o.BDRAW2DEXPERTMODE) {
            o.BDRAW2DEXPERTMODE = expert;
            RedrawAllGraphs();
        }
    }
    DrawComplexNumberPictures();
    IsToBeReInitialized();
}

void TFConfiguration::RedrawAllGraphs()
{
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()}) {
        if (!w)
            continue;
        // Bitmap and text objects are marked as having a changed background before the window is
        // redrawn, so the marks are in place when Redraw runs. The tables may hold null entries,
        // which are skipped.
        TGraphObjectTables &tables = w->ObjectTables();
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
    // A default-constructed ConfOptions or EvalState holds the design values, so changing a
    // default there changes both this test and the reset. What is compared here must also be
    // restored by reinitialisertousClick, under the same platform conditions, or the button would
    // stay enabled after a reset. The recorded start file name is in neither.
    const ConfOptions d;
    const EvalState de;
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
    reinitialisertous->setEnabled(ToBeReInitialized());
}

void TFConfiguration::reinitialisertousClick()
{
    ConfOptions &o = options();
    EvalState &e = evalState();
    const ConfOptions d;
    const EvalState de;
    // These flags must be worked out before anything is copied: afterwards the current and design
    // values are equal and the needed effects could no longer be told.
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
    if (IsWindowsXP())
        o.BWINDOWSXPASPECT = d.BWINDOWSXPASPECT;
    if (FlatMenusEnabled())
        o.NOTEDGEBUTTONENABLED = d.NOTEDGEBUTTONENABLED;
    // The flags become true together with the options; showOptions later puts the restored
    // prefixes back in the edits, dropping any text not yet accepted.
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
    o.FILELOADEDATSTART = d.FILELOADEDATSTART;
    o.BDRAW2DEXPERTMODE = d.BDRAW2DEXPERTMODE;

    // The effects, as if each change had been made by hand.
    if (menus)
        ChangeMenusDisplayMode(!o.BMENUICONES);
    // This has to come before showOptions: a failed rename changes the look option again, and the
    // boxes must show that outcome. In that case the option may still differ from its design value
    // and the reset button stays enabled.
    if (look)
        RenameManifest(o.BWINDOWSXPASPECT);
    // applyImaginaryUnit already clears the calculator's last result, so a change of placement
    // alone needs the separate branch. The pictures are redrawn by showOptions in both cases.
    if (unit)
        applyImaginaryUnit();
    else if (placement)
        if (TForm1 *calc = Form1())
            calc->LastQuickOperation.clear();
    // Lengths are set even for lists that did not change; showRecentLists then deals with
    // visibility.
    for (int i = 0; i < 3; ++i)
        if (TRecentFileList *list = calculatorList(i))
            list->SetMaxCount(o.*recentKinds[i].Max);
    showRecentLists();
    showOptions(); // ends with Reacting on and the reset button off
    CheckBoxUserFileloadedAtStart->setToolTip(QString());
    TBToolbarChangeUserFile->setVisible(false);
    if (redraw)
        RedrawAllGraphs();
    IsToBeReInitialized();
}

// ---------------------------------------------------------------- running

void RunConfiguration(QWidget *owner)
{
    // A second request while the window exists is ignored, so two windows never edit the same
    // options side by side.
    if (FConfiguration())
        return;
    // The pointer owns the form, which is destroyed when this function returns after ShowModal.
    // Its destructor clears the registered instance, and that lets the next call through.
    std::unique_ptr<TFConfiguration> form;
    try {
        form = std::make_unique<TFConfiguration>(owner);
    } catch (const std::exception &) {
        // Any standard exception during construction ends here with the same message. The instance
        // is registered as the constructor's last act, so nothing is left behind and a later call
        // can try again.
        form.reset();
        ShowMessageReset(outOfMemoryText());
        return;
    }
    // Centred on the screen of its owner, its frame once the window system has drawn it.
    form->adjustSize();
    PlaceOver(*form, nullptr);
    form->ShowModal();
}

} // namespace jorvane
