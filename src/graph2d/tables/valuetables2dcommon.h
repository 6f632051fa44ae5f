#pragma once
// What the export dialog and the viewer of the value tables share (valuetables2d.cpp).
#include <QFont>
#include <QString>

#include <memory>

#include "graph2d/plot/plotstate.h"
#include "values/complexdata.h"

namespace jorvane {

class TFGraphiques;
class IValueTablesOwner;

namespace valuetables2d_detail {

// The value slot (from 0) of a position, or -1 when it holds none or the arrays do not reach.
int slotOf(const TSampleSet &m, size_t position);
TComplexData complexOf(double re, double im);
// The viewer's numbers: "%-*.*e", width 21, precision 15.
QString viewReal(double x);
QString viewComplex(TComplexData v);
// The text (with its tail) cut with the marker to the width in the font.
QString fitted(const QFont &font, const QString &text, const QString &tail, const QString &marker,
               int width);
// Function `index` of the window saved as a table file or an Excel workbook, asking the name.
bool writeTable(TFGraphiques &window, int index, bool excel);
// The window as the shared dialog and viewer see it.
std::unique_ptr<IValueTablesOwner> tablesOwnerOf(TFGraphiques &window);

} // namespace valuetables2d_detail
} // namespace jorvane
