#!/usr/bin/env python3
"""References for the trigonometric and hyperbolic reciprocals and asech far out.

Writes reciprocallimits_cases.txt beside this script (with the writer of infinitepowers_cases.py),
read by elementary_test.cpp. An infinite part stands for a part X that grows without end: mpmath
computes the function at 50 digits with X = 10^400 times five factors between 1 and 1.25 (a
part that is infinite in both the real and the imaginary part takes two different ones, so that
the two grow independently), and each part of the result is written as
  inf or -inf     beyond the doubles, the same sign at all five;
  +0 or -0        a part that tends to 0 from that side (below every double at all five, same
                  sign), or a value of that sign below the normal range of doubles (the test
                  then takes a zero or any value of that sign below that range);
  0               exactly 0, or tending to 0 with a sign that turns with X (either sign passes);
  nan             no limit: the values differ (the sine of X oscillates);
  the double nearest it otherwise.
A finite part (1e300 too) is that double itself. The turning parts of the trigonometric functions
are small ones.

Lines (tab-separated):
  function  re  im   expected-re  expected-im
"""
import mpmath

from infinitepowers_cases import write_rows

mpmath.mp.dps = 50

X = mpmath.mpf(10) ** 400
FACTORS = [mpmath.mpf(1), mpmath.mpf(8) / 7, mpmath.mpf(13) / 11, mpmath.mpf(17) / 13, mpmath.mpf(23) / 19]
BIG = mpmath.mpf("1.7976931348623157e308")
SMALL = mpmath.mpf("1e-330")
TINY = mpmath.mpf("2.2250738585072014e-308")

def cot(z):
    """(sin 2x - i sinh 2y)/(cosh 2y - cos 2x): the quotient of cosine and sine leaves an imaginary
    part below 1e-50 of the real one to cancellation."""
    x, y = z.real, z.imag
    return mpmath.mpc(mpmath.sin(2 * x), -mpmath.sinh(2 * y)) / (mpmath.cosh(2 * y) - mpmath.cos(2 * x))


def coth(z):
    """(sinh 2x - i sin 2y)/(cosh 2x - cos 2y), likewise."""
    x, y = z.real, z.imag
    return mpmath.mpc(mpmath.sinh(2 * x), -mpmath.sin(2 * y)) / (mpmath.cosh(2 * x) - mpmath.cos(2 * y))


TRIG = {
    "cotan": cot,
    "sec": lambda z: 1 / mpmath.cos(z),
    "cosec": lambda z: 1 / mpmath.sin(z),
}
HYPERBOLIC = {
    "sech": lambda z: 1 / mpmath.cosh(z),
    "cosech": lambda z: 1 / mpmath.sinh(z),
    "cotanh": coth,
}
# The growing part of the hyperbolic functions is the real one, of the trigonometric ones the
# imaginary one; the other part turns the value around.
TURNING = ["inf", "-inf", "0", "3", "-3", "0.5"]
GROWING = ["inf", "-inf", "0", "1", "-1", "300", "-300", "720", "1e300", "-1e300"]


def stand_in(text, x):
    return {"inf": x, "-inf": -x}.get(text, mpmath.mpf(float(text)))


def part(values):
    """The limit of a part from its VALUES at the stand-ins."""
    if all(v == 0 for v in values):
        return "0"
    positive = all(v > 0 for v in values)
    same = positive or all(v < 0 for v in values)
    if all(abs(v) > BIG for v in values):
        return ("inf" if positive else "-inf") if same else "nan"
    if all(abs(v) < SMALL for v in values):
        return ("+0" if positive else "-0") if same else "0"
    if any(abs(v - values[0]) > mpmath.mpf("1e-25") * abs(values[0]) for v in values):
        return "nan"
    if abs(values[0]) < TINY:
        return "+0" if positive else "-0"
    return repr(float(values[0]))


def case(name, f, re, im):
    n = len(FACTORS)
    vs = [f(mpmath.mpc(stand_in(re, X * FACTORS[k]), stand_in(im, X * FACTORS[(k + 2) % n]))) for k in range(n)]
    return [name, re, im, part([v.real for v in vs]), part([v.imag for v in vs])]


def asech(z):
    """acosh(1/z) by its logarithm, ln(w + sqrt(w + 1)·sqrt(w − 1)) with w = 1/z: mpmath's own
    acosh loses the side of the cut for an imaginary part of 1e-1000 (not for these)."""
    w = 1 / z
    return mpmath.log(w + mpmath.sqrt(w + 1) * mpmath.sqrt(w - 1))


def far(re, im):
    return "inf" in re or "inf" in im or abs(float(re)) >= 300 or abs(float(im)) >= 300


def lines():
    for name, f in TRIG.items():
        for re in TURNING:
            for im in GROWING:
                if far(re, im):
                    yield case(name, f, re, im)
    for name, f in HYPERBOLIC.items():
        for re in GROWING:
            for im in TURNING:
                if far(re, im):
                    yield case(name, f, re, im)
    for re in ["inf", "-inf", "0", "5", "-5"]:
        for im in ["inf", "-inf", "0", "5", "-5"]:
            if "inf" in re or "inf" in im:
                yield case("asech", asech, re, im)


def main():
    write_rows("reciprocallimits_cases.txt", lines())


if __name__ == "__main__":
    main()
