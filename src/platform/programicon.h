#pragma once
// The program's icon (data/jorvane.png, built into the program), given to every window.
#include <QIcon>

namespace jorvane {

QIcon ProgramIcon();
// Makes it the icon of every window of the application.
void SetProgramIcon();

} // namespace jorvane
