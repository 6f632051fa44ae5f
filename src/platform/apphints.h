#pragma once
// The application's hint switch: when off, no widget shows its tool tip. And the program's
// folder, kept for the whole run: files and folders beside the program are named from it.
#include <QString>

namespace jorvane {

void SetApplicationHints(bool show);
bool ApplicationHintsShown();

const QString &ProgramFolder();
void SetProgramFolder(const QString &folder);
// The data shipped with the program (examples, description pictures): "data" in the program's
// folder.
QString DataFolder();

} // namespace jorvane
