#pragma once
// What the 3D window's start of a recording decides before the recorder opens the file.
#include <QString>

namespace jorvane {

// The file a recording goes to, from the name confirmed in the save dialog: empty (nothing is
// recorded) for an empty name or ".avi" alone; otherwise the name with the extension ".avi"
// (compared exactly) put in place of any other. A forced name that names another existing
// file is kept only when the user agrees to replace it: the dialog asked about the typed one.
QString VideoRecordingFileName(const QString &chosen);

} // namespace jorvane
