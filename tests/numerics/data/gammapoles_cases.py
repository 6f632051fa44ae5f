#!/usr/bin/env python3
"""References for gamma, beta and polygamma beside their poles and far to the left.

Writes gammapoles_cases.txt beside this script, read by gammafunctions_test.cpp, and with
--analyse prints the gamma, beta and polygamma lines of tests/language/data/analysis_cases.txt
(each value as int(1e12*abs(value/reference-1)), 0 when within 1e-12; int(5e9*...) far to the
left, within 2e-10). Every argument is a double (written so that it reads back the same); the value
is mpmath's at 50 digits of that double, rounded to the nearest double.

Lines (tab-separated):
  gamma      x          expected  tolerance
  beta       a  b       expected  tolerance
  polygamma  n  x       expected  tolerance
  cgamma     re  im     expected-re  expected-im  tolerance
The tolerance is relative, "underflow" for a value below the normal range of doubles (the test
then wants its magnitude below that range too). Beside the poles 0 ... -10 the gammas come from
Lanczos' approximation at 1 - x in [1, 12], within 1e-12 there; far to the left its logarithm
of numbers near 1000 loses more, and the tolerance is its own level, 2e-10.
"""
import os
import sys
from decimal import Decimal

import mpmath

mpmath.mp.dps = 50

NEAR = 1e-12
FAR = 2e-10
OFFSETS = ["1e-15", "1e-14", "1e-13", "1e-12", "1e-11", "1e-10", "1e-9", "1e-8", "1e-7",
           "1e-6", "1e-5", "1e-4", "1e-3"]
POLES = range(0, 11)
HALVES = ["-0.5", "-1.5", "-2.5", "-10.5", "-50.5", "-100.5", "-150.5", "-170.5", "-171.5",
          "-500.5", "-999.5", "-999.25", "-170.3"]
TINY = 2.2250738585072014e-308


def beside_poles():
    """The doubles nearest -k - d and -k + d (d = 0 only on the positive side of 0)."""
    for k in POLES:
        for d in OFFSETS:
            for side in (-1, 1):
                yield float(Decimal(-k) + side * Decimal(d))


def num(v):
    """The shortest text that reads back as the double (an exponent without a plus sign)."""
    return repr(float(v)).replace("e+", "e")


def expected(v, tol):
    v = float(v)
    if v != 0.0 and abs(v) < TINY or v == 0.0:
        return num(v), "underflow"
    return num(v), repr(tol)


def gamma_lines():
    for x in beside_poles():
        yield ["gamma", num(x), *expected(mpmath.gamma(mpmath.mpf(x)), NEAR)]
    for s in HALVES:
        x = float(s)
        yield ["gamma", num(x), *expected(mpmath.gamma(mpmath.mpf(x)), FAR)]


def beta(a, b):
    a, b = mpmath.mpf(a), mpmath.mpf(b)
    return mpmath.gammaprod([a, b], [a + b])


def off_poles(a, b):
    """a + b not a whole number <= 0: there B is 0, which the operator gives before the call."""
    s = Decimal(a) + Decimal(b)
    return not (s <= 0 and s == s.to_integral_value())


def beta_lines():
    # A second argument that keeps a + b off the poles, one that moves the pole of a onto one of
    # a + b (B is then 1/((a)(a+1)(a+2)), of two near-pole gammas), a negative one.
    for x in beside_poles():
        for b in (2.5, 3.0, -1.5):
            if off_poles(x, b):
                yield ["beta", num(x), num(b), *expected(beta(x, b), NEAR)]
    # a + b beside a pole where neither a nor b is: the distance is below an ulp of the sum.
    for a, b in ((0.3, -3.3000000000001), (0.1, -1.1000000000000003), (-0.7, -0.30000000000001),
                 (0.25, -2.2500000000000004)):
        yield ["beta", num(a), num(b), *expected(beta(a, b), NEAR)]
    for s in HALVES:
        for b in (0.25, 3.0, 3.7):
            x = float(s)
            if off_poles(x, b):
                yield ["beta", num(x), num(b), *expected(beta(x, b), FAR)]


def polygamma_lines():
    for n in range(0, 6):
        for x in beside_poles():
            yield ["polygamma", str(n), num(x), *expected(mpmath.polygamma(n, mpmath.mpf(x)), NEAR)]
        for s in HALVES:
            x = float(s)
            yield ["polygamma", str(n), num(x), *expected(mpmath.polygamma(n, mpmath.mpf(x)), NEAR)]


def cgamma_lines():
    for re, im in ((-10.0, 1e-15), (-10.0, -1e-15), (-3.0, 1e-10), (-1.0, 1e-12), (0.0, 1e-13),
                   (-7.999999999999999, 1e-9), (-2.5, 1e-14), (-5.0, 0.001)):
        g = mpmath.gamma(mpmath.mpc(re, im))
        yield ["cgamma", num(re), num(im), num(g.real), num(g.imag), repr(NEAR)]


def ratio_line(call, ref):
    """int(1e12*abs(call/ref-1)) for a scalar, or table[...] of them: 0 within 1e-12."""
    if ref.startswith("-"):
        ref = f"({ref})"
    return f"int(1e12*abs({call}/{ref}-1))"


def sum_line(calls, refs):
    """The sum of int(1e12*abs(call/ref-1)) over the pairs: 0 when every one is within 1e-12
    (polygamma and beta take no table of arguments)."""
    return "+".join(ratio_line(c, r) for c, r in zip(calls, refs)) + "\tresult\t0"


def analyse():
    lines = []
    singles = [("gamma(-7.999999999999999)", mpmath.gamma(mpmath.mpf(-7.999999999999999))),
               ("gamma(-1.000000000001)", mpmath.gamma(mpmath.mpf(-1.000000000001))),
               ("beta(-6.999999999999999;2.5)", beta(-6.999999999999999, 2.5)),
               ("polygamma(0;-7.999999999999999)", mpmath.polygamma(0, mpmath.mpf(-7.999999999999999))),
               ("polygamma(4;-999.5)", mpmath.polygamma(4, mpmath.mpf(-999.5))),
               ("polygamma(4;-170.5)", mpmath.polygamma(4, mpmath.mpf(-170.5)))]
    for call, ref in singles:
        lines.append(f"{ratio_line(call, num(ref))}\tresult\t0")
    # One ulp on both sides of -2 ... -8, and far to the left.
    beside = []
    for k in range(2, 9):
        beside += [numpy_next(-k, 1), numpy_next(-k, -1)]
    far = [-0.5, -10.5, -170.5, -999.5, -999.25]
    for n in range(0, 6):
        for xs in (beside, far):
            lines.append(sum_line([f"polygamma({n};{num(x)})" for x in xs],
                                  [num(mpmath.polygamma(n, mpmath.mpf(x))) for x in xs]))
    lines.append(sum_line([f"gamma({num(x)})" for x in beside], [num(mpmath.gamma(mpmath.mpf(x))) for x in beside]))
    lines.append(sum_line([f"beta({num(x)};2.5)" for x in beside], [num(beta(x, 2.5)) for x in beside]))
    # Far to the left, where beta takes logarithms: within Lanczos' level, 2e-10.
    pairs = ((-999.5, 3.0), (-171.5, 3.0), (-999.5, 0.25), (-500.5, 3.7))
    lines.append("+".join(ratio_line(f"beta({num(a)};{num(b)})", num(beta(a, b))) for a, b in pairs)
                 .replace("int(1e12*", "int(5e9*") + "\tresult\t0")
    lines.append(ratio_line("gamma(-170.5)", num(mpmath.gamma(mpmath.mpf(-170.5)))).replace("int(1e12*", "int(5e9*")
                 + "\tresult\t0")
    g = mpmath.gamma(mpmath.mpc(-10.0, 1e-15))
    complex_lines = [f"{ratio_line('re(gamma((-10.0)+(1e-15)*i))', num(g.real))}\tresult\t0",
                     f"{ratio_line('im(gamma((-10.0)+(1e-15)*i))', num(g.imag))}\tresult\t0"]
    return lines, complex_lines


def numpy_next(x, direction):
    import math
    return math.nextafter(float(x), math.inf if direction > 0 else -math.inf)


def main():
    if "--analyse" in sys.argv:
        lines, complex_lines = analyse()
        print("\n".join(lines))
        print("# complex mode only")
        print("\n".join(complex_lines))
        return
    write_cases("gammapoles_cases.txt", [*gamma_lines(), *beta_lines(), *polygamma_lines(), *cgamma_lines()])


def write_cases(name, lines):
    """The lines, their fields between tabs, into the file NAME beside this script."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for line in lines:
            f.write("\t".join(line) + "\n")
    print(f"{len(lines)} lines written to {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
