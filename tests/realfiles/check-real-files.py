#!/usr/bin/python3
"""The reader on data files that Debian packages ship, against a reading of our own.

Each file is read by the program's reader (the read_points tool) and by the few lines below,
which state the rules: lines skipped, then header lines until the first line made only of
"+-.0123456789 eE,\\t" that is not blank; the block goes on while a line is not empty and begins
with one of "+-.0123456789 "; the first data line decides the separator (a tab or a comma, else
blanks); each field's number is read as a 32-bit float and, kept exactly, as a double, and a
field a line lacks keeps the value before it. numpy does the conversions. The points must be
equal bit for bit, floats and doubles, and the note must say what the table says of the file.
Files that are missing are reported and skipped.

Files with a date or a time in the first field are read with the x field as a time, and the
reading here is Python's datetime: a line is a first data line when its x field is such a time
and the rest of it is made of the characters above, the block goes on while a line starts as a
number does or with such a time, and x is the seconds since 1970, a time without an offset taken
as UTC; a field that holds no time keeps the value before it.
"""
import re
import subprocess
import sys
from datetime import datetime, timedelta, timezone

import numpy as np

DATA = set("+-.0123456789 eE,\t")
BLOCK = set("+-.0123456789 ")
NUMBER = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")

MPL = "/usr/share/matplotlib/mpl-data/sample_data/"
SM = "/usr/lib/python3/dist-packages/statsmodels/datasets/"
SK = "/usr/lib/python3/dist-packages/sklearn/datasets/data/"
NIST = "/usr/lib/python3/dist-packages/scipy/stats/tests/data/"
GP = "/usr/share/doc/gnuplot/examples/"

# file, lines to skip, the note expected ("" for none; a prefix ending in "..." matches a start)
FILES = [
    (SM + "nile/nile.csv", 0, ""),
    (SM + "sunspots/sunspots.csv", 0, ""),
    (SM + "co2/co2.csv", 0, "..."),
    (SM + "elnino/elnino.csv", 0, ""),
    (SM + "macrodata/macrodata.csv", 0, ""),
    (SM + "longley/longley.csv", 0, ""),
    (SM + "stackloss/stackloss.csv", 0, ""),
    (SM + "copper/copper.csv", 0, ""),
    (SM + "engel/engel.csv", 0, ""),
    (SM + "spector/spector.csv", 0, ""),
    # Names and dates in the first field: no data line (a time axis is another matter).
    (SM + "statecrime/statecrime.csv", 0, ""),
    (SM + "elec_equip/elec_equip.csv", 0, ""),
    # A count line with names: a header line like any other.
    (SK + "iris.csv", 0, ""),
    (SK + "iris.csv", 1, ""),
    (SK + "boston_house_prices.csv", 0, "read only line 1 of 508, one point; line 2 is not data"),
    (SK + "boston_house_prices.csv", 2, ""),
    (SK + "wine_data.csv", 1, ""),
    (SK + "breast_cancer.csv", 1, ""),
    (SK + "linnerud_exercise.csv", 0, ""),
    (NIST + "nist_linregress/Norris.dat", 0, "..."),
    # A header whose last line is blank: no phantom point before the data.
    (NIST + "nist_anova/AtmWtAg.dat", 0, ""),
    (NIST + "nist_anova/SmLs09.dat", 0, ""),
    (MPL + "percent_bachelors_degrees_women_usa.csv", 0, ""),
    (MPL + "data_x_x2_x3.csv", 0, ""),
    # gnuplot's demo data: blocks parted by blank lines, of which the first is read, and said so;
    # a blank line inside the header; month names where the data would be.
    (GP + "world.dat", 0, "read lines 1-155 of 1316; line 156 is blank"),
    (GP + "fit3.dat", 0, "read lines 2-122 of 494; line 123 is blank"),
    (GP + "glass.dat", 0, "read lines 3-18 of 274; line 19 is blank"),
    (GP + "soundvel.dat", 0, "read lines 8-44 of 160; line 45 is blank"),
    (GP + "silver.dat", 0, ""),
    (GP + "battery.dat", 0, ""),
    (GP + "big_peak.dat", 0, ""),
    (GP + "1.dat", 0, ""),
    (GP + "ctg-y2.dat", 0, ""),
    # Binary samples: no text data file.
    (MPL + "membrane.dat", 0, "not a text data file"),
    (MPL + "eeg.dat", 0, "not a text data file"),
]

# file, lines to skip, the reader's time argument (ReadPoints.cpp), the note expected
TIME_FILES = [
    (MPL + "Stocks.csv", 0, "auto", "133 missing values repeat the value before"),
    (MPL + "msft.csv", 0, "format:%d-%b-%y", ""),
    (GP + "finance.dat", 0, "format:%m/%d/%Y", ""),
    (GP + "timedat.dat", 0, "format:%d/%m/%y %H%M", ""),
    (SM + "co2/co2.csv", 0, "format:%Y%m%d", "59 missing values repeat the value before"),
]

EPOCH = datetime(1970, 1, 1, tzinfo=timezone.utc)


def time_of(text, reading):
    """The seconds since 1970 of a field, or None where it holds no time."""
    try:
        if reading in ("auto", "iso"):
            if not re.fullmatch(r"\d{4}-\d\d-\d\d([T ]\d\d:\d\d.*)?", text):
                return None
            t = datetime.fromisoformat(text)
        else:
            t = datetime.strptime(text, reading[len("format:"):])
    except ValueError:
        return None
    if t.tzinfo is None:
        t = t.replace(tzinfo=timezone.utc)
    return (t - EPOCH) / timedelta(seconds=1)


def read_ours_time(text, skip, reading):
    """The rules with the x field a time, for the first two fields."""
    lines = [l[:-1] if l.endswith("\r") else l for l in text.split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    # A blank in the format joins that many fields into the time.
    joined = 1 + reading.count(" ")

    def split(line):
        sep = "," if ("\t" in line or "," in line) else None
        fields = line.replace("\t", ",").split(sep) if sep else line.split()
        return " ".join(f.strip() for f in fields[:joined]), fields[joined:]

    def is_first(line):
        if not line.strip():
            return False
        x, rest = split(line)
        return time_of(x, reading) is not None and set(",".join(rest)) <= DATA

    i = skip
    while i < len(lines) and not is_first(lines[i]):
        i += 1
    points, x, y, ex, ey = [], np.float32(0), np.float32(0), np.float64(0), np.float64(0)
    while i < len(lines) and lines[i] and (
        lines[i][0] in BLOCK or time_of(split(lines[i])[0], reading) is not None
    ):
        field, rest = split(lines[i])
        seconds = time_of(field, reading)
        if seconds is not None:
            ex = np.float64(seconds)
            x = np.float32(ex)
        number = NUMBER.match(rest[0].strip()) if rest else None
        if number:
            y = np.float32(number.group(0))
            ey = np.float64(number.group(0))
        points.append((x, y, ex, ey))
        i += 1
    return points


def read_ours(text, skip):
    """The rules above, in a few lines."""
    lines = [l[:-1] if l.endswith("\r") else l for l in text.split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    i = skip
    while i < len(lines) and not (lines[i].strip() and set(lines[i]) <= DATA):
        i += 1
    if i == len(lines):
        return []
    first = lines[i]
    sep = "," if ("\t" in first or "," in first) else None
    points, x, y, ex, ey = [], np.float32(0), np.float32(0), np.float64(0), np.float64(0)
    while i < len(lines) and lines[i] and lines[i][0] in BLOCK:
        line = lines[i].replace("\t", ",")
        fields = line.split(sep) if sep else line.split()
        numbers = [NUMBER.match(f.strip()) for f in fields]
        if len(numbers) > 0 and numbers[0]:
            x = np.float32(numbers[0].group(0))
            ex = np.float64(numbers[0].group(0))
        if len(numbers) > 1 and numbers[1]:
            y = np.float32(numbers[1].group(0))
            ey = np.float64(numbers[1].group(0))
        points.append((x, y, ex, ey))
        i += 1
    return points


def main(tool):
    failures = 0
    checked = 0
    rows = [(path, skip, "", note) for path, skip, note in FILES] + TIME_FILES
    for path, skip, reading, note in rows:
        try:
            text = open(path, "rb").read().decode("latin-1")
        except OSError:
            print(f"missing: {path}")
            continue
        run = subprocess.run([tool, path, str(skip), "", reading], capture_output=True, text=True)
        got = [
            tuple(np.float32(v) for v in l.split()[:2]) + tuple(np.float64(v) for v in l.split()[2:])
            for l in run.stdout.splitlines()
        ]
        said = run.stderr.strip().splitlines()[-1] if run.stderr.strip() else ""
        want = read_ours_time(text, skip, reading) if reading else read_ours(text, skip)
        name = f"{path.split('/')[-1]} (skip {skip}{', time ' + reading if reading else ''})"
        checked += 1
        if run.returncode != 0:
            print(f"FAIL {name}: status {run.returncode}: {run.stderr.strip()}")
            failures += 1
            continue
        if len(got) != len(want) or any(
            any(a.tobytes() != b.tobytes() for a, b in zip(g, w)) or len(g) != len(w)
            for g, w in zip(got, want)
        ):
            first = next((k for k, (g, w) in enumerate(zip(got, want)) if g != w), None)
            print(f"FAIL {name}: {len(got)} points read, {len(want)} expected; first differing {first}")
            failures += 1
            continue
        if note.endswith("..."):
            ok = said.startswith(note[:-3]) and (note != "..." or said != "")
        else:
            ok = said == note
        if not ok:
            print(f"FAIL {name}: the note says '{said}', expected '{note}'")
            failures += 1
            continue
        print(f"ok: {name}: {len(got)} points, note '{said}'")
    if checked == 0:
        print("none of the files is installed")
        return 77
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
