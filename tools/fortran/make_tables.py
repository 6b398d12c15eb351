#!/usr/bin/env python3
"""Makes the reference tables of the edit descriptor tests with gfortran.

Run from the repository root:  python3 tools/fortran/make_tables.py
It compiles field_oracle.f90, asks it how each case is written or read, and
writes tests/data/fortran/write_table.txt and read_table.txt. The tests only
read the stored tables; gfortran is not needed to run them.
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "tests", "data", "fortran")

INTEGER_DESCRIPTORS = ["I2", "I3", "I4", "I5", "I6"]
REAL_DESCRIPTORS = ["F4.1", "F5.1", "F5.2", "F5.3", "F6.1", "F6.2", "F6.3", "F7.3",
                    "F8.1", "F8.2", "F16.6", "F3.0", "F5.0", "E13.5", "E22.15", "E9.2",
                    "1PE9.3", "1PE10.3", "1PE12.5", "1PE13.5", "1PE16.8", "1PE20.8",
                    # other scale factors, which format lists may carry
                    "1PF7.3", "-1PF6.2", "-1PE12.4", "2PE12.4"]


def bits(x):
    return struct.unpack(">Q", struct.pack(">d", x))[0]


def from_bits(b):
    return struct.unpack(">d", struct.pack(">Q", b))[0]


def parse(desc):
    """(scale, letter, width, decimals) of a descriptor such as 1PE13.5."""
    scale = 0
    if "P" in desc:
        k, desc = desc.split("P")
        scale = int(k)
    letter = desc[0]
    if "." in desc:
        w, d = desc[1:].split(".")
        return scale, letter, int(w), int(d)
    return scale, letter, int(desc[1:]), 0


def around(x):
    """x and the doubles just below and above it."""
    return [math.nextafter(x, -math.inf), x, math.nextafter(x, math.inf)]


def real_values(desc):
    scale, letter, w, d = parse(desc)
    values = [0.0, -0.0, 1.5, -1.5, 2.0, -0.015, 0.5, -0.5, 0.25, -0.25, 0.125, 1 / 3,
              -2 / 3, math.pi, -math.pi, 123.456, 1e-5, -1e-5, 0.1, 0.7, 1.0, 10.0, 100.0,
              1e-300, 5e-324, 1e300, sys.float_info.max, 1e99, 1e100, 1e-99, 1e-100,
              1e-101, 9.9999949e-100, 9.999995e99, 1e-8, 1.23456789e10,
              math.inf, -math.inf, math.nan]
    if letter == "F":
        unit = 10.0 ** -d
        # halves at the last written digit and the values beside them
        for k in (0, 1, 2, 7):
            values += around((k + 0.5) * unit)
            values += around(-(k + 0.5) * unit)
        # the largest magnitudes that still fit, for both signs
        values += around(10.0 ** (w - d - 1) - 0.5 * unit)
        values += around(-(10.0 ** (w - d - 2) - 0.5 * unit))
        # a value below 1 that just loses its rounding to zero
        values += around(0.5 * unit)
        # exact ties in binary: (2j + 1) / 2^(d + 1) has d + 1 decimals, the last a 5
        for j in range(4):
            values += [(2 * j + 1) / 2.0 ** (d + 1), -(2 * j + 1) / 2.0 ** (d + 1)]
    else:
        digits = d + 1 if scale == 1 else d
        # halves at the last significant digit, and the carry into the exponent
        values += around(1.0 + 5 * 10.0 ** -digits)
        values += around(-(2.0 + 5 * 10.0 ** -digits))
        values += around(10.0 - 5 * 10.0 ** (1 - digits))
        values += around(1e99 * (10.0 - 5 * 10.0 ** (1 - digits)))
        values += around(1e-100 * (10.0 - 5 * 10.0 ** (1 - digits)))
        values += around(1e-99)
        values += [1e199, 1e-199, 1.5e308, 2.5e-310]
        # exact ties in binary: n + 1 significant digits, the last a 5
        for j in (2, 3):
            values += [10.0 ** (digits - 1) + j + 0.5, -(10.0 ** (digits - 1) + j + 0.5)]
    rng = random.Random(zlib.crc32(desc.encode()))  # the same cases on every run
    for _ in range(8):
        values.append(rng.choice((1, -1)) * 10.0 ** rng.uniform(-4, 5))
    seen = set()
    out = []
    for v in values:
        b = bits(v)
        if b not in seen:
            seen.add(b)
            out.append(b)
    return out


INTEGER_VALUES = [0, 5, -5, 9, -9, 10, -10, 99, -99, 100, 999, -999, 1000, 9999, -9999,
                  10000, 99999, -99999, 100000, 999999, -999999, 1000000, 2147483647,
                  -2147483648]

READ_TEXTS = ["  250", "2.5", " 2.50", "  .25", "0.25", "   -1", "-1.5", "1.5-3",
              "1.5+3", "1.5E-3", "1.5e-3", "1.5E+03", "1.5E3", "1.5D3", "1.5d-3",
              "15-3.", "1 2 5", "", "-", "+", "-.", ".", "1.2.3", "E5", "1.5E", "1.5E+",
              "1.5E-", "inf", "NaN", "-Infinity", "1e400", "1e-400", "+.5", "-.5", "5.",
              "1,5", "abc", "1.5 E-3", " 1.5E - 3", "25E1", "250E-1", "--1", "1-", "1.5-",
              "1.5E3.0", "0x10", "1\x005", "1\t5", "12", "-0", "1.5E+1-", "1.5Q3",
              "  2.00000E+00", " -1.50000E-02", "  0.00000E+00", "  1.00000+100",
              " 1.00000-100", "  9.99999E+99", "1.5E+400", "7", "-7"]
READ_DESCRIPTORS = ["F5.2", "F4.1", "F6.3", "E13.5", "E22.15"]
INTEGER_READ_TEXTS = ["  12", "12", " -12", "+5", "", "-", "+", "1.5", "1 2", "12-",
                      "--1", "abc", "1e2", "9999", "-999", "0", " - 1", "1,2"]
INTEGER_READ_DESCRIPTORS = ["I4", "I5", "I2"]
LONG_TEXTS = [("E60.15", "1" + "0" * 40 + ".5"), ("E60.15", "0." + "0" * 30 + "123E+30"),
              ("E60.15", "1.7976931348623157E308"), ("E60.15", "1.7976931348623159E308"),
              ("E60.15", "2.4703282292062328E-324"), ("E60.15", "4.9406564584124654E-324"),
              ("E60.15", "9007199254740993"), ("E60.15", "9007199254740993.0000000000001"),
              ("E40.0", "123456789012345678901234567890"), ("F30.10", "1234567890123456789"),
              ("I20", "9223372036854775807"), ("I20", "-9223372036854775808"),
              ("I20", "9223372036854775808")]


def run_oracle(requests):
    with tempfile.TemporaryDirectory() as tmp:
        exe = os.path.join(tmp, "field_oracle")
        subprocess.run(["gfortran", "-O0", "-o", exe, os.path.join(HERE, "field_oracle.f90")],
                       check=True)
        result = subprocess.run([exe], input="\n".join(requests) + "\n", text=True,
                                capture_output=True, check=True)
    answers = result.stdout.split("\n")
    return answers[:len(requests)]


def field(text, width):
    return (text + " " * width)[:width]


def main():
    requests, rows = [], []
    for desc in REAL_DESCRIPTORS:
        for b in real_values(desc):
            requests.append("W|%s|%016X" % (desc, b))
            rows.append(("W", desc, "%016X" % b, repr(from_bits(b))))
    for desc in INTEGER_DESCRIPTORS:
        for v in INTEGER_VALUES:
            requests.append("J|%s|%d" % (desc, v))
            rows.append(("J", desc, str(v), ""))
    answers = run_oracle(requests)
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "write_table.txt"), "w") as f:
        f.write("# Written by gfortran through tools/fortran/make_tables.py; do not edit.\n")
        f.write("# kind|descriptor|value (R: 16 hex digits of the double, I: integer)"
                "|written text|value as text (shortest form that reads back as the double)\n")
        for (kind, desc, value, shown), answer in zip(rows, answers):
            kind = "R" if kind == "W" else "I"
            f.write("%s|%s|%s%s%s\n" % (kind, desc, value, answer, shown))

    requests, rows = [], []
    for desc in READ_DESCRIPTORS:
        w = parse(desc)[2]
        for t in READ_TEXTS:
            if "\x00" in t and desc != "E13.5":
                continue
            text = field(t, w)
            requests.append("R|%s|%s|" % (desc, text))
            rows.append(("R", desc, text))
    for desc in INTEGER_READ_DESCRIPTORS:
        w = parse(desc)[2]
        for t in INTEGER_READ_TEXTS:
            text = field(t, w)
            requests.append("K|%s|%s|" % (desc, text))
            rows.append(("K", desc, text))
    for desc, t in LONG_TEXTS:
        w = parse(desc)[2]
        text = field(t, w)
        kind = "K" if desc[0] == "I" else "R"
        requests.append("%s|%s|%s|" % (kind, desc, text))
        rows.append((kind, desc, text))
    answers = run_oracle(requests)
    with open(os.path.join(OUT, "read_table.txt"), "w") as f:
        f.write("# Read by gfortran through tools/fortran/make_tables.py; do not edit.\n")
        f.write("# kind|descriptor|field|iostat (0 = read)|result (R: 16 hex digits of "
                "the double, I: integer)\n# A NUL in a field is written as \\0, a tab as \\t.\n")
        for (kind, desc, text), answer in zip(rows, answers):
            kind = "R" if kind == "R" else "I"
            shown = text.replace("\x00", "\\0").replace("\t", "\\t")
            f.write("%s|%s|%s|%s\n" % (kind, desc, shown, answer))


if __name__ == "__main__":
    main()
