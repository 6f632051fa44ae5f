#pragma once
// The fifteen angle pairs of the 3D labels window: per axis, the teta of the graduation ticks,
// the phi and psi of the value labels and the phi and psi of the axis title. The angles live
// in the 3D window's state and are written through its setters at once; the pairs follow the
// labels member of the angle edits (tenths rounded, 1° steps, Enter swallowed).
#include <QString>

class QWidget;

namespace jorvane {

class TAngleEdits;
class TGraph3DState;

enum class TLabelAngle { GradTeta, LabPhi, LabPsi, TextPhi, TextPsi };

// "EditGradXTeta", "UpDownLabYPhi", "EditTextAxeZPsi", ... (axis 0, 1, 2 for X, Y, Z).
QString LabelAngleEditName(int axis, TLabelAngle which);
QString LabelAngleUpDownName(int axis, TLabelAngle which);

// Makes the edit and its wrapping arrows of one angle on parent (placed by the caller) and
// binds them to the state's angle; edits runs LabelsAngleEditRules.
void MakeLabelAnglePair(TAngleEdits &edits, TGraph3DState &state, int axis, TLabelAngle which,
                        QWidget *parent);

} // namespace jorvane
