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

Twin tables hold one group of fields under names of their own. A role names such a group once, with its members in
the same format, and each structure binds its fields to the role by name in a view:

    # The VAT split of a tax document.  the comment becomes the role's documentation
    role VatSplit                       C++ name
    kind       C 2    Tax-document kind.
    base0      N 16.2 Amount not subject to VAT.

    structure POKLADNA Pokladna
    ...
    view vat VatSplit kind=DDDPO base0=CASPO0
                                        a line of pairs alone goes on with the view above it

The role gives the value struct `VatSplit` and the view `VatSplitView<>`, whose members are references to the bound
fields; `VatSplitView<true>` is that of a const row, and `split.view()` that of a value. The structure gets `vat()`
for both. A view converts to the value and takes one: `VatSplit split = row.vat();`, `row.vat() = split;`,
`invoice.vat() = std::as_const(document).vat();` (two views of one kind are not assigned to each other). Every member
is bound, to a field of its type, and a structure may hold several views of one role. `use framework/data/roles.table`
makes the roles of another file known, includes its header, and makes its changes regenerate this file.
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
PAIRS = re.compile(r"(?:\w+=\w+\s*)+")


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
class Role:
    struct: str
    comment: list
    members: list = field(default_factory=list)

    @property
    def view(self):
        return self.struct + "View"


@dataclass
class View:
    name: str
    role: Role
    bound: dict
    where: str


@dataclass
class Structure:
    name: str
    struct: str
    comment: list
    fields: list = field(default_factory=list)
    views: list = field(default_factory=list)


def parse_field(match, keep_name=False):
    name, sized, width, decimals, fixed, comment = match.groups()
    name = name if keep_name else name.upper()
    if fixed:
        return Field(name, fixed, *FIXED[fixed], 0, comment)
    width, decimals = int(width), int(decimals or 0)
    member_type = "QString" if sized != "N" else "Decimal" if decimals else "int" if width < 10 else "qint64"
    return Field(name, sized, member_type, width, decimals, comment)


class Source:
    """One .table file: its structures, the roles that it declares and those that it uses."""

    def __init__(self, path, root):
        self.path, self.root = path, root
        self.structures, self.roles, self.uses = [], {}, []
        self.known, self.read = {}, []
        self.parse()

    def fail(self, number, message):
        sys.exit(f"{self.path}:{number}: {message}")

    def parse(self):
        comment, current = [], None
        for number, line in enumerate(self.path.read_text(encoding="utf-8").splitlines(), 1):
            line = line.strip()
            if line.startswith("#"):
                comment.append(line[1:].strip())
                continue
            if match := re.fullmatch(r"use\s+(\S+\.table)", line):
                self.use(number, match[1])
            elif match := re.fullmatch(r"role\s+(\w+)", line):
                current = self.roles[match[1]] = self.known[match[1]] = Role(match[1], comment)
            elif match := re.fullmatch(r"structure\s+(\w+)\s+(\w+)", line):
                current = Structure(*match.groups(), comment)
                self.structures.append(current)
            elif match := re.fullmatch(r"view\s+(\w+)\s+(\w+)((?:\s+\w+=\w+)*)", line):
                if not isinstance(current, Structure):
                    self.fail(number, "a view belongs to a structure")
                if match[2] not in self.known:
                    self.fail(number, f"no role {match[2]} is declared here or in a file that is used")
                current.views.append(View(match[1], self.known[match[2]], {}, f"{self.path}:{number}"))
                self.bind(number, current, match[3])
            elif isinstance(current, Structure) and current.views and PAIRS.fullmatch(line) and not comment:
                self.bind(number, current, line)
            elif current and (match := FIELD_LINE.fullmatch(line)):
                if isinstance(current, Role):
                    if match[1] == "view":
                        self.fail(number, "a role's member may not be named view")
                    current.members.append(parse_field(match, keep_name=True))
                else:
                    current.fields.append(parse_field(match))
            elif line:
                self.fail(number, "expected 'structure NAME Struct', 'role Struct', 'view name Role member=FIELD ...', "
                                  "'use path.table' or 'FIELD type width description'")
            comment = []
        for structure in self.structures:
            for view in structure.views:
                self.check(structure, view)

    def use(self, number, name):
        path = self.root / name
        if not path.is_file():
            self.fail(number, f"{name} is not a .table file below src/")
        self.uses.append(name)
        used = Source(path, self.root)
        self.known.update(used.roles)
        self.read += [path, *used.read]

    def bind(self, number, structure, text):
        view = structure.views[-1]
        for member, name in re.findall(r"(\w+)=(\w+)", text):
            if member in view.bound:
                self.fail(number, f"{member} of the view {view.name} is bound twice")
            view.bound[member] = (name.upper(), number)

    def check(self, structure, view):
        fields = {f.name: f for f in structure.fields}
        taken = {f.member for f in structure.fields} | {v.name for v in structure.views if v is not view} | {
            "recno", "deleted", "structure"}
        if view.name in taken:
            sys.exit(f"{view.where}: {structure.struct} already has a member or a view named {view.name}")
        members = {m.name: m for m in view.role.members}
        for member, (name, number) in view.bound.items():
            if member not in members:
                self.fail(number, f"{view.role.struct} has no member {member}")
            if name not in fields:
                self.fail(number, f"{structure.struct} has no field {name}")
            if fields[name].member_type != members[member].member_type:
                self.fail(number, f"{name} holds {fields[name].member_type}, but {member} of {view.role.struct} "
                                  f"holds {members[member].member_type}")
        if missing := [m for m in members if m not in view.bound]:
            sys.exit(f"{view.where}: the view {view.name} binds no field to {', '.join(missing)}")


def role_declaration(r):
    names = [m.name for m in r.members]
    lines = ["template <bool Const = false>", f"struct {r.view};", ""]
    lines += [f"/// {line}" for line in r.comment] + [f"struct {r.struct} {{"]
    for m in r.members:
        lines += [f"    /// {m.comment}", f"    {m.member_type} {m.name}{{}};"]
    lines += ["", "    /// Its members as a view, for what edits a role wherever it lies.", f"    {r.view}<> view();",
              f"    {r.view}<true> view() const;", f"    bool operator==(const {r.struct}&) const = default;", "};", "",
              f"/// The fields of a row that hold its {r.struct}, under the names of the role; `Const` for a const row.",
              "template <bool Const>", f"struct {r.view} {{"]
    for m in r.members:
        lines += [f"    /// {m.comment}", f"    std::conditional_t<Const, const {m.member_type}&, {m.member_type}&> {m.name};"]
    lines += ["", f"    operator {r.struct}() const {{ return {{{', '.join(names)}}}; }}",
              "    /// Writes every member into the row.",
              f"    const {r.view}& operator=(const {r.struct}& value) const",
              "        requires(!Const)", "    {"]
    lines += [f"        {n} = value.{n};" for n in names]
    lines += ["        return *this;", "    }", "};", ""]
    pairs = ", ".join(f".{n} = {n}" for n in names)
    lines += [f"inline {r.view}<> {r.struct}::view() {{ return {{{pairs}}}; }}",
              f"inline {r.view}<true> {r.struct}::view() const {{ return {{{pairs}}}; }}", ""]
    return lines


def view_accessors(s, view):
    fields = {f.name: f for f in s.fields}
    pairs = ", ".join(f".{m.name} = {fields[view.bound[m.name][0]].member}" for m in view.role.members)
    names = ", ".join(view.bound[m.name][0] for m in view.role.members)
    return [f"    /// The {view.role.struct} of the row: {names}.",
            f"    {view.role.view}<> {view.name}() {{ return {{{pairs}}}; }}",
            f"    {view.role.view}<true> {view.name}() const {{ return {{{pairs}}}; }}"]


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
    if s.views:
        lines.append("")
    for view in s.views:
        lines += view_accessors(s, view)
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
    """Leaves a file whose text is already this untouched, so that what includes it is not built again."""
    lines = [f"// Generated from {name}; edit that file.", *head, "", f"namespace {namespace_of(name)} {{", "", *body, "}"]
    text = "\n".join(lines) + "\n"
    if path.is_file() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def main(source, name, stem):
    path = pathlib.Path(source)
    root = pathlib.Path(*path.resolve().parts[:len(path.resolve().parts) - len(pathlib.PurePosixPath(name).parts)])
    parsed = Source(path, root)
    includes = [f'#include "{use}.h"' for use in parsed.uses]
    write(pathlib.Path(stem + ".h"), name,
          ["#pragma once", '#include "framework/values/structure.h"', *includes] +
          (["#include <type_traits>"] if parsed.roles else []),
          [line for r in parsed.roles.values() for line in role_declaration(r)] +
          [line for s in parsed.structures for line in declaration(s)])
    write(pathlib.Path(stem + ".cpp"), name, [f'#include "{pathlib.Path(stem).name}.h"', "#include <cstddef>"],
          [line for s in parsed.structures for line in definition(s)])
    # The files that it uses change what it makes, so the build must know them.
    depends = " ".join(str(p.resolve()) for p in [path, *parsed.read])
    pathlib.Path(stem + ".d").write_text(f"{pathlib.Path(stem + '.h').resolve()}: {depends}\n", encoding="utf-8")


if __name__ == "__main__":
    main(*sys.argv[1:])
