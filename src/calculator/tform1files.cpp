// The calculator's documents, recent files and the opening of a file by its extension.
#include "calculator/tform1.h"

namespace jorvane {

void TForm1::Open(const QString &) {}

} // namespace jorvane
