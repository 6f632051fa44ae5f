/*
 * Builds the edit and arrows of one label angle and ties them to that angle in the 3D window's
 * state. One stem, made from the axis and the kind of angle, gives both widgets their object
 * names, and callers use the same name functions to find the widgets again. The pair reads the
 * angle from the state on demand and writes it through the state's setters, so no copy of the
 * angle is kept here.
 */
#include "graph3d/tools/labelangles3d.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>

#include "controls/widgets/updown.h"
#include "graph3d/state/graph3dstate.h"
#include "graph3d/tools/angleedits3d.h"

namespace jorvane {

namespace {

QString labelAngleStem(int axis, TLabelAngle which)
{
    // The clamp keeps the letter within X to Z: axis -1 gives "X" and axis 5 gives "Z".
    const QString a = QString(QChar(u'X' + std::clamp(axis, 0, 2)));
    switch (which) {
    case TLabelAngle::GradTeta:
        return QStringLiteral("Grad") + a + QStringLiteral("Teta");
    case TLabelAngle::LabPhi:
        return QStringLiteral("Lab") + a + QStringLiteral("Phi");
    case TLabelAngle::LabPsi:
        return QStringLiteral("Lab") + a + QStringLiteral("Psi");
    case TLabelAngle::TextPhi:
        return QStringLiteral("TextAxe") + a + QStringLiteral("Phi");
    case TLabelAngle::TextPsi:
        break;
    }
    return QStringLiteral("TextAxe") + a + QStringLiteral("Psi");
}

} // namespace

QString LabelAngleEditName(int axis, TLabelAngle which)
{
    return QStringLiteral("Edit") + labelAngleStem(axis, which);
}

QString LabelAngleUpDownName(int axis, TLabelAngle which)
{
    return QStringLiteral("UpDown") + labelAngleStem(axis, which);
}

void MakeLabelAnglePair(TAngleEdits &edits, TGraph3DState &state, int axis, TLabelAngle which,
                        QWidget *parent)
{
    // Unlike the name functions, which clamp, this refuses an axis outside 0 to 2, because the
    // axis also indexes the state's arrays below.
    if (axis < 0 || axis > 2)
        return;
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(LabelAngleEditName(axis, which));
    // The arrows get no edit of their own here; AddPair joins the two.
    auto *upDown = new TUpDown(nullptr, -32000, 32000, parent);
    upDown->setObjectName(LabelAngleUpDownName(axis, which));
    upDown->Wrap = true;
    // The accessors keep this address, so the state must outlive the pair.
    TGraph3DState *s = &state;
    const size_t i = size_t(axis);
    std::function<float()> get;
    std::function<void(float)> set;
    switch (which) {
    case TLabelAngle::GradTeta:
        get = [s, i] { return s->GradLabAngles[i].GradTeta; };
        set = [s, axis](float v) { s->SetGradLabAnglesGradTeta(axis, v); };
        break;
    case TLabelAngle::LabPhi:
        get = [s, i] { return s->GradLabAngles[i].LabPhi; };
        set = [s, axis](float v) { s->SetGradLabAnglesLabPhi(axis, v); };
        break;
    case TLabelAngle::LabPsi:
        get = [s, i] { return s->GradLabAngles[i].LabPsi; };
        set = [s, axis](float v) { s->SetGradLabAnglesLabPsi(axis, v); };
        break;
    case TLabelAngle::TextPhi:
        get = [s, i] { return s->TextAxes[i].Phi; };
        set = [s, axis](float v) { s->SetTextAxePhi(axis, v); };
        break;
    case TLabelAngle::TextPsi:
        get = [s, i] { return s->TextAxes[i].Psi; };
        set = [s, axis](float v) { s->SetTextAxePsi(axis, v); };
        break;
    }
    edits.AddPair(edit, upDown, TAngleKind::Free, std::move(get), std::move(set));
}

} // namespace jorvane
