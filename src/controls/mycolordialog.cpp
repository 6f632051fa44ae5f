/*
 * Runs the colour chooser as a modal form, passing the colour in before and the choice back after.
 */
#include "controls/mycolordialog.h"

namespace jorvane {

TMyColorBox::TMyColorBox(QWidget *owner) : TModalForm(owner)
{
    setWindowTitle(QStringLiteral("Couleurs"));
}

TMyColorBox::~TMyColorBox() = default;

void TMyColorBox::SetOldColor(TColor color)
{
    // ChosenColor starts as the old colour, so copying back without a new choice leaves the
    // dialog's Color unchanged.
    OldColor = CurrentColor = ChosenColor = color;
}

bool TMyColorDialog::execute()
{
    TExecuteSteps<TMyColorBox> steps;
    steps.MakeForm = [] { return std::make_unique<TMyColorBox>(); };
    steps.CopyIn = [this](TMyColorBox &f) { f.SetOldColor(Color); };
    steps.CopyBack = [this](TMyColorBox &f, int) { Color = f.Color(); };
    steps.AlwaysCopyBack = true;
    return ExecuteModalForm(steps);
}

} // namespace jorvane
