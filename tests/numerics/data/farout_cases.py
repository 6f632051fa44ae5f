#!/usr/bin/env python3
"""References for beta and polygamma far from the origin.

Writes farout_cases.txt beside this script (through gammapoles_cases.py, whose helpers it shares),
read by gammafunctions_test.cpp with the reader of
gammapoles_cases.txt, and with --analyse prints the lines of tests/language/data/analysis_cases.txt
(each value as int(1e12*abs(value/reference-1)), 0 when within 1e-12). Every argument is a double
(written so that it reads back the same); the value is mpmath's at 50 digits of that double,
rounded to the nearest double.

Lines (tab-separated):
  beta       a  b       expected  tolerance
  betareach  a  b       expected  tolerance   (the value within the tolerance, or the routine
                                               says the argument is out of reach; a value
                                               beyond the doubles, inf, may only be refused)
  polygamma  n  x       expected  tolerance
The tolerance is relative, "underflow" for a value below the normal range of doubles.

beta(a; b) far out, both signs, half-integers, near-whole values, a small whole b (where B is
(b-1)!/(a(a+1)...(a+b-1))) and a b that is not. polygamma(n; x) of orders 0 to 8 (and a few up
to 34) far to the left, where mpmath's own series would take too long: there by the
reflection psi_n(x) = (-1)^n psi_n(1 - x) - pi d^n/dx^n cot(pi x), the derivative of cot by
mpmath.diff at 250 digits; and of a large positive x by mpmath.polygamma itself.
"""
import sys
from decimal import Decimal

import mpmath

from gammapoles_cases import num, ratio_line, write_cases

mpmath.mp.dps = 50

NEAR = 1e-12
TINY = 2.2250738585072014e-308

FAR_A = ["-999999999999999.5", "-1e15+0.25", "-123456789.75", "-1e12-0.5", "-4503599627370495.5",
         "-10000.5", "-10000.3", "-98765.000001", "-9999999999.999998", "10000.5", "1e15",
         "123456789.25", "1e300", "1e15+0.5"]
SMALL_B = ["3", "2.5", "1", "0.5", "7", "-3.5", "0.25", "1.0000001", "-0.999999", "12", "30.5",
           "-2.5"]
# Both far out, or b too large against a for the expansion of the ratio: a value or "out of
# reach", never a wrong value.
REACH = [("-1000000.25", "1000.5"), ("1000000", "500000.5"), ("-999999999999999.5", "100000000.5"),
         ("1e15", "1e15"), ("-123456.7", "200.3"), ("-999999999999999.5", "-0.5")]
# Far out on either side with a small sum: both gammas leave the doubles, B does not.
SMALL_SUM = [("50000.5", "-49999.25"), ("-49999.25", "50000.5"), ("1000000.5", "-999999.25"),
             ("1e15+0.5", "-1e15+0.75"), ("123456.7", "-123455.2"), ("-10000.3", "10001.1")]
FAR_X = ["-999999999999999.5", "-1e15+0.25", "-123456789.75", "-1e12-0.5", "-4503599627370495.5",
         "-5e12-0.5", "-1e13-0.3", "-98765.000001", "-9999999999.999998", "-1e6-0.75"]
LARGE_X = ["5.6e12", "1e13", "2e19", "1e100", "1e300", "1.7976931348623157e308"]
HIGH_ORDERS = [(20, "100"), (20, "13.5"), (30, "5"), (30, "1000"), (34, "100"), (34, "-0.5"),
               (25, "-1e15+0.25"), (9, "-0.5")]


def value(s):
    """The double of a text such as "-1e15+0.25" (its sum rounded once, as the program reads it)."""
    total = Decimal(0)
    for part in s.replace("e+", "E").replace("+", " +").replace("-", " -").split():
        total += Decimal(part.replace("E", "e+"))
    return float(total)


def expected(v, tol):
    v = float(v)
    if abs(v) == float("inf"):
        return num(v), repr(tol)  # beyond the doubles: only a refusal passes
    if v == 0.0 or abs(v) < TINY:
        return num(v), "underflow"
    return num(v), repr(tol)


def beta(a, b):
    """B(a, b) with the digits that keep a + b exact (1e300 + 3 needs some 300 of them)."""
    with mpmath.workdps(50 + int(max(abs(mpmath.log10(abs(v))) for v in (a, b) if v != 0))):
        a, b = mpmath.mpf(a), mpmath.mpf(b)
        return +mpmath.gammaprod([a, b], [a + b])


def pole(v):
    d = Decimal(v)
    return d <= 0 and d == d.to_integral_value()


def beta_pairs():
    for s in FAR_A:
        a = value(s)
        for t in SMALL_B:
            b = value(t)
            if not pole(b) and not pole(Decimal(a) + Decimal(b)):
                yield a, b


def beta_lines():
    for a, b in beta_pairs():
        v = beta(a, b)
        # A value beyond the range of doubles may only be refused.
        kind = "betareach" if abs(float(v)) == float("inf") else "beta"
        yield [kind, num(a), num(b), *expected(v, NEAR)]
    for s, t in SMALL_SUM:
        a, b = value(s), value(t)
        yield ["beta", num(a), num(b), *expected(beta(a, b), NEAR)]
    for s, t in REACH:
        a, b = value(s), value(t)
        yield ["betareach", num(a), num(b), *expected(beta(a, b), NEAR)]


def polygamma_left(n, x):
    """psi_n(x) of a negative x by the reflection, mpmath at 250 digits (the derivative of cot
    is of the order of 1e4 where psi_n(1 - x) is 1e-106: its error must stay far below that)."""
    with mpmath.workdps(250):
        x = mpmath.mpf(x)
        d = mpmath.diff(lambda t: mpmath.cot(mpmath.pi * t), x, n)
        return (-1) ** n * mpmath.polygamma(n, 1 - x) - mpmath.pi * d


def polygamma_ref(n, x):
    return polygamma_left(n, x) if x < 0 else mpmath.polygamma(n, mpmath.mpf(x))


def polygamma_cases():
    for n in range(0, 9):
        for s in FAR_X + LARGE_X:
            yield n, value(s)
    for n, s in HIGH_ORDERS:
        yield n, value(s)


def polygamma_lines():
    for n, x in polygamma_cases():
        yield ["polygamma", str(n), num(x), *expected(polygamma_ref(n, x), NEAR)]


def arg(v):
    t = num(v)
    return f"({t})" if t.startswith("-") else t


def analyse():
    lines = []
    # The cases of the report, then a sum of ratios for each order over the far x.
    singles = [("beta(-999999999999999.5;3)", beta(-999999999999999.5, 3.0))]
    for n in (3, 5, 7):
        singles.append((f"polygamma({n};-999999999999999.5)", polygamma_left(n, -999999999999999.5)))
    for call, ref in singles:
        lines.append(f"{ratio_line(call, num(ref))}\tresult\t0")
    for n in range(0, 9):
        xs = [value(s) for s in FAR_X]
        lines.append("+".join(ratio_line(f"polygamma({n};{arg(x)})", num(polygamma_left(n, x))) for x in xs)
                     + "\tresult\t0")
    pairs = [(a, b) for a, b in beta_pairs() if TINY <= abs(float(beta(a, b))) < float("inf")]
    for k in range(0, len(pairs), 12):
        chunk = pairs[k:k + 12]
        lines.append("+".join(ratio_line(f"beta({arg(a)};{arg(b)})", num(beta(a, b))) for a, b in chunk)
                     + "\tresult\t0")
    return lines


def main():
    if "--analyse" in sys.argv:
        print("\n".join(analyse()))
        return
    write_cases("farout_cases.txt", [*beta_lines(), *polygamma_lines()])


if __name__ == "__main__":
    main()
