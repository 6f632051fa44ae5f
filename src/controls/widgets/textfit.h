#pragma once
// Text fields sized from the font metrics of the widest value they show, so that no value is
// ever cut (a cut number may lose a digit or its sign).
#include <QString>

class QFontMetrics;
class QLineEdit;
class QWidget;

namespace jorvane {

// The pattern with each '0' replaced by the widest digit of the font: the widest number of
// that shape ("-0.000E-000" for the "%.4g" values).
QString WidestDigitsText(const QFontMetrics &fm, const QString &pattern);

// The width the edit needs to show the text whole: the text, the edit's margins and frame.
int LineEditWidthFor(const QLineEdit *edit, const QString &text);

// Widens the window of `inner` (never narrows it, nor past the width its screen has) so that its
// layouts give `inner` at least `width` pixels. The user may narrow it again.
void WidenWindowFor(QWidget *inner, int width);

} // namespace jorvane
