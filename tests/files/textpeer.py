#!/usr/bin/python3
# Writes data/textpeer.json: random CSV and Tab files, each with the table
# the text import should open it as, worked out here apart from the program.
#   /usr/bin/python3 textpeer.py > data/textpeer.json
#
# The files: a line of names or none, row names or none (R's layout, a line
# of names one field shorter, or a corner field over them), empty fields in
# every position (first and last field, whole rows and columns, the last
# line), words, numbers and NA, fields in double quotes holding separators,
# doubled quotes and line breaks, blank lines, CRLF line ends, a separator
# ending every line, and a last line without its line break.
#
# The fields come from Python's csv module (csv.reader with newline=''). On
# top of them this script applies the import's own layout rules, which a
# plain csv reading does not know:
#  1. Every line is a row of the table, a blank line too (csv gives it no
#     fields); the first line names the columns under "Names, data" for the
#     columns, the first field names the row under "Names, data" for the
#     rows. An empty row name gives the row its number; a column without a
#     name keeps its number; an empty field of the names line names its
#     column "" as it stands.
#  2. Fields after the last one with text in any line below the first are
#     trailing separators, not fields; when a line below has such a field,
#     the first line's own trailing empty fields are separators too. A first
#     line then one field shorter than the lines below (R's layout of a table
#     with row names) names the columns after the first field.
#  3. The table's columns reach the last field with text in any line (the
#     names shifted as in 2).
#  4. Lines after the last line with data that name their row and hold no
#     data are rows of missing values: each data cell reads "?". Blank lines
#     and lines of empty fields alone stay empty rows.
#  5. NA in a data column of numbers without words reads "?" (missing).
#  6. A file under which no field lands in a data cell is refused, except a
#     line of names alone (names over an empty table of one row).
import csv
import io
import json
import random

random.seed(152)


def isnumber(field):
    # The numbers written here: an optional sign, digits, a point and digits.
    body = field[1:] if field.startswith("-") else field
    whole, _, frac = body.partition(".")
    return whole.isdigit() and (frac.isdigit() or "." not in body)


def missing(field):
    return field in ("", "?", "NA", ".")


def textwidth(fields):
    n = len(fields)
    while n > 0 and fields[n - 1] == "":
        n -= 1
    return n


def table(text, sep, firstcol, firstrow):
    records = list(csv.reader(io.StringIO(text, newline=""), delimiter=sep))
    header = records[0] if records and firstrow == 2 else None
    below = records[1:]
    widest = max((len(r) for r in below), default=0)
    widesttext = max((textwidth(r) for r in below), default=0)
    first = len(records[0]) if records else 0
    firsttext = textwidth(records[0]) if records else 0
    short = header is not None and first > 0 and \
        (firsttext if widest > widesttext else first) + 1 == widesttext
    # Rule 3: the last field with text anywhere, the names shifted.
    fields = 0
    for k, r in enumerate(records):
        shift = 1 if k == 0 and short else 0
        if textwidth(r):
            fields = max(fields, textwidth(r) + shift)
    datafields = firstcol + fields - 4  # data columns
    attrib = 4 - firstcol  # fields before the data
    data = records[1:] if header is not None else records
    hasdata = any(any(f != "" for f in r[attrib:]) for r in data)
    out = {"sep": "tab" if sep == "\t" else "comma", "firstcol": firstcol, "firstrow": firstrow, "text": text}
    namesonly = not hasdata and header is not None and len(records) == 1 and fields > attrib
    if not hasdata and not namesonly:
        out["refused"] = True
        return out
    nrows = max(len(data), 1)
    cells = [[""] * datafields for _ in range(nrows)]
    rownames = [str(i + 1) for i in range(nrows)]
    for i, r in enumerate(data):
        if attrib and r and r[0] != "":
            rownames[i] = r[0]
        for j, f in enumerate(r[attrib:attrib + datafields]):
            cells[i][j] = f
    # Rule 5 over the data lines as written.
    for j in range(datafields):
        column = [row[j] for row in cells]
        numbers = any(isnumber(f) for f in column)
        words = any(not isnumber(f) and not missing(f) for f in column)
        if numbers and not words:
            for row in cells:
                if row[j] in ("NA", "."):
                    row[j] = "?"
    # Rule 4.
    withdata = [i for i, r in enumerate(data) if any(f != "" for f in r[attrib:])]
    last = withdata[-1] if withdata else len(data)
    for i in range(last + 1, len(data)):
        r = data[i]
        if 0 < textwidth(r) <= attrib:
            cells[i] = ["?"] * datafields
    names = [""] + [str(j + 1) for j in range(datafields)]  # grid column 3 on
    if header is not None:
        for j, f in enumerate(header):
            col = firstcol + j + (1 if short else 0) - 3
            if col < len(names):
                names[col] = f
    used = 0
    for i, row in enumerate(cells):
        if any(f != "" for f in row):
            used = i + 1
    out.update({"namesonly": namesonly, "rows": nrows, "columns": datafields, "used": used, "names": names,
                "rownames": rownames, "cells": cells})
    return out


def word(prefix):
    return prefix + "".join(random.choice("abcdefghkmnpqrtuxyz") for _ in range(random.randint(1, 4)))


def number():
    v = random.choice(["%d" % random.randint(-50, 200), "%.1f" % random.uniform(-5, 50),
                       "%.3f" % random.uniform(0, 2)])
    return v


def quoted(field, sep, style):
    # Quotes as a CSV writer puts them: where needed, or around every field.
    needs = sep in field or '"' in field or "\n" in field
    if needs or style == "all" or (style == "some" and random.random() < 0.3):
        return '"' + field.replace('"', '""') + '"'
    return field


def makefile():
    sep = random.choice([",", "\t"])
    ncols = random.randint(1, 5)
    nrows = random.randint(1, 8)
    header = random.random() < 0.7
    rownames = random.random() < 0.6
    rlayout = header and rownames and random.random() < 0.4  # names one field shorter
    quoting = random.choice(["none", "none", "some", "all"])
    kinds = [random.choice(["num", "num", "num", "word", "mixed", "empty"]) for _ in range(ncols)]
    pempty = random.choice([0.0, 0.15, 0.4])

    def cell(kind):
        if kind == "empty" or random.random() < pempty:
            return ""
        if kind == "num" or (kind == "mixed" and random.random() < 0.6):
            return "NA" if random.random() < 0.07 else number()
        if quoting != "none" and random.random() < 0.25:
            return random.choice([word("w") + sep + word(""), word("w") + ' "' + word("") + '"',
                                  word("w") + "\n" + word(""), word("w") + " " + word("")])
        return word("w")

    lines = []
    if header:
        names = [word("v") if random.random() > 0.15 else "" for _ in range(ncols)]
        if rownames and not rlayout:
            names = [random.choice(["", "name"])] + names
        lines.append(names)
    for i in range(nrows):
        row = [cell(k) for k in kinds]
        if rownames:
            row = [word("s") if random.random() > 0.1 else ""] + row
        lines.append(row)
    # The last lines: a row name alone with empty fields, fields alone.
    tail = random.random()
    if tail < 0.35 and rownames:
        for _ in range(random.randint(1, 3)):
            lines.append([word("s")] + [""] * ncols)
    elif tail < 0.5:
        lines.append([""] * (ncols + rownames))
    text_lines = [sep.join(quoted(f, sep, quoting) for f in line) for line in lines]
    if random.random() < 0.25:  # a separator ends every line
        text_lines = [t + sep for t in text_lines]
    for _ in range(random.choice([0, 0, 0, 1, 2])):  # blank lines anywhere, the end too
        text_lines.insert(random.randint(1, len(text_lines)), "")
    eol = "\r\n" if random.random() < 0.3 else "\n"
    text = eol.join(text_lines)
    if random.random() < 0.8:
        text += eol
    return text, sep, 3 if rownames else 4, 2 if header else 3


def main():
    cases = []
    # The files first (R 4.2.2 wrote the first:
    # write.csv(data.frame(x = c(1.5, 2, NA), y = c(2, NA, NA),
    # row.names = c("s1", "s2", "s3")), na = "")).
    fixed = [('"","x","y"\n"s1",1.5,2\n"s2",2,\n"s3",,\n', ",", 3, 2),
             ("name,a,b\nx,1,2\ny,3,\nz,,\n", ",", 3, 2),
             ("name\ta\tb\nx\t1\t2\ny\t3\t\nz\t\t\n", "\t", 3, 2),
             ("a,b\n1,2,\n3,4,\n", ",", 4, 2),
             ("a,b,c\n1,2,\n3,4,\n", ",", 4, 2),
             ("x,y,\ns1,1,2,\ns2,3,4,\n", ",", 3, 2)]
    for text, sep, firstcol, firstrow in fixed:
        cases.append(table(text, sep, firstcol, firstrow))
    while len(cases) < 300:
        text, sep, firstcol, firstrow = makefile()
        if text.strip():  # an empty file is no text to import
            cases.append(table(text, sep, firstcol, firstrow))
    print("[")
    print(",\n".join(json.dumps(c, sort_keys=True) for c in cases))
    print("]")


main()
