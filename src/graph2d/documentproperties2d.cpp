/*
 * The call returns at once, opening no dialog and ignoring its argument.
 */
#include "graph2d/documentproperties2d.h"

namespace jorvane {

void ShowDocumentProperties(QWidget *) {}

} // namespace jorvane
