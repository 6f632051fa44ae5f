#!/usr/bin/env python3
"""References for the square and the square root of a complex value with an infinite part.

Writes infinitepowers_cases.txt beside this script, read by arithmetic_test.cpp. An infinite
part stands for a part X that grows without end: mpmath computes z^2 and the principal sqrt(z)
at 50 digits with X = 10^1000, its square root too beyond every double, and each part of the result is written as
inf or -inf beyond the doubles, +0 or -0 for a part that tends to 0 from that side, 0 for a part
that is exactly 0 (either sign passes), else the double nearest it.

Lines (tab-separated):
  square  re  im   expected-re  expected-im
  sqrt    re  im   expected-re  expected-im
  power   n  re  im   expected-re  expected-im
A square whose both parts are infinite has no limit (X^2 - X^2) and is left out, and so are the
other powers of such a base; its square root has one.
"""
import os

import mpmath

mpmath.mp.dps = 50

X = mpmath.mpf(10) ** 1000
BIG = mpmath.mpf("1.7976931348623157e308")
SMALL = mpmath.mpf("1e-300")
REAL = ["inf", "-inf", "3", "-3", "0", "0.5"]
IMAG = ["inf", "-inf", "1", "-1", "720", "0"]
POWERS = [3, 4, 5, 7, -1, -2, -3]


def stand_in(text):
    return {"inf": X, "-inf": -X}.get(text, mpmath.mpf(text))


def part(v):
    if v == 0:
        return "0"
    if abs(v) > BIG:
        return "inf" if v > 0 else "-inf"
    if abs(v) < SMALL:
        return "+0" if v > 0 else "-0"
    return repr(float(v))


def whole_power(z, n):
    """z^n by repeated products, each part of each product to 50 digits of its own size: z**n
    takes exp(n log z), whose angle rounds away the finite part's share (3/X beside pi/2)."""
    p = mpmath.mpc(1)
    for _ in range(abs(n)):
        p *= z
    return 1 / p if n < 0 else p


def lines():
    for re in REAL:
        for im in IMAG:
            if "inf" not in re and "inf" not in im:
                continue
            z = mpmath.mpc(stand_in(re), stand_in(im))
            if "inf" not in re or "inf" not in im:
                s = z * z
                yield ["square", re, im, part(s.real), part(s.imag)]
            r = mpmath.sqrt(z)
            yield ["sqrt", re, im, part(r.real), part(r.imag)]
            if "inf" not in re or "inf" not in im:
                for n in POWERS:
                    p = whole_power(z, n)
                    # A negative power is a finite value over an infinite one: its parts tend
                    # to 0, signed as the division's formula signs them (either sign passes).
                    zero = (lambda v: "0" if abs(v) < SMALL else part(v)) if n < 0 else part
                    yield ["power", str(n), re, im, zero(p.real), zero(p.imag)]


def write_rows(name, rows):
    """The ROWS, their fields between tabs, into the file NAME beside this script."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    rows = list(rows)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for row in rows:
            f.write("\t".join(row) + "\n")
    print(f"{len(rows)} lines written to {path}")


def main():
    write_rows("infinitepowers_cases.txt", lines())


if __name__ == "__main__":
    main()
