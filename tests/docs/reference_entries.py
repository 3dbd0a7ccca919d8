#!/usr/bin/env python3
"""Checks the generated reference itself, not Doxygen's warnings about it.

Every header the reference is made from must have its page, and every export of those headers
(function, global, constructor, destructor and method, as scripts/export_references.py reads
them from the headers) and every record they define must have its documented entry on the
page of its file or class. Doxygen leaves out the members of a header without a file comment,
and says nothing about it, so a clean warnings log proves none of this.

Doxygen's XML output names each entry and its id; the entry itself is looked for where a
reader finds it, as the anchor of that id on the HTML page.

    reference_entries.py --xml DIR --html DIR --exports API PATH... [--exports API PATH...]

Each --exports group gives the macro that marks an export and the headers (or folders of
headers) declared with it.
"""
import argparse
import collections
import os
import pathlib
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import export_references  # noqa: E402


def text_of(element):
    return "".join(element.itertext()).strip() if element is not None else ""


def documented(element):
    return bool(text_of(element.find("briefdescription")) or
                text_of(element.find("detaileddescription")))


class Reference:
    """The compounds of Doxygen's XML output, and the HTML pages they became."""

    def __init__(self, xml_dir, html_dir):
        self.xml_dir = pathlib.Path(xml_dir)
        self.html_dir = pathlib.Path(html_dir)
        self.files = {}    # real path of a header -> its compounddef
        self.records = {}  # class or struct name -> its compounddef
        self._pages = {}
        index = ET.parse(self.xml_dir / "index.xml").getroot()
        for compound in index.findall("compound"):
            kind = compound.get("kind")
            if kind not in ("file", "class", "struct"):
                continue
            tree = ET.parse(self.xml_dir / (compound.get("refid") + ".xml")).getroot()
            definition = tree.find("compounddef")
            if kind == "file":
                location = definition.find("location")
                if location is not None:
                    self.files[os.path.realpath(location.get("file"))] = definition
            else:
                self.records[text_of(definition.find("compoundname"))] = definition

    def page(self, compound):
        """The HTML of a compound's page, or None when the reference has no such page."""
        refid = compound.get("id")
        if refid not in self._pages:
            path = self.html_dir / (refid + ".html")
            self._pages[refid] = path.read_text(errors="replace") if path.exists() else None
        return self._pages[refid]

    def entries(self, compound):
        """Name -> number of documented members that have their anchor on the page."""
        page = self.page(compound)
        found = collections.Counter()
        if page is None:
            return found
        for member in compound.iter("memberdef"):
            anchor = member.get("id").rsplit("_1", 1)[-1]
            if documented(member) and f'id="{anchor}"' in page:
                found[text_of(member.find("name"))] += 1
        return found


def headers_of(paths):
    for path in paths:
        path = pathlib.Path(path)
        yield from sorted(path.glob("*.h")) if path.is_dir() else [path]


def missing_entries(reference, api, header):
    """What of one header the reference lacks, as readable lines."""
    reader = export_references.HeaderReader(header.read_text(), api)
    reader.read()
    lacks = []
    compound = reference.files.get(os.path.realpath(header))
    if compound is None or reference.page(compound) is None or not documented(compound):
        lacks.append(f"{header.name}: no page of its own (the header has no documented file comment)")
        lacks += [f"{header.name}: {d.kind} {d.label()}" for d in reader.found if d.owner is None]
    else:
        wanted = collections.Counter(d.name for d in reader.found if d.owner is None)
        have = reference.entries(compound)
        for name, count in wanted.items():
            if have[name] < count:
                lacks.append(f"{header.name}: {name} has {have[name]} of its {count} entries")
    for record in reader.records:
        definition = reference.records.get(record.name)
        if definition is None or reference.page(definition) is None or not documented(definition):
            lacks.append(f"{header.name}: record {record.name} has no documented page")
            continue
        wanted = collections.Counter(d.name for d in reader.found if d.owner == record.name)
        have = reference.entries(definition)
        for name, count in wanted.items():
            if have[name] < count:
                lacks.append(f"{header.name}: {record.name}::{name} has {have[name]} of its "
                             f"{count} entries")
    return lacks


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--xml", required=True)
    parser.add_argument("--html", required=True)
    parser.add_argument("--exports", nargs="+", action="append", required=True,
                        metavar=("API", "PATH"))
    args = parser.parse_args()
    reference = Reference(args.xml, args.html)
    lacks, headers = [], 0
    for api, *paths in args.exports:
        for header in headers_of(paths):
            headers += 1
            lacks += missing_entries(reference, api, header)
    if headers == 0:
        sys.exit("no headers given")
    if lacks:
        print("the reference lacks these entries (give each header a `/// @file` comment and "
              "each declaration its doc comment):")
        print("\n".join("  " + line for line in lacks))
        sys.exit(1)
    print(f"every export and record of {headers} headers has its entry in the reference")


if __name__ == "__main__":
    main()
