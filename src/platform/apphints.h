#pragma once
// The application's hint switch: when off, no widget shows its tool tip.
namespace jorvane {

void SetApplicationHints(bool show);
bool ApplicationHintsShown();

} // namespace jorvane
