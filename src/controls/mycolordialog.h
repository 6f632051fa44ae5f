#pragma once
// The program's own colour chooser: TMyColorDialog drives the form TMyColorBox ("Couleurs"),
// a honeycomb of fixed colours with a row of greys, and a hue-saturation map with a lightness
// bar and RVB/TSL edits.
#include "common/colors.h"
#include "controls/modalform.h"

namespace jorvane {

class TMyColorBox;

class TMyColorDialog {
public:
    // The colour being edited; after execute, the chosen colour (the old one unless confirmed).
    TColor Color = 0;
    // Shows the chooser on Color; true when the user confirmed.
    bool execute();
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
};

} // namespace jorvane
