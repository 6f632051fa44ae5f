/*
 * Holds the shared colour palette: the fixed standard colours first, then the recently chosen
 * ones, with one swatch image per colour. Colors and Swatches are parallel lists, so each change
 * to the first must be followed in the second. Adding a colour does not refresh the menus; the
 * caller does that through UpdateAllToolBarColors.
 */
#include "controls/colors/colorscontainer.h"

#include <QPainter>

#include "platform/qtcolor.h"

namespace jorvane {

namespace {

struct NamedColor {
    const char *Name; // UTF-8
    int R, G, B;
};

// The order is the palette order and also that of DefaultColorNames. All 40 values differ; a
// repeated one would be left out of Colors but not out of the names, shifting every later name by
// one.
const NamedColor standardColors[40] = {
    {"Noir", 0, 0, 0},          {"Marron", 153, 51, 0},         {"Vert olive", 51, 51, 0},
    {"Vert foncé", 0, 51, 0},   {"Bleu-vert foncé", 0, 51, 102}, {"Bleu foncé", 0, 0, 128},
    {"Indigo", 51, 51, 153},    {"Gris 80%", 51, 51, 51},       {"Rouge foncé", 128, 0, 0},
    {"Orange", 255, 124, 128},  {"Marron clair", 128, 128, 0},  {"Vert pur", 0, 128, 0},
    {"Bleu-vert", 0, 128, 128}, {"Bleu pur", 0, 0, 255},        {"Bleu gris", 102, 102, 153},
    {"Gris 50%", 128, 128, 128}, {"Rouge pur", 255, 0, 0},      {"Orange clair", 255, 153, 0},
    {"Vert citron", 153, 204, 0}, {"Vert marin", 51, 153, 102}, {"Vert d'eau", 51, 204, 204},
    {"Bleu moyen", 0, 153, 255}, {"Violet", 153, 0, 204},       {"Gris 40%", 153, 153, 153},
    {"Rose fuchsia", 255, 0, 255}, {"Or", 255, 204, 0},         {"Jaune", 255, 255, 0},
    {"Vert brillant", 0, 255, 0}, {"Turquoise", 0, 255, 255},   {"Bleu ciel", 0, 204, 255},
    {"Prune", 153, 51, 102},    {"Gris 25%", 192, 192, 192},    {"Rose saumon", 255, 153, 204},
    {"Chair", 255, 204, 204},   {"Jaune clair", 255, 255, 153}, {"Vert clair", 204, 255, 204},
    {"Turquoise clair", 204, 255, 255}, {"Bleu ciel clair", 153, 204, 255},
    {"Lavande", 204, 153, 255}, {"Blanc", 255, 255, 255},
};

} // namespace

TColorsContainer::TColorsContainer()
{
    for (const NamedColor &c : standardColors) {
        const TColor value = RGBColor(c.R, c.G, c.B);
        DefaultColors.append(value);
        if (!Colors.contains(value))
            Colors.append(value);
    }
    // Everything from this index on is a recent colour: 40 with the table above.
    firstCustom_ = int(Colors.size());
    RedrawAllSwatches();
}

QImage TColorsContainer::MakeSwatch(TColor color)
{
    QImage img(SwatchWidth, SwatchHeight, QImage::Format_RGB32);
    img.fill(QColorOf(color));
    QPainter p(&img);
    p.setPen(QColor(128, 128, 128));
    // drawRect paints one pixel beyond the given width and height, so the 1 is subtracted to keep
    // the right and bottom edges inside the image. The frame is one pixel thick and leaves the
    // inner pixel read by ItemColor in the fill colour.
    p.drawRect(0, 0, SwatchWidth - 1, SwatchHeight - 1);
    return img;
}

void TColorsContainer::RedrawAllSwatches()
{
    Swatches.resize(Colors.size());
    for (qsizetype i = 0; i < Colors.size(); ++i)
        Swatches[i] = MakeSwatch(Colors.at(i));
    EmptySwatch = QImage(SwatchWidth, SwatchHeight, QImage::Format_RGB32);
    EmptySwatch.fill(QColorOf(clWindow));
}

void TColorsContainer::RedrawSwatch(int index)
{
    // Resizing first gives a just appended colour its slot; an index out of range then changes
    // nothing more.
    Swatches.resize(Colors.size());
    if (index >= 0 && index < Colors.size())
        Swatches[index] = MakeSwatch(Colors.at(index));
}

void TColorsContainer::AddColor(TColor color)
{
    const TColor c = ColorToRGBValue(color);
    // A colour already present keeps its place, so choosing a recent colour again does not make it
    // the newest.
    if (Colors.contains(c))
        return;
    if (Count() < Capacity()) {
        Colors.append(c);
        RedrawSwatch(Count() - 1);
        return;
    }
    // Full: the recent colours move up one place and the oldest one goes.
    Colors.removeAt(firstCustom_);
    // Must mirror the removal from Colors, or each later recent colour would show its neighbour's
    // swatch.
    Swatches.removeAt(firstCustom_);
    Colors.append(c);
    RedrawSwatch(Count() - 1);
}

// The colour is compared as given, without conversion to RGB, so callers convert it first to get a
// palette hit. The result is a separate image in both cases, and painting on it leaves the palette
// untouched.
QImage TColorsContainer::GetColorBitmap(TColor color) const
{
    const qsizetype i = Colors.indexOf(color);
    if (i >= 0 && i < Swatches.size())
        return Swatches.at(i).copy();
    return MakeSwatch(color);
}

const QStringList &DefaultColorNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const NamedColor &c : standardColors)
            n.append(QString::fromUtf8(c.Name));
        return n;
    }();
    return names;
}

// Created at the first call, which also draws all swatches; later calls return the same object.
TColorsContainer &ColorsContainer()
{
    static TColorsContainer palette;
    return palette;
}

} // namespace jorvane
