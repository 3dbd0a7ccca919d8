#!/usr/bin/env python3
"""Writes a C++ program that refers to everything the public headers export.

Every function and global declared with ZORUVU_API, and every constructor, destructor and
method of a class declared with ZORUVU_API, is referred to by the program, so linking it
against the library fails for any declaration the library does not define (or does not
export). The program never calls anything: main prints how many exports it refers to.

The headers are read, not a list kept beside them, so a new export is covered as soon as
it is declared. The output depends only on the headers, never on the build that links it,
so the same program checks libzoruvu.so and ZORUVU.dll.

    export_references.py --out FILE HEADER_DIR
    export_references.py --list HEADER_DIR       # what the program would refer to
"""
import argparse
import pathlib
import re
import sys

API = "ZORUVU_API"
CONVENTIONS = ("VEKAPI", "VEK_THISCALL", "VEK_CALLBACK")
BUILTIN_WORDS = {"int", "char", "short", "long", "unsigned", "signed", "float", "double",
                 "bool", "void", "const", "volatile"}


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    # Preprocessor lines, continued lines included.
    return re.sub(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", "", text, flags=re.M)


class Declaration:
    """One exported name: kind is 'function', 'global', 'method', 'constructor' or
    'destructor'; statement is the declaration's text without its ';'."""

    def __init__(self, kind, name, statement, owner=None):
        self.kind = kind
        self.name = name
        self.statement = " ".join(statement.split())
        self.owner = owner

    def label(self):
        return f"{self.owner}::{self.name}" if self.owner else self.name


def split_top_level(text, separator):
    parts, depth, current = [], 0, []
    for c in text:
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        if c == separator and depth == 0:
            parts.append("".join(current))
            current = []
        else:
            current.append(c)
    parts.append("".join(current))
    return [p.strip() for p in parts if p.strip()]


def name_before_parameters(statement):
    """The declared name and the position of its parameter list's '('."""
    allocation = re.search(r"\boperator\s+(new|delete)\s*(\[\s*\])?\s*\(", statement)
    if allocation:
        brackets = "[]" if allocation.group(2) else ""
        return f"operator {allocation.group(1)}{brackets}", allocation.end() - 1
    for m in re.finditer(r"(~?[A-Za-z_]\w*)\s*\(", statement):
        if m.group(1) in CONVENTIONS or m.group(1) == "operator":
            continue
        return m.group(1), m.end() - 1
    return None, -1


def parameters_of(statement, open_paren):
    depth = 0
    for i in range(open_paren, len(statement)):
        if statement[i] == "(":
            depth += 1
        elif statement[i] == ")":
            depth -= 1
            if depth == 0:
                return statement[open_paren + 1:i], statement[i + 1:]
    raise ValueError(f"unbalanced parameters in: {statement}")


def parameter_type(parameter):
    """A parameter's type: its default argument and its name dropped."""
    parameter = split_top_level(parameter, "=")[0] if "=" in parameter else parameter
    tokens = re.findall(r"[A-Za-z_]\w*|[*&]|::|\S", parameter)
    if (len(tokens) >= 2 and re.match(r"[A-Za-z_]\w*$", tokens[-1]) and
            tokens[-1] not in BUILTIN_WORDS and tokens[-2] != "::"):
        tokens = tokens[:-1]
    return " ".join(tokens)


class HeaderReader:
    """Walks a header's statements, keeping track of the class being declared. `found` lists
    the exports (declared with `api`), `records` every class and struct the header defines."""

    def __init__(self, text, api=API):
        self.text = strip_comments(text)
        self.api = api
        self.found = []
        self.records = []

    def read(self):
        self._block(0, owner=None, exported=False)
        return self.found

    def _block(self, pos, owner, exported):
        statement = []
        text = self.text
        while pos < len(text):
            c = text[pos]
            if c == "}":
                self._statement("".join(statement), owner, exported)
                return pos + 1
            if c == ";":
                self._statement("".join(statement), owner, exported)
                statement = []
            elif c == "{":
                head = " ".join("".join(statement).split())
                statement = []
                cls = re.match(r"(?:typedef\s+)?(?:class|struct)\s+(?:(%s)\s+)?([A-Za-z_]\w*)\b"
                               % self.api, head)
                if cls and "(" not in head:
                    if owner is None:
                        self.records.append(Declaration("record", cls.group(2), head))
                    pos = self._block(pos + 1, owner=cls.group(2), exported=bool(cls.group(1)))
                    continue
                if head.startswith("extern \"C\"") or head.startswith("namespace"):
                    pos = self._block(pos + 1, owner=owner, exported=exported)
                    continue
                # A body defined in the header (an inline function, an initialiser): its
                # definition comes with it, so there is nothing to link.
                pos = self._skip_braces(pos)
                continue
            else:
                statement.append(c)
            pos += 1
        self._statement("".join(statement), owner, exported)
        return pos

    def _skip_braces(self, pos):
        depth = 0
        while pos < len(self.text):
            if self.text[pos] == "{":
                depth += 1
            elif self.text[pos] == "}":
                depth -= 1
                if depth == 0:
                    # A braced initialiser ends its statement with ';' (skipped here).
                    rest = re.match(r"\s*;", self.text[pos + 1:])
                    return pos + 1 + (rest.end() if rest else 0)
            pos += 1
        return pos

    def _statement(self, statement, owner, exported):
        s = " ".join(statement.split())
        s = re.sub(r"^(?:public|private|protected)\s*:\s*", "", s)
        if not s or s.startswith(("typedef", "using", "static_assert", "friend", "template")):
            return
        if re.search(r"=\s*(?:delete|default|0)\s*$", s):
            return
        if owner is None:
            if self.api not in s.split():
                return
            name, paren = name_before_parameters(s)
            if "(" in s and name and not s.split(self.api, 1)[1].lstrip().startswith("extern"):
                self.found.append(Declaration("function", name, s))
            else:
                m = re.search(r"([A-Za-z_]\w*)\s*(?:\[[^\]]*\])*\s*$", s.split("=")[0])
                if m:
                    self.found.append(Declaration("global", m.group(1), s))
            return
        if not exported or "(" not in s:
            return
        name, paren = name_before_parameters(s)
        if not name or (name.startswith("operator") and not name.startswith(("operator new",
                                                                             "operator delete"))):
            return
        if name == owner:
            kind = "constructor"
        elif name == "~" + owner:
            kind = "destructor"
        else:
            kind = "method"
        self.found.append(Declaration(kind, name, s, owner))


def read_headers(header_dir):
    headers = sorted(pathlib.Path(header_dir).glob("*.h"))
    declarations = []
    for header in headers:
        declarations += HeaderReader(header.read_text()).read()
    return headers, declarations


def method_pointer_type(d):
    """The exact pointer-to-member type of an overloaded method, calling convention kept."""
    s = d.statement
    name, paren = name_before_parameters(s)
    params, tail = parameters_of(s, paren)
    head = s[:s.rfind(name, 0, paren)]
    convention = next((c for c in CONVENTIONS if re.search(r"\b%s\b" % c, head)), "")
    result = re.sub(r"\b(?:%s|virtual|static|explicit|inline|%s)\b" % (API, "|".join(CONVENTIONS)),
                    " ", head)
    qualifiers = " const" if re.match(r"\s*const\b", tail) else ""
    types = ", ".join(parameter_type(p) for p in split_top_level(params, ","))
    return f"{' '.join(result.split())} ({convention} {d.owner}::*)({types}){qualifiers}"


def constructor_arguments(d):
    name, paren = name_before_parameters(d.statement)
    params, _ = parameters_of(d.statement, paren)
    types = [parameter_type(p) for p in split_top_level(params, ",")]
    types = [t for t in types if t != "void"]
    return ", ".join(f"value_of<{t}>(storage)" for t in types)


def program(headers, declarations):
    out = []
    out.append("// Generated by scripts/export_references.py from the public headers; do not edit.")
    out.append("// Refers to every exported function, global, constructor, destructor and method,")
    out.append("// so that it links only when the library defines each of them.")
    for h in headers:
        out.append(f"#include \"zoruvu/{h.name}\"")
    out.append("#include <cstdio>")
    out.append("#include <cstring>")
    out.append("#include <new>")
    out.append("")
    out.append("namespace {")
    out.append("")
    out.append("// An argument of type T for a call that is compiled but never made, read from")
    out.append("// memory the compiler knows nothing about, so that no reference is optimised away.")
    out.append("template <class T>")
    out.append("T value_of(void* memory) { return *static_cast<T*>(memory); }")
    out.append("")
    out.append("template <class T>")
    out.append("const void* address_of(T thing) {")
    out.append("  const void* address;")
    out.append("  static_assert(sizeof thing >= sizeof address, \"an address\");")
    out.append("  std::memcpy(&address, &thing, sizeof address);")
    out.append("  return address;")
    out.append("}")
    out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("// Never called: it makes every reference the linker must resolve.")
    out.append("int refer_to_every_export(void* storage, const void** addresses) {")
    out.append("  int n = 0;")
    overloaded = {}
    for d in declarations:
        if d.kind == "method":
            overloaded[(d.owner, d.name)] = overloaded.get((d.owner, d.name), 0) + 1
    for d in declarations:
        out.append(f"  // {d.label()}")
        if d.kind in ("function", "global"):
            out.append(f"  addresses[n++] = address_of(&{d.name});")
        elif d.kind == "method":
            if overloaded[(d.owner, d.name)] > 1:
                out.append(f"  addresses[n++] = address_of(static_cast<{method_pointer_type(d)}>"
                           f"(&{d.owner}::{d.name}));")
            else:
                out.append(f"  addresses[n++] = address_of(&{d.owner}::{d.name});")
        elif d.kind == "constructor":
            # The global placement form: a class's own operator new hides it.
            out.append(f"  addresses[n++] = ::new (storage) {d.owner}({constructor_arguments(d)});")
        elif d.kind == "destructor":
            out.append(f"  static_cast<{d.owner}*>(storage)->~{d.owner}();")
            out.append("  ++n;")
    out.append("  return n;")
    out.append("}")
    out.append("")
    out.append("int main(int argc, char**) {")
    out.append(f"  const int count = {len(declarations)};")
    out.append("  // Only a call with a thousand arguments would run the references.")
    out.append("  if (argc > 1000) return refer_to_every_export(nullptr, nullptr);")
    out.append("  std::printf(\"%d exports of the public headers linked\\n\", count);")
    out.append("  return 0;")
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("header_dir")
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--out")
    group.add_argument("--list", action="store_true")
    args = parser.parse_args()
    headers, declarations = read_headers(args.header_dir)
    if not declarations:
        sys.exit(f"{args.header_dir}: no exported declarations found")
    if args.list:
        for d in declarations:
            print(f"{d.kind:12} {d.label()}")
        return
    text = program(headers, declarations)
    pathlib.Path(args.out).write_text(text)


if __name__ == "__main__":
    main()
