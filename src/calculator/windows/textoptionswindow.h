#pragma once
// The font and colours of entry texts ("Options du texte"). Every change applies at once to
// the process-wide text options and to the dialog's previews; the entry boxes take the font
// when the dialog closes, and the options are written to the settings only by the button
// "Toutes les options actuelles par défaut ?".
#include <QList>
#include <QString>
#include <array>

#include "common/canvas/colors.h"
#include "controls/widgets/modalform.h"
#include "controls/colors/mycolordialog.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace jorvane {

class TColorMenuButton;
class TColorPaletteMenu;
class TEntryRichEdit;
class TMyComboBox;
struct TextOptions;

// The script chosen in the text options (a character set); -1 while none was chosen, which is
// how the program starts and what a reset of the options gives.
int &TextOptionsChosenCharset();
// The character set of the entry font in force: the script chosen, else the catalogue's first
// character set of POLNAME_ALL.
int TextOptionsCharset();

// Fills a script list with the family's scripts in catalogue order and shows the script of the
// first character set equal to charset, else the first script.
void ComboBoxFontScriptsInit(QComboBox *combo, int charset, const QString &name);

// A size typed in the size box of the text options: empty gives 1, a whole number is kept
// within 1..400; false (size unchanged) for anything else.
bool TextOptionsSizeFromText(const QString &text, int &size);

class TFTextOptions : public TModalForm {
    Q_OBJECT
public:
    explicit TFTextOptions(QWidget *owner = nullptr);
    ~TFTextOptions() override;

    static constexpr int ColorCount = 13;

    // Controls (object names as the members).
    TMyComboBox *ComboBoxFontNames = nullptr;
    QComboBox *ComboBoxFontSizes = nullptr;
    QComboBox *ComboBoxFontScripts = nullptr;
    QCheckBox *CheckBoxUnderLine = nullptr;
    QCheckBox *CheckBoxStrikeOut = nullptr;
    QCheckBox *CheckBoxGras = nullptr;
    QCheckBox *CheckBoxItalique = nullptr;
    QLabel *ImageUnderLine = nullptr;
    QLabel *ImageStrikeOut = nullptr;
    QLabel *ImageGras = nullptr;
    QLabel *ImageItalique = nullptr;
    QTabWidget *PageControl1 = nullptr;
    TEntryRichEdit *RichEditFRAPPE = nullptr;
    TEntryRichEdit *RichEditPAJOUT = nullptr;
    TEntryRichEdit *RichEditANA = nullptr;
    TEntryRichEdit *RichEditRAPPEL = nullptr;
    TEntryRichEdit *RichEditSUPERPO = nullptr;
    // The 13 colour buttons in the order of TextColors (TBSubmenuItemCOLBKG_FRAPPE, ...).
    std::array<TColorMenuButton *, ColorCount> ColorButtons{};
    QAction *TBItemSouligne = nullptr;
    QAction *TBItemColFunctions = nullptr;
    QPushButton *tousparametresdefaut = nullptr;
    QPushButton *reinitialisertous = nullptr;
    QPushButton *cmdExit = nullptr;
    QAction *TBItemExit = nullptr;
    // The one palette menu of the 13 buttons.
    TColorPaletteMenu *TBSubmenuItem1 = nullptr;

    // The button of an option ("COLTXT_SUPERPO"); nullptr for another name.
    TColorMenuButton *ColorButton(const QString &option) const;
    // The option a colour button edits (its position in TextColors), -1 for another widget.
    int ColorIndexOf(const TColorMenuButton *button) const;
    // The option's colour now.
    static TColor OptionColor(int index);

    // Controls, palette and previews in line with the options.
    void AllInit();
    // Refills the five previews from the options.
    void RichEditUpdate();
    // Rebuilds the shared palette menu (UpdateAllToolBarColors reaches it here).
    void MakeTToolBarColors();
    // Prepares the palette menu for a button and a colour; the button becomes CurrentColorItem.
    void TBToolBarColorsBeforePopup(TColorMenuButton *button, TColor color);
    TColorMenuButton *CurrentColorItem() const;

    // The font list: per item the character set its name is drawn with (0 no script known,
    // -1 only "autre"/"other"), the measured item heights and the tallest of them.
    void ComboBoxFontNamesInitCharSets();
    void ComboBoxFontNamesInitItemSizes();
    int ComboBoxFontNamesItemHeight(int index) const;
    QList<int> FontCharsets;
    int MaxFontItemHeight = -1;

    // True when some text option differs from its design value.
    bool ToBeReInitialized() const;
    // The reset button enabled exactly when ToBeReInitialized.
    void IsToBeReInitialized();
    // The save button enabled when ToBeReInitialized (left as it is otherwise).
    void CanSaveDefault();

    // The 13 colours gathered when the controls were brought in line (palette order).
    QList<TColor> TextColors;

    // Handlers.
    void ComboBoxFontNamesChange();
    void ComboBoxFontSizesChange(const QString &text);
    void ComboBoxFontScriptsChange();
    void CheckBoxUnderLineClick(QCheckBox *box);
    void TBItemSouligneClick();
    void TBItemColFunctionsClick();
    void TToolBarSubColorItemClick(TColor color);
    void TBItemAutresCouleursClick();
    void tousparametresdefautClick();
    void reinitialisertousClick();
    void cmdExitClick();

    // The opener's hourglass, handed over to the dialog; showing the dialog lowers it.
    BusyGuard OpenerBusy{BusyGuard::Idle};
    void RestoreOpenerCursor();
    // Closing: the entry boxes of every window take the text options (once per showing).
    void FormCloseQuery();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void buildControls();
    void afterChange();
    // Stores a colour in the option of CurrentColorItem with its side effects.
    void storeCurrentColor(TColor color);
    void applyFontsToShared();

    TMyColorDialog ColorDialog;
    bool closed_ = false;
};

// Hourglass, creation, modal run, release ("Options du Texte...").
void RunTextOptions(QWidget *owner);

} // namespace jorvane
