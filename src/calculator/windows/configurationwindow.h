#pragma once
// The application options not kept by the graph or text dialogs ("Autres options"). Every
// control applies its option at once; there is no confirm or cancel button. Closing checks the
// three name prefixes of memorised operators and stays open while one of them is refused.
#include <QImage>
#include <QString>

#include "controls/widgets/modalform.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QWidget;

namespace jorvane {

class TFConfiguration : public TModalForm {
    Q_OBJECT
public:
    explicit TFConfiguration(QWidget *owner = nullptr);
    ~TFConfiguration() override;

    // ---- What the platform offers. No Windows look and no flat menus here, so their boxes
    // stay disabled and their options are left as they are; anti-aliased drawing is always there.
    static bool IsWindowsXP() { return false; }
    static bool FlatMenusEnabled() { return false; }
    static bool GdiPlusAvailable() { return true; }

    // ---- State
    // False while the dialog sets its own controls: the check-box handler then does nothing.
    bool Reacting = false;
    // The last check of EditFGenText0, EditFGenText1, EditFGenText2 succeeded.
    bool PrefixValid0 = true, PrefixValid1 = true, PrefixValid2 = true;

    // ---- Handlers
    // Controls take the options (creation).
    void FormCreate();
    // Checks the three prefixes (main window's first); true when the window may close.
    bool FormCloseQuery();
    void cmdExitClick();
    // The one handler of every option check box and of the three start-document boxes.
    void CheckBoxBWINDOWSXPASPECTClick(QCheckBox *sender);
    // "changer": another start document.
    void TBItemChangeUserFileClick();
    void ComboBoxComplexNumberChange();
    void ComboBoxNBMAXRECENTFILEChange(QComboBox *sender);
    void RadioButtonClick(QRadioButton *sender);
    // Enter in a prefix edit: the prefix is checked and stored, or refused with a message.
    void EditFGenTextKeyPress(QLineEdit *sender);
    void CheckBoxReAfficherMessagesClick();
    void reinitialisertousClick();

    // ---- Operations
    // Renames the Windows-look manifest in folder (the program's folder when empty): on
    // restores it, off puts it aside; a failure is reported and the box shows the result.
    void RenameManifest(bool on, const QString &folder = QString());
    // The two sample numbers of the imaginary unit, before and after the imaginary part.
    void DrawComplexNumberPictures();
    // Some option of the reset list differs from its design value.
    bool ToBeReInitialized() const;
    // The reset button follows ToBeReInitialized.
    void IsToBeReInitialized();
    // Redraws every graph window with its cached object pictures dropped.
    static void RedrawAllGraphs();

    // The sample pictures as last drawn (the picture controls show them).
    QImage PictureComplexNumberAfter, PictureComplexNumberBefore;

    // ---- Controls (object names as the design names them)
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheetApplication = nullptr, *TabSheetInterpreteur = nullptr,
            *TabSheetGraphique = nullptr;
    QPushButton *reinitialisertous = nullptr;
    QPushButton *cmdExit = nullptr;
    QAction *TBItemExit = nullptr;

    QCheckBox *CheckBoxBANIM = nullptr, *CheckBoxBLABELANIM = nullptr,
              *CheckBoxBWINDOWSXPASPECT = nullptr, *CheckBoxNOTEDGEBUTTONENABLED = nullptr,
              *CheckBoxBMENUICONES = nullptr, *CheckBoxBSAVETOOLBARCONF = nullptr,
              *CheckBoxBUSETEMPDOCFILEOPENING = nullptr, *CheckBoxBAUTOMSAVE = nullptr,
              *CheckBoxBSAVEGRAPHPARAM = nullptr, *CheckBoxBCOMPRESSBITMAPS = nullptr,
              *CheckBoxBOPTIMISEDGRAPHFUNCTIONS = nullptr, *CheckBoxBCreate3DGraphAtStart = nullptr,
              *CheckBoxReAfficherMessages = nullptr;
    QCheckBox *CheckBoxNoFileloadedAtStart = nullptr, *CheckBoxMostRecentFileloadedAtStart = nullptr,
              *CheckBoxUserFileloadedAtStart = nullptr;
    QToolBar *TBToolbarChangeUserFile = nullptr;
    QAction *TBItemChangeUserFile = nullptr;
    QComboBox *ComboBoxNMAXRECENTDOCFILE = nullptr, *ComboBoxNMAXRECENTOPRFILE = nullptr,
              *ComboBoxNMAXRECENTPICFILE = nullptr;

    QComboBox *ComboBoxComplexNumber = nullptr;
    QGroupBox *JvGroupHeaderComplexNumberBeforeImaginary = nullptr;
    QRadioButton *RadioButtonBeforeImaginary = nullptr, *RadioButtonAfterImaginary = nullptr;
    QLabel *ImageComplexNumberAfter = nullptr, *ImageComplexNumberBefore = nullptr;
    QLineEdit *EditFGenText0 = nullptr, *EditFGenText1 = nullptr, *EditFGenText2 = nullptr;

    QRadioButton *RadioButtonPRINT_QUALITY_SPEED = nullptr, *RadioButtonPRINT_QUALITY_QUALITY = nullptr,
                 *RadioButtonDRAGGINGMODE_Real = nullptr,
                 *RadioButtonDRAGGINGMODE_SemiFocused = nullptr,
                 *RadioButtonDRAGGINGMODE_Focused = nullptr, *RadioButtonAntiAliasingOn = nullptr,
                 *RadioButtonAntiAliasingOff = nullptr, *RadioButtonNotDraw2DExpertMode = nullptr,
                 *RadioButtonDraw2DExpertMode = nullptr;

protected:
    // Every way of closing (close box, Escape, cmdExit) asks FormCloseQuery first.
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildApplicationPage();
    void buildInterpreterPage();
    void buildGraphicsPage();
    // The controls show the options (creation and reset).
    void showOptions();
    void showStartDocument();
    void setStartChoice(int choice);
    // Asks for a start document; true with the chosen name when one counts.
    bool ChooseStartDocument(QString &fileName);
    void startDocumentChosen(const QString &fileName);
    // The unit's effects: calculator button, number alphabet, pictures, heading.
    void applyImaginaryUnit();
    void showPlacementHeading();
    // The recent-file lists of every window follow the options.
    static void showRecentLists();
    bool checkPrefix(QLineEdit *edit);
};

// Creates the dialog when none exists, shows it modally and releases it.
void RunConfiguration(QWidget *owner);

// The dialog while it is open (nullptr otherwise).
TFConfiguration *FConfiguration();

// Installs the full operator-name check of the name prefixes once the operator tables exist,
// and checks the prefixes read before again: a refused one takes its design value.
void InstallPrefixNameCheck();

// Whether a name prefix of memorised operators is acceptable; message: why not.
bool PrefixNameValid(const QString &prefix, QString *message = nullptr);

} // namespace jorvane
