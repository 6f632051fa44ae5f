#pragma once
// Texts both graph windows write alike: a function's expression in a caption, and the readout
// of a coordinate.
#include <QFont>
#include <QString>

namespace jorvane {

// A function's expression text fitted for a caption: the text and " ]", or its longest prefix
// and "... ]" within 200 pixels of the font. True when cut.
bool FitExpressionCaption(const QFont &font, const QString &text, QString &fitted);

// The readout of one coordinate: "x=" or "y=" and the value ("%.3g", else "%.7f", "+" for 0
// and above), 12 characters; 0 below 1e-10 times the width of the domain.
QString CoordinateText(char axis, double value, double width);

} // namespace jorvane
