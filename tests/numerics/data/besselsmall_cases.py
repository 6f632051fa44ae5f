#!/usr/bin/env python3
"""References for the Bessel functions at small arguments and digamma far from the origin.

Writes besselsmall_cases.txt beside this script (through gammapoles_cases.py, whose helpers it
shares), read by bessel_test.cpp, and with --analyse prints the lines of
tests/language/data/analysis_cases.txt (each value as int(1e12*abs(value/reference-1)), 0 when
within 1e-12). Every argument is a double (written so that it reads back the same); the value
is mpmath's at 50 digits (60 + log10|z| for digamma) of that double, rounded to the nearest
double.

Lines (tab-separated):
  jnu  nu  x   expected  tolerance     (and ynu, inu, knu)
  sjn  n   x   expected  tolerance     (and syn)
  digamma  re  im   expected-re  expected-im  tolerance
The tolerance is relative, "underflow" for a value below the normal range of doubles (the
test then wants its magnitude below that range too) and "overflow" for one beyond the doubles
(the test wants the infinity of its sign).

The Bessel functions of orders of both signs (whole, half-integer and others) on a log grid of
x from 0.1 down to the smallest doubles, where the power series (x/2)^nu/Gamma(nu+1)(1 - ...)
holds the value and J and I were INF, 0 or NaN, and of high orders at x from 0.5 to 50; digamma of real and complex arguments of
moduli 1 to 1e308 in every direction (the left half-plane through the reflection) and of tiny
moduli, where |z|^2 overflowed or underflowed.
"""
import math
import sys

import mpmath

from gammapoles_cases import num, ratio_line, write_cases

mpmath.mp.dps = 50

NEAR = 1e-12
SPHERICAL = 1e-12
TINY = 2.2250738585072014e-308
HUGE = 1.7976931348623157e308

ORDERS = [0.5, 1.0, 1.5, 2.0, 2.5, 0.3, 0.7, 1e-5, 3.7, 10.0, 25.5, 100.5,
          -0.5, -1.5, -2.5, -0.3, -0.7, -1e-5, -3.7, -1.0, -4.0, -10.5, -0.4999999]
XS = [0.1, 0.01, 1e-3, 3e-5, 1e-6, 1e-8, 1e-10, 1e-15, 1e-20, 1e-30, 1e-40, 1e-50, 1e-70, 1e-90,
      1e-110, 1e-150, 1e-200, 1e-250, 1e-300, 1e-307, 1e-310, 5e-324]
SPHERICAL_ORDERS = [0, 1, 2, 5]
# High orders at x from 0.5 to 50, where the downward recurrence from 1e-30 overflowed (jnu(300;3)
# was NaN); the continued fractions stop at the precision asked, 1e-10.
HIGH_ORDERS = [20.5, 50.0, 150.3, 300.0, 700.5, -20.5, -150.3, -300.0]
MID_XS = [0.5, 1.9, 2.0, 3.0, 10.0, 50.0]
MID = 1e-9


def expected(v, tol):
    v = float(v) if abs(v) < 2 * HUGE else math.copysign(math.inf, v)
    if math.isinf(v):
        return num(v), "overflow"
    if abs(v) < TINY:
        return num(v), "underflow"
    return num(v), repr(tol)


def series(nu, x, sign):
    """J (sign -1) or I (sign +1) of order nu by the defining power series, each term
    (x/2)^(2k+nu)/(k! Gamma(k+nu+1)) on its own (1/Gamma is 0 at the poles, the first -nu terms
    of a whole negative order): 40 + 4x terms beyond those leave less than 1e-100 of the largest
    for x <= 50."""
    h = x / 2
    return mpmath.fsum(sign ** k * h ** (2 * k + nu) * mpmath.rgamma(k + 1) * mpmath.rgamma(k + nu + 1)
                       for k in range(40 + 4 * int(x) + max(0, int(-nu))))


def bessel(kind, nu, x):
    """J and I by their series; Y and K by (J_nu cos(nu pi) - J_-nu)/sin(nu pi) and
    pi/2 (I_-nu - I_nu)/sin(nu pi), at a whole order nu + 1e-40 (its limit to some 40 digits),
    at 130 digits for the cancellation near whole orders."""
    with mpmath.workdps(130):
        nu, x = mpmath.mpf(nu), mpmath.mpf(x)
        if kind == "jnu":
            return series(nu, x, -1)
        if kind == "inu":
            return series(nu, x, 1)
        if nu == mpmath.floor(nu):
            nu += mpmath.mpf(10) ** -40
        s = mpmath.sinpi(nu)
        if kind == "ynu":
            return (series(nu, x, -1) * mpmath.cospi(nu) - series(-nu, x, -1)) / s
        return mpmath.pi / 2 * (series(-nu, x, 1) - series(nu, x, 1)) / s


def spherical(kind, n, x):
    with mpmath.workdps(130):
        return mpmath.sqrt(mpmath.pi / (2 * mpmath.mpf(x))) * bessel("jnu" if kind == "sjn" else "ynu", n + 0.5, x)


def bessel_lines():
    for kind in ("jnu", "ynu", "inu", "knu"):
        for nu in ORDERS:
            for x in XS:
                yield [kind, num(nu), num(x), *expected(bessel(kind, nu, x), NEAR)]
        for nu in HIGH_ORDERS:
            for x in MID_XS:
                yield [kind, num(nu), num(x), *expected(bessel(kind, nu, x), MID)]
    for kind in ("sjn", "syn"):
        for n in SPHERICAL_ORDERS:
            for x in XS:
                yield [kind, str(n), num(x), *expected(spherical(kind, n, x), SPHERICAL)]


def digamma(re, im):
    digits = 60 + int(max(0, math.log10(max(abs(re), abs(im), 1.0))))
    with mpmath.workdps(digits):
        return mpmath.digamma(mpmath.mpc(re, im))


# Moduli from 1 to the largest double, at angles in all four quadrants (the left half-plane
# through the reflection), on the axes too; and tiny moduli.
MODULI = [float(f"1e{k}") for k in range(1, 308, 6)] + [1.3e154, 1.4e154, 1e155, 1e300, 1e307, 1.7e308]
ANGLES = [0.0, 1e-9, 0.1, 0.7853981633974483, 1.5707963267948966, 2.0, 3.0, -0.1, -1.5707963267948966,
          -2.5, -3.14159]
TINY_MODULI = [1e-100, 1e-160, 1e-200, 1e-300]
TINY_ANGLES = [0.1, 0.7853981633974483, 1.5707963267948966, 2.5, -0.7853981633974483, -2.0]
# Far to the left on the real axis every double from 2^52 on is a pole; up to it the fractions.
LEFT_REALS = [-0.5, -10.3, -1e5 - 0.25, -123456789.75, -1e12 - 0.5, -4503599627370495.5]


def on_circle(r, a):
    re, im = r * math.cos(a), r * math.sin(a)
    if a == 0.0:
        im = 0.0
    if abs(a) == 1.5707963267948966:
        re = 0.0
    return re, im


def digamma_points():
    for r in MODULI:
        for a in ANGLES:
            yield on_circle(r, a)
    for r in TINY_MODULI:
        for a in TINY_ANGLES:
            yield on_circle(r, a)
    for x in LEFT_REALS:
        yield x, 0.0
        yield x, 1e-3
        yield x, -50.0


def digamma_lines():
    for re, im in digamma_points():
        v = digamma(re, im)
        yield ["digamma", num(re), num(im), num(v.real), num(v.imag), repr(NEAR)]


def arg(v):
    t = num(v)
    return f"({t})" if t.startswith("-") else t


def analyse():
    """The lines for real mode, then those for complex mode."""
    real, complex_ = [], []
    for x in (1.4e154, 1e300, 1e200, 1.69e308):  # literals stop below 1.7e308
        real.append(f"{ratio_line(f'digamma({num(x)})', num(digamma(x, 0.0).real))}\tresult\t0")
    for re, im in ((0.0, 1e200), (-1e250, 3e250), (5e153, -1e155), (-1e300, 0.5)):
        v = digamma(re, im)
        call = f"digamma({arg(re)}+{arg(im)}*i)"
        complex_.append(f"{ratio_line(f're({call})', num(v.real))}+{ratio_line(f'im({call})', num(v.imag))}"
                        "\tresult\t0")
    for kind, nu, x in (("jnu", 0.5, 1e-50), ("inu", 0.5, 1e-50), ("jnu", 2.5, 1e-50), ("jnu", 0.5, 1e-90),
                        ("jnu", 0.5, 1e-200), ("jnu", 0.3, 1e-300), ("jnu", -2.5, 1e-100),
                        ("inu", 1.5, 1e-100), ("inu", -0.3, 1e-200), ("ynu", -0.5, 1e-20),
                        ("ynu", 2.5, 1e-100), ("knu", 0.5, 1e-200), ("knu", -1.5, 1e-150)):
        real.append(f"{ratio_line(f'{kind}({arg(nu)};{num(x)})', num(bessel(kind, nu, x)))}\tresult\t0")
    for kind, n, x in (("sjn", 0, 1e-100), ("sjn", 2, 1e-50), ("syn", 1, 1e-100)):
        ref = spherical(kind, n, x)
        real.append(f"int(1e9*abs({kind}({n};{num(x)})/{arg(float(ref))}-1))\tresult\t0")
    return real, complex_


def main():
    if "--analyse" in sys.argv:
        real, complex_ = analyse()
        print("#options --x 3 --real")
        print("\n".join(real))
        print("#options --x 3")
        print("\n".join(real))
        print("\n".join(complex_))
        return
    write_cases("besselsmall_cases.txt", [*bessel_lines(), *digamma_lines()])


if __name__ == "__main__":
    main()
