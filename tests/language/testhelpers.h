#pragma once
// Small helpers shared by the language tests: readable QString values in failure messages and
// tables written as rows of reals.
#include "values/dynvararray.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace jorvane {

// A table of depth 2 from its rows of real values: {{1,2,3},{4,5,6}} (rows may differ in length).
inline TDynVarArray RealRows(std::initializer_list<std::initializer_list<double>> rows)
{
    TDynVarArray table;
    for (const auto &row : rows) {
        TDynVarArray &r = table.AppendChild();
        for (double v : row)
            r.AppendChild(TDynVarArray(TComplexData{v, 0.0}));
    }
    return table;
}

} // namespace jorvane
