#pragma once
// The description browser: the picture of each built-in operator's description, by category.
#include <QString>

namespace jorvane {

// Opens the browser (made on first use), brings it to the front and selects the operator named
// key (lower case, its name before "(" or "[").
void ShowOperatorDescription(const QString &key);

} // namespace jorvane
