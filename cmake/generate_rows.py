"""Turns a .table file into a header with typed rows and a source with their run-time descriptions.

A .table file declares one or more structures:

    # A cash desk of the firm.          the comment becomes the struct's documentation
    structure POKL Pokl                 stored name, C++ name
    DRUPO   C 2      Desk code.         name, type, width[.decimals], one line of English
    ZUSTPO  N 16.2   Current balance.

    type                         member
    C w      text                QString
    F w      file or folder path QString; a value that is too long is refused instead of cut
    N w      whole number        int, or qint64 from 10 digits
    N w.d    exact number        Decimal
    P        period, an N 6      Period
    D, T     date, date-time     QDate, QDateTime
    L        logical             bool
    M        memo                QString

Field OBDJP_POR gives the member `obdjp_por` and the column constant `ObdjpPor`. A name that C++ has taken gets a
trailing underscore. Include the result as "<path of the file>.table.h".
"""

import pathlib
import re
import sys
from dataclasses import dataclass, field

FIXED = {"P": ("Period", 6), "D": ("QDate", 8), "T": ("QDateTime", 8), "L": ("bool", 1), "M": ("QString", 4)}
FIELD_TYPES = {"C": "Text", "F": "Text", "N": "Number", "P": "Number", "D": "Date", "T": "DateTime", "L": "Logical",
               "M": "Memo"}
STORAGE = {"QString": "Text", "int": "Int", "qint64": "Long", "Decimal": "Decimal", "Period": "Period",
           "QDate": "Date", "QDateTime": "DateTime", "bool": "Logical"}
TAKEN = set("and auto bool break case char class const default delete deleted do double else enum export extern float"
            " for friend if int long new not or private public recno register return short signed static struct"
            " structure switch template this union unsigned void while".split())
INLINE_NAMESPACES = {"values", "store", "data"}
FIELD_LINE = re.compile(r"(\w+)\s+(?:([CFN])\s+(\d+)(?:\.(\d+))?|([PDTLM]))\s+(\S.*)")


@dataclass
class Field:
    name: str
    letter: str
    member_type: str
    width: int
    decimals: int
    comment: str

    @property
    def member(self):
        name = self.name.lower()
        return name + "_" if name in TAKEN else name

    def constant(self, struct):
        name = "".join(word.capitalize() for word in self.name.split("_"))
        return name + "_" if name in (struct, "Period", "Decimal", "Column", "Structure") else name


@dataclass
class Structure:
    name: str
    struct: str
    comment: list
    fields: list = field(default_factory=list)


def parse_field(match):
    name, sized, width, decimals, fixed, comment = match.groups()
    if fixed:
        return Field(name.upper(), fixed, *FIXED[fixed], 0, comment)
    width, decimals = int(width), int(decimals or 0)
    member_type = "QString" if sized != "N" else "Decimal" if decimals else "int" if width < 10 else "qint64"
    return Field(name.upper(), sized, member_type, width, decimals, comment)


def parse(path):
    structures, comment = [], []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if line.startswith("#"):
            comment.append(line[1:].strip())
            continue
        if match := re.fullmatch(r"structure\s+(\w+)\s+(\w+)", line):
            structures.append(Structure(*match.groups(), comment))
        elif structures and (match := FIELD_LINE.fullmatch(line)):
            structures[-1].fields.append(parse_field(match))
        elif line:
            sys.exit(f"{path}:{number}: expected 'structure NAME Struct' or 'FIELD type width description'")
        comment = []
    return structures


def declaration(s):
    lines = [f"/// {line}" for line in s.comment] + [f"struct {s.struct} {{"]
    for f in s.fields:
        lines += [f"    /// {f.comment}", f"    {f.member_type} {f.member}{{}};"]
    lines += ["    /// The row's place in its table; 0 while it is not stored.", "    RecordNumber recno{};",
              "    /// The deleted mark.", "    bool deleted{};", ""]
    for index, f in enumerate(s.fields):
        lines += [f"    /// {f.comment}",
                  f"    static constexpr Column<{s.struct}, {f.member_type}> {f.constant(s.struct)}"
                  f"{{&{s.struct}::{f.member}, {index}}};"]
    lines += ["", "    static const Structure& structure();", f"    bool operator==(const {s.struct}&) const;", "};", ""]
    return lines


def definition(s):
    lines = [f"bool {s.struct}::operator==(const {s.struct}&) const = default;", "",
             f"const Structure& {s.struct}::structure()", "{", "    static constexpr Structure::Member members[] = {"]
    for f in s.fields:
        lines.append(f'        {{"{f.name}", FieldType::{FIELD_TYPES[f.letter]}, {f.width}, {f.decimals}, '
                     f'{str(f.letter == "F").lower()}, Storage::{STORAGE[f.member_type]}, '
                     f"offsetof({s.struct}, {f.member})}},")
    lines += ["    };", f'    static const Structure structure("{s.name}", members, offsetof({s.struct}, recno), '
              f"offsetof({s.struct}, deleted));", "    return structure;", "}", ""]
    return lines


def namespace_of(name):
    parts = name.split("/")
    folder = parts[1] if parts[0] == "framework" else parts[0]
    if folder == "..":
        return "obrix::test"
    return f"obrix::inline {folder}" if folder in INLINE_NAMESPACES else f"obrix::{folder}"


def write(path, name, head, body):
    lines = [f"// Generated from {name}; edit that file.", *head, "", f"namespace {namespace_of(name)} {{", "", *body, "}"]
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def main(source, name, stem):
    structures = parse(pathlib.Path(source))
    write(pathlib.Path(stem + ".h"), name, ["#pragma once", '#include "framework/values/structure.h"'],
          [line for s in structures for line in declaration(s)])
    write(pathlib.Path(stem + ".cpp"), name, [f'#include "{pathlib.Path(stem).name}.h"', "#include <cstddef>"],
          [line for s in structures for line in definition(s)])


if __name__ == "__main__":
    main(*sys.argv[1:])
