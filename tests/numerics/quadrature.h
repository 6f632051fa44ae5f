#pragma once
// Reference values computed by a method of the tests' own: composite Simpson quadrature.
#include <cmath>
#include <functional>

namespace jorvane::testing {

inline double simpson(const std::function<double(double)> &f, double a, double b, int intervals = 20000)
{
    const double h = (b - a) / intervals;
    double sum = f(a) + f(b);
    for (int i = 1; i < intervals; ++i)
        sum += f(a + i * h) * (i % 2 ? 4.0 : 2.0);
    return sum * h / 3.0;
}

inline constexpr double kEulerGamma = 0.57721566490153286061;

} // namespace jorvane::testing
