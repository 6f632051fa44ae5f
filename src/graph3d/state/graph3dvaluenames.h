#pragma once
// The parameters of a 3D window by the value names of its record ("AxeYVisible",
// "GradAxeZStep", "GraphBackColor", ...), each set through its setter. The headless driver
// sets them from its command line.
#include <QString>
#include <QStringList>

namespace jorvane {

class TGraph3DState;

// Sets the parameter of that name from its text: Booleans "0", "1", "true" or "false";
// integers and colours in decimal or "0x" hexadecimal (a colour as 0x00BBGGRR); real numbers
// with "." or ","; texts as they are. False (nothing set) for an unknown name or a value that
// does not read as the parameter's kind.
bool SetGraph3DParameter(TGraph3DState &state, const QString &name, const QString &value);
// Every name SetGraph3DParameter knows.
QStringList Graph3DParameterNames();

} // namespace jorvane
