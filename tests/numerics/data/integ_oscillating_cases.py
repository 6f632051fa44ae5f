#!/usr/bin/env python3
"""References for integ on oscillating integrands: sin(k*x)^2, cos(k*x), sin(k*x), |sin(k*x)|,
x*cos(k*x) and exp(-x)*sin(k*x), k from 1 to 1000, over [0;1], [0;2], [-1;3] and [0;pi].

Writes integ_oscillating_cases.txt beside this script, read by romberg_test.cpp, and with
--analyse prints the lines of tests/language/data/analysis_cases.txt that take their values from
here (the expression, then its reference to 17 digits). Every bound is the double the program
reads (pi is the double nearest to it); each reference is the exact antiderivative's difference
at 50 digits. The antiderivative of |sin(u)| is G(u) = 2*floor(u/pi) + 1 - cos(u - pi*floor(u/pi)),
continuous with derivative |sin(u)|.

Lines (tab-separated): family, k, lower bound, upper bound, reference, kind. Kind "value": the
integral must come back within 1e-9 of the reference (relative, 1e-13 per unit of range for an
integral that is zero). Kind "either": that value or non convergence; these are |sin(k*x)| off
[0;pi], whose kinks between the samples keep the extrapolations from agreeing to 1e-9 within the
65537 samples of the routine, and the integrals that are zero (rounding keeps them from the
relative test).
"""
import math
import os
import sys

import mpmath as mp

mp.mp.dps = 50

KS = [1, 3, 10, 30, 64, 100, 128, 150, 200, 256, 300, 400, 500, 640, 700, 800, 1000]
RANGES = [("0", "1"), ("0", "2"), ("-1", "3"), ("0", "pi")]


def bound(text):
    return mp.mpf(math.pi) if text == "pi" else mp.mpf(float(text))


def abs_sin_antiderivative(u):
    n = mp.floor(u / mp.pi)
    return 2 * n + 1 - mp.cos(u - mp.pi * n)


FAMILIES = {
    "sin2": ("sin(%d*x)^2", lambda k, x: x / 2 - mp.sin(2 * k * x) / (4 * k)),
    "cos": ("cos(%d*x)", lambda k, x: mp.sin(k * x) / k),
    "sin": ("sin(%d*x)", lambda k, x: -mp.cos(k * x) / k),
    "abssin": ("abs(sin(%d*x))", lambda k, x: abs_sin_antiderivative(k * x) / k),
    "xcos": ("x*cos(%d*x)", lambda k, x: mp.cos(k * x) / k**2 + x * mp.sin(k * x) / k),
    "expsin": ("exp(-x)*sin(%d*x)", lambda k, x: -mp.exp(-x) * (mp.sin(k * x) + k * mp.cos(k * x)) / (1 + k**2)),
}


def cases():
    for lo, hi in RANGES:
        a, b = bound(lo), bound(hi)
        for family, (_, antiderivative) in FAMILIES.items():
            for k in KS:
                ref = antiderivative(mp.mpf(k), b) - antiderivative(mp.mpf(k), a)
                zero = abs(ref) <= mp.mpf("1e-12")
                either = zero or (family == "abssin" and hi != "pi")
                yield family, k, lo, hi, ref, "either" if either else "value"


def main():
    if "--analyse" in sys.argv:
        for family, k, lo, hi, ref, _ in cases():
            expression = FAMILIES[family][0] % k
            print("integ(%s;%s;%s)\t%s" % (expression, lo, hi, mp.nstr(ref, 17)))
        return
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "integ_oscillating_cases.txt")
    with open(path, "w") as out:
        for family, k, lo, hi, ref, kind in cases():
            out.write("%s\t%d\t%s\t%s\t%s\t%s\n" % (family, k, lo, hi, mp.nstr(ref, 25, min_fixed=-30, max_fixed=30), kind))


main()
