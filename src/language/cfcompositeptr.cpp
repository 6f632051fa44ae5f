/*
 * Deletes a CFcomposite where its class is complete, so that its destructor runs.
 */
#include "language/operatortable.h"

#include "language/cfcomposite.h"

namespace jorvane {

void CFcompositeDeleter::operator()(CFcomposite *object) const noexcept { delete object; }

} // namespace jorvane
