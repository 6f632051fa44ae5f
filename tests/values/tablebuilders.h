#pragma once
// Small builders of test tables.
#include "values/dynvararray.h"

#include <initializer_list>

namespace jorvane::testing {

inline TDynVarArray Vec(std::initializer_list<TComplexData> values)
{
    TDynVarArray t;
    for (const auto &v : values)
        t.AppendChild(TDynVarArray(v));
    return t;
}

inline TDynVarArray Mat(std::initializer_list<std::initializer_list<TComplexData>> rows)
{
    TDynVarArray t;
    for (const auto &row : rows)
        t.AppendChild(Vec(row));
    return t;
}

// The address of a temporary table, for the calls that take a node pointer.
inline const TDynVarArray *P(const TDynVarArray &t)
{
    return &t;
}

// Values of a one-dimensional table's children (real parts).
inline std::vector<double> Reals(const TDynVarArray &t)
{
    std::vector<double> out;
    for (const auto &c : t.Children())
        out.push_back(c->Value.Real);
    return out;
}

} // namespace jorvane::testing
