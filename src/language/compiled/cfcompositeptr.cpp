/*
 * Deletes a compiled function where its full type is visible.
 */
#include "language/optable/operatortable.h"

#include "language/compiled/cfcomposite.h"

namespace jorvane {

void CFcompositeDeleter::operator()(CFcomposite *object) const noexcept { delete object; }

} // namespace jorvane
