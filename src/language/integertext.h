#pragma once
// Decimal text of an integer ("-12"), the form the operator table, the help hints and the
// internal messages show. Integers have one text in every locale, so no number format applies.
#include <QString>

#include <cstdint>

namespace jorvane {

QString IntegerText(std::int64_t value);

} // namespace jorvane
