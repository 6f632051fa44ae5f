#pragma once
// The buttons of the four pads as a table of captions: "@" starts a page, "=" a group box,
// "==" a box inside the last group box, "=" alone leaves every box; any other line is a
// button's caption (its call template), with "|" and the button's own hint after it when the
// help texts have none.
#include <span>

namespace jorvane {

// The lines of the pad of that kind (empty for the calculator and the constants pad).
std::span<const char *const> PadCaptionLines(int kind);

} // namespace jorvane
