/*
 * Keeps the pointers to the operator pads and the calculator in one static, built on first use;
 * the setters don't take ownership, so a registered object must outlive its use.
 */
#include "graphwidgets/links/calculatorlinks.h"

#include "catalogue/operatorpads.h"
#include "common/program/options.h"

namespace jorvane {

namespace {

struct Links {
    IOperatorPads *Pads = nullptr;
    TFakeOperatorPads FakePads;
    ICalculatorLink *Calculator = nullptr;
    ICalculatorCommands *Commands = nullptr;
};

Links &links()
{
    static Links l;
    return l;
}

} // namespace

void SetOperatorPads(IOperatorPads *pads) { links().Pads = pads; }
// Without registered pads the fake ones answer, so callers need no null test.
IOperatorPads &operatorPads() { return links().Pads ? *links().Pads : links().FakePads; }
void SetCalculatorLink(ICalculatorLink *link) { links().Calculator = link; }
ICalculatorLink *calculatorLink() { return links().Calculator; }
void SetPadScreenSize(QSize size) { SetPadScreen(size.isValid() ? QRect(QPoint(0, 0), size) : QRect()); }
void SetCalculatorCommands(ICalculatorCommands *commands) { links().Commands = commands; }
ICalculatorCommands *calculatorCommands() { return links().Commands; }

void SetMenuIconsShown(bool icons)
{
    // Stored first, so the choice is kept even when no commands are registered.
    options().BMENUICONES = icons;
    if (ICalculatorCommands *c = calculatorCommands())
        c->ChangeMenusDisplayMode(!icons);
}

} // namespace jorvane
