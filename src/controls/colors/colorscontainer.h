#pragma once
// The shared colour palette of every colour picker: 40 named standard colours, then the 16
// colours chosen most recently (oldest dropped first), each with a 12 x 12 swatch.
#include <QImage>
#include <QList>
#include <QStringList>

#include "common/canvas/colors.h"

namespace jorvane {

class TColorsContainer {
public:
    TColorsContainer();

    static constexpr int MaxRecent = 16;
    static constexpr int SwatchWidth = 12;
    static constexpr int SwatchHeight = 12;

    // Adds a colour (system colours as their current RGB value) unless it is there already.
    void AddColor(TColor color);
    // A copy of the entry's swatch when one has exactly this value, else a new swatch.
    QImage GetColorBitmap(TColor color) const;
    static QImage MakeSwatch(TColor color);
    void RedrawAllSwatches();
    void RedrawSwatch(int index);

    int Count() const { return int(Colors.size()); }
    int FirstCustom() const { return firstCustom_; }
    int Capacity() const { return firstCustom_ + MaxRecent; }

    QList<TColor> DefaultColors;
    QList<TColor> Colors;
    QList<QImage> Swatches;
    QImage EmptySwatch;

private:
    int firstCustom_ = 0;
};

// The French names of the 40 standard colours, in palette order.
const QStringList &DefaultColorNames();

// The one palette of the program.
TColorsContainer &ColorsContainer();

} // namespace jorvane
