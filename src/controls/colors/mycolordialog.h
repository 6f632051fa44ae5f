#pragma once
// The program's own colour chooser: TMyColorDialog drives the form TMyColorBox ("Couleurs"),
// a honeycomb of fixed colours with a row of greys, and a hue-saturation map with a lightness
// bar and RVB/TSL edits.
#include <QImage>
#include <QWidget>

#include "common/canvas/colors.h"
#include "controls/colors/colorhoneycomb.h"
#include "controls/widgets/modalform.h"
#include "controls/widgets/updown.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace jorvane {

class TMyColorBox;

class TMyColorDialog {
public:
    // The colour being edited; after execute, the chosen colour (the old one unless confirmed).
    TColor Color = 0;
    // Shows the chooser on Color; true when the user confirmed.
    bool execute();
};

// A widget that shows a picture at its top left; pixels of the transparent colour (when set)
// let the parent show through. Mouse events go to the form's event filter.
class TImageControl : public QWidget {
    Q_OBJECT
public:
    explicit TImageControl(QWidget *parent = nullptr);
    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return picture_; }
    void SetTransparentColor(TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
    QImage shown_;
    bool transparent_ = false;
    TColor transparentColor_ = 0;
};

// A plain rectangle in one colour with a dark frame.
class TShapeControl : public QWidget {
    Q_OBJECT
public:
    explicit TShapeControl(QWidget *parent = nullptr);
    TColor BrushColor() const { return brush_; }
    void SetBrushColor(TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor brush_ = clWhite;
};

class TMyColorBox : public TModalForm {
    Q_OBJECT
public:
    explicit TMyColorBox(QWidget *owner = nullptr);
    ~TMyColorBox() override;

    // Reading gives ChosenColor; writing (SetOldColor) sets the old, current and chosen colour.
    TColor Color() const { return ChosenColor; }
    void SetOldColor(TColor color);

    TColor OldColor = 0;
    TColor CurrentColor = 0;
    TColor ChosenColor = 0;

    // The current colour in HSL, each in 0..1: the custom tab works on these.
    float Hue = 0;
    float Saturation = 0;
    float Lightness = 0;
    bool RGBMode = true;
    bool MapCursorFocused = true;
    bool LightCursorFocused = false;
    bool Updating = false;
    bool Constructed = false;

    // The "Standard" tab.
    const TColorHoneycomb &Honeycomb() const { return honeycomb_; }
    const std::vector<TSpotColor> &HoneycombCells() const { return honeycomb_.HoneycombCells(); }
    const std::vector<TSpotColor> &GreyCells() const { return honeycomb_.GreyCells(); }
    TSpotCursor Selection;
    // True when the selection is a cell of the grey row.
    bool SelectionIsGrey() const { return honeycomb_.IsGreyCell(Selection); }

    // Places CurrentColor on the cells and the custom tab; true when it is one of the cells.
    bool positionning();
    void UpdateEdit2NewColor();
    void UpdateEditNewColor();
    void FillShapeNewColor();
    void FillShapeOldColor();
    void FillImageWithLight(float saturation, float hue);
    // The centres of the two cursors in map and bar coordinates.
    QPoint MapCursorCentre() const { return mapCentre_; }
    int LightCursorCentre() const { return lightCentre_; }

    // Controls (their names are their object names).
    QTabWidget *PageControlColors;
    QWidget *TabSheetStandard;
    QWidget *TabSheetPersonnalisees;
    TImageControl *ImageDiscretColors;
    TImageControl *ImageSpot;
    TImageControl *ImageBigWhite;
    QLineEdit *EditRed2, *EditGreen2, *EditBlue2, *EditHue2, *EditSaturation2, *EditLight2;
    TImageControl *ImageColors;
    TImageControl *ImageCursor;
    QWidget *PanelImageColorsLight;
    QWidget *PanelImageLight;
    TImageControl *ImageLight;
    TImageControl *ImageCursorLight;
    QComboBox *ComboBoxModes;
    QLabel *LabelRed, *LabelGreen, *LabelBlue;
    QLineEdit *EditRed, *EditGreen, *EditBlue;
    TUpDown *UpDownRed, *UpDownGreen, *UpDownBlue;
    TShapeControl *ShapeNewColor, *ShapeOldColor;
    QLabel *LabelNouvelle, *LabelActuelle;
    QPushButton *ButtonOk, *ButtonCancel;
    QLineEdit *EditKeyReceiver;

    // The pictures of the markers and cursors.
    QImage ImageSpotpainted, ImageBigSpotPainted;
    QImage ImageCursorFocused, ImageCursorUnfocused;
    QImage ImageCursorLightFocused, ImageCursorLightUnFocused;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void TabsheetPersonnaliseesCreate();
    void TabsheetStandardCreate();
    void MakeCursorPictures();
    void ButtonOkClick();
    void ButtonCancelClick();
    void ComboBoxModesChange();
    void CursorsUnSetFocus();
    void FocusMapCursor();
    void FocusLightCursor();
    void PlaceMapCursor(QPoint centre);
    void PlaceLightCursor(int centre);
    void PickCursorColor();
    void PickLightness();
    void PlaceCursorsFromHSL();
    void EditChange();
    bool EditKeyPress(QKeyEvent *event);
    void FormKeyDown(int key);
    bool SubImageSpotMouseDown(QPoint at);
    void SelectPlace(TColorHoneycomb::TPlace place);
    void ShowMarkerOn(const TSpotColor &cell, bool large);
    void RefreshAfterSelection();
    void PageControlChange();
    int ChannelValue(int channel) const;

    TColorHoneycomb honeycomb_;
    QImage mapPicture_;
    QPoint mapCentre_;
    int lightCentre_ = 0;
    bool honeycombDrag_ = false;
    bool mapDrag_ = false;
    bool mapCursorDrag_ = false;
    bool lightImageDrag_ = false;
    bool lightPanelDrag_ = false;
    bool lightCursorDrag_ = false;
    QPoint mapDragOffset_;
    int lightDragOffset_ = 0;
};

} // namespace jorvane
