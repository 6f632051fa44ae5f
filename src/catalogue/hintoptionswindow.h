#pragma once
// The options of the four kinds of help bubbles ("Options des bulles d'aide").
#include <QImage>
#include <QWidget>
#include <array>
#include <memory>

#include "common/canvas/colors.h"
#include "controls/widgets/modalform.h"
#include "controls/widgets/updown.h"
#include "settings/textoptions.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace jorvane {

class TColorMenuButton;
class TColorPaletteMenu;
class TMyColorDialog;

// The four kinds of bubbles, in the order of the tabs.
enum THintKind { hkGeneral = 0, hkOperator = 1, hkArgument = 2, hkCompletion = 3 };
inline constexpr int HintKindCount = 4;

class TFHintOptions : public TModalForm {
    Q_OBJECT
public:
    explicit TFHintOptions(QWidget *owner = nullptr);
    ~TFHintOptions() override;

    // The controls of one tab ("HINT", "OPHINT", "OPARGHINT" or "OPLISTHINT" in their names).
    struct TKindControls {
        QWidget *TabSheet = nullptr;
        QCheckBox *CheckBox = nullptr;
        QGroupBox *Parameters = nullptr;
        TColorMenuButton *ColBkg = nullptr;
        TColorMenuButton *ColTxt = nullptr;
        TColorMenuButton *ColSelected = nullptr; // the completion tab only
        QLineEdit *Edit = nullptr;
        TUpDown *UpDown = nullptr;
        QCheckBox *Blending = nullptr;
        QGroupBox *Preview = nullptr;
        QWidget *Image = nullptr; // the picture of PreviewImage
    };

    QTabWidget *PageControl = nullptr;
    std::array<TKindControls, HintKindCount> Kinds;
    QPushButton *tousparametresdefaut = nullptr;
    QPushButton *reinitialisertous = nullptr;
    QPushButton *cmdExit = nullptr;
    TColorPaletteMenu *TBSubmenuItem1 = nullptr;
    std::unique_ptr<TMyColorDialog> ColorDialog;

    void AllInit();
    // Rebuilds the palette menu and prepares the nine colour buttons with their colours.
    void MakeTToolBarColors();
    // A colour button opens its menu: prepared with the option it edits.
    void TBSubmenuItemCOLXXXPopup(TColorMenuButton *button);
    // A swatch of the palette was clicked.
    void TToolBarSubColorItemClick(TColor color);
    void TBItemAutresCouleursClick();
    void CheckBoxClick(QCheckBox *box);
    void EditOnChange(QLineEdit *edit);
    // Whether a typed character reaches a size edit: digits, Enter and Backspace.
    static bool EditOnKeyPress(QChar c);
    void UpdateHint();
    // Some option that the reset restores differs from its design default.
    static bool ToBeReInitialized();
    void IsToBeReInitialized();
    void CanSaveDefault();
    void tousparametresdefautClick();
    void reinitialisertousClick();
    void cmdExitClick();
    void DrawImageHint();

    // The colour option a colour button edits (by the button's name); nullptr for none.
    static int *ColorOptionOf(const QString &buttonName);
    // The pictures the four previews show.
    const QImage &PreviewImage(THintKind kind) const { return Previews_[std::size_t(kind)]; }

    static QString GeneralPreviewText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildTab(THintKind kind);
    // Captions, enabling and preview visibility of a tab by its options.
    void ShowKindState(THintKind kind);
    void PrepareColorButtons();
    void ShowPreview(THintKind kind);
    QImage DrawGeneralPreview() const;
    QImage DrawOperatorPreview();
    QImage DrawArgumentPreview();
    QImage DrawCompletionPreview();
    THintKind KindOf(const QObject *control) const;

    std::array<QImage, HintKindCount> Previews_;
};

// Creates the dialog when none exists, shows it modally and releases it.
void RunHintOptions(QWidget *owner);

} // namespace jorvane
